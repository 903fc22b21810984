#include "cli/answers.h"

#include "cli/printable.h"

#include <cerrno>
#include <charconv>
#include <stdexcept>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace bankolt::cli {
namespace {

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
// JSON requires it below U+0020 only; DEL and the C1 controls (U+0080 to U+009F, two bytes from
// C2) are escaped too, so that JSON output shown on a terminal cannot steer it either.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        auto code = static_cast<unsigned char>(ch);
        const bool c1 = code == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (c1)
            code = static_cast<unsigned char>(text[++i]);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (code < 0x20 || code == 0x7F || c1) {
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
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
        // A number holds only letters and digits; what an invalid line holds may be anything.
        out += valid ? input.shown : printable(input.shown);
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

AnswerWriter::AnswerWriter(int fd, AnswerFormat format, bool counterfeitOnly)
    : fd_(fd), format_(format), counterfeitOnly_(counterfeitOnly),
      buffer_(std::make_unique<char[]>(kWriteSize + 3 * kPiece)) {
    // A not-found answer split at its number: a marker that no format changes stands for it.
    InputNumber marked;
    marked.shown = "0";
    appendAnswer(answer_, format, marked, 0);
    const std::size_t at = answer_.find('0');
    beforeSize_ = at;
    afterSize_ = answer_.size() - at - 1;
    if (beforeSize_ > kPiece || afterSize_ > kPiece)
        throw std::logic_error("a not-found answer does not fit its pieces");
    answer_.copy(beforeNumber_, beforeSize_);
    answer_.copy(afterNumber_, afterSize_, at + 1);
}

void AnswerWriter::add(const InputNumber& input, std::size_t listLine) {
    if (counterfeitOnly_ && !(input.problem.empty() && listLine))
        return;
    answer_.clear();
    appendAnswer(answer_, format_, input, listLine);
    if (used_ + answer_.size() > kWriteSize)
        flush();
    if (answer_.size() > kWriteSize) {
        write(answer_.data(), answer_.size());
        return;
    }
    std::memcpy(buffer_.get() + used_, answer_.data(), answer_.size());
    used_ += answer_.size();
}

void AnswerWriter::flush() {
    write(buffer_.get(), used_);
    used_ = 0;
}

void AnswerWriter::write(const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
#ifdef _WIN32
        // Windows' C library reports a pipe whose reader has gone as EINVAL, and does not always
        // leave the system's error behind: on a pipe, with a valid descriptor and buffer, EINVAL
        // has no other cause.
        if (n < 0 && errno == EINVAL &&
            GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd_))) == FILE_TYPE_PIPE)
            throw WriteError(EPIPE);
#endif
        if (n < 0)
            throw WriteError(errno);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace bankolt::cli
