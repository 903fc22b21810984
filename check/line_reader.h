#pragma once

#include <cstddef>
#include <memory>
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

    // True when no further line can be read.
    bool atEnd();

    // The next line; only valid until the next call. Call only when !atEnd().
    Line next();

private:
    bool fill();

    int fd_;
    std::size_t keep_;
    // One read's worth of data, valid from pos_ to end_. Left uninitialised: clearing 64 KiB
    // would cost more than a whole scan of the number list.
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::string head_;
};

} // namespace bankolt
