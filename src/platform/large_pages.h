#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Starts the program again, at once, with the C library's heap on transparent huge pages, where
// the system offers them and the heap is not on them yet. Call it first thing in main(), before
// anything else runs. Opening a big mission touches a quarter of a gigabyte of new memory; in
// 2 MiB pages rather than 4 KiB ones, that costs a few hundred page faults instead of tens of
// thousands, which roughly halves the open on a virtual machine. When the system has no huge pages
// or the restart fails, the program carries on as it is.
void UseLargeHeapPages(char** argv);

// The value GLIBC_TUNABLES must take for the heap to use huge pages, given its value now (null when
// unset) and the system's setting (the text of /sys/kernel/mm/transparent_hugepage/enabled, the
// chosen mode in brackets); nothing when no change is needed or the system offers none.
std::optional<std::string> TunablesForLargeHeapPages(const char* current,
                                                     std::string_view huge_page_setting);

}  // namespace vesk
