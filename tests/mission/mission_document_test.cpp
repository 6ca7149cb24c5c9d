/*
 * Checks the way from the bytes of a mission file to an indexed document. SplitMissionLines cuts
 * the bytes into trimmed lines that are not empty, MissionLines holds them and makes spliced
 * versions that share the kept bytes, ReadMissionFile fills a document from disk, and IndexMission
 * links its POLY and TILE lines. The index refers to lines by position, so it has to be built
 * after the lines are set. Large inputs and memory bounds are tested along with the results, and
 * splices are compared with the same edits on a plain vector.
 */
#include "mission/mission_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "mission/mission_text.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SplitCase {
  std::string name;
  std::string data;
  std::vector<std::string> lines;
};

TEST(SplitMissionLinesTest, LineEndsBlanksAndEndOfFile) {
  // Only LF ends a line. A CR is dropped wherever it stands, which joins what is around it: "A\rB"
  // becomes "AB". Trimming takes control bytes such as \x01 as well as blanks. The `s` suffix
  // keeps the NUL bytes inside a literal, and "\x1A" is written apart from the "A" after it
  // because the escape would otherwise take that letter in as another hex digit.
  const SplitCase cases[] = {
      {"LF, CR LF, last line without end", "A\r\nB\nC", {"A", "B", "C"}},
      {"lone CR dropped inside a line", "A\rB\r\nC\r", {"AB", "C"}},
      {"lone CR is no line end", "A \r B\n", {"A  B"}},
      {"CR at the start of a line", "A\n\rB", {"A", "B"}},
      {"trimmed, blank lines dropped", "  A  \r\n\r\n\t\n \x01\n B\t", {"A", "B"}},
      {"byte 26 ends the file", "A\nB\x1A\nC\n", {"A", "B"}},
      {"byte 26 first",
       "\x1A"
       "A\n",
       {}},
      {"empty", "", {}},
      {"only line ends", "\r\n\n\r\r\n\r", {}},
      {"NUL inside kept, NUL-only line dropped", "A\0B\n\0\0\n"s, {"A\0B"s}},
      {"a line of commas", ",,,,\r\n", {",,,,"}},
      {"bytes above 127 kept", "\xC4\xEE\xEC \xFF\n", {"\xC4\xEE\xEC \xFF"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitMissionLines(c.data), c.lines) << c.name;
  }
}

TEST(SplitMissionLinesTest, BinaryGarbageGivesOnlyTrimmedLines) {
  // The fixed seed gives the same bytes in every run.
  std::mt19937 random(7);
  std::string data(1 << 20, '\0');
  for (char& c : data) c = static_cast<char>(random() & 0xFF);
  data.erase(std::remove(data.begin(), data.end(), '\x1A'), data.end());  // read all of it

  const MissionLines lines = SplitMissionLines(data);
  // Among 1,048,576 random bytes about one in 256 is an LF, some 4096 in all, so 1000 lines is a
  // low bar that still shows the whole text was read.
  EXPECT_GT(lines.size(), 1000u);
  for (const std::string_view line : lines) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line, TrimView(line));
    ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos);
  }
}

