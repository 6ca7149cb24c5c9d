#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace vesk {

// Questions to the file system about paths that keep every byte of their names: a path made by
// DecodeNativePath (a command-line argument with bytes that are no UTF-8) reaches the system as
// those bytes (NativePathBytes), where Qt's own file classes would change them and miss the file.

// What stands at a path, links followed.
enum class EntryType { kNone, kFile, kFolder, kOther };
EntryType TypeOfEntry(const QString& path);
inline bool IsFilePath(const QString& path) { return TypeOfEntry(path) == EntryType::kFile; }
inline bool IsFolderPath(const QString& path) { return TypeOfEntry(path) == EntryType::kFolder; }

// Whether anything stands at the path, a link counting even when it points nowhere.
bool EntryExists(const QString& path);
// Whether the path itself is a link.
bool IsLinkPath(const QString& path);
// What the link at `path` holds (as it is written, maybe relative); empty when it is no link.
QString LinkTarget(const QString& path);
// The path with every link and "." or ".." resolved; empty when it does not exist.
QString CanonicalPathOf(const QString& path);
// The names in a folder ("." and ".." left out), in the system's order; empty when it cannot be
// listed.
QStringList FolderEntryNames(const QString& folder);

// Opens the regular file at `path` for reading into `file`, without waiting: a FIFO, a device, a
// socket or a folder is refused. False, with the system's reason (or the refusal's), on failure.
bool OpenRegularFile(QFile& file, const QString& path, QString& reason);

}  // namespace vesk
