#include "cli/answers.h"

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace bankolt::cli {
namespace {

constexpr std::size_t kWriteSize = 64 * 1024;

const char* verdict(const InputNumber& input, std::size_t listLine) {
    if (!input.problem.empty())
        return "invalid";
    return listLine ? "counterfeit" : "not-found";
}

void appendDecimal(std::string& out, std::size_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// `text` is valid UTF-8, so only the quote, the backslash and control characters need escaping.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
}

} // namespace

void appendAnswer(std::string& out, AnswerFormat format, const InputNumber& input, std::size_t listLine) {
    const bool valid = input.problem.empty();
    switch (format) {
    case AnswerFormat::Text:
        out += input.shown;
        out += '\t';
        out += verdict(input, listLine);
        out += '\t';
        if (valid && listLine)
            appendDecimal(out, listLine);
        break;
    case AnswerFormat::Json:
        out += "{\"number\":";
        appendJsonString(out, input.shown);
        out += ",\"verdict\":\"";
        out += verdict(input, listLine);
        out += "\",\"line\":";
        if (valid && listLine)
            appendDecimal(out, listLine);
        else
            out += "null";
        if (!valid) {
            out += ",\"reason\":";
            appendJsonString(out, input.problem);
        }
        out += '}';
        break;
    case AnswerFormat::Number:
        out += input.shown;
        break;
    }
    out += '\n';
}

void AnswerWriter::add(const InputNumber& input, std::size_t listLine) {
    if (counterfeitOnly_ && !(input.problem.empty() && listLine))
        return;
    appendAnswer(buffer_, format_, input, listLine);
    if (buffer_.size() >= kWriteSize)
        flush();
}

void AnswerWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw WriteError(errno);
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

} // namespace bankolt::cli
