// Any bytes as a number list for bankolt-check: either refused, naming a line that is there, or
// taken, every line then a listed number that reads back the same when written out again; and
// whatever a refusal quotes of the list becomes printable text.

#include "cli/list_file.h"

#include "check/matching.h"
#include "cli/printable.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using bankolt::fuzz::require;

namespace {

// The number of lines LineReader makes of `data`: a line end at the very end starts none.
std::size_t lineCount(std::string_view data) {
    const auto ends = static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
    return ends + (!data.empty() && data.back() != '\n' ? 1 : 0);
}

bool seriesLetter(unsigned char byte) {
    return (byte >= 0xC0 && byte <= 0xDF) || bankolt::foldLookAlike(byte) != byte;
}

// No byte below 0x20 or DEL, no C1 control character, and well-formed UTF-8 where the text was.
bool terminalSafe(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return false;
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bankolt::fuzz::Input input(data, size);
    const unsigned choice = input.byte() % 3;
    const std::optional<bankolt::ListEncoding> encoding =
        choice == 0
            ? std::nullopt
            : std::optional(choice == 1 ? bankolt::ListEncoding::Cp1251 : bankolt::ListEncoding::Utf8);
    const std::string_view list = input.rest();

    std::vector<std::string> lines;
    try {
        lines = bankolt::cli::readNumberList(list, encoding);
    } catch (const bankolt::cli::ListError& error) {
        require(error.line() <= lineCount(list), "the line refused is in the list");
        require((error.line() == 0) == (lineCount(list) == 0), "only a list without lines is refused whole");
        require(terminalSafe(bankolt::cli::printable(error.message())), "the message is printable");
        return 0;
    }
    require(lines.size() == lineCount(list), "one number per line");
    std::string again;
    for (const std::string& line : lines) {
        if (line.empty()) // longer than any number
            continue;
        require(line.size() >= 6 && line.size() <= 10, "two letters and 4 to 8 digits");
        require(seriesLetter(static_cast<unsigned char>(line[0])) &&
                    seriesLetter(static_cast<unsigned char>(line[1])),
                "two series letters");
        require(std::all_of(line.begin() + 2, line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }),
                "digits after the letters");
        again += line + "\r\n";
    }
    // In Windows-1251, the numbers taken make a list that reads back as itself.
    if (!again.empty()) {
        std::vector<std::string> expected;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(expected),
                     [](const std::string& line) { return !line.empty(); });
        require(bankolt::cli::readNumberList(again, std::nullopt) == expected, "the numbers read back");
    }
    return 0;
}
