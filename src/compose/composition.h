#pragma once

// The composition of the map compositing window: one row per placed object, and the project file
// that saves and reopens it.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// One placed object: the cells of its grid row, all text. Paths and names are kept as the platform
// gives them.
struct CompositionRow {
  QString name;       // the package name N
  QString x;          // map x: "0" when added, the picture's map left + 1 after a drag
  QString y;          // map y: "0" when added, the picture's map top + 1 after a drag
  QString altitude;   // as typed when the object was added
  QString folder;     // the package folder F, with a separator at its end
  QString base_name;  // written by the code generation; not saved

  bool operator==(const CompositionRow&) const = default;
};

// The composition as its project file was last saved or opened, against which the window's
// composition tells whether it holds unsaved work. Rows are compared as the file holds them (the
// base names, which only the code generation writes, do not count), so undoing back to the saved
// state leaves nothing unsaved. The background does not count: the file does not hold it, so no
// save could keep it, and a question to save it would promise what the save cannot do.
class SavedComposition {
 public:
  // The composition now matches its file, which is `project_file` (empty: none yet).
  void Take(std::vector<CompositionRow> rows, QString project_file);
  bool Differs(const std::vector<CompositionRow>& rows) const;
  // The project file last saved or opened; empty before either.
  const QString& ProjectFile() const { return project_file_; }
  // The rows as that file holds them.
  const std::vector<CompositionRow>& Rows() const { return rows_; }

 private:
  std::vector<CompositionRow> rows_;
  QString project_file_;
};

// The package a picked file names: its folder (with a separator at its end) and its name without
// its last four characters, so that the package text and the package picture name the same package.
struct PackageRef {
  QString folder;
  QString name;
};
PackageRef PackageOfFile(const QString& picked_file);

// The path of the package file F + N + extension (".TXT" or ".BMP"), matched without regard to
// letter case; when there is no such file, the path as asked for, for the error text.
QString PackageFilePath(const QString& folder, const QString& name, const QString& extension);

// The first row (from 1) with a cell holding CR or LF, which would break the project file's
// five lines an object; 0 when there is none. The base names are not saved and do not count.
int RowWithLineBreak(const std::vector<CompositionRow>& rows);

// Removes every CR and LF from a text typed or pasted into a one-line field.
QString WithoutLineBreaks(QString text);

// The project file's bytes: the grid's row count (objects + 2), then the name, X, Y, altitude and
// folder of every object, one a line, CR LF after every line. Texts are written in UTF-8.
std::string FormatProjectFile(const std::vector<CompositionRow>& rows);

// A project file as read. `rows` holds the object rows the file gives in full; `complete` is false
// when the count promised more rows than the file holds.
struct ProjectContent {
  int32_t row_count = 2;
  std::vector<CompositionRow> rows;
  bool complete = true;
};

// Reads a project file's bytes: UTF-8, or code page 1251 when they are no valid UTF-8 (a project
// written by another tool). Throws the conversion error when the first line is no integer and
// a conversion error naming the count when it is below 2 (a grid always has its title row and its
// empty last row).
ProjectContent ParseProjectFile(std::string_view content);

// The file name a project is saved under: ".txt" is appended unless the name's last four
// characters, in lower case, are ".txt".
QString ProjectFileName(const QString& chosen);

// A cell read as an integer, by the rules of the mission files; throws the conversion error.
int32_t CellToInt(const QString& cell);

}  // namespace vesk
