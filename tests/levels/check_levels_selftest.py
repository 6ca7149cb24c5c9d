#!/usr/bin/env python3
"""Shows that scripts/check_levels.py passes a tree that keeps to its table and fails, with file and
line, on each kind of fault in the fixture tree faulty/."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, "scripts"))
import check_levels  # noqa: E402


def main():
    failures = []
    clean = check_levels.check(os.path.join(HERE, "clean"))
    if clean:
        failures.append(f"the clean tree was faulted: {clean}")

    faulty_tree = os.path.join(HERE, "faulty")
    problems = check_levels.check(faulty_tree)
    expected = [
        # an include of a higher level, named by file and line
        (os.path.join(faulty_tree, "base", "b.h") + ":5:", "includes 'top' (a higher level"),
        # an include of the same level
        (os.path.join(faulty_tree, "base", "b.h") + ":4:", "includes 'peer' (its own level"),
        # two folders including each other, each through an allowed exception
        ("folders include each other in a circle", "mid -> side"),
        ("folders include each other in a circle", "side -> mid"),
        ("'stray'", "has no level in the table"),
        (os.path.join(faulty_tree, "stray") + ":", "no README.md"),
        ("'gone'", "which is no folder"),
        ("'top' may include 'base'", "no longer does"),
        # a folder's library list that misses a folder it includes, and one that names too many
        (os.path.join(faulty_tree, "side", "s.h") + ":2:", "which " + os.path.join(
            faulty_tree, "side", "sources.cmake") + " does not name in VESK_FOLDER_USES"),
        ("VESK_FOLDER_USES names 'base'", "which 'mid' does not include"),
    ]
    for first, second in expected:
        if not any(first in p and second in p for p in problems):
            failures.append(f"no problem reported with '{first}' and '{second}'")
    # Downward includes and the include of its own folder are no problem.
    if any(":3:" in p and "b.h" in p for p in problems):
        failures.append("a folder's include of itself was faulted")
    if len(problems) != len(expected) - 1:  # the circle is one problem
        failures.append(f"expected {len(expected) - 1} problems, got {len(problems)}: {problems}")
    if check_levels.main(["check_levels.py", faulty_tree]) != 1:
        failures.append("the command did not exit with status 1 on the faulty tree")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the level check faults what it should and nothing else")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
