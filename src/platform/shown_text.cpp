#include "platform/shown_text.h"

#include <QTextDocument>

#include "platform/code_page.h"

namespace vesk {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(std::string& out, std::string_view prefix, unsigned value) {
  out += prefix;
  if (prefix == "\\u") out += "00";
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when the bytes
// there are no UTF-8 (a stray continuation, a cut or overlong sequence, a surrogate).
size_t Utf8Sequence(std::string_view text, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1f, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0f, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3f);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string_view ShortenedBytes(std::string_view bytes, std::string& storage) {
  if (bytes.size() <= kShownBytes) return bytes;
  storage.assign(bytes.substr(0, kShownBytes));
  storage += "...";
  return storage;
}

QString ShownName(std::string_view name_bytes) {
  std::string storage;
  return DecodeCp1251(ShortenedBytes(name_bytes, storage));
}

QString ShownText(const QString& text) {
  const auto shown = static_cast<qsizetype>(kShownBytes);
  if (text.size() <= shown) return text;
  // A character outside the basic plane is not cut in half.
  const qsizetype cut = text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
  return text.left(cut) + QStringLiteral("...");
}

QString PlainToolTip(const QString& text) {
  // Text Qt would take for plain stays as it is; the rest is escaped, its blanks and line breaks
  // kept (a mission's fields are told apart by their blanks), on one line as a plain tooltip is.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

std::string TerminalText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t code = 0;
    const size_t length = Utf8Sequence(utf8, code);
    if (length == 0) {
      AppendEscape(out, "\\x", static_cast<unsigned char>(utf8[0]));
      utf8.remove_prefix(1);
      continue;
    }
    // Line feeds and tabs lay a message out (a mission line holds no line feed).
    if ((code < 0x20 && code != '\n' && code != '\t') || code == 0x7f) {
      AppendEscape(out, "\\x", code);
    } else if (code >= 0x80 && code <= 0x9f) {
      AppendEscape(out, "\\u", code);
    } else {
      out.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return out;
}

std::string TerminalName(std::string_view name_bytes) {
  return TerminalText(DecodeCp1251(name_bytes).toUtf8().toStdString());
}

}  // namespace vesk
