#pragma once

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace bankolt {

#ifdef _WIN32
// Windows' C library opens in text mode unless told otherwise, and would turn CR LF into LF.
inline constexpr int kOpenByNameFlags = _O_BINARY | _O_NOINHERIT;
// Its descriptors never become a controlling terminal, and reach a child only when inherited:
// the two POSIX flags mean binary mode and no inheritance there.
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_BINARY | _O_NOINHERIT)
#endif
#else
// Added to the access mode whenever a file is opened by a name that something else may have
// replaced: O_NOFOLLOW refuses a symbolic link, O_NONBLOCK opens a FIFO without waiting for a
// peer (so the fstat that follows can refuse it), O_NOCTTY keeps a terminal from becoming ours.
inline constexpr int kOpenByNameFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
#endif

// Owns a file descriptor and closes it on every way out, exceptions included.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~UniqueFd() { close(); }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Returns what close(2) returned; EINTR still releases the descriptor on Linux, so it is
    // never retried.
    int close() noexcept {
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

} // namespace bankolt
