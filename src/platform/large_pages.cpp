#include "platform/large_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vesk {
namespace {

constexpr std::string_view kHugePageTunable = "glibc.malloc.hugetlb";

}  // namespace

std::optional<std::string> TunablesForLargeHeapPages(const char* current,
                                                     std::string_view huge_page_setting) {
  const std::string tunables = current ? current : "";
  // Whatever the user set for it, the restart is not repeated.
  if (tunables.find(kHugePageTunable) != std::string::npos) return std::nullopt;
  // "[always]" gives huge pages to every large area anyway, but the heap grows in steps that are
  // not aligned to them; "[madvise]" gives them only where asked. "[never]", or no setting at all,
  // offers none.
  if (huge_page_setting.find("[always]") == std::string_view::npos &&
      huge_page_setting.find("[madvise]") == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string tunable = std::string(kHugePageTunable) + "=1";
  return tunables.empty() ? tunable : tunables + ":" + tunable;
}

void UseLargeHeapPages(char** argv) {
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::optional<std::string> tunables =
      TunablesForLargeHeapPages(std::getenv("GLIBC_TUNABLES"), setting);
  if (!tunables || setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
  // The program's own path, not /proc/self/exe, so that the process keeps its name.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  execv(program.c_str(), argv);
  // Only a failed restart returns here; the variable stays set, which is harmless.
#else
  (void)argv;
#endif
}

}  // namespace vesk
