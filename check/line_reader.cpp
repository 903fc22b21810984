#include "check/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace bankolt {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// Whether `bytes` hold anything but TAB and blank. Asked of nearly every list line a check
// reads, and usually answered by the first byte.
bool hasText(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != '\t' && c != ' ')
            return true;
    }
    return false;
}

} // namespace

// The buffer is left uninitialised: only bytes a read has written are ever looked at (and the
// slack after them, cleared after each read), and clearing 64 KiB would cost a check more than
// reading the list does.
LineReader::LineReader(int fd, std::size_t keep)
    : fd_(fd), keep_(keep), buffer_(std::make_unique_for_overwrite<char[]>(kChunkSize + kSlack)),
      capacity_(kChunkSize) {
    head_.reserve(keep);
}

LineReader::LineReader(std::string_view data, std::size_t keep)
    : fd_(-1), keep_(keep), buffer_(std::make_unique_for_overwrite<char[]>(data.size() + kSlack)),
      capacity_(data.size()), end_(data.size()), eof_(true) {
    if (!data.empty())
        std::memcpy(buffer_.get(), data.data(), data.size());
    std::memset(buffer_.get() + end_, 0, kSlack);
    head_.reserve(keep);
}

bool LineReader::fill() {
    if (pos_ < end_)
        return true;
    if (eof_ || (bytesRead_ != 0 && bytesRead_ == endAfter_))
        return false;
    if (beforeRead_)
        beforeRead_();
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.get(), capacity_);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        throw std::system_error(errno, std::generic_category(), "read");
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    if (expecting_)
        compareWithExpected();
    bytesRead_ += end_;
    eof_ = n == 0;
    std::memset(buffer_.get() + end_, 0, kSlack);
    return !eof_;
}

void LineReader::compareWithExpected() const {
    const std::string_view rest = expected_.substr(std::min(bytesRead_, expected_.size()));
    if (end_ == 0 && !rest.empty())
        throw ContentMismatch("the file ends early");
    if (end_ > rest.size())
        throw ContentMismatch("the file runs on");
    if (std::memcmp(buffer_.get(), rest.data(), end_) != 0)
        throw ContentMismatch("the file differs");
}

bool LineReader::atEnd() {
    return !fill();
}

LineReader::Line LineReader::next() {
    // The usual line lies whole in the data already read: its head is handed out where it
    // lies, without a copy.
    if (pos_ < end_) {
        const char* begin = buffer_.get() + pos_;
        if (const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', end_ - pos_))) {
            std::string_view bytes(begin, static_cast<std::size_t>(lf - begin));
            if (!bytes.empty() && bytes.back() == '\r')
                bytes.remove_suffix(1);
            pos_ = static_cast<std::size_t>(lf - buffer_.get()) + 1;
            if (bytes.size() <= keep_)
                return Line{bytes, false, false};
            return Line{bytes.substr(0, keep_), hasText(bytes.substr(keep_)), true};
        }
    }

    head_.clear();
    Line line;
    auto append = [&](std::string_view bytes) {
        const std::size_t room = keep_ - head_.size();
        head_.append(bytes.substr(0, room));
        if (bytes.size() > room) {
            line.truncated = true;
            line.moreText = line.moreText || hasText(bytes.substr(room));
        }
    };

    // A CR that ends one read may begin the CR LF of the next: it is held back until the next
    // byte tells whether it belongs to the line.
    bool heldCr = false;
    while (fill()) {
        const char* begin = buffer_.get() + pos_;
        const std::size_t available = end_ - pos_;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', available));
        std::string_view bytes(begin, lf ? static_cast<std::size_t>(lf - begin) : available);
        if (heldCr && !(lf && bytes.empty()))
            append("\r");
        heldCr = false;
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.remove_suffix(1);
            heldCr = !lf;
        }
        append(bytes);
        if (lf) {
            pos_ = static_cast<std::size_t>(lf - buffer_.get()) + 1;
            break;
        }
        pos_ = end_;
    }
    if (heldCr)
        append("\r");
    line.head = head_;
    return line;
}

} // namespace bankolt
