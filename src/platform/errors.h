#pragma once

#include <QString>
#include <stdexcept>
#include <string_view>

namespace vesk {

// The kinds of failure a handler can run into. Each carries the English text the error box shows.
enum class ErrorKind {
  kConvert,     // a text that is no integer: EConvertError
  kFileOpen,    // a file that cannot be opened for reading: EFOpenError
  kFileCreate,  // a file that cannot be created or written: EFCreateError
  kInOut,       // reading a file failed: EInOutError
  kListIndex,   // a list position out of range: EStringListError
};

// A failure raised by a handler. Text() is the message the error box shows; what() holds it in
// UTF-8.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const QString& text);
  ErrorKind kind() const { return kind_; }
  const char* KindName() const;
  QString Text() const { return text_; }

 private:
  ErrorKind kind_;
  QString text_;  // whole, also when it holds a NUL byte that what() would stop at
};

// "'%s' is not a valid integer value"; the text is the field's bytes in code page 1251.
[[noreturn]] void ThrowConvertError(std::string_view field_bytes);
// "Cannot open file "%s". %s"
[[noreturn]] void ThrowOpenError(const QString& path, const QString& reason);
// "Cannot create file "%s". %s"
[[noreturn]] void ThrowCreateError(const QString& path, const QString& reason);
// "List index out of bounds (%d)"
[[noreturn]] void ThrowListIndexError(long long index);

}  // namespace vesk