TEST(SplitMissionLinesTest, AFiftyMegabyteLineIsOneLine) {
  constexpr size_t kSize = 50u << 20;
  std::string data;
  // Reserved up front, so that appending the end does not copy the 50 MB to a larger block.
  data.reserve(kSize + 3);
  data.assign(kSize, 'x');
  data[0] = '\t';
  data[1000] = '\r';
  data += "\nB";
  const MissionLines lines = SplitMissionLines(std::move(data));
  ASSERT_EQ(lines.size(), 2u);
  // Two bytes are lost: the tab at the start is trimmed and the CR at 1000 is dropped.
  EXPECT_EQ(lines[0].size(), kSize - 2);
  // Nothing but x is left, so the bytes after the dropped CR have closed up.
  EXPECT_EQ(lines[0].find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(lines[1], "B");
}

// A file of line breaks keeps nothing, so it may cost no more than its own bytes: no room is
// reserved for lines that a line break would start but that are never kept.
TEST(SplitMissionLinesTest, MemoryFollowsTheLinesKeptNotTheLineBreaks) {
  constexpr size_t kBreaks = 8u << 20;
  std::string data(kBreaks, '\n');
  data += "\r\n  A \r\n";
  // Taken before the move, after which `data` no longer tells what it held.
  const size_t held = data.capacity();
  const MissionLines lines = SplitMissionLines(std::move(data));
  EXPECT_EQ(lines, std::vector<std::string>{"A"});
  // The 64 bytes leave room for the one line kept; four bytes for each of the 8 Mi line breaks
  // would come to 32 MiB.
  EXPECT_LE(lines.MemoryBytes(), held + 64);
}

// Line ends take four bytes a line; an end past 4 GiB widens them, the ends before it kept.
TEST(LineEndsTest, NarrowUntilAnEndPastFourGibibytesThenWideKeepingEveryEnd) {
  constexpr uint64_t kNarrowMax = std::numeric_limits<uint32_t>::max();
  LineEnds ends;
  // The largest 32-bit value still fits the narrow form, so both ends together take 8 bytes.
  for (const uint64_t end : {uint64_t{3}, kNarrowMax}) ends.Add(end);
  // Spare room from growing would count in MemoryBytes, so it is given back before measuring.
  ends.ShrinkToFit();
  EXPECT_EQ(ends.MemoryBytes(), 2 * sizeof(uint32_t));
  // The first of these is the smallest value that needs the wide form. The low 32 bits of 5 << 32
  // are zero, so an end cut to 32 bits would show up as 0.
  for (const uint64_t end : {kNarrowMax + 1, uint64_t{5} << 32, (uint64_t{5} << 32) + 7}) {
    ends.Add(end);
  }
  ends.ShrinkToFit();
  const std::vector<uint64_t> expected = {3, kNarrowMax, kNarrowMax + 1, uint64_t{5} << 32,
                                          (uint64_t{5} << 32) + 7};
  ASSERT_EQ(ends.Size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ends[i], expected[i]) << i;
  // Widening covers the ends added earlier too: five ends of 8 bytes make 40.
  EXPECT_EQ(ends.MemoryBytes(), expected.size() * sizeof(uint64_t));
}

// Splices of splices, checked against the same splices made on a list of strings: the kept lines
// share the bytes of the lines first split, the inserted ones are the splices' own.
TEST(MissionLinesSplicedTest, SplicesOfSplicesShareTheKeptBytesAndGiveTheSameLines) {
  const MissionLines opened = SplitMissionLines(
      "\r\nA\r\n\r\nB\nC\nD\nE\n\x98"
      "F\n");
  std::vector<std::string> model(opened.begin(), opened.end());
  std::mt19937 random(7);
  MissionLines lines = opened;
  // Numbers the inserted lines across all rounds, so none equals another or one of the opened
  // lines; the search for kept lines below depends on that.
  int inserted = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<MissionLines::Splice> splices;
    size_t at = 0;
    // The splices are built in rising order without overlap, and `at` may equal the size, which
    // means inserting at the end.
    while (at <= model.size() && splices.size() < 4) {
      at += random() % 3;
      if (at > model.size()) break;
      // Cut down to the lines that remain, so a splice never removes past the end.
      const size_t remove = std::min<size_t>(random() % 3, model.size() - at);
      std::vector<std::string> insert(random() % 3);
      for (std::string& line : insert) line = "new " + std::to_string(inserted++);
      splices.push_back({at, remove, insert});
      at += remove + 1;
    }
    // All positions refer to the lines before any splice, so the vector is edited from the back,
    // where a change does not shift the positions still to come.
    for (auto it = splices.rbegin(); it != splices.rend(); ++it) {
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(it->at),
                  model.begin() + static_cast<std::ptrdiff_t>(it->at + it->remove));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(it->at), it->insert.begin(),
                   it->insert.end());
    }
    // The result replaces the lines it was made from, so the shared bytes have to outlive the
    // object that held them.
    lines = lines.Spliced(splices);
    ASSERT_EQ(lines, model) << "round " << round;
    // Read out of order too: the run read last is only a hint.
    for (size_t i = lines.size(); i-- > 0;) ASSERT_EQ(lines[i], model[i]);
    for (size_t i = 0; i < lines.size(); ++i) {
      // After a splice the number is simply the position counted from 1; the blank lines of the
      // opened text no longer count.
      EXPECT_EQ(lines.FileLineNumber(i), i + 1);
      const auto kept = std::find(opened.begin(), opened.end(), lines[i]);
      // A kept line must be the very same bytes in memory, not an equal copy.
      if (kept != opened.end()) EXPECT_EQ(lines[i].data(), (*kept).data()) << lines[i];
    }
    // Empty even while the line with byte 0x98 is among those kept.
    EXPECT_TRUE(lines.UndefinedBytes().empty());
    // Kept lines do point into the bytes of `opened`, yet this is false for a spliced result; a
    // plain copy, as in the next check, gives true.
    EXPECT_FALSE(lines.SharesBytesWith(opened));
    EXPECT_TRUE(MissionLines(lines).SharesBytesWith(lines));
  }
}

