#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vesk {

// The system's own text for an error number ("No such file or directory").
QString SystemReason(int error_number);

// The longest file the readers below take whole: far more than any mission or picture (a mission
// of a million tiles is some 100 MB).
inline constexpr int64_t kMaxReadFileBytes = int64_t{1} << 30;

// The readers below read regular files only: a FIFO, a device or a socket is refused at once (it
// could make the reader wait for ever or never end), and so is a file longer than
// kMaxReadFileBytes, each with a reason that says so ("It is a FIFO, not a regular file.").

// Reads a whole file; nothing, with the system's reason, when it cannot be read.
std::optional<std::string> TryReadFile(const QString& path, QString& reason);

// Reads a whole file. On failure throws an in-out error whose text is the run time's short reason:
// "File not found", "File access denied" or "I/O error %d"; for a file refused for what it is,
// "Cannot open file "%s". " and the reason.
std::string ReadFileBytes(const QString& path);

// Reads a whole file. On failure throws "Cannot open file "%s". %s" with the system's reason.
std::string ReadFileOrOpenError(const QString& path);

// A path as bytes for the system's calls: QFile::encodeName, except that characters which stand
// for bytes that are no UTF-8 (see DecodeNativePath) become those bytes again.
QByteArray NativePathBytes(const QString& path);

// Bytes of a path from the system (a command-line argument) as text: QFile::decodeName, except that
// each byte that is no part of valid UTF-8 becomes a character of its own (U+DC80 + the byte), so
// NativePathBytes gives exactly the same bytes back and two such names never become one.
QString DecodeNativePath(const QByteArray& bytes);

// The folder part of a path, up to and including its last separator.
QString FolderOfFile(const QString& path);

}  // namespace vesk
