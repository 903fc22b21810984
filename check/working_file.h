#pragma once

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

// Writes `data` to a new file in the folder of `path`, marks it read-only (mode 0444), hidden
// and system, and gives it the name `path`. The data of a file already there is never written:
// an unmarked regular file is replaced as a whole and keeps its data under any other name it has.
//
// Throws FileError:
//  - "Cannot create file \"<absolute path>\". <system text>" when the new file cannot be created
//    or cannot take the name (a file of another user in a sticky folder: "Operation not
//    permitted"), when a file already there is marked (no write bits, or read-only/hidden/system
//    in its attribute; checked explicitly because root ignores permission bits), or when the
//    name is anything but a regular file (symbolic links, directories, FIFOs are never followed,
//    opened or changed; a FIFO or device gives the text for EEXIST, "File exists"). The system
//    text has trailing blanks, line ends and periods removed.
//  - "Stream write error" when fewer bytes than asked were written (a full disk, a file size
//    limit once SIGXFSZ is ignored); nothing is left behind, so no check can read a short list.
// Whatever stood at the name stays as it was whenever this fails.
void writeWorkingFile(const std::string& path, std::string_view data);

// Deletes the working file: a regular file with one link, owned by this process's user and
// marked, whether this run wrote it or an earlier run or another copy left it. Its marks are
// cleared first (attribute 0x20, archive only; write bit back). Anything else at the name is
// left alone, its mode and attribute included. Never throws; failures leave the file as it is.
void removeWorkingFile(const std::string& path) noexcept;

// Whether a file, as fstat(2) describes it, may be read as the list: a regular file with one
// link, owned by `user` (this process's effective user). Another name for the same data, or
// another user's file, could be changed under the program while the checks trust it.
bool isReadableWorkingFile(const struct stat& st, uid_t user);

// The DOS attribute bits a file carries, or -1 when it has no readable attribute.
// Does not follow symbolic links.
int dosAttributes(const std::string& path);

} // namespace bankolt
