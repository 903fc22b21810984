// The working file on Windows: the same rules as working_file.cpp, with Windows' own attributes
// in place of the mode bits and the user.DOSATTRIB attribute. Paths are in the program's narrow
// encoding, as std::filesystem gives them; the system is always called with wide names.
#include "check/working_file.h"

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <random>
#include <system_error>
#include <utility>
#include <windows.h>

namespace bankolt {
namespace {

constexpr DWORD kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// The bits dosAttributes() reports, as the Linux program keeps them: the marks and archive.
constexpr DWORD kDosBits = kMarks | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kAllSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring wide(const std::string& path) {
    return std::filesystem::path(path).wstring();
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

// Owns a handle and closes it on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) noexcept : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.release();
        }
        return *this;
    }
    ~Handle() { close(); }
    HANDLE get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() noexcept { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    BOOL close() noexcept { return *this ? CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) : TRUE; }

private:
    HANDLE handle_;
};

// Opens what stands at `name` itself: a symbolic link, junction or any other reparse point is
// opened as it is, never followed, so that it can be recognised and refused.
Handle openAsItIs(const std::wstring& name, DWORD access) {
    return Handle(CreateFileW(name.c_str(), access, kAllSharing, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool isPlainFile(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
           info.nNumberOfLinks == 1;
}

bool hasWorkingMarks(DWORD attributes) {
    return (attributes & kMarks) == kMarks;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool isFile(const BY_HANDLE_FILE_INFORMATION& info, FileIdentity file) {
    const FileIdentity identity = identityOf(info);
    return file.inode != 0 && identity.device == file.device && identity.inode == file.inode;
}

// The system's own text for `error`, without the trailing blanks, line ends and period that
// FormatMessage leaves and the error box adds itself.
std::string systemText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
    if (buffer)
        LocalFree(buffer);
    text.erase(text.find_last_not_of(L" \t\r\n.") + 1);
    return utf8(text);
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    return utf8(error ? wide(path) : absolute.lexically_normal().wstring());
}

FileError cannotCreate(const std::string& path, DWORD error) {
    return FileError("Cannot create file \"" + absolutePath(path) + "\". " + systemText(error));
}

// Clears the marks and deletes the file open as `file` itself, whatever name it has by now.
bool clearAndDelete(HANDLE file) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    if (!SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic))
        return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

constexpr DWORD kDeleteAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;

// Removes a temporary name on every way out until the file has taken its real name.
class TemporaryName {
public:
    explicit TemporaryName(std::wstring name) : name_(std::move(name)) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (name_.empty())
            return;
        // Its attributes may already be set: read-only would keep DeleteFile from it.
        SetFileAttributesW(name_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(name_.c_str());
    }
    void release() { name_.clear(); }

private:
    std::wstring name_;
};

// The temporaries' names: the working file's name, a dot and six letters or digits.
constexpr std::size_t kTemporaryLetters = 6;

std::wstring temporaryNameFor(const std::wstring& path) {
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLetters) - 2);
    std::wstring name = path + L".";
    for (std::size_t i = 0; i < kTemporaryLetters; ++i)
        name += kLetters[pick(random)];
    return name;
}

} // namespace

