#include "cli/list_file.h"

#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/matching.h"
#include "cli/number_input.h"

#include <algorithm>

namespace bankolt::cli {
namespace {

constexpr std::size_t kFewestDigits = 4;
constexpr std::size_t kMostDigits = 9;
// A listed number is at most 13 bytes, in UTF-8; the rest of what is kept only shows the user
// what a wrong line holds.
constexpr std::size_t kKeep = 64;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool beyondAscii(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}

bool wellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t ch;
        const std::size_t length = decodeUtf8(text, ch);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

// The series letter at the front of `text`, as its Windows-1251 capital (a Latin look-alike as
// itself, as the matcher folds it), and its length in bytes; 0 when there is none.
std::size_t seriesLetter(std::string_view text, ListEncoding encoding, char& letter) {
    if (text.empty())
        return 0;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        letter = text[0];
        return foldLookAlike(first) != first ? 1 : 0;
    }
    if (encoding == ListEncoding::Cp1251) {
        letter = text[0];
        return first >= 0xC0 && first <= 0xDF ? 1 : 0; // А to Я
    }
    // А to Я are U+0410 to U+042F, D0 90 to D0 AF in UTF-8, and C0 to DF in Windows-1251.
    if (first != 0xD0 || text.size() < 2)
        return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < 0x90 || second > 0xAF)
        return 0;
    letter = static_cast<char>(0xC0 + (second - 0x90));
    return 2;
}

// `line` as a listed number in Windows-1251, without its trailing blanks; false when the line
// has another shape.
bool listedNumber(std::string_view line, ListEncoding encoding, std::string& number) {
    number.clear();
    for (int i = 0; i < 2; ++i) {
        char letter;
        const std::size_t length = seriesLetter(line, encoding, letter);
        if (length == 0)
            return false;
        number += letter;
        line.remove_prefix(length);
    }
    const std::size_t digits =
        static_cast<std::size_t>(std::find_if_not(line.begin(), line.end(), isDigit) - line.begin());
    if (digits < kFewestDigits || digits > kMostDigits)
        return false;
    number.append(line.substr(0, digits));
    line.remove_prefix(digits);
    return std::all_of(line.begin(), line.end(), isBlank);
}

const char* encodingName(ListEncoding encoding) {
    return encoding == ListEncoding::Utf8 ? "utf-8" : "windows-1251";
}

[[noreturn]] void refuse(std::size_t lineNumber, std::string_view text, ListEncoding encoding, bool cut) {
    std::string what = "«";
    what += encoding == ListEncoding::Cp1251 ? cp1251ToUtf8(text) : std::string(text);
    if (cut)
        what += "…";
    what += "»: это не номер фальшивки: в строке списка должны быть две заглавные буквы серии "
            "и от 4 до 9 цифр";
    if (beyondAscii(text))
        what += std::string(" (список прочитан в кодировке ") + encodingName(encoding) + ")";
    throw ListError(lineNumber, what);
}

std::vector<std::string> readLines(LineReader& reader, std::optional<ListEncoding> encoding) {
    std::vector<std::string> lines;
    std::string number;
    for (std::size_t lineNumber = 1; !reader.atEnd(); ++lineNumber) {
        const LineReader::Line line = reader.next();
        std::string_view text = line.head;
        if (lineNumber == 1 && encoding != ListEncoding::Cp1251 && text.starts_with(kByteOrderMark)) {
            text.remove_prefix(kByteOrderMark.size());
            encoding = ListEncoding::Utf8;
        }
        if (!encoding && beyondAscii(text))
            encoding = wellFormedUtf8(text) ? ListEncoding::Utf8 : ListEncoding::Cp1251;
        // Until a line goes beyond ASCII, both encodings read the same.
        const ListEncoding reading = encoding.value_or(ListEncoding::Cp1251);
        if (line.moreText || !listedNumber(text, reading, number))
            refuse(lineNumber, text, reading, line.truncated);
        if (number.size() > kLongestNumber)
            number.clear();
        lines.push_back(number);
    }
    if (lines.empty())
        throw ListError(0, "в списке нет ни одного номера");
    return lines;
}

} // namespace

std::vector<std::string> readNumberList(int fd, std::optional<ListEncoding> encoding) {
    LineReader reader(fd, kKeep);
    return readLines(reader, encoding);
}

std::vector<std::string> readNumberList(std::string_view data, std::optional<ListEncoding> encoding) {
    LineReader reader(data, kKeep);
    return readLines(reader, encoding);
}

} // namespace bankolt::cli