TEST(MissionLinesSplicedTest, EmptyLinesSplicedAndEverythingRemoved) {
  const MissionLines none;
  EXPECT_EQ(none.Spliced({{0, 0, {"A", "B"}}}), (std::vector<std::string>{"A", "B"}));
  const MissionLines two = SplitMissionLines("A\nB\n");
  // Removing every line must leave a list that can be spliced again, with 0 as its one valid
  // position.
  const MissionLines emptied = two.Spliced({{0, 2, {}}});
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(emptied.Spliced({{0, 0, {"C"}}}), (std::vector<std::string>{"C"}));
}

TEST(ReadMissionFileTest, ReadsTheFileIntoTrimmedLines) {
  test::TempFolder folder;
  const QString path = folder.Write("m.vol", test::Crlf("\nPOLY \"A\",1,2,3,4,5\n\n\tTILE 1\n"));
  MissionDocument doc;
  // Lines from before, which reading has to replace rather than add to.
  doc.lines = {"old"};
  ReadMissionFile(path, doc);
  EXPECT_THAT(doc.lines, ElementsAre("POLY \"A\",1,2,3,4,5", "TILE 1"));
  EXPECT_EQ(doc.path, path);
}

TEST(ReadMissionFileTest, MissingFileKeepsThePathAndNoLines) {
  test::TempFolder folder;
  const QString path = folder.File("absent.vol");
  MissionDocument doc;
  doc.lines = {"old"};
  try {
    ReadMissionFile(path, doc);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kInOut);
    EXPECT_EQ(e.Text(), "File not found");
  }
  // The document has changed although the read failed: it names the missing file and its old lines
  // are gone, so a caller cannot fall back on its earlier content.
  EXPECT_EQ(doc.path, path);
  EXPECT_THAT(doc.lines, IsEmpty());
}

// Lines as the open action keeps them; the indexes only look at the first four characters.
MissionDocument Indexed(std::vector<std::string> lines) {
  MissionDocument doc;
  doc.lines = std::move(lines);
  IndexMission(doc);
  return doc;
}

