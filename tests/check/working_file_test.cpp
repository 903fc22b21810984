#include "check/number_list.h"
#include "check/working_file.h"
#include "test_support.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace bankolt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAttribute = "user.DOSATTRIB";

unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        throw std::system_error(errno, std::generic_category(), "lstat");
    return st.st_mode & 07777;
}

void setAttribute(const std::string& path, std::string_view value) {
    if (setxattr(path.c_str(), kAttribute, value.data(), value.size(), 0) != 0)
        throw std::system_error(errno, std::generic_category(), "setxattr");
}

std::string rawAttribute(const std::string& path) {
    char value[64];
    const ssize_t n = lgetxattr(path.c_str(), kAttribute, value, sizeof value);
    return n < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(n));
}

class WorkingFile : public testing::Test {
protected:
    // Whether this file system keeps user attributes; where it does not, only the mode marks.
    bool attributesWork() {
        const std::string probe = dir / "probe";
        test::writeFile(probe, "");
        const bool works = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
        fs::remove(probe);
        return works;
    }

    std::string message(std::string_view text) const {
        return "Cannot create file \"" + path + "\". " + std::string(text);
    }

    test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
};

TEST_F(WorkingFile, HoldsTheListMarkedReadOnlyHiddenSystem) {
    writeWorkingFile(path, numberList());
    EXPECT_EQ(test::readFile(path), numberList());
    EXPECT_EQ(modeOf(path), 0444u);
    if (!attributesWork())
        GTEST_SKIP() << "no user attributes on " << dir.path();
    EXPECT_EQ(rawAttribute(path), "0x7");
    EXPECT_EQ(dosAttributes(path), kDosReadOnly | kDosHidden | kDosSystem);
}

TEST_F(WorkingFile, ReplacesAnUnmarkedFile) {
    struct Before {
        unsigned mode;
        const char* attribute; // nullptr: none
    };
    const bool attributes = attributesWork();
    for (const Before before :
         {Before{0644, nullptr}, Before{0600, "0x20"}, Before{0200, "0x0"}, Before{0666, "junk"}}) {
        SCOPED_TRACE(testing::Message()
                     << std::oct << before.mode << ' ' << (before.attribute ? before.attribute : ""));
        if (before.attribute && !attributes)
            continue;
        test::writeFile(path, std::string(5000, 'x'));
        ASSERT_EQ(chmod(path.c_str(), before.mode), 0);
        if (before.attribute)
            setAttribute(path, before.attribute);

        writeWorkingFile(path, numberList());

        EXPECT_EQ(test::readFile(path), numberList());
        EXPECT_EQ(modeOf(path), 0444u);
        if (attributes) {
            EXPECT_EQ(rawAttribute(path), "0x7");
        }
        removeWorkingFile(path);
    }
}

// Root may write a read-only file, so this holds only if the marks are checked explicitly.
TEST_F(WorkingFile, NeverReplacesAMarkedFile) {
    struct Before {
        unsigned mode;
        std::string attribute; // empty: none
    };
    const bool attributes = attributesWork();
    for (const Before& before :
         {Before{0444, ""}, Before{0, ""}, Before{0444, "0x7"}, Before{0644, "0x7"}, Before{0644, "0x1"},
          Before{0644, "0x2"}, Before{0644, "0x4"}, Before{0644, std::string("0x26\0", 5)}}) {
        SCOPED_TRACE(testing::Message() << std::oct << before.mode << ' ' << before.attribute);
        if (!before.attribute.empty() && !attributes)
            continue;
        fs::remove(path);
        test::writeFile(path, "left by an earlier run");
        if (!before.attribute.empty())
            setAttribute(path, before.attribute);
        ASSERT_EQ(chmod(path.c_str(), before.mode), 0);

        try {
            writeWorkingFile(path, numberList());
            ADD_FAILURE() << "replaced a marked file";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), message("Permission denied"));
        }
        EXPECT_EQ(test::readFile(path), "left by an earlier run");
        EXPECT_EQ(modeOf(path), before.mode);
        if (attributes) {
            EXPECT_EQ(rawAttribute(path), before.attribute.empty() ? "<none>" : before.attribute);
        }
    }
}

TEST_F(WorkingFile, MessageNamesTheFullPathOfARelativeName) {
    test::writeFile(path, "");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    std::string what;
    try {
        writeWorkingFile(kWorkingFileName, numberList());
    } catch (const FileError& error) {
        what = error.what();
    }
    fs::current_path(previous);
    EXPECT_EQ(what, "Cannot create file \"" + (fs::canonical(dir.path()) / kWorkingFileName).string() +
                        "\". Permission denied");
}

struct OtherKind {
    const char* name;
    std::function<void(const std::string& path, const std::string& target)> make;
    const char* text;
};

void PrintTo(const OtherKind& kind, std::ostream* os) {
    *os << kind.name;
}

class WorkingFileOtherKind : public WorkingFile, public testing::WithParamInterface<OtherKind> {};

