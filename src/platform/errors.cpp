/*
 * Builds the program's exceptions: each Throw function fixes a kind and a message wording, and
 * KindName turns the kind into a class-like name.
 */
#include "platform/errors.h"

#include "platform/code_page.h"
#include "platform/shown_text.h"

namespace vesk {

// The text is kept twice: as UTF-8 for what(), and as the original QString.
Error::Error(ErrorKind kind, const QString& text)
    : std::runtime_error(text.toUtf8().toStdString()), kind_(kind), text_(text) {}

const char* Error::KindName() const {
  switch (kind_) {
    case ErrorKind::kConvert:
      return "EConvertError";
    case ErrorKind::kFileOpen:
      return "EFOpenError";
    case ErrorKind::kFileCreate:
      return "EFCreateError";
    case ErrorKind::kInOut:
      return "EInOutError";
    case ErrorKind::kListIndex:
      return "EStringListError";
  }
  // Reached only by a kind without a case above.
  return "Exception";
}

void ThrowConvertError(std::string_view field_bytes) {
  // A field of a mission gone wrong can be megabytes long: the message quotes its start.
  throw Error(ErrorKind::kConvert,
              QStringLiteral("'%1' is not a valid integer value").arg(ShownName(field_bytes)));
}

void ThrowOpenError(const QString& path, const QString& reason) {
  // Both values go into one arg() call, so a "%2" inside the path stays literal; chained calls
  // would put the reason there.
  throw Error(ErrorKind::kFileOpen,
              QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

void ThrowCreateError(const QString& path, const QString& reason) {
  throw Error(ErrorKind::kFileCreate,
              QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

void ThrowListIndexError(long long index) {
  throw Error(ErrorKind::kListIndex, QStringLiteral("List index out of bounds (%1)").arg(index));
}

}  // namespace vesk
