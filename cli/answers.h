#pragma once

#include "check/words.h"
#include "cli/number_input.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
    AnswerWriter(int fd, AnswerFormat format, bool counterfeitOnly);

    void add(const InputNumber& input, std::size_t listLine);
    // The answer for a valid number found in no line, given as it is shown (UTF-8 capitals and
    // digits, at most 16 bytes, in two words as check/words.h has them): the same bytes add()
    // writes, put together from pieces made once.
    void addNotFound(const std::uint64_t (&shown)[2], std::size_t size);
    void flush();

private:
    // Pieces are copied a fixed number of bytes at a time, only the first ones counting; the
    // buffer has room for that past its flushing size.
    static constexpr std::size_t kPiece = 64;
    static constexpr std::size_t kWriteSize = 64 * 1024;

    void write(const char* data, std::size_t size);

    int fd_;
    AnswerFormat format_;
    bool counterfeitOnly_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::string answer_;
    // A not-found answer is these two around the number.
    char beforeNumber_[kPiece] = {};
    std::size_t beforeSize_ = 0;
    char afterNumber_[kPiece] = {};
    std::size_t afterSize_ = 0;
};

inline void AnswerWriter::addNotFound(const std::uint64_t (&shown)[2], std::size_t size) {
    if (counterfeitOnly_)
        return;
    char* out = buffer_.get() + used_;
    std::memcpy(out, beforeNumber_, kPiece);
    out += beforeSize_;
    storeWord(out, shown[0]);
    storeWord(out + 8, shown[1]);
    out += size;
    std::memcpy(out, afterNumber_, kPiece);
    used_ = static_cast<std::size_t>(out - buffer_.get()) + afterSize_;
    if (used_ >= kWriteSize)
        flush();
}

} // namespace bankolt::cli
