#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// The game's texts are Windows code page 1251. Bytes stay bytes in core; only what is shown to the
// user is decoded, and what the user types is encoded back.
QString DecodeCp1251(std::string_view bytes);

// The bytes of text in code page 1251, or nothing when a character has no place in the code page.
std::optional<std::string> EncodeCp1251(const QString& text);

}  // namespace vesk
