#include "check/working_file.h"

#include "check/unique_fd.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

namespace bankolt {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr unsigned kMarks = kDosReadOnly | kDosHidden | kDosSystem;

// Parses the hex-string form ("0x7"); Samba writes it with a trailing NUL, so one is allowed.
int parseDosAttributes(const char* text, ssize_t size) {
    if (size < 0)
        return -1;
    std::string_view value(text, static_cast<std::size_t>(size));
    if (!value.empty() && value.back() == '\0')
        value.remove_suffix(1);
    if (value.size() < 3 || value.size() > 10 || value.substr(0, 2) != "0x")
        return -1;
    unsigned bits = 0;
    const auto [end, error] = std::from_chars(value.data() + 2, value.data() + value.size(), bits, 16);
    if (error != std::errc() || end != value.data() + value.size() || bits > 0x7FFFFFFF)
        return -1;
    return static_cast<int>(bits);
}

int dosAttributes(int fd) {
    char text[32];
    return parseDosAttributes(text, fgetxattr(fd, kAttributeName, text, sizeof text));
}

// Attribute results are never examined: where the file system has no user attributes, the
// mode bits alone mark the file.
void setDosAttributes(int fd, const char* value) {
    (void)fsetxattr(fd, kAttributeName, value, std::char_traits<char>::length(value), 0);
}

bool isMarked(int fd, const struct stat& st) {
    const int attributes = dosAttributes(fd);
    return (st.st_mode & 0222) == 0 || (attributes >= 0 && (attributes & kMarks) != 0);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Unlinks `path` only while the name still refers to the file open as `fd`, so that a name
// replaced in the meantime is not removed in its place.
void unlinkIfSame(const std::string& path, int fd) {
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 && sameFile(opened, named))
        (void)unlink(path.c_str());
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

FileError cannotCreate(const std::string& path, int error) {
    std::string text = std::generic_category().message(error);
    text.erase(text.find_last_not_of(" \t\r\n.") + 1);
    return FileError("Cannot create file \"" + absolutePath(path) + "\". " + text);
}

} // namespace

void writeWorkingFile(const std::string& path, std::string_view data) {
    // A symbolic link or a FIFO under the name is refused by the type check below.
    constexpr int flags = O_RDWR | kOpenByNameFlags;
    // A file that this call creates is never taken for a marked one, whatever the umask.
    bool created = true;
    UniqueFd fd(open(path.c_str(), flags | O_CREAT | O_EXCL, 0666));
    if (!fd && errno == EEXIST) {
        created = false;
        fd = UniqueFd(open(path.c_str(), flags));
    }
    if (!fd)
        throw cannotCreate(path, errno);

    struct stat st {};
    if (fstat(fd.get(), &st) != 0)
        throw cannotCreate(path, errno);
    if (!S_ISREG(st.st_mode))
        throw cannotCreate(path, EEXIST);
    // Root may open a read-only file for writing, so the marks are checked here, not left to
    // the permission check of open(2).
    if (!created && isMarked(fd.get(), st))
        throw cannotCreate(path, EACCES);
    if (ftruncate(fd.get(), 0) != 0)
        throw cannotCreate(path, errno);

    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd.get(), data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A partial list would answer "possibly genuine" for numbers it lost; with no file
            // every check fails openly instead.
            unlinkIfSame(path, fd.get());
            throw FileError("Stream write error");
        }
        written += static_cast<std::size_t>(n);
    }

    // The attribute goes first: once the mode has no write bit, only root may still set it.
    setDosAttributes(fd.get(), "0x7");
    (void)fchmod(fd.get(), 0444);
}

void removeWorkingFile(const std::string& path) noexcept {
    UniqueFd fd(open(path.c_str(), O_RDONLY | kOpenByNameFlags));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // The write bit first: setting a user attribute needs write permission.
    (void)fchmod(fd.get(), 0644);
    setDosAttributes(fd.get(), "0x20");
    unlinkIfSame(path, fd.get());
}

int dosAttributes(const std::string& path) {
    char text[32];
    return parseDosAttributes(text, lgetxattr(path.c_str(), kAttributeName, text, sizeof text));
}

} // namespace bankolt
