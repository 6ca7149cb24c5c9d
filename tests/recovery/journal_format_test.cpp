/*
 * Writes one journal with its mission, composition and figures all filled, then reads it back
 * whole, spoilt in set ways, and cut at each shorter length. WriteJournal turns the contents into
 * bytes, and ReadJournal gives a reading with the parts it could vouch for, the names of what it
 * could not, and whether a later version wrote it. The rule held throughout is that a part comes
 * back exactly as written or not at all.
 */
#include "recovery/journal_format.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk {
namespace {

JournalContents FullJournal() {
  JournalContents contents;
  contents.process = 4321;
  contents.written = QDateTime::fromMSecsSinceEpoch(1767225600123, Qt::UTC);
  MissionJournal mission;
  mission.base = {QStringLiteral("/tmp/миссия 1.vol"), 1234, 1767225000000, QByteArray("ab12cd"),
                  QStringLiteral("/games/vesk")};
  mission.held_lines = 40;
  TileRow row = {"1", "2", "0", "0", "0", "0", "0", "A.BMP", "   ", "BMP", "7"};
  mission.order = {{0, 10, {}, std::nullopt},
                   {-1, 0, "POLY \"N\",1,2,3,0,0", std::nullopt},
                   {-1, 0, "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"", row},
                   {12, 28, {}, std::nullopt},
                   {10, 2, {}, std::nullopt}};
  // Cell bytes of every kind: blanks, line ends, colons, high bytes, nothing.
  mission.rows = {{3, {{0, "15"}, {7, std::string("a b:\n\r\x1a\xff", 8)}}}, {9, {{10, ""}}}};
  mission.lines_changed = 7;
  contents.mission = mission;
  // The explicit length keeps the zero byte. The line in brackets looks like a section header, so
  // a reader that searched for headers instead of going by lengths would stop inside this part.
  contents.composition = QByteArray("comp\0\n[end]\n", 12);
  contents.figures = FiguresJournal{2, QByteArray("figs\nend\n")};
  return contents;
}

TEST(JournalFormat, WrittenJournalReadsBackWhole) {
  const JournalContents contents = FullJournal();
  const JournalReading reading = ReadJournal(WriteJournal(contents));
  EXPECT_EQ(reading.contents, contents);
  EXPECT_TRUE(reading.damaged.empty());
  EXPECT_FALSE(reading.newer_version);
  EXPECT_EQ(reading.version, kJournalVersion);
  EXPECT_EQ(contents.mission->TilesChanged(), 3);  // two edited rows and a new tile line

  // Absent parts must come back absent, while a figures part with a count of 0 and no bytes must
  // still come back as present.
  JournalContents parts_missing;
  parts_missing.process = 1;
  parts_missing.figures = FiguresJournal{0, {}};
  EXPECT_EQ(ReadJournal(WriteJournal(parts_missing)).contents, parts_missing);
}

// Bytes changed in place: the text `from` (first occurrence after `after`) becomes `to`.
std::string Replaced(std::string bytes, std::string_view after, std::string_view from,
                     std::string_view to) {
  // An empty `after` is found at 0, so the search starts at the beginning. If `from` is not found,
  // replace throws std::out_of_range, so a case cannot silently test unchanged bytes when the
  // format changes.
  const size_t at = bytes.find(from, bytes.find(after));
  return bytes.replace(at, from.size(), to);
}

// Only the place where reading fails is named: a cut inside the mission lists "mission" but not
// the two parts after it, which are merely absent. "journal" stands for damage outside the three
// known parts. A newer version is not damage, so its list stays empty and only the flag is set.
TEST(JournalFormat, DamagedJournalsGiveWhatIsWholeAndNameTheRest) {
  const std::string whole = WriteJournal(FullJournal());
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    bool mission, composition, figures;
    std::vector<QString> damaged;
    bool newer = false;
  };
  const std::vector<Case> cases = {
      {"empty", [] { return std::string(); }, false, false, false, {"journal"}},
      {"garbage",
       [] {
         // The literal is split because the E would otherwise be read as another digit of the hex
         // escape. The length is given because the text has zero bytes in it.
         return std::string(
             "\x7f"
             "ELF\0\0garbage",
             12);
       },
       false,
       false,
       false,
       {"journal"}},
      {"newer version",
       [&] { return Replaced(whole, "", "version 1", "version 2"); },
       false,
       false,
       false,
       {},
       true},
      {"version no number",
       [&] { return Replaced(whole, "", "version 1", "version x"); },
       false,
       false,
       false,
       {"journal"}},
      {"cut inside the mission",
       [&] { return whole.substr(0, whole.find("rows")); },
       false,
       false,
       false,
       {"mission"}},
      {"a byte of the mission spoilt",
       [&] { return Replaced(whole, "[mission]", "k 12", "k 13"); },
       false,
       true,
       true,
       {"mission"}},
      {"mission length too long",
       [&] {
         // The 10 skips "[mission] " up to the first digit of the length. A length of 350, say,
         // becomes 9350, which runs past the end, so the later sections cannot be found either.
         const size_t at = whole.find("[mission] ") + 10;
         return whole.substr(0, at) + "9" + whole.substr(at);
       },
       false,
       false,
       false,
       {"mission"}},
      {"the end line missing",
       [&] { return whole.substr(0, whole.size() - 4); },
       true,
       true,
       true,
       {"journal"}},
      {"a spoilt section of a later version",
       [&] {
         // The added section has a name the reader does not know and a length of 3 for "abc". It
         // must be stepped over, so that the composition after it is still read.
         std::string bytes = whole;
         return bytes.insert(bytes.find("[composition]"),
                             "[future] 3 " + std::string(16, '0') + "\nabc\n");
       },
       true,
       true,
       true,
       {"journal"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalReading reading = ReadJournal(c.bytes());
    EXPECT_EQ(reading.contents.mission.has_value(), c.mission);
    EXPECT_EQ(reading.contents.composition.has_value(), c.composition);
    EXPECT_EQ(reading.contents.figures.has_value(), c.figures);
    EXPECT_EQ(reading.newer_version, c.newer);
    EXPECT_EQ(reading.damaged, c.damaged);
  }
}

// The loop stops one byte short of the whole, so even a journal that lacks just its last byte has
// to be reported as damaged.
TEST(JournalFormat, AJournalCutAtAnyByteGivesOnlyWholeParts) {
  const JournalContents contents = FullJournal();
  const std::string whole = WriteJournal(contents);
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const JournalReading reading = ReadJournal(std::string_view(whole).substr(0, size));
    EXPECT_FALSE(reading.damaged.empty());
    if (reading.contents.mission) EXPECT_EQ(*reading.contents.mission, *contents.mission);
    if (reading.contents.composition) {
      EXPECT_EQ(*reading.contents.composition, *contents.composition);
    }
    if (reading.contents.figures) EXPECT_EQ(*reading.contents.figures, *contents.figures);
  }
}

}  // namespace
}  // namespace vesk
