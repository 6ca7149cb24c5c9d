#!/usr/bin/env python3
"""Checks that the folders of a source tree include one another only downwards.

The level table lives in the README.md of the source tree: a Markdown table whose rows start with
a level number followed by the folders of that level in backquotes, for example

    | 2 | `mission`, `geometry` | ... |

Higher numbers stand above lower ones. A folder may include the folders of the levels below its
own. An include at its own level or above is allowed only when a bullet of the README names it:

    - `mapview` may include `geometry`: why ...

Every `#include "folder/..."` of every file under the tree is read. The check fails, naming file
and line, on an include the table does not allow, on a folder missing from the table or without a
README.md of its own, and on folders that include each other in a circle (possible only through
allowed exceptions). Where a folder's sources.cmake names the folders it links
(set(VESK_FOLDER_USES ...)), that list must be the folders it includes, no more and no fewer, or a
library would miss another it needs.

Usage: check_levels.py [SOURCE_TREE]   (default: the src folder beside this script's folder)
Exit status 0 when the tree keeps to its table, 1 otherwise.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/[^"]*"')
TABLE_ROW = re.compile(r"^\|\s*(\d+)\s*\|([^|]*)\|")
ALLOWED = re.compile(r"^\s*[-*]\s*`([A-Za-z0-9_]+)`\s+may include\s+`([A-Za-z0-9_]+)`")
NAME = re.compile(r"`([A-Za-z0-9_]+)`")
FOLDER_USES = re.compile(r"set\(\s*VESK_FOLDER_USES\b([^)]*)\)")


def read_table(readme):
    """The level of each folder and the set of allowed (from, to) includes."""
    levels = {}
    allowed = set()
    problems = []
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            row = TABLE_ROW.match(line)
            if row:
                for folder in NAME.findall(row.group(2)):
                    if folder in levels:
                        problems.append(f"{readme}:{number}: folder '{folder}' stands in the table twice")
                    levels[folder] = int(row.group(1))
                continue
            bullet = ALLOWED.match(line)
            if bullet:
                allowed.add((bullet.group(1), bullet.group(2)))
    return levels, allowed, problems


def read_includes(tree, folders):
    """(from folder, to folder, file, line) for every include of another folder of the tree."""
    found = []
    for folder in sorted(folders):
        for dirpath, dirnames, filenames in os.walk(os.path.join(tree, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if match and match.group(1) in folders and match.group(1) != folder:
                            found.append((folder, match.group(1), path, number))
    return found


def find_circle(edges):
    """One circle of folders as a list [a, b, ..., a], or None."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    state = {}  # 1: on the current path, 2: done

    def visit(node, path):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                circle = visit(nxt, path)
                if circle:
                    return circle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            circle = visit(node, [])
            if circle:
                return circle
    return None


def check_folder_uses(tree, folders, first_at):
    """Problems where a folder's VESK_FOLDER_USES differs from the folders it includes."""
    problems = []
    for folder in sorted(folders):
        listing = os.path.join(tree, folder, "sources.cmake")
        if not os.path.isfile(listing):
            continue
        with open(listing, encoding="utf-8") as f:
            match = FOLDER_USES.search(f.read())
        if not match:
            continue
        named = set(match.group(1).split())
        included = {target for source, target in first_at if source == folder}
        for target in sorted(included - named):
            problems.append(f"{first_at[(folder, target)]}: '{folder}' includes '{target}', which "
                            f"{listing} does not name in VESK_FOLDER_USES")
        for target in sorted(named - included):
            problems.append(f"{listing}: VESK_FOLDER_USES names '{target}', which '{folder}' "
                            "does not include")
    return problems


def check(tree):
    readme = os.path.join(tree, "README.md")
    if not os.path.isfile(readme):
        return [f"{readme}: no level table (README.md missing)"]
    levels, allowed, problems = read_table(readme)
    folders = {d for d in os.listdir(tree) if os.path.isdir(os.path.join(tree, d))}
    for folder in sorted(folders - set(levels)):
        problems.append(f"{readme}: folder '{folder}' has no level in the table")
    for folder in sorted(folders):
        if not os.path.isfile(os.path.join(tree, folder, "README.md")):
            problems.append(f"{os.path.join(tree, folder)}: no README.md saying what the folder "
                            "owns and what it uses")
    for folder in sorted(set(levels) - folders):
        problems.append(f"{readme}: the table names '{folder}', which is no folder of {tree}")

    includes = read_includes(tree, folders)
    first_at = {}
    for source, target, path, number in includes:
        first_at.setdefault((source, target), f"{path}:{number}")
        if source not in levels or target not in levels:
            continue
        if levels[target] < levels[source] or (source, target) in allowed:
            continue
        where = "its own level" if levels[target] == levels[source] else "a higher level"
        problems.append(
            f"{path}:{number}: '{source}' (level {levels[source]}) includes '{target}' "
            f"({where}, level {levels[target]}), which the table does not allow")

    circle = find_circle(first_at.keys())
    if circle:
        steps = ", ".join(f"{a} -> {b} ({first_at[(a, b)]})" for a, b in zip(circle, circle[1:]))
        problems.append(f"folders include each other in a circle: {steps}")
    problems += check_folder_uses(tree, folders, first_at)
    for source, target in sorted(allowed):
        if (source, target) not in first_at:
            problems.append(f"{readme}: '{source}' may include '{target}', but no longer does: "
                            "drop the exception")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    tree = argv[1] if len(argv) > 1 else os.path.join(here, os.pardir, "src")
    problems = check(os.path.normpath(tree))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) with the folder levels of {os.path.normpath(tree)}")
        return 1
    print(f"the folders of {os.path.normpath(tree)} keep to their levels")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