FileIdentity writeWorkingFile(const std::string& path, std::string_view data) {
    const std::wstring name = wide(path);
    // What stands at the name is looked at through its attributes, never opened for its data.
    const DWORD existing = GetFileAttributesW(name.c_str());
    const bool replacing = existing != INVALID_FILE_ATTRIBUTES;
    if (!replacing) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw cannotCreate(path, error);
    }
    bool leftover = false;
    if (replacing) {
        if ((existing & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
            throw cannotCreate(path, ERROR_ACCESS_DENIED);
        Handle file = openAsItIs(name, FILE_READ_ATTRIBUTES);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file || !GetFileInformationByHandle(file.get(), &info))
            throw cannotCreate(path, GetLastError());
        // A working file at the name is what a run that did not end left; any other file that
        // carries one of the marks is the user's own and stays as it is.
        leftover = isPlainFile(info) && hasWorkingMarks(info.dwFileAttributes);
        if (!leftover && (info.dwFileAttributes & kMarks) != 0)
            throw cannotCreate(path, ERROR_ACCESS_DENIED);
    }

    // The list is always written to a new file, which then takes the name: writing into the file
    // already there would write through its other hard links.
    std::wstring temporary;
    Handle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryNameFor(name);
        file = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file)
        throw cannotCreate(path, GetLastError());
    TemporaryName temporaryName(temporary);

    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 20));
        DWORD written = 0;
        // A partial list would answer "possibly genuine" for numbers it lost; with no file every
        // check fails openly instead.
        if (!WriteFile(file.get(), data.data(), chunk, &written, nullptr) || written == 0)
            throw FileError("Stream write error");
        data.remove_prefix(written);
    }
    // The data reaches the disk before the name does: a power loss after the rename must not
    // leave an empty or short file under the name.
    if (!FlushFileBuffers(file.get()))
        throw FileError("Stream write error");
    BY_HANDLE_FILE_INFORMATION made{};
    if (!GetFileInformationByHandle(file.get(), &made))
        throw cannotCreate(path, GetLastError());
    if (!file.close())
        throw FileError("Stream write error");
    if (!SetFileAttributesW(temporary.c_str(), kMarks))
        throw cannotCreate(path, GetLastError());

    // A read-only file cannot be replaced: the leftover's marks go first. Where nothing stood at
    // the name, nothing may be replaced now either: another copy that started at the same moment
    // keeps its file.
    if (leftover)
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(temporary.c_str(), name.c_str(), flags))
        throw cannotCreate(path, GetLastError());
    temporaryName.release();
    return identityOf(made);
}

void removeWorkingFile(const std::string& path, FileIdentity written) noexcept {
    try {
        Handle file = openAsItIs(wide(path), kDeleteAccess);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file || !GetFileInformationByHandle(file.get(), &info) || !isPlainFile(info))
            return;
        // The file this run wrote is known by its identity too, for file systems that cannot keep
        // the attributes that tell a working file.
        if (!isFile(info, written) && !hasWorkingMarks(info.dwFileAttributes))
            return;
        clearAndDelete(file.get());
    } catch (...) {
        // A name that cannot even be converted names no working file.
    }
}

void removeStaleTemporaries(const std::string& path, const struct timespec& startedAt) noexcept {
    try {
        const std::filesystem::path working(wide(path));
        const std::wstring prefix = working.filename().wstring() + L".";
        std::filesystem::path folder = working.parent_path();
        if (folder.empty())
            folder = L".";
        // FILETIME counts 100 ns steps from 1601; timespec counts from 1970.
        constexpr std::uint64_t kEpochDifference = 116444736000000000ULL;
        const std::uint64_t started = kEpochDifference +
                                      static_cast<std::uint64_t>(startedAt.tv_sec) * 10000000ULL +
                                      static_cast<std::uint64_t>(startedAt.tv_nsec) / 100;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder / L"*").wstring().c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring entry = found.cFileName;
            if (entry.size() != prefix.size() + kTemporaryLetters ||
                entry.compare(0, prefix.size(), prefix) != 0)
                continue;
            bool letters = true;
            for (std::size_t i = prefix.size(); i < entry.size(); ++i)
                letters = letters && entry[i] < 0x80 && std::iswalnum(entry[i]);
            if (!letters)
                continue;
            Handle file = openAsItIs((folder / entry).wstring(), kDeleteAccess);
            BY_HANDLE_FILE_INFORMATION info{};
            if (!file || !GetFileInformationByHandle(file.get(), &info) || !isPlainFile(info))
                continue;
            const std::uint64_t changed =
                (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                info.ftLastWriteTime.dwLowDateTime;
            if (changed < started)
                clearAndDelete(file.get());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    } catch (...) {
        // Nothing to clear up where the folder cannot even be named.
    }
}

UniqueFd openWorkingFileToRead(const std::string& path, std::uint64_t& size) {
    Handle file(CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
                            nullptr));
    if (!file)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "open");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "information");
    if (!isPlainFile(info))
        throw std::system_error(EPERM, std::generic_category(), "not the working file");
    size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The reader takes a C library descriptor, which from here on owns the handle.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "descriptor");
    file.release();
    return UniqueFd(fd);
}

int dosAttributes(const std::string& path) {
    try {
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        return attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attributes & kDosBits);
    } catch (...) {
        return -1;
    }
}

} // namespace bankolt
