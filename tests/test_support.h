#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vesk::test {

// A fresh folder removed when the test ends.
class TempFolder {
 public:
  TempFolder();
  QString Path() const { return dir_.path(); }
  // Writes bytes to a file below the folder (making subfolders) and returns its full path.
  QString Write(const QString& relative, std::string_view bytes) const;
  QString File(const QString& relative) const { return dir_.path() + '/' + relative; }

 private:
  QTemporaryDir dir_;
};

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadAllBytes(const QString& path);

// Turns "\n" into "\r\n": fixtures are written with LF and stored with CR LF.
std::string Crlf(std::string_view text);

// The names in a folder as the system gives them, bytes unchanged (QDir would decode them).
std::vector<QByteArray> RawFolderEntries(const QString& folder);

// How a program run by RunToolProcess ended.
struct ToolRun {
  bool finished = false;  // ended by itself, not by a crash or the timeout
  int code = -1;          // the exit code; -1 unless finished
  std::string out;
  std::string err;
};

// Runs the program at `tool_path` with these arguments and waits for it to end; a program still
// running after 60 seconds is killed and counts as not finished.
ToolRun RunToolProcess(const QString& tool_path, const QStringList& args);

// Reads a FIFO from its other end, on a thread, from construction until its writer closes it (or,
// when no writer comes or the FIFO is gone, until `limit` has passed): Join() gives what was read.
class FifoReader {
 public:
  FifoReader(const QString& path, int limit_ms = 10000);
  ~FifoReader();
  std::string Join();

 private:
  std::thread thread_;
  std::string read_;
};

// Whether the system gives transparent huge pages on request ("always" or "madvise").
bool SystemOffersHugePages();

}  // namespace vesk::test
