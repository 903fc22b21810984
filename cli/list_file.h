#pragma once

#include "check/list_matcher.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bankolt::cli {

// A list refused: a line that is not a listed number, or no line at all.
class ListError : public std::runtime_error {
public:
    // `line` counts from 1; 0 means the list as a whole. `message` is UTF-8 and may quote the
    // line as it was read, NUL and control characters included, so it is kept whole here rather
    // than in what(), which ends at the first NUL.
    ListError(std::size_t line, std::string message)
        : std::runtime_error("number list refused"), line_(line), message_(std::move(message)) {}
    std::size_t line() const { return line_; }
    const std::string& message() const { return message_; }

private:
    std::size_t line_;
    std::string message_;
};

// Reads a list of counterfeit numbers for ListMatcher: its lines in Windows-1251, without their
// trailing blanks, in list order.
//
// A list read the wrong way (another encoding, another kind of file, a stray line) would not
// fail: it would only match nothing, or nearly everything, and the checks would go on giving
// wrong answers. So the list is taken only when every line has the shape of a listed number:
// two capital series letters (Cyrillic, or the Latin capitals that look like them, which the
// built-in list has in a few lines), 4 to 9 digits, and nothing after them but blanks and TABs.
// Anything else throws ListError naming the first line that is not so.
//
// Without an `encoding` it is found from the data: a UTF-8 byte-order mark, or a first line
// beyond ASCII that is well-formed UTF-8, makes it UTF-8, and otherwise it is Windows-1251.
// A line of Windows-1251 letters is never well-formed UTF-8 and a line of UTF-8 letters never
// has the shape in Windows-1251, so the first such line decides for the whole list. A
// byte-order mark is skipped whenever the list may be UTF-8.
//
// Lines longer than any number are kept as empty lines: they match nothing and keep the
// numbering. Memory grows with the list's numbers, and a line is refused as soon as it is
// read, so neither long lines nor many blank ones cost anything. Read errors throw
// std::system_error.
std::vector<std::string> readNumberList(int fd, std::optional<ListEncoding> encoding);
std::vector<std::string> readNumberList(std::string_view data, std::optional<ListEncoding> encoding);

} // namespace bankolt::cli
