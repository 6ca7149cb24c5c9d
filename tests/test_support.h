#pragma once

#include <QString>
#include <QTemporaryDir>
#include <string>
#include <string_view>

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

}  // namespace vesk::test
