#pragma once

// Reading an integer from the bytes of a text field, as mission lines and the settings file hold
// it.

#include <cstdint>
#include <string_view>

namespace vesk {

// Integer conversion: optional leading spaces, an optional sign, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X"; nothing may follow; the value must fit 32 bits signed.
// Anything else throws the conversion error "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// The same conversion without the error: false when the text is no integer.
bool TryStrToInt(std::string_view text, int32_t& value);

}  // namespace vesk
