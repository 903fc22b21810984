#include "check/working_file.h"

#include "check/unique_fd.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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

// Any one of the marks: such a file is never replaced, unless it is a working file.
bool isMarked(int attributes, mode_t mode) {
    return (mode & 0222) == 0 || (attributes >= 0 && (attributes & kMarks) != 0);
}

// All of the marks the program sets, together.
bool hasWorkingMarks(int attributes, mode_t mode) {
    return (mode & 0222) == 0 && attributes >= 0 && (attributes & kMarks) == kMarks;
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

bool isFile(const struct stat& st, FileIdentity file) {
    return file.inode != 0 && st.st_dev == file.device && st.st_ino == file.inode;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in `folder` last through a power loss. Some file systems cannot sync a
// folder; the rename is then as safe as they make it, and nothing more can be done.
void syncFolder(const std::string& folder) {
    UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        (void)fsync(fd.get());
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

FileIdentity writeWorkingFile(const std::string& path, std::string_view data) {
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
        // permission checks of the system. A working file at the name is what a run that did
        // not end left; its list is replaced by this one, which no check of it has to trust.
        const int attributes = dosAttributes(path);
        const bool leftover =
            isReadableWorkingFile(existing, geteuid()) && hasWorkingMarks(attributes, existing.st_mode);
        if (!leftover && isMarked(attributes, existing.st_mode))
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
    // The data and the marks reach the disk before the name does: a power loss after the
    // rename must not leave an empty or short file under the name.
    if (fsync(fd.get()) != 0)
        throw FileError("Stream write error");
    struct stat made {};
    if (fstat(fd.get(), &made) != 0)
        throw cannotCreate(path, errno);

    // Where nothing stood at the name, nothing may be replaced now either: another copy that
    // started at the same moment keeps its file.
    const int result = replacing ? rename(temporary.c_str(), path.c_str())
                                 : renameNoReplace(temporary.c_str(), path.c_str());
    if (result != 0)
        throw cannotCreate(path, errno);
    name.release();
    syncFolder(folderOf(path));
    return {made.st_dev, made.st_ino};
}

void removeWorkingFile(const std::string& path, FileIdentity written) noexcept {
    UniqueFd fd(open(path.c_str(), O_RDONLY | kOpenByNameFlags));
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0)
        return;
    // The file this run wrote is known by its identity too, for file systems that keep no
    // user attributes and so cannot carry the marks that tell a working file.
    const bool ours = isFile(st, written) && isReadableWorkingFile(st, geteuid());
    if (!ours && !isWorkingFile(fd.get(), st))
        return;
    // The write bit first: setting a user attribute needs write permission.
    (void)fchmod(fd.get(), 0644);
    setDosAttributes(fd.get(), "0x20");
    unlinkIfSame(path, fd.get());
}

void removeStaleTemporaries(const std::string& path, const struct timespec& startedAt) noexcept {
    const std::string folder = folderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    auto isTemporaryName = [&](std::string_view name) {
        // mkostemp's six characters are letters and digits.
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
            return false;
        for (const char c : name.substr(prefix.size())) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                return false;
        }
        return true;
    };
    auto isOlder = [&](const struct timespec& t) {
        return t.tv_sec < startedAt.tv_sec || (t.tv_sec == startedAt.tv_sec && t.tv_nsec < startedAt.tv_nsec);
    };
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const std::string name = folder + "/" + entry->d_name;
        struct stat st {};
        if (lstat(name.c_str(), &st) == 0 && isReadableWorkingFile(st, user) && isOlder(st.st_mtim))
            (void)unlink(name.c_str());
    }
    closedir(dir);
}

UniqueFd openWorkingFileToRead(const std::string& path, std::uint64_t& size) {
    // The program never changes its user, so it is asked once: on every check the system call
    // would cost about as much as reading the whole list.
    static const uid_t user = geteuid();
    UniqueFd fd(open(path.c_str(), O_RDONLY | kOpenByNameFlags));
    if (!fd)
        throw std::system_error(errno, std::generic_category(), "open");
    struct stat st {};
    if (fstat(fd.get(), &st) != 0)
        throw std::system_error(errno, std::generic_category(), "fstat");
    if (!isReadableWorkingFile(st, user))
        throw std::system_error(EPERM, std::generic_category(), "not the working file");
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool isWorkingFile(int fd, const struct stat& st) {
    return isReadableWorkingFile(st, geteuid()) && hasWorkingMarks(dosAttributes(fd), st.st_mode);
}

bool isReadableWorkingFile(const struct stat& st, uid_t user) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == user;
}

int dosAttributes(const std::string& path) {
    char text[32];
    return parseDosAttributes(text, lgetxattr(path.c_str(), kAttributeName, text, sizeof text));
}

} // namespace bankolt
