// The project file of the compositing window: any bytes read as a project, and what was read
// written and read again unchanged.

#include <string>

#include "compose/composition.h"
#include "fuzz_input.h"
#include "platform/errors.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  vesk::ProjectContent project;
  try {
    project = vesk::ParseProjectFile(content);
  } catch (const vesk::Error& error) {
    Check(error.kind() == vesk::ErrorKind::kConvert, "only the count can fail");
    return 0;
  }
  Check(project.row_count >= 2, "a grid has its title row and its empty last row");
  Check(project.rows.size() <= static_cast<size_t>(project.row_count) - 2,
        "no more rows than told");
  // The rows read are written and read back as they are (once through UTF-8, as the file keeps
  // them).
  const vesk::ProjectContent again = vesk::ParseProjectFile(vesk::FormatProjectFile(project.rows));
  Check(again.complete && again.rows.size() == project.rows.size(), "all rows come back");
  const vesk::ProjectContent third = vesk::ParseProjectFile(vesk::FormatProjectFile(again.rows));
  Check(third.rows == again.rows, "a written project reads back unchanged");
  return 0;
}
