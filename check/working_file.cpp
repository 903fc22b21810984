#include "check/working_file.h"

#include "check/unique_fd.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <utility>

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

bool isMarked(int attributes, mode_t mode) {
    return (mode & 0222) == 0 || (attributes >= 0 && (attributes & kMarks) != 0);
}

// A working file is ours alone: one name, our user, our marks. Anything else at the name may
// be another file's data or another user's, and is neither trusted nor changed.
bool isWorkingFile(int fd, const struct stat& st) {
    return isReadableWorkingFile(st, geteuid()) && isMarked(dosAttributes(fd), st.st_mode);
}

// Removes a temporary name on every way out until the file has taken its real name.
class TemporaryName {
public:
    explicit TemporaryName(std::string name) : name_(std::move(name)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!name_.empty())
            (void)unlink(name_.c_str());
    }
    void release() { name_.clear(); }

private:
    std::string name_;
};

// Gives the new file `from` the name `to` only while nothing else has it.
int renameNoReplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the flag: a hard link fails the same way when the name is taken.
    if (link(from, to) != 0)
        return -1;
    (void)unlink(from);
    return 0;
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
    // What stands at the name is looked at, never opened: a FIFO or a device could block or
    // act on an open, and the file's data is never written anyway.
    struct stat existing {};
    bool replacing = lstat(path.c_str(), &existing) == 0;
    if (!replacing && errno != ENOENT)
        throw cannotCreate(path, errno);
    if (replacing) {
        if (S_ISLNK(existing.st_mode))
            throw cannotCreate(path, ELOOP);
        if (S_ISDIR(existing.st_mode))
            throw cannotCreate(path, EISDIR);
        if (!S_ISREG(existing.st_mode))
            throw cannotCreate(path, EEXIST);
        // Root may replace a read-only file, so the marks are checked here, not left to the
        // permission checks of the system.
        if (isMarked(dosAttributes(path), existing.st_mode))
            throw cannotCreate(path, EACCES);
    }

    // The list is always written to a new file, which then takes the name. Writing into the
    // file already there would write through its other hard links, and into a file another
    // user could change while the checks read it.
    std::string temporary = path + ".XXXXXX";
    UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        throw cannotCreate(path, errno);
    TemporaryName name(temporary);

    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd.get(), data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A partial list would answer "possibly genuine" for numbers it lost; with no file
        // every check fails openly instead.
        if (n <= 0)
            throw FileError("Stream write error");
        written += static_cast<std::size_t>(n);
    }

    // The attribute goes first: once the mode has no write bit, only root may still set it.
    setDosAttributes(fd.get(), "0x7");
    (void)fchmod(fd.get(), 0444);

    // Where nothing stood at the name, nothing may be replaced now either: another copy that
    // started at the same moment keeps its file.
    const int result = replacing ? rename(temporary.c_str(), path.c_str())
                                 : renameNoReplace(temporary.c_str(), path.c_str());
    if (result != 0)
        throw cannotCreate(path, errno);
    name.release();
}

void removeWorkingFile(const std::string& path) noexcept {
    UniqueFd fd(open(path.c_str(), O_RDONLY | kOpenByNameFlags));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || !isWorkingFile(fd.get(), st))
        return;
    // The write bit first: setting a user attribute needs write permission.
    (void)fchmod(fd.get(), 0644);
    setDosAttributes(fd.get(), "0x20");
    unlinkIfSame(path, fd.get());
}

bool isReadableWorkingFile(const struct stat& st, uid_t user) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == user;
}

int dosAttributes(const std::string& path) {
    char text[32];
    return parseDosAttributes(text, lgetxattr(path.c_str(), kAttributeName, text, sizeof text));
}

} // namespace bankolt
