#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bankolt {

// Reads a file line by line from a borrowed file descriptor.
//
// A line ends at LF or CR LF (neither is part of the line); the last line needs no line
// end, and a line end at the very end of the data starts no further line; an empty file has
// no line. Lines of any length are read whole, but only their first `keep` bytes are kept,
// so memory stays bounded whatever the file holds.
//
// Read errors throw std::system_error.
class LineReader {
public:
    struct Line {
        std::string_view head;  // the first `keep` bytes of the line (all of it when shorter)
        bool moreText = false;  // bytes beyond the head include something other than TAB or blank
        bool truncated = false; // the line was longer than the head
    };

    LineReader(int fd, std::size_t keep);
    // Reads the lines of `data`, which is copied; no file is involved.
    LineReader(std::string_view data, std::size_t keep);

    // `hook` runs right before every read from the file, that is whenever every byte read so far
    // has been handed out and the next read may wait for more: a caller that answers line by
    // line flushes its answers there, so that whoever feeds the file sees them in time.
    void beforeRead(std::function<void()> hook) { beforeRead_ = std::move(hook); }

    // The file's size as fstat gave it when it was opened: once that many bytes are read, the
    // end is taken as reached without the further read that would only return nothing. The
    // first read always happens, so a file that has grown since is read on to its real end.
    void endAfter(std::size_t bytes) { endAfter_ = bytes; }

    // Holds the file to `content`: every byte read must be the byte at the same place in
    // `content`, and the data must end exactly where `content` ends (reading stops there, as
    // endAfter() does). Anything else, a changed byte, a file that ends early or runs on, throws
    // ContentMismatch before a line that holds the difference is handed out. Each byte is
    // compared once, as it arrives; `content` must outlive the reader.
    void expectContent(std::string_view content) {
        expected_ = content;
        expecting_ = true;
        endAfter(content.size());
    }

    // True when no further line can be read.
    bool atEnd();

    // For callers that take many lines at once: the bytes read and not yet handed out, which
    // start at a line's beginning; skip() hands out whole lines from their front. kSlack bytes
    // after them can be read too (they hold nothing meaningful), so that a caller may look at a
    // line a word at a time without testing each load against the end.
    static constexpr std::size_t kSlack = 32;
    std::string_view buffered() const { return {buffer_.get() + pos_, end_ - pos_}; }
    // `bytes` must end right after a line end within buffered().
    void skip(std::size_t bytes) { pos_ += bytes; }

    // The next line; its head is only valid until the next call. Call only when !atEnd().
    Line next();

private:
    bool fill();
    void compareWithExpected() const;

    int fd_;
    std::size_t keep_;
    std::unique_ptr<char[]> buffer_; // one read's worth of data, valid from pos_ to end_ (+ kSlack)
    std::size_t capacity_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t bytesRead_ = 0;
    std::size_t endAfter_ = static_cast<std::size_t>(-1);
    std::string head_;
    std::function<void()> beforeRead_;
    std::string_view expected_;
    bool expecting_ = false;
};

// What a reader held to its content throws when the file differs from it.
class ContentMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace bankolt
