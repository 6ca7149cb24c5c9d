#pragma once

#include <QSaveFile>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Finds a file named by a mission (bytes in code page 1251) inside `folder`. The game's files come
// from a case-insensitive system: every part of the name matches without regard to letter case, and
// "\" separates folders as "/" does. A name that would leave the folder (an absolute name, "..", or
// a link that points outside) is never found. Returns the real path, or nothing.
std::optional<QString> FindInFolder(const QString& folder, std::string_view name_bytes);

// Same for a name already decoded.
std::optional<QString> FindInFolder(const QString& folder, const QString& name);

// The path a missing file would have: folder + "\" + name, shown in error texts.
QString JoinForDisplay(const QString& folder, std::string_view name_bytes);

// Reads a whole file. On failure throws an in-out error whose text is the run time's short reason:
// "File not found", "File access denied" or "I/O error %d".
std::string ReadFileBytes(const QString& path);

// Reads a whole file. On failure throws "Cannot open file "%s". %s" with the system's reason.
std::string ReadFileOrOpenError(const QString& path);

// Writes a file atomically: either the new content is complete on disk or the old file is whole.
// On failure throws "Cannot create file "%s". %s" with the system's reason (for a full disk "No
// space left on device"), and no temporary file is left behind.
void WriteFileAtomic(const QString& path, std::string_view bytes);

// A file written atomically in pieces, for content too big to hold whole. Nothing replaces the file
// at `path` until Commit() has seen every byte reach the disk; a writer destroyed without a
// successful Commit() removes its temporary file and leaves the old file whole. Every failure
// throws "Cannot create file "%s". %s" with the system's reason.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const QString& path);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  [[noreturn]] void Fail();

  QString path_;
  QSaveFile file_;
};

// The folder part of a path, up to and including its last separator.
QString FolderOfFile(const QString& path);

}  // namespace vesk
