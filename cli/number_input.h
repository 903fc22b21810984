#pragma once

#include "check/words.h"

#include <array>
#include <bit>
#include <cstdint>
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

// The length of the well-formed UTF-8 sequence at the front of `s`, with its character in `ch`;
// 0 when there is none (a stray, overlong or truncated sequence, a surrogate, beyond U+10FFFF).
std::size_t decodeUtf8(std::string_view s, char32_t& ch);

// A line of the usual shape read the fast way, kept in words (check/words.h) for
// ListMatcher::mayMatch and for the answer; bytes past the sizes mean nothing.
struct UsualNumber {
    std::uint64_t number[2] = {}; // Windows-1251 capitals and digits
    std::size_t size = 0;
    std::uint64_t shown[2] = {}; // UTF-8 capitals and digits
    std::size_t shownSize = 0;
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
    std::array<std::uint16_t, 32> capitalWords_{}; // the same two bytes, the first in the low bits
};

// How many of the word's first bytes are ASCII digits. Each byte is tested on its own: no carry
// crosses from one byte to the next.
inline std::size_t leadingDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kLow = 0x0F0F0F0F0F0F0F0F;
    constexpr std::uint64_t kSeven = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t notThree = (word & kHigh) ^ 0x3030303030303030;            // upper half not 3
    const std::uint64_t beyondNine = ((word & kLow) + 0x0606060606060606) & kHigh; // lower half over 9
    const std::uint64_t odd = notThree | beyondNine;
    // The top bit of each byte that is not 0.
    const std::uint64_t marks = (((odd & kSeven) + kSeven) | odd) & ~kSeven;
    return marks == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// Inline: the caller's loop over a buffer spends most of its time here.
inline std::size_t NumberReader::readUsual(const char* bytes, std::size_t available,
                                           UsualNumber& result) const {
    const auto* line = reinterpret_cast<const unsigned char*>(bytes);
    unsigned first;
    unsigned second;
    std::size_t letterBytes;
    if (encoding_ == InputEncoding::Utf8) {
        // Two-byte characters with leads D0 or D1: the block the Cyrillic letters are in.
        if ((line[0] | 1) != 0xD1 || (line[2] | 1) != 0xD1 || (line[1] & 0xC0) != 0x80 ||
            (line[3] & 0xC0) != 0x80)
            return 0;
        first = series_[((line[0] & 1) << 6) | (line[1] & 0x3F)];
        second = series_[((line[2] & 1) << 6) | (line[3] & 0x3F)];
        letterBytes = 4;
    } else {
        first = line[0] >= 0xC0 ? line[0] & 0xDF : 0;
        second = line[1] >= 0xC0 ? line[1] & 0xDF : 0;
        letterBytes = 2;
    }
    if (first == 0 || second == 0)
        return 0;
    std::uint64_t digits = loadWord(line + letterBytes);
    const std::size_t count = leadingDigits(digits);
    if (count == 0)
        return 0;
    std::size_t end = letterBytes + count;
    if (line[end] == '\r')
        ++end;
    if (end >= available || line[end] != '\n')
        return 0;

    digits = firstBytes(digits, count);
    result.number[0] = first | (second << 8) | (digits << 16);
    result.number[1] = digits >> 48;
    result.size = 2 + count;
    const std::uint64_t letters =
        std::uint64_t{capitalWords_[first - 0xC0]} | (std::uint64_t{capitalWords_[second - 0xC0]} << 16);
    result.shown[0] = letters | (digits << 32);
    result.shown[1] = digits >> 32;
    result.shownSize = 4 + count;
    return end + 1;
}

} // namespace bankolt::cli
