#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bankolt {

// Windows-1251 conversions through the C library's iconv.
//
// A character that has no Windows-1251 code becomes '?', as the Windows ANSI conversion
// does. '?' is neither a letter nor a digit, so such a character is refused by the entry
// filters and never compares equal to a listed series letter.
std::string utf8ToCp1251(std::string_view utf8);

// Invalid input cannot occur for Windows-1251 except for the one unassigned byte (0x98),
// which becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view cp1251);

// The Windows-1251 code of one Unicode character, or nothing when it has none.
std::optional<unsigned char> cp1251Code(char32_t ch);

} // namespace bankolt
