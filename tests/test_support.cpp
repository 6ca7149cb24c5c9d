/*
 * Supplies the tests with temporary files, captured runs of child programs, and a thread that
 * drains a FIFO. Failures come back as values, such as an empty string, an empty list or a ToolRun
 * left at its defaults, so the calling test has to check them.
 */
#include "test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fstream>
#include <iterator>

namespace vesk::test {

TempFolder::TempFolder() = default;

QString TempFolder::Write(const QString& relative, std::string_view bytes) const {
  const QString path = File(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

std::string ReadAllBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Every LF gets a CR, even one that already has it: "a\r\n" would become "a\r\r\n", so the
    // text must come with bare LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

ToolRun RunToolProcess(const QString& tool_path, const QStringList& args) {
  QProcess process;
  process.start(tool_path, args);
  ToolRun run;
  // QProcess collects the output while it waits, so a program that prints a lot does not block on
  // a full pipe. A program that cannot be started also ends up here.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.finished = process.exitStatus() == QProcess::NormalExit;
  // After a crash the exit code means nothing; -1 keeps it from passing for a real one.
  run.code = run.finished ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

FifoReader::FifoReader(const QString& path, int limit_ms) {
  // Opened at once, without waiting for a writer, so that the thread always ends.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // The thread owns fd and is the only writer of read_, which needs no lock because Join() reads
  // it after the thread has ended.
  thread_ = std::thread([this, fd, limit_ms] {
    bool written = false;
    for (int waited = 0; waited < limit_ms;) {
      pollfd ready{fd, POLLIN, 0};
      // Only idle time counts towards the limit: 10000 ms allows 200 empty polls of 50 ms.
      if (::poll(&ready, 1, 50) == 0) {
        waited += 50;
        continue;
      }
      char buffer[65536];
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        written = true;
        read_.append(buffer, static_cast<size_t>(got));
      } else if (got == 0 && (written || (ready.revents & POLLHUP) != 0)) {
        break;  // the writer has closed its end
      } else {
        ::usleep(50000);  // no writer yet
        waited += 50;
      }
    }
    ::close(fd);
  });
}

FifoReader::~FifoReader() { Join(); }

std::string FifoReader::Join() {
  // Not joinable when the open failed or after an earlier Join(), so a second call returns the
  // same text.
  if (thread_.joinable()) thread_.join();
  return read_;
}

std::vector<QByteArray> RawFolderEntries(const QString& folder) {
  std::vector<QByteArray> names;
  DIR* dir = opendir(QFile::encodeName(folder).constData());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

bool SystemOffersHugePages() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The kernel puts the chosen mode in brackets, as in "always [madvise] never". An unreadable
  // file gives an empty text and so false.
  return setting.find("[always]") != std::string::npos ||
         setting.find("[madvise]") != std::string::npos;
}

}  // namespace vesk::test
