/*
 * Reads one input line as a banknote number: toCp1251 turns the line into Windows-1251 bytes
 * without blanks, normalise checks and capitalises them, and read() fills an InputNumber with
 * either the number and its UTF-8 form or the problem and the line's own text. The NumberReader
 * constructor fills the lookup tables that toCp1251, read() and readUsual share, using one round
 * of conversions. widen() turns a UsualNumber from the fast path into the same InputNumber that
 * read() gives. decodeUtf8 is the one UTF-8 decoder used here and by printable().
 */
#include "cli/number_input.h"

#include "check/cp1251.h"
#include "check/matching.h"

#include <algorithm>
#include <stdexcept>

namespace bankolt::cli {
namespace {

// Two of kLongestNumber's ten bytes are series letters, which leaves at most 8 digits.
constexpr std::size_t kMostDigits = kLongestNumber - 2;

bool isBlank(char32_t ch) {
    return ch == ' ' || ch == '\t';
}

// What an invalid line shows: its text without blanks, in UTF-8, each malformed byte as U+FFFD.
std::string shownText(std::string_view line, InputEncoding encoding) {
    std::string text;
    if (encoding == InputEncoding::Cp1251) {
        for (const char ch : line) {
            if (!isBlank(static_cast<unsigned char>(ch)))
                text += ch;
        }
        // Blanks are dropped byte by byte first, so that the whole text is converted in one call.
        return cp1251ToUtf8(text);
    }
    for (std::size_t i = 0; i < line.size();) {
        char32_t ch;
        const std::size_t length = decodeUtf8(line.substr(i), ch);
        // A malformed byte becomes one U+FFFD and only that byte is skipped, so decoding starts
        // again at the very next byte.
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
    // Lower-case а..я (0xE0..0xFF) lie 0x20 above their capitals, so 0xE0 gives 0xC0. Any other
    // byte counts only if foldLookAlike changes it.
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
    // Both of the first two bytes must be series letters and are capitalised in place. A one-byte
    // line fails at i = 1, because the missing byte counts as letter 0.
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
    // For example, "АБ123456789" has 9 digits, more than kMostDigits.
    if (bytes.size() - 2 > kMostDigits)
        return "цифр больше восьми";
    return nullptr;
}

} // namespace

// `s` must not be empty, because the lead byte is read without a size check. Both callers here
// only call it while bytes remain.
std::size_t decodeUtf8(std::string_view s, char32_t& ch) {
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
    // For example, E0 80 80 decodes to 0, below 0x800, so it is overlong.
    const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
    if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return 0;
    return length;
}

// Character i here is U+0400+i in two-byte UTF-8: i >> 6 picks lead D0 or D1, and the low six bits
// form the second byte. For example, i = 0x10 gives D0 90, which is U+0410.
NumberReader::NumberReader(InputEncoding encoding) : encoding_(encoding) {
    // One conversion of all of them: each character becomes one byte, '?' when it has no code.
    std::string characters;
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        characters += static_cast<char>(0xD0 | (i >> 6));
        characters += static_cast<char>(0x80 | (i & 0x3F));
    }
    const std::string codes = utf8ToCp1251(characters);
    if (codes.size() != codes_.size())
        throw std::logic_error("a two-byte character did not become one Windows-1251 byte");
    std::copy(codes.begin(), codes.end(), codes_.begin());
    for (std::size_t i = 0; i < codes_.size(); ++i)
        series_[i] = codes_[i] >= 0xC0 ? seriesLetter(codes_[i]) : 0;
    for (std::size_t i = 0; i < capitals_.size(); ++i) {
        // Byte 0xC0+i is capital i. capitalWords_ packs its two UTF-8 bytes with the first in the
        // low bits, the order in which readUsual assembles the shown words.
        const std::string utf8 = cp1251ToUtf8(std::string(1, static_cast<char>(0xC0 + i)));
        if (utf8.size() != 2)
            throw std::logic_error("a Cyrillic capital is not two bytes of UTF-8");
        capitals_[i] = {utf8[0], utf8[1]};
        capitalWords_[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(utf8[0]) |
                                                      (static_cast<unsigned char>(utf8[1]) << 8));
    }
}

// The line's characters without blanks, as Windows-1251 bytes; a character that cannot be part
// of a number becomes '?', which is neither a letter nor a digit. False on malformed UTF-8.
bool NumberReader::toCp1251(std::string_view line, std::string& bytes) const {
    // Windows-1251 input cannot be malformed: only blanks are dropped.
    if (encoding_ == InputEncoding::Cp1251) {
        for (const char ch : line) {
            if (!isBlank(static_cast<unsigned char>(ch)))
                bytes += ch;
        }
        return true;
    }
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        // ASCII passes through as is, digits and Latin look-alikes included, so that normalise can
        // fold them.
        if (lead < 0x80) {
            if (!isBlank(lead))
                bytes += static_cast<char>(lead);
            ++i;
            continue;
        }
        char32_t ch;
        const std::size_t length = decodeUtf8(line.substr(i), ch);
        if (length == 0)
            return false;
        i += length;
        // For example, U+0430 'а' looks up codes_[0x30].
        bytes += ch >= 0x400 && ch < 0x480 ? static_cast<char>(codes_[ch - 0x400]) : '?';
    }
    return true;
}

// storeWord writes whole words into the 16-byte buffer, and only the first size or shownSize bytes
// are kept.
void NumberReader::widen(const UsualNumber& usual, InputNumber& result) const {
    char bytes[16];
    result.empty = false;
    storeWord(bytes, usual.number[0]);
    storeWord(bytes + 8, usual.number[1]);
    result.number.assign(bytes, usual.size);
    storeWord(bytes, usual.shown[0]);
    storeWord(bytes + 8, usual.shown[1]);
    result.shown.assign(bytes, usual.shownSize);
    result.problem.clear();
}

void NumberReader::read(std::string_view line, InputNumber& result) const {
    result.number.clear();
    result.shown.clear();
    result.problem.clear();
    const bool wellFormed = toCp1251(line, result.number);
    // A blank line is marked empty and also gets the "пустой номер" problem from normalise.
    result.empty = wellFormed && result.number.empty();
    const char* problem = wellFormed ? normalise(result.number) : "неверная последовательность байтов UTF-8";
    // `shown` is rebuilt from the original line, not from the bytes that normalise has already
    // partly capitalised.
    if (problem) {
        result.number.clear();
        result.shown = shownText(line, encoding_);
        result.problem = problem;
        return;
    }
    for (std::size_t i = 0; i < 2; ++i)
        result.shown.append(capitals_[static_cast<unsigned char>(result.number[i]) - 0xC0].data(), 2);
    result.shown.append(result.number, 2);
}

} // namespace bankolt::cli
