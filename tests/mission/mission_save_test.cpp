#include "mission/mission_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#include "mission/mission_document.h"
#include "mission/mission_text.h"
#include "mission/tile_export.h"
#include "mission/tile_table.h"
#include "platform/errors.h"
#include "test_support.h"

namespace vesk {
namespace {

std::string Replace(std::string_view original, const LineReplacements& replacements) {
  const MissionLines split = SplitMissionLines(original);
  const std::vector<std::string> lines(split.begin(), split.end());
  return ReplaceMissionLines(original, lines.size(), lines, replacements).value_or("<refused>");
}

TEST(MissionSaveTest, RewritesOnlyTheReplacedLinesAndKeepsEveryOtherByte) {
  struct Case {
    std::string original;
    LineReplacements replacements;
    std::string saved;
  };
  const Case cases[] = {
      // Line ends of every kind, blank lines and indentation stay, the replaced line's own blanks
      // around its text too.
      {"POLY \"A\",1\r\n\r\n  TILE 1,2 \r\n\tTILE 3,4\n",
       {{1, "TILE  9,9"}},
       "POLY \"A\",1\r\n\r\n  TILE  9,9 \r\n\tTILE 3,4\n"},
      {"TILE 1\nTILE 2", {{1, "X"}}, "TILE 1\nX"},
      // Nothing after an end-of-file byte is a mission line, and it stays.
      {"TILE 1\r\n\x1aTILE 2\r\n", {{0, "Y"}}, "Y\r\n\x1aTILE 2\r\n"},
      {"a\r\nb\r\n", {}, "a\r\nb\r\n"},
      // A CR alone is no line end.
      {"a\rb\nc\n", {{1, "d"}}, "a\rb\nd\n"},
      // The open drops a CR inside a line; that line can still be replaced.
      {"TILE 1,\r2\r\nTILE 3\r\n", {{0, "TILE 5,6"}}, "TILE 5,6\r\nTILE 3\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Replace(c.original, c.replacements), c.saved);
}

TEST(MissionSaveTest, InsertedAndRemovedLinesLeaveEveryOtherLineItsBytesAndItsLineEnd) {
  struct Case {
    std::string original;
    LineChanges changes;
    std::string saved;
  };
  const std::vector<std::string> two = {"TILE 9", "TILE 8"};
  const Case cases[] = {
      // A removed line goes with its blanks and its line end; empty lines and the others stay.
      {"POLY \"A\"\r\n\r\n  TILE 1 \r\nTILE 2\n", {{}, {1}, {}}, "POLY \"A\"\r\n\r\nTILE 2\n"},
      {"a\nb", {{}, {1}, {}}, "a\n"},
      // Inserted lines take the line end of the line they stand in front of.
      {"a\r\nb\nc\r\n", {{}, {}, {{1, two}}}, "a\r\nTILE 9\nTILE 8\nb\nc\r\n"},
      {"a\r\nb", {{}, {}, {{1, two}}}, "a\r\nTILE 9\r\nTILE 8\r\nb"},
      // After the last line, which gets a line end when it has none; before an end-of-file byte.
      {"a\nb", {{}, {}, {{2, {"c"}}}}, "a\nb\r\nc\r\n"},
      {"a\n\x1a", {{}, {}, {{1, {"c"}}}}, "a\nc\r\n\x1a"},
      // Edited, removed and inserted together; a lone CR stays where it is.
      {"a\rx\nb\r\nc\r\n", {{{0, "d"}}, {1}, {{1, {"e"}}, {3, {"f"}}}}, "d\ne\r\nc\r\nf\r\n"},
      {"a\rx\nb\n", {{{1, "B"}}, {}, {{0, {"z"}}}}, "z\na\rx\nB\n"},
  };
  for (const Case& c : cases) {
    const MissionLines split = SplitMissionLines(c.original);
    EXPECT_EQ(ChangeMissionLines(
                  c.original, split.size(), [&](size_t line) { return split[line]; }, c.changes)
                  .value_or("<refused>"),
              c.saved)
        << c.original;
  }
  // A change of a line the file does not hold is refused.
  const MissionLines split = SplitMissionLines(std::string_view("a\nb\n"));
  const OpenedLine opened = [&](size_t line) { return split[line]; };
  EXPECT_FALSE(ChangeMissionLines("a\nb\n", 2, opened, {{}, {2}, {}}));
  EXPECT_FALSE(ChangeMissionLines("a\nb\n", 2, opened, {{}, {}, {{3, {"c"}}}}));
}

TEST(MissionSaveTest, RefusesAFileThatNoLongerHoldsTheOpenedMission) {
  const std::vector<std::string> opened = {"TILE 1", "TILE 2"};
  EXPECT_FALSE(ReplaceMissionLines("TILE 1\nTILE 2\nTILE 3\n", 2, opened, {{0, "X"}}));
  EXPECT_FALSE(ReplaceMissionLines("TILE 1\nTILE 7\n", 2, opened, {{1, "X"}}));
  // A line that another program changed is refused also when the edits lie elsewhere: the save
  // would merge the two versions.
  EXPECT_FALSE(ReplaceMissionLines("TILE 1\nTILE 7\n", 2, opened, {{0, "X"}}));
  EXPECT_TRUE(ReplaceMissionLines("TILE 1\nTILE 2\n", 2, opened, {{1, "X"}}));
}

// Opens a mission as the editor does and saves it with the given rows' cells changed.
void SaveWithEdits(const QString& path, const std::map<int, std::pair<int, std::string>>& edits) {
  MissionDocument doc;
  ReadMissionFile(path, doc);
  IndexMission(doc);
  TileTable table;
  std::vector<std::string> memo;
  FillTileTable(doc, table, memo);
  LineReplacements replacements;
  for (const auto& [tile, edit] : edits) {
    const TileRow before = table.Row(tile + 1);
    table.SetCell(tile + 1, edit.first, edit.second);
    const int32_t line = doc.tiles[tile].line;
    replacements[line] = TileStatementEdit(doc.lines[line], before, table.Row(tile + 1))
                             .value_or(LineEdit(TileExportLine(table.Row(tile + 1))));
  }
  ASSERT_TRUE(SaveMission(path, std::vector<std::string>(doc.lines.begin(), doc.lines.end()),
                          replacements));
}

TEST(MissionSaveTest, ExampleAndGeneratedMissionsRoundTripByteForByte) {
  test::TempFolder folder;
  QStringList missions = {QStringLiteral(VESK_EXAMPLES_DIR "/mission.vol")};
  // The mission generator lives beside the repository, where the benchmarks take it from.
  if (QFileInfo::exists(QStringLiteral(VESK_GENMISSION))) {
    QProcess generator;
    generator.start("python3", {VESK_GENMISSION, "--tiles", "3000", "--pictures", "40", "--seed",
                                "1", "--out", folder.File("gen")});
    ASSERT_TRUE(generator.waitForFinished(60000));
    missions << folder.File("gen/mission.vol");
  } else {
    std::printf("%s is missing: only the example mission is saved\n", VESK_GENMISSION);
  }
  for (const QString& source : missions) {
    const std::string bytes = test::ReadAllBytes(source);
    ASSERT_FALSE(bytes.empty()) << source.toStdString();
    const QString path = folder.Write("copy.vol", bytes);
    SaveWithEdits(path, {});
    EXPECT_EQ(test::ReadAllBytes(path), bytes) << source.toStdString();
    EXPECT_EQ(test::ReadAllBytes(path + ".bak"), bytes);

    // Two edited rows: those two statements change, read back independently of the saver.
    SaveWithEdits(path, {{0, {kColX, "4321"}}, {7, {kColLight, "-9"}}});
    const MissionLines before = SplitMissionLines(bytes);
    const MissionLines after = SplitMissionLines(test::ReadAllBytes(path));
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_EQ(changed, 2);
    MissionDocument saved;
    saved.lines = after;
    IndexMission(saved);
    EXPECT_EQ(ReadTileFields(saved.lines[saved.tiles[0].line]).x, 4321);
    EXPECT_EQ(ReadTileFields(saved.lines[saved.tiles[7].line]).light, -9);
    EXPECT_EQ(test::ReadAllBytes(path + ".bak"), bytes);
  }
}

// A CR alone is dropped from the line by the open, not from the file by the save: whatever field
// is edited, every byte outside it stays, lone CRs among the blanks, inside the quotes and around
// the line included. A CR inside the edited field goes with the field's old text.
TEST(MissionSaveTest, AnEditKeepsTheLoneCarriageReturnsOfItsLine) {
  struct Case {
    const char* name;
    std::string file;
    int column;
    std::string text;
    std::string saved;
  };
  const std::string tail = ", 2, 3, 4, 5, 6, 7,\r \"-D.BMP\",\"   \"\r\n";
  const std::string two =
      "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\rTILE 5, 6, 7, 8, 9, 1, 2, "
      "\"B.BMP\",\"   \"\r\n";
  const Case cases[] = {
      {"the X before a CR among the blanks", "TILE 1" + tail, kColX, "9", "TILE 9" + tail},
      {"the file after it", "TILE 1" + tail, kColFile, "-E.BMP",
       "TILE 1, 2, 3, 4, 5, 6, 7,\r \"-E.BMP\",\"   \"\r\n"},
      {"the light just before it", "TILE 1" + tail, kColLight, "-3",
       "TILE 1, 2, 3, 4, 5, 6, -3,\r \"-D.BMP\",\"   \"\r\n"},
      {"a CR that parts two statements", two, kColX, "4", "TILE 4" + two.substr(6)},
      {"the mirror that runs over it", two, kColMirror, "X",
       "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"X\"\r\n"},
      {"CRs around the text and a lone CR line end",
       "\r  TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \" \r\r", kColY, "8",
       "\r  TILE 1, 8, 3, 4, 5, 6, 7, \"A.BMP\",\"   \" \r\r"},
      {"a CR inside the edited field goes with it", "TILE 1\r2" + tail, kColX, "5",
       "TILE 5" + tail},
      {"a CR inside an unedited field stays", "TILE 1\r2" + tail, kColY, "5",
       "TILE 1\r2, 5, 3, 4, 5, 6, 7,\r \"-D.BMP\",\"   \"\r\n"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.Write("cr.vol", c.file);
    SaveWithEdits(path, {{0, {c.column, c.text}}});
    EXPECT_EQ(test::ReadAllBytes(path), c.saved);
  }
}

// The cells a TILE statement gives, with the load's sizes where it has 0.
TileRow RowOf(std::string_view statement, const char* width = nullptr) {
  const TileFields f = ReadTileFields(statement);
  TileRow row;
  const int32_t numbers[] = {f.x, f.y, f.width, f.height, f.shift_left, f.shift_up, f.light};
  for (int col = kColX; col <= kColLight; ++col) row[col] = std::to_string(numbers[col]);
  if (width) row[kColWidth] = row[kColHeight] = width;
  row[kColFile] = f.file;
  row[kColMirror] = f.mirror;
  row[kColFormat] = TileFormat(f.file);
  row[kColObject] = "0";
  return row;
}

TEST(MissionSaveTest, AnEditRewritesOnlyTheEditedFieldsOfTheStatement) {
  struct Case {
    const char* name;
    std::string statement;
    const char* load_size;  // what the load filled into 0 sizes
    std::vector<std::pair<int, std::string>> edits;
    std::optional<std::string> saved;
  };
  const Case cases[] = {
      {"the light of a tile that follows its picture's size",
       "TILE 438, 180, 0, 0, 0, 0, 0, \"A.RLE\",\"X  \"",
       "45",
       {{kColLight, "7"}},
       "TILE 438, 180, 0, 0, 0, 0, 7, \"A.RLE\",\"X  \""},
      {"a size edited away from the picture's",
       "TILE 1, 2, 0, 0, 0, 0, 0, \"A.BMP\",\"   \"",
       "45",
       {{kColWidth, "50"}},
       "TILE 1, 2, 50, 0, 0, 0, 0, \"A.BMP\",\"   \""},
      {"hexadecimal and odd blanks stay",
       "TILEID $40,  x1F,3,4, 5, 6, 7,  \"B.BMP\",\"XY \"",
       nullptr,
       {{kColShiftUp, "-2"}},
       "TILEID $40,  x1F,3,4, 5, -2, 7,  \"B.BMP\",\"XY \""},
      {"the format renames the file",
       "TILE 1, 2, 3, 4, 5, 6, 7, \"R.RLE\",\"   \"",
       nullptr,
       {{kColFormat, "BMP"}, {kColMirror, "-Y "}},
       "TILE 1, 2, 3, 4, 5, 6, 7, \"R.BMP\",\"-Y \""},
      {"nothing edited",
       "TILE +5, 007, 1, 1, 0, 0, 0, \"N.RLE\",\"-Y \"",
       nullptr,
       {},
       "TILE +5, 007, 1, 1, 0, 0, 0, \"N.RLE\",\"-Y \""},
      {"no mirror field to edit",
       "TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\"",
       nullptr,
       {{kColMirror, "X"}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TileRow before = RowOf(c.statement, c.load_size);
    TileRow after = before;
    for (const auto& [col, text] : c.edits) after[col] = text;
    EXPECT_EQ(EditTileStatement(c.statement, before, after), c.saved);
  }
}

// The new bytes go to the file in blocks as they are made: a mission of several blocks with edits
// throughout, one of them longer than a block, is written whole and in order.
TEST(MissionSaveTest, AMissionOfManyWriteBlocksIsSavedWhole) {
  test::TempFolder folder;
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 60000; ++i) {
    lines.push_back("TILE " + std::to_string(i) + ", 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"");
    text += "  " + lines.back() + "\r\n";
  }
  LineReplacements replacements;
  for (int32_t line = 3; line < 60000; line += 97) replacements[line] = "TILE " + std::to_string(-line);
  replacements[30001] = std::string(size_t{3} << 20, 'x');
  const QString path = folder.Write("m.vol", text);
  SaveMission(path, lines, replacements);
  const std::string saved = test::ReadAllBytes(path);
  EXPECT_EQ(saved, ReplaceMissionLines(text, lines.size(), lines, replacements));
  EXPECT_EQ(test::ReadAllBytes(path + ".bak"), text);
  const MissionLines read = SplitMissionLines(saved);
  ASSERT_EQ(read.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto replaced = replacements.find(static_cast<int32_t>(i));
    ASSERT_EQ(read[i],
              replaced == replacements.end() ? lines[i] : replaced->second.AppliedTo(lines[i]))
        << i;
  }
}

// The save reads the file in pieces of a mebibyte: lines that run across pieces (one of several
// pieces among them), lone CRs, empty lines and text after the end-of-file byte come out as the
// in-memory change makes them, and the lines read back as they are written are the open's lines of
// the new file, with its line numbers.
TEST(MissionSaveTest, AFileReadInPiecesIsChangedAsAWholeOneIs) {
  test::TempFolder folder;
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 80000; ++i) {
    std::string line = "TILE " + std::to_string(i) + ", 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"";
    if (i % 7 == 0) line += std::string(i % 50, 'y');
    if (i == 40000) line += std::string(size_t{3} << 20, 'z');
    lines.push_back(line);
    text += (i % 5 == 0 ? "\t" : "") + line.substr(0, 6) + (i % 11 == 0 ? "\r" : "") +
            line.substr(6) + (i % 3 == 0 ? "\r\n" : "\n") + (i % 13 == 0 ? "  \r\n" : "");
  }
  text += "\x1a trailing text\r\n";
  LineChanges changes;
  for (int32_t line = 3; line < 80000; line += 89)
    changes.replaced[line] = "TILE " + std::to_string(-line);
  for (int32_t line = 5; line < 80000; line += 101) changes.removed.insert(line);
  changes.removed.insert(40000);
  changes.inserted[0] = {"POLY \"first\""};
  changes.inserted[26000] = {"TILE 1", "TILE 2"};
  changes.inserted[80000] = {"TILE last"};
  const OpenedLine opened = [&lines](size_t line) { return std::string_view(lines[line]); };
  const QString path = folder.Write("m.vol", text);
  std::vector<std::pair<std::string, uint64_t>> read_back;
  ASSERT_TRUE(SaveMission(
      path, lines.size(), opened, changes,
      [&](std::string_view line, uint64_t file_line) { read_back.emplace_back(line, file_line); }));
  const std::string saved = test::ReadAllBytes(path);
  EXPECT_EQ(saved, ChangeMissionLines(text, lines.size(), opened, changes));
  EXPECT_EQ(test::ReadAllBytes(path + ".bak"), text);
  const MissionLines read = SplitMissionLines(saved);
  ASSERT_EQ(read_back.size(), read.size());
  for (size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read_back[i].first, read[i]) << i;
    ASSERT_EQ(read_back[i].second, read.FileLineNumber(i)) << i;
  }
  // A line found changed in a later piece: nothing is written, and no scratch file is left.
  std::vector<std::string> changed = lines;
  changed[70000] = "TILE changed";
  EXPECT_FALSE(SaveMission(path, changed.size(),
                           [&](size_t line) { return std::string_view(changed[line]); }, changes,
                           {}));
  EXPECT_EQ(test::ReadAllBytes(path), saved);
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files).size(), 2);
}

// Overwriting a file that another program changed writes every line as the editor holds it and
// keeps the other program's version as the backup.
TEST(MissionSaveTest, OverwriteWritesTheEditorsLinesOverAChangedFile) {
  struct Case {
    const char* name;
    std::string on_disk;
    std::string saved;
  };
  // Opened: two statements; the editor's edit: tile 0's X becomes 9.
  const std::vector<std::string> opened = {"TILE 1, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"",
                                           "TILE 2, 2, 3, 4, 5, 6, 7, \"B.BMP\",\"   \""};
  const LineReplacements edits = {{0, LineEdit({{5, 6, "9"}})}};
  const Case cases[] = {
      {"the other line changed: it gets the editor's text, the edited one keeps its bytes",
       "TILE 1, 2, 3, 4, 5, 6, 7,\r \"A.BMP\",\"   \"\r\n  TILE 8, 2, 3, 4, 5, 6, 7, \"B.BMP\",\"  "
       " \"\n",
       "TILE 9, 2, 3, 4, 5, 6, 7,\r \"A.BMP\",\"   \"\r\n  " + opened[1] + "\n"},
      {"the edited line changed too: it is written whole",
       "TILE 5, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\n" + opened[1] + "\n",
       "TILE 9, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\n" + opened[1] + "\n"},
      {"a line more: the file becomes the editor's lines",
       opened[0] + "\n; a remark\n" + opened[1] + "\n",
       "TILE 9, 2, 3, 4, 5, 6, 7, \"A.BMP\",\"   \"\r\n" + opened[1] + "\r\n"},
  };
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.Write("over.vol", c.on_disk);
    EXPECT_FALSE(SaveMission(path, opened, edits));
    OverwriteMission(
        path, opened.size(), [&](size_t line) { return std::string_view(opened[line]); }, edits);
    EXPECT_EQ(test::ReadAllBytes(path), c.saved);
    EXPECT_EQ(test::ReadAllBytes(path + ".bak"), c.on_disk);
  }
}

TEST(MissionSaveTest, FindsTheFirstEditedRowWithALineBreak) {
  TileTable table;
  for (int i = 0; i < 4; ++i) table.AddRow();
  table.SetCell(2, kColX, "1\n2");
  table.SetCell(3, kColMirror, "a\rb");
  table.SetCell(4, kColFile, std::string("A\x1a.BMP"));
  EXPECT_EQ(RowWithLineBreak(table, {1}), 0);
  EXPECT_EQ(RowWithLineBreak(table, {1, 3, 4}), 3);
  EXPECT_EQ(RowWithLineBreak(table, {4}), 4);
  EXPECT_EQ(RowWithLineBreak(table, {2, 3}), 2);
}

TEST(MissionSaveTest, ALinkAtTheBackupsNameIsReplacedNotWrittenThrough) {
  test::TempFolder folder;
  const std::string text = "TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\r\n";
  const QString path = folder.Write("m.vol", text);
  const QString victim = folder.Write("victim.txt", "keep me\r\n");
  ASSERT_TRUE(QFile::link(victim, path + ".bak"));
  SaveMission(path, {Trim(text)}, {{0, "TILE 9, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \""}});
  EXPECT_EQ(test::ReadAllBytes(victim), "keep me\r\n");
  EXPECT_FALSE(QFileInfo(path + ".bak").isSymLink());
  EXPECT_EQ(test::ReadAllBytes(path + ".bak"), text);
  EXPECT_EQ(test::ReadAllBytes(path), "TILE 9, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\r\n");
}

TEST(MissionSaveTest, AFailedSaveLeavesTheMissionUntouched) {
  test::TempFolder folder;
  const QString path = folder.Write("m.vol", "TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\r\n");
  // A folder in the way of the backup: the save fails before the mission is written.
  QDir().mkpath(path + ".bak");
  EXPECT_THROW(SaveMission(path, {"TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \""}, {{0, "X"}}),
               Error);
  EXPECT_EQ(test::ReadAllBytes(path), "TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\r\n");
  // A file changed since it was opened is refused, and nothing is written.
  EXPECT_FALSE(SaveMission(path, {"TILE 9"}, {{0, "X"}}));
  EXPECT_EQ(test::ReadAllBytes(path), "TILE 1, 2, 3, 4, 5, 6, 7, \"a.bmp\",\"   \"\r\n");
}

}  // namespace
}  // namespace vesk
