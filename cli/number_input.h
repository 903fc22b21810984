#pragma once

#include <array>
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

// A line of the usual shape read the fast way, ready for ListMatcher::mayMatch and for output.
struct UsualNumber {
    std::size_t size = 0;
    unsigned char number[16] = {}; // Windows-1251 capitals and digits, zeros after them
    std::size_t shownSize = 0;
    char shown[16] = {}; // UTF-8 capitals and digits; the bytes after them mean nothing
};

// Reads input lines as numbers. Never throws on bad input: malformed UTF-8 is a problem of
// the line, each bad byte shown as U+FFFD.
class NumberReader {
public:
    explicit NumberReader(InputEncoding encoding);

    // `result` is reused from line to line, so that reading a number allocates nothing.
    void read(std::string_view line, InputNumber& result) const;

    // The way through millions of lines. When the line at the front of `bytes` has the usual
    // shape (two Cyrillic letters, 1 to 8 ASCII digits, nothing else) and ends with LF or CR LF
    // within `available` bytes, it is read as read() reads it and the length of the line with
    // its end is returned; for any other line, 0. 16 bytes past `available` must be readable.
    std::size_t readUsual(const char* bytes, std::size_t available, UsualNumber& result) const;

    // The same number as read() gives it.
    void widen(const UsualNumber& usual, InputNumber& result) const;

private:
    bool toCp1251(std::string_view line, std::string& bytes) const;

    InputEncoding encoding_;
    // Millions of letters go through here, so their codes are looked up once, not converted
    // each time: the Windows-1251 codes of U+0400..U+047F, the two-byte UTF-8 characters a
    // number's letters are among ('?' for those without one); the series letter of each (its
    // capital, 0 for a character that is none); and the UTF-8 of the capitals.
    std::array<unsigned char, 128> codes_{};
    std::array<unsigned char, 128> series_{};
    std::array<std::array<char, 2>, 32> capitals_{};
};

} // namespace bankolt::cli
