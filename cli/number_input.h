#pragma once

#include <string>
#include <string_view>

namespace bankolt::cli {

enum class InputEncoding { Utf8, Cp1251 };

// The longest number there is: two series letters and eight digits.
inline constexpr std::size_t kLongestNumber = 10;

// One input line read as a banknote number, the way the window's fields take one: blanks and
// TABs anywhere are dropped, Cyrillic letters count in either case, Latin capitals that look
// like Cyrillic ones count as those. What is left must be two series letters and 1 to 8 digits.
struct InputNumber {
    bool empty = false;  // nothing but blanks and TABs
    std::string number;  // Windows-1251 capitals and digits, ready for the check; empty when invalid
    std::string shown;   // UTF-8: the number, or the line's text without blanks when it is invalid
    std::string problem; // why the line is not a number (Russian, UTF-8); empty when it is one
};

// Never throws on bad input: invalid UTF-8 is a problem of the line, each bad byte shown as U+FFFD.
void readNumber(std::string_view line, InputEncoding encoding, InputNumber& result);

} // namespace bankolt::cli
