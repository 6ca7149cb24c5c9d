/*
 * Helpers the tests share: they lay out fixture files in a temporary folder, read files and folder
 * entries back as raw bytes, and run a program to its end. A file or folder that cannot be opened
 * for reading gives an empty result, not an exception.
 */
#include "test_support.h"

#include <dirent.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
    // Every LF gets a CR, even one that already has it, so the text passed in must use bare LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

ToolRun RunToolProcess(const QString& tool_path, const QStringList& args) {
  QProcess process;
  process.start(tool_path, args);
  ToolRun run;
  // This is also false when the program could not be started; the caller then gets the defaults,
  // finished false and code -1.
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

}  // namespace vesk::test
