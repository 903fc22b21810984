#pragma once

#include "check/unique_fd.h"

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace bankolt {

// The working copy of the number list lives as "1000.bas" in the current directory.
inline constexpr const char* kWorkingFileName = "1000.bas";

// Windows attribute bits, kept on Linux in the user.DOSATTRIB extended attribute in the
// hex-string form ("0x7") that Samba and Wine read and write.
enum DosAttribute : unsigned {
    kDosReadOnly = 0x01,
    kDosHidden = 0x02,
    kDosSystem = 0x04,
    kDosArchive = 0x20,
};

// An error whose message is meant for the user, exactly as the error box shows it
// (without the final period, which the box adds).
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which file a name referred to when it was looked at: the device and inode numbers, or on
// Windows the volume's serial number and the file's index on it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Writes `data` to a new file in the folder of `path`, marks it read-only (mode 0444), hidden
// and system, and gives it the name `path`. The data and the name are synced to the disk before
// and after the rename, so a power loss leaves either what stood at the name before or the
// whole list, never a short one. The data of a file already there is never written: an unmarked
// regular file is replaced as a whole and keeps its data under any other name it has, and so is
// a working file left by a run that did not end (see isWorkingFile()), without a word.
// Returns the identity of the file it wrote.
//
// Throws FileError:
//  - "Cannot create file \"<absolute path>\". <system text>" when the new file cannot be created
//    or cannot take the name (a file of another user in a sticky folder: "Operation not
//    permitted"), when a file already there is marked but is not a working file (no write bits,
//    or read-only/hidden/system in its attribute: a user's own read-only file; checked
//    explicitly because root ignores permission bits), or when the name is anything but a
//    regular file (symbolic links, directories, FIFOs are never followed, opened or changed; a
//    FIFO or device gives the text for EEXIST, "File exists"). The system text has trailing
//    blanks, line ends and periods removed.
//  - "Stream write error" when fewer bytes than asked were written, or could not be synced (a
//    full disk, a file size limit once SIGXFSZ is ignored); nothing is left behind, so no check
//    can read a short list.
// Whatever stood at the name stays as it was whenever this fails.
FileIdentity writeWorkingFile(const std::string& path, std::string_view data);

// Deletes the working file: the file `written` (what writeWorkingFile() returned this run), or
// any working file of this user at the name (an earlier run's that did not end). Its marks are
// cleared first (attribute 0x20, archive only; write bit back). Anything else at the name is
// left alone, its mode and attribute included. Never throws; failures leave the file as it is.
void removeWorkingFile(const std::string& path, FileIdentity written = {}) noexcept;

// Removes what a write of the working file at `path` killed half-way left beside it: files named
// like its temporaries, regular with one link, of this process's user, last changed before
// `startedAt` (when the running program started, so that no write still going on loses its
// file). Never throws.
void removeStaleTemporaries(const std::string& path, const struct timespec& startedAt) noexcept;

// The working file at `path`, opened for reading by a check: a regular file of this process's
// user with one link (a symbolic link or, on Windows, any reparse point is refused, never
// followed). `size` is the file's size as it was opened. Throws std::system_error.
UniqueFd openWorkingFileToRead(const std::string& path, std::uint64_t& size);

#ifndef _WIN32
bool isReadableWorkingFile(const struct stat& st, uid_t user);

// Whether an open file is a working file of this process's user, as only the program leaves
// one: a regular file with one link, owned by this user, with no write bit and the read-only,
// hidden and system bits together in its attribute. A user's own read-only file lacks the
// attribute and is never taken for one.
bool isWorkingFile(int fd, const struct stat& st);
#endif

// The DOS attribute bits a file carries, or -1 when it has no readable attribute.
// Does not follow symbolic links.
int dosAttributes(const std::string& path);

} // namespace bankolt
