#pragma once

// Text from a file as it is shown to a person: shortened where it is long, never read as markup,
// and without bytes that would drive a terminal.

#include <QString>
#include <string>
#include <string_view>

namespace vesk {

// How many bytes of a name or a field a message, a title or a list shows: a mission gone wrong can
// hold a field megabytes long.
inline constexpr size_t kShownBytes = 100;

// `bytes` as shown: its first kShownBytes bytes and "..." when it is longer. The shortened text is
// kept in `storage` when one is needed.
std::string_view ShortenedBytes(std::string_view bytes, std::string& storage);
// A name or a field of a mission (code page 1251) as a message or a title shows it, shortened.
QString ShownName(std::string_view name_bytes);
// Text already decoded (a name from a project file) shortened the same way, to kShownBytes
// characters.
QString ShownText(const QString& text);

// A tooltip that shows `text` as written: Qt reads a tooltip that looks like markup as rich text.
QString PlainToolTip(const QString& text);

// Text for a terminal: control characters (C0 but line feed and tab, DEL and C1) and bytes that
// are no UTF-8 are written as escapes ("\x1b", "\u009b"), as compilers show such bytes in their
// messages; everything else is kept.
std::string TerminalText(std::string_view utf8);
// A name from a mission (code page 1251) as UTF-8 for a terminal, escaped as TerminalText does.
std::string TerminalName(std::string_view name_bytes);

}  // namespace vesk