TEST(IndexMissionTest, EveryTileBelongsToTheLastPolyAboveIt) {
  // Only the first four characters decide, in capitals: POLYGON and TILES count, "tile" does not.
  // The comma in "B,C" lies inside the quotes and belongs to the name.
  const MissionDocument doc = Indexed({
      "; remark",                       // 0
      "POLY \"A\",1,2,3,4,5",           // 1  POLY 0
      "POINT 1,2",                      // 2
      "TILE 1,2,3,4,5,6,7,\"a\",\"\"",  // 3  tile 0
      "TILEID 1,2",                     // 4  tile 1
      "tile 1,2",                       // 5  not a tile
      "POLY \"EMPTY\",1",               // 6  POLY 1, no tiles
      "RADIO 5",                        // 7
      "POLYGON \"B,C\"",                // 8  POLY 2
      "EXTRAINFO 0",                    // 9
      "TILES",                          // 10 tile 2
  });
  ASSERT_EQ(doc.polys.size(), 3u);
  EXPECT_EQ(doc.polys[0].line, 1);
  EXPECT_EQ(doc.polys[0].name, "A");
  // These are positions in doc.tiles, not line numbers; the lines are 3 and 4.
  EXPECT_THAT(doc.polys[0].tiles, ElementsAre(0, 1));
  EXPECT_EQ(doc.polys[1].line, 6);
  EXPECT_THAT(doc.polys[1].tiles, IsEmpty());
  EXPECT_EQ(doc.polys[2].name, "B,C");
  EXPECT_THAT(doc.polys[2].tiles, ElementsAre(2));

  ASSERT_EQ(doc.tiles.size(), 3u);
  EXPECT_EQ((std::pair{doc.tiles[0].line, doc.tiles[0].poly}), (std::pair{3, 0}));
  EXPECT_EQ((std::pair{doc.tiles[1].line, doc.tiles[1].poly}), (std::pair{4, 0}));
  EXPECT_EQ((std::pair{doc.tiles[2].line, doc.tiles[2].poly}), (std::pair{10, 2}));

  // The range runs from the POLY's own line up to, but not including, the next POLY; for the last
  // one it ends at the number of lines, 11.
  EXPECT_EQ(doc.PolyLineRange(0), (std::pair{1, 6}));
  EXPECT_EQ(doc.PolyLineRange(1), (std::pair{6, 8}));
  EXPECT_EQ(doc.PolyLineRange(2), (std::pair{8, 11}));
}

TEST(IndexMissionTest, TilesBeforeTheFirstPolyBelongToNone) {
  const MissionDocument doc = Indexed({"TILE 1", "TILE 2", "POLY \"A\"", "TILE 3"});
  ASSERT_EQ(doc.tiles.size(), 3u);
  // -1 stands for no POLY; such tiles are still listed and still take up positions, which is why
  // the tile of "A" is number 2 below.
  EXPECT_EQ(doc.tiles[0].poly, -1);
  EXPECT_EQ(doc.tiles[1].poly, -1);
  EXPECT_EQ(doc.tiles[2].poly, 0);
  ASSERT_EQ(doc.polys.size(), 1u);
  EXPECT_THAT(doc.polys[0].tiles, ElementsAre(2));
}

TEST(IndexMissionTest, BlankLinesDoNotCountAndReindexingStartsOver) {
  MissionDocument doc;
  doc.lines = SplitMissionLines("\r\n   \r\nPOLY \"A\",1\r\n\r\n  TILE 1\r\n");
  IndexMission(doc);
  // The second call must give the same index; adding to the first would show as two POLYs.
  IndexMission(doc);
  ASSERT_EQ(doc.polys.size(), 1u);
  EXPECT_EQ(doc.polys[0].line, 0);
  EXPECT_THAT(doc.polys[0].tiles, ElementsAre(0));
  ASSERT_EQ(doc.tiles.size(), 1u);
  EXPECT_EQ(doc.tiles[0].line, 1);
}

TEST(MissionDocumentTest, PolyLineRangeOutsideTheIndexIsAListError) {
  const MissionDocument doc = Indexed({"POLY \"A\""});
  // The values on either side of 0, the only valid index here.
  for (int32_t p : {-1, 1}) {
    try {
      doc.PolyLineRange(p);
      // Unlike FAIL, this does not leave the test, so the other value is still tried.
      ADD_FAILURE() << p;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kListIndex);
    }
  }
}

}  // namespace
}  // namespace vesk
