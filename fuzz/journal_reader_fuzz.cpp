// The recovery journal's reader: any bytes give a reading (never a crash, never a throw), and what
// it takes as whole is written and read back unchanged.

#include <string_view>

#include "fuzz_input.h"
#include "recovery/journal_format.h"

using vesk::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vesk::JournalReading reading = vesk::ReadJournal(bytes);
  if (reading.newer_version) {
    Check(reading.contents.Empty(), "nothing is taken from a newer journal");
    return 0;
  }
  const vesk::JournalReading again = vesk::ReadJournal(vesk::WriteJournal(reading.contents));
  Check(again.damaged.empty(), "a written journal reads back whole");
  Check(again.contents == reading.contents, "a written journal reads back unchanged");
  return 0;
}
