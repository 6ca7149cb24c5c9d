#include "compose/composition.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "mission/mission_text.h"
#include "platform/code_page.h"
#include "platform/errors.h"
#include "platform/file_lookup.h"
#include "platform/native_files.h"
#include "platform/text_lines.h"

namespace vesk {
namespace {

constexpr int kLinesPerRow = 5;

bool IsValidUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(QByteArrayView(bytes.data(), std::ssize(bytes)));
  return !decoder.hasError();
}

// Whether two rows would be saved alike.
bool SameInFile(const CompositionRow& a, const CompositionRow& b) {
  return a.name == b.name && a.x == b.x && a.y == b.y && a.altitude == b.altitude &&
         a.folder == b.folder;
}

}  // namespace

void SavedComposition::Take(std::vector<CompositionRow> rows, QString project_file) {
  rows_ = std::move(rows);
  project_file_ = std::move(project_file);
}

bool SavedComposition::Differs(const std::vector<CompositionRow>& rows) const {
  return !std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(), SameInFile);
}

PackageRef PackageOfFile(const QString& picked_file) {
  const QFileInfo info(picked_file);
  QString folder = QDir::toNativeSeparators(info.absolutePath());
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  // Both the package text and its picture may be picked: their last four characters are the
  // extension with its dot.
  return {folder, info.fileName().chopped(std::min<qsizetype>(4, info.fileName().size()))};
}

QString PackageFilePath(const QString& folder, const QString& name, const QString& extension) {
  // The extraction writes lower-case extensions and the reader asks for upper-case ones: both
  // spellings are tried before the folder is searched letter case aside.
  for (const QString& spelling : {name + extension.toLower(), name + extension.toUpper()}) {
    if (IsFilePath(folder + spelling)) return folder + spelling;
  }
  return FindInFolder(folder, name + extension).value_or(folder + name + extension);
}

int RowWithLineBreak(const std::vector<CompositionRow>& rows) {
  const auto breaks = [](const QString& cell) {
    return cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('\n'));
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const CompositionRow& row = rows[i];
    if (breaks(row.name) || breaks(row.x) || breaks(row.y) || breaks(row.altitude) ||
        breaks(row.folder)) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

QString WithoutLineBreaks(QString text) {
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text;
}

std::string FormatProjectFile(const std::vector<CompositionRow>& rows) {
  std::vector<std::string> lines;
  lines.reserve(1 + rows.size() * kLinesPerRow);
  lines.push_back(std::to_string(rows.size() + 2));
  for (const CompositionRow& row : rows) {
    for (const QString* cell : {&row.name, &row.x, &row.y, &row.altitude, &row.folder}) {
      lines.push_back(cell->toUtf8().toStdString());
    }
  }
  return JoinCrLf(lines);
}

ProjectContent ParseProjectFile(std::string_view content) {
  const std::vector<std::string> lines = SplitFileLines(content);
  ProjectContent project;
  // An empty file has no first line: read as an empty text, which is no integer.
  project.row_count = StrToInt(lines.empty() ? std::string_view() : std::string_view(lines[0]));
  if (project.row_count < 2) {
    throw Error(
        ErrorKind::kConvert,
        QStringLiteral("'%1' is no row count of a project (2 or more)").arg(project.row_count));
  }
  // This program writes UTF-8; a file that is no valid UTF-8 comes from a tool that writes the
  // missions' code page.
  const bool utf8 = IsValidUtf8(content);
  const size_t wanted = static_cast<size_t>(project.row_count) - 2;
  for (size_t i = 1; project.rows.size() < wanted && i + kLinesPerRow - 1 < lines.size();
       i += kLinesPerRow) {
    const auto cell = [&](size_t k) {
      return utf8 ? QString::fromUtf8(lines[i + k]) : DecodeCp1251(lines[i + k]);
    };
    project.rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), {}});
  }
  project.complete = project.rows.size() == wanted;
  return project;
}

QString ProjectFileName(const QString& chosen) {
  if (chosen.right(4).toLower() == QLatin1String(".txt")) return chosen;
  return chosen + QStringLiteral(".txt");
}

int32_t CellToInt(const QString& cell) {
  // Cells hold what the user typed; a character the mission code page lacks cannot be a digit.
  if (const std::optional<std::string> bytes = EncodeCp1251(cell)) return StrToInt(*bytes);
  throw Error(ErrorKind::kConvert, QStringLiteral("'%1' is not a valid integer value").arg(cell));
}

}  // namespace vesk
