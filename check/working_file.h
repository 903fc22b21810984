#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// Writes `data` to `path` and marks the file read-only (mode 0444), hidden and system.
//
// Throws FileError:
//  - "Cannot create file \"<absolute path>\". <system text>" when the file cannot be created,
//    when a file already there is marked (no write bits, or read-only/hidden/system in its
//    attribute; checked explicitly because root ignores permission bits), or when the name
//    is anything but a regular file (symbolic links, directories, FIFOs are never followed,
//    truncated or changed; a FIFO or device gives the text for EEXIST, "File exists"). The
//    system text has trailing blanks, line ends and periods removed.
//  - "Stream write error" when fewer bytes than asked were written; the partial file is
//    removed, so that no check can ever read a truncated list.
// A file already there stays as it was whenever creation fails.
void writeWorkingFile(const std::string& path, std::string_view data);

// Clears the marks (attribute 0x20, archive only; write bit back) and deletes the file.
// Anything but a regular file is left alone. Never throws; failures leave the file as it is.
void removeWorkingFile(const std::string& path) noexcept;

// The DOS attribute bits a file carries, or -1 when it has no readable attribute.
// Does not follow symbolic links.
int dosAttributes(const std::string& path);

} // namespace bankolt