// Whatever else holds the name is neither followed, truncated, chmodded nor waited on.
TEST_P(WorkingFileOtherKind, IsRefusedAndLeftAlone) {
    const std::string target = dir / "target";
    test::writeFile(target, "not ours");
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    GetParam().make(path, target);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);

    try {
        writeWorkingFile(path, numberList());
        ADD_FAILURE() << "wrote over a " << GetParam().name;
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), message(GetParam().text));
    }

    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(test::readFile(target), "not ours");
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(rawAttribute(target), "<none>");

    removeWorkingFile(path);
    EXPECT_EQ(lstat(path.c_str(), &after), 0) << "removed a " << GetParam().name;
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(test::readFile(target), "not ours");
    EXPECT_EQ(modeOf(target), 0644u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorkingFileOtherKind,
    testing::Values(
        OtherKind{"symlink",
                  [](const std::string& p, const std::string& target) { fs::create_symlink(target, p); },
                  "Too many levels of symbolic links"},
        OtherKind{"dangling_symlink",
                  [](const std::string& p, const std::string& target) {
                      fs::create_symlink(target + ".missing", p);
                  },
                  "Too many levels of symbolic links"},
        OtherKind{"directory", [](const std::string& p, const std::string&) { fs::create_directory(p); },
                  "Is a directory"},
        OtherKind{"fifo",
                  [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                  "File exists"}),
    [](const testing::TestParamInfo<OtherKind>& param) { return param.param.name; });

TEST_F(WorkingFile, MissingFolderIsReported) {
    const std::string inMissing = dir / "missing/1000.bas";
    try {
        writeWorkingFile(inMissing, numberList());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), "Cannot create file \"" + inMissing + "\". No such file or directory");
    }
}

// Runs `body` in a child process and returns what it reported, so that process-wide changes
// (limits, user id) stay in the child.
std::string inChild(const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        std::string what;
        try {
            what = body();
        } catch (const std::exception& error) {
            what = std::string("unexpected: ") + error.what();
        }
        const bool sent = write(report[1], what.data(), what.size()) == ssize_t(what.size());
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    std::string what;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        what.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        what += " <child failed>";
    return what;
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

// A real short write: the file size limit stops the write part way, as a full disk would.
TEST_F(WorkingFile, ShortWriteLeavesNoFile) {
    for (const rlim_t limit : {rlim_t{0}, rlim_t{1000}, rlim_t{2622}}) {
        SCOPED_TRACE(limit);
        const std::string what = inChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit fsize{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &fsize) != 0)
                return std::string("setrlimit failed");
            return errorOf([&] { writeWorkingFile(path, numberList()); });
        });
        EXPECT_EQ(what, "Stream write error");
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "a partial list stayed behind";
    }
}

// The umask decides the mode a new file starts with; a file this call creates is its own,
// never a marked one left by an earlier run.
TEST_F(WorkingFile, CreatesUnderAnyUmask) {
    const std::string what = inChild([&] {
        umask(0777);
        return errorOf([&] { writeWorkingFile(path, numberList()); });
    });
    EXPECT_EQ(what, "<no error>");
    EXPECT_EQ(test::readFile(path), numberList());
    EXPECT_EQ(modeOf(path), 0444u);
}

// The tests run as root, which the permission bits do not bind; an ordinary user is bound by
// them, and still gets every mark set and cleared.
TEST_F(WorkingFile, MarksAndClearsAsAnOrdinaryUser) {
    constexpr uid_t kNobody = 65534;
    if (getuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    }
    const bool attributes = attributesWork();
    const std::string other = dir / "other";
    const std::string report = inChild([&] {
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return std::string("cannot drop root");
        writeWorkingFile(path, numberList());
        std::string result = "mode " + std::to_string(modeOf(path));
        if (attributes)
            result += " attribute " + rawAttribute(path);
        result += "; again: " + errorOf([&] { writeWorkingFile(path, numberList()); });
        if (link(path.c_str(), other.c_str()) != 0)
            return std::string("link failed");
        removeWorkingFile(path);
        result += "; removed " + std::to_string(!fs::exists(fs::symlink_status(path)));
        result += " mode " + std::to_string(modeOf(other));
        if (attributes)
            result += " attribute " + rawAttribute(other);
        return result;
    });
    const std::string marked = attributes ? " attribute 0x7" : "";
    const std::string cleared = attributes ? " attribute 0x20" : "";
    EXPECT_EQ(report, "mode " + std::to_string(0444) + marked + "; again: " + message("Permission denied") +
                          "; removed 1 mode " + std::to_string(0644) + cleared);
}

TEST_F(WorkingFile, RemoveClearsTheMarksThenDeletes) {
    writeWorkingFile(path, numberList());
    // A second name for the same file shows what was done to it before the unlink.
    const std::string other = dir / "other";
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);

    removeWorkingFile(path);

    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(modeOf(other), 0644u);
    if (attributesWork()) {
        EXPECT_EQ(rawAttribute(other), "0x20");
    }
    removeWorkingFile(path); // nothing there: nothing happens
}

TEST_F(WorkingFile, DosAttributesReadsTheHexForm) {
    test::writeFile(path, "");
    EXPECT_EQ(dosAttributes(path), -1);
    EXPECT_EQ(dosAttributes(dir / "missing"), -1);
    if (!attributesWork())
        GTEST_SKIP() << "no user attributes on " << dir.path();
    const std::pair<std::string, int> table[] = {
        {"0x7", 7},   {"0x20", 0x20}, {std::string("0x27\0", 5), 0x27},
        {"0xa", 10},  {"0xA", 10},    {"0x", -1},
        {"", -1},     {"7", -1},      {"0x7x", -1},
        {"0x-1", -1}, {" 0x7", -1},   {"0xFFFFFFFFF", -1}};
    for (const auto& [value, bits] : table) {
        setAttribute(path, value);
        EXPECT_EQ(dosAttributes(path), bits) << testing::PrintToString(value);
    }
}

} // namespace
} // namespace bankolt
