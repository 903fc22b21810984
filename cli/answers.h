#pragma once

#include "cli/number_input.h"

#include <cstddef>
#include <string>
#include <system_error>

namespace bankolt::cli {

enum class AnswerFormat {
    Text,  // number, verdict and list line, separated by TABs
    Json,  // one JSON object per line with the same fields, and the reason of an invalid line
    Number // the number alone
};

// Appends the answer for `input` to `out`: counterfeit when `listLine` (counting from 1) is
// not 0, not found when it is 0, invalid when `input` has a problem. Every answer ends in LF.
void appendAnswer(std::string& out, AnswerFormat format, const InputNumber& input, std::size_t listLine);

// Writing the answers failed; kept apart from read errors, which end only the file being read.
class WriteError : public std::system_error {
public:
    explicit WriteError(int error) : std::system_error(error, std::generic_category(), "write") {}
};

// Collects answers and writes them to a file descriptor in large pieces; flush() sends what is
// held. With `counterfeitOnly` the other answers are left out. Write errors throw
// WriteError (EPIPE when the reader has gone).
class AnswerWriter {
public:
    AnswerWriter(int fd, AnswerFormat format, bool counterfeitOnly)
        : fd_(fd), format_(format), counterfeitOnly_(counterfeitOnly) {}

    void add(const InputNumber& input, std::size_t listLine);
    void flush();

private:
    int fd_;
    AnswerFormat format_;
    bool counterfeitOnly_;
    std::string buffer_;
};

} // namespace bankolt::cli
