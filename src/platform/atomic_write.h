#pragma once

// Writing files so that a failure never leaves a half-written one: the atomic writer and the
// helpers built on it.

#include <QString>
#include <span>
#include <string_view>
#include <utility>

namespace vesk {

// Writes a file atomically: either the new content is complete on disk or the old file is whole.
// On failure throws "Cannot create file "%s". %s" with the system's reason (for a full disk "No
// space left on device"), and no temporary file is left behind. A link at `path` is followed: the
// file it points to gets the content. The atomic replacement is for regular files only: what
// stands at `path` when it is no regular file (a device such as /dev/null, a FIFO, a socket, after
// following links), and a stream named by its descriptor ("/dev/stdout", "/dev/fd/N"), is opened
// and written in place, in order, without a temporary file (see AtomicFileWriter::InPlace).
void WriteFileAtomic(const QString& path, std::string_view bytes);

// Whether the writers below write `path` in place rather than replace it (see WriteFileAtomic).
bool WrittenInPlace(const QString& path);

// Writes a file that does not exist yet, for many copies in a row: the bytes go to a temporary file
// beside it, renamed to `path` once every byte is written, so no half-written file ever stands at
// `path`. It does not wait for the disk as WriteFileAtomic does, since no older file is at stake.
// Returns false, writing nothing, when a file exists at `path` by then (replace it with
// WriteFileAtomic); failures throw as WriteFileAtomic's do and leave no temporary file.
bool WriteNewFile(const QString& path, std::string_view bytes);

// A file written atomically in pieces, for content too big to hold whole. The bytes go to a
// temporary file of a short name of its own in the target's folder (so a target name as long as
// the system allows still works), created with the permissions a new file gets (the umask
// respected) or, replacing a file, with that file's. Nothing replaces the file at `path` until
// Commit() has seen every byte reach the disk; a writer destroyed without a successful Commit()
// removes its temporary file and leaves the old file whole. Every failure throws "Cannot create
// file "%s". %s" with the system's reason and removes the temporary file.
class AtomicFileWriter {
 public:
  struct Options {
    // A link at the path: true writes the file it points to, false replaces the link itself.
    bool follow_link = true;
    // Whether Commit() waits until the bytes are on the disk.
    bool sync = true;
  };
  explicit AtomicFileWriter(const QString& path) : AtomicFileWriter(path, Options{}) {}
  AtomicFileWriter(const QString& path, Options options);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);
  // True when the target is written in place (see WriteFileAtomic; follow_link only): the bytes go
  // straight to it as they are written, nothing is renamed, and they go in order only.
  bool InPlace() const { return in_place_; }
  // The temporary file while it is open, for writing its parts at their places (pwrite, ftruncate)
  // unless InPlace(); -1 once finished.
  int Descriptor() const { return fd_; }
  // Where a scratch file for this writer's bytes belongs: the target's folder, or the system's
  // folder for temporary files when the target is written in place (a device's folder is /dev).
  QString ScratchFolder() const;
  // Fails as Write does with the system's error number `error_number`: the temporary file removed,
  // the writer's error thrown.
  [[noreturn]] void Fail(int error_number);
  // Finish() then Replace().
  void Commit();
  // Every byte on the disk and the temporary file closed; the target is not touched yet. Several
  // writers that must all succeed or all fail finish each before any replaces its target.
  void Finish();
  // Renames the finished temporary file to the target.
  void Replace();
  // Renames the finished temporary file to the target only when nothing stands at the target's
  // name; false when something does (the temporary file then goes with the writer).
  bool PlaceNew();
  // The target as given.
  const QString& Path() const { return path_; }

 private:
  void RemoveTemporary();

  QString path_;    // as given, for messages
  QString target_;  // where the content goes: the link's file when a link is followed
  QString temporary_;
  int fd_ = -1;
  bool sync_ = true;
  bool finished_ = false;
  bool replaced_ = false;
  bool in_place_ = false;
};

// An unnamed file in a folder, for bytes too many to hold in memory that are read back once:
// nothing of it is left on the disk, whatever happens. Failures throw "Cannot create file "%s". %s"
// naming `path_for_messages` (the file the bytes are meant for) with the system's reason.
class ScratchFile {
 public:
  ScratchFile(const QString& folder, const QString& path_for_messages);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Write(std::string_view bytes);
  // The file, for writing its parts at their places (pwrite, ftruncate).
  int Descriptor() const { return fd_; }
  // Writes every byte written so far into `writer`, in order.
  void CopyTo(AtomicFileWriter& writer);

 private:
  QString path_;
  int fd_ = -1;
};

// Writes several files as one: every file is finished before the first is renamed into place, so a
// failure (a full disk) replaces none of them. Throws as WriteFileAtomic does.
void WriteFilesAtomic(std::span<const std::pair<QString, std::string_view>> files);

}  // namespace vesk
