#include "cli/number_input.h"

#include "check/cp1251.h"
#include "check/matching.h"

#include <array>

namespace bankolt::cli {
namespace {

constexpr std::size_t kMostDigits = kLongestNumber - 2;

// A number's letters are the Cyrillic letters U+0410..U+044F; a line holds millions of them, so
// their Windows-1251 codes and the UTF-8 of the capitals are looked up once, not converted each
// time.
struct Letters {
    std::array<unsigned char, 64> codes{};  // U+0410 + i -> Windows-1251
    std::array<std::string, 32> capitals{}; // Windows-1251 0xC0 + i -> UTF-8
};

const Letters& letters() {
    static const Letters table = [] {
        Letters t;
        for (std::size_t i = 0; i < t.codes.size(); ++i)
            t.codes[i] = cp1251Code(static_cast<char32_t>(0x410 + i)).value_or('?');
        for (std::size_t i = 0; i < t.capitals.size(); ++i)
            t.capitals[i] = cp1251ToUtf8(std::string(1, static_cast<char>(0xC0 + i)));
        return t;
    }();
    return table;
}

// The length of the well-formed UTF-8 sequence at the front of `s`, with its character in `ch`;
// 0 when there is none (a stray, overlong or truncated sequence, a surrogate, beyond U+10FFFF).
std::size_t decode(std::string_view s, char32_t& ch) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length;
    if (lead < 0x80) {
        ch = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        ch = (ch << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
    if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return 0;
    return length;
}

bool isBlank(char32_t ch) {
    return ch == ' ' || ch == '\t';
}

// The line's characters without blanks, as Windows-1251 bytes; a character that cannot be part
// of a number becomes '?', which is neither a letter nor a digit. False on malformed UTF-8.
bool toCp1251(std::string_view line, InputEncoding encoding, std::string& bytes) {
    if (encoding == InputEncoding::Cp1251) {
        for (const char ch : line) {
            if (!isBlank(static_cast<unsigned char>(ch)))
                bytes += ch;
        }
        return true;
    }
    for (std::size_t i = 0; i < line.size();) {
        char32_t ch;
        const std::size_t length = decode(line.substr(i), ch);
        if (length == 0)
            return false;
        i += length;
        if (isBlank(ch))
            continue;
        if (ch < 0x80)
            bytes += static_cast<char>(ch);
        else if (ch >= 0x410 && ch < 0x450)
            bytes += static_cast<char>(letters().codes[ch - 0x410]);
        else
            bytes += '?';
    }
    return true;
}

// What an invalid line shows: its text without blanks, in UTF-8, each malformed byte as U+FFFD.
std::string shownText(std::string_view line, InputEncoding encoding) {
    std::string text;
    if (encoding == InputEncoding::Cp1251) {
        for (const char ch : line) {
            if (!isBlank(static_cast<unsigned char>(ch)))
                text += ch;
        }
        return cp1251ToUtf8(text);
    }
    for (std::size_t i = 0; i < line.size();) {
        char32_t ch;
        const std::size_t length = decode(line.substr(i), ch);
        if (length == 0) {
            text += "\uFFFD";
            ++i;
            continue;
        }
        if (!isBlank(ch))
            text += line.substr(i, length);
        i += length;
    }
    return text;
}

// The series letter a Windows-1251 byte stands for, as its capital, or 0 when it is none.
unsigned char seriesLetter(unsigned char byte) {
    if (byte >= 0xE0)
        return static_cast<unsigned char>(byte - 0x20);
    if (byte >= 0xC0)
        return byte;
    const unsigned char folded = foldLookAlike(byte);
    return folded != byte ? folded : 0;
}

// Turns `bytes` into the number in place; the problem when it is not one.
const char* normalise(std::string& bytes) {
    if (bytes.empty())
        return "пустой номер";
    for (std::size_t i = 0; i < 2; ++i) {
        const unsigned char letter =
            i < bytes.size() ? seriesLetter(static_cast<unsigned char>(bytes[i])) : 0;
        if (letter == 0)
            return "номер должен начинаться с двух букв серии";
        bytes[i] = static_cast<char>(letter);
    }
    if (bytes.size() == 2)
        return "после букв серии нет цифр";
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            return "после букв серии допустимы только цифры";
    }
    if (bytes.size() - 2 > kMostDigits)
        return "цифр больше восьми";
    return nullptr;
}

} // namespace

void readNumber(std::string_view line, InputEncoding encoding, InputNumber& result) {
    result.number.clear();
    result.shown.clear();
    result.problem.clear();
    const bool wellFormed = toCp1251(line, encoding, result.number);
    result.empty = wellFormed && result.number.empty();
    const char* problem = wellFormed ? normalise(result.number) : "неверная последовательность байтов UTF-8";
    if (problem) {
        result.number.clear();
        result.shown = shownText(line, encoding);
        result.problem = problem;
        return;
    }
    result.shown.reserve(2 * 2 + kMostDigits);
    for (std::size_t i = 0; i < 2; ++i)
        result.shown += letters().capitals[static_cast<unsigned char>(result.number[i]) - 0xC0];
    result.shown.append(result.number, 2);
}

} // namespace bankolt::cli
