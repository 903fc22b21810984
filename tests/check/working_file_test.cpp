#include "check/number_list.h"
#include "check/unique_fd.h"
#include "check/working_file.h"
#include "test_support.h"

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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

    using Names = std::vector<std::string>;

    // The names in the folder, sorted.
    Names entries() const {
        Names names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
         {Before{0444, ""}, Before{0, ""}, Before{0644, "0x7"}, Before{0644, "0x1"}, Before{0444, "0x1"},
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

// A run that was killed, or lost its power, left its working file: the next start writes the
// list anew over it, without a box, whatever the leftover holds (an empty file after a power
// loss, before the list was synced, in the programs of old).
TEST_F(WorkingFile, ReplacesALeftoverWorkingFile) {
    if (!attributesWork())
        GTEST_SKIP() << "no user attributes on " << dir.path();
    for (const std::string& leftover : {std::string(), std::string(numberList()).substr(0, 100)}) {
        for (const char* attribute : {"0x7", "0x27"}) {
            SCOPED_TRACE(testing::Message() << leftover.size() << " bytes, " << attribute);
            test::writeFile(path, leftover);
            setAttribute(path, attribute);
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);

            writeWorkingFile(path, numberList());

            EXPECT_EQ(test::readFile(path), numberList());
            EXPECT_EQ(modeOf(path), 0444u);
            EXPECT_EQ(rawAttribute(path), "0x7");
            EXPECT_EQ(entries(), Names{kWorkingFileName});
            removeWorkingFile(path);
        }
    }
}

// What a write killed half-way leaves beside the name: removed at the next start when it is
// the user's own, older than the start, and named as the write names its file.
TEST_F(WorkingFile, RemovesStaleTemporariesOnly) {
    const std::string stale = dir / "1000.bas.Ab3xYz";
    const std::string recent = dir / "1000.bas.Qq1234";
    const std::string unlike = dir / "1000.bas.notours";
    const std::string linked = dir / "1000.bas.Lnk123";
    const std::string precious = dir / "precious";
    for (const std::string& name : {stale, recent, unlike, precious})
        test::writeFile(name, "data");
    ASSERT_EQ(link(precious.c_str(), linked.c_str()), 0);
    ASSERT_EQ(mkdir((dir / "1000.bas.Dir123").c_str(), 0755), 0);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const std::string& name : {stale, unlike, linked})
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
    timespec started{};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &started), 0);
    started.tv_sec -= 60; // the recent file is younger than this start

    removeStaleTemporaries(path, started);

    EXPECT_EQ(entries(), (Names{"1000.bas.Dir123", "1000.bas.Lnk123", "1000.bas.Qq1234", "1000.bas.notours",
                                "precious"}));
}

// Where the file system keeps no user attributes, the file this run wrote carries only its
// mode; the exit still knows it, by its identity, and deletes it.
TEST_F(WorkingFile, ExitDeletesTheFileItWroteByItsIdentity) {
    const FileIdentity written = writeWorkingFile(path, numberList());
    (void)removexattr(path.c_str(), kAttribute);
    removeWorkingFile(path);
    EXPECT_EQ(entries(), Names{kWorkingFileName}) << "a file with the mode alone is not a working file";
    removeWorkingFile(path, written);
    EXPECT_EQ(entries(), Names{});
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

// A real short write: the file size limit stops the write part way, as a full disk would.
// Nothing is left behind, and a file that stood at the name keeps its data.
TEST_F(WorkingFile, ShortWriteLeavesNoFile) {
    for (const bool before : {false, true}) {
        for (const rlim_t limit : {rlim_t{0}, rlim_t{1000}, rlim_t{2622}}) {
            SCOPED_TRACE(testing::Message() << "limit " << limit << (before ? " over a file" : ""));
            if (before)
                test::writeFile(path, "kept");
            const std::string what = test::inChild([&] {
                signal(SIGXFSZ, SIG_IGN);
                const rlimit fsize{limit, limit};
                if (setrlimit(RLIMIT_FSIZE, &fsize) != 0)
                    return std::string("setrlimit failed");
                return test::errorOf([&] { writeWorkingFile(path, numberList()); });
            });
            EXPECT_EQ(what, "Stream write error");
            EXPECT_EQ(entries(), before ? Names{kWorkingFileName} : Names{})
                << "a partial list stayed behind";
            if (before) {
                EXPECT_EQ(test::readFile(path), "kept");
                fs::remove(path);
            }
        }
    }
}

// The umask decides the mode a new file starts with; a file this call creates is its own,
// never a marked one left by an earlier run.
TEST_F(WorkingFile, CreatesUnderAnyUmask) {
    const std::string what = test::inChild([&] {
        umask(0777);
        return test::errorOf([&] { writeWorkingFile(path, numberList()); });
    });
    EXPECT_EQ(what, "<no error>");
    EXPECT_EQ(test::readFile(path), numberList());
    EXPECT_EQ(modeOf(path), 0444u);
}

// The file under another name keeps its data, mode and attribute; the list gets a file of its
// own, which the exit then deletes without touching the other.
TEST_F(WorkingFile, NeverWritesThroughAHardLink) {
    const bool attributes = attributesWork();
    const std::string precious = dir / "precious";
    test::writeFile(precious, "PRECIOUS");
    ASSERT_EQ(chmod(precious.c_str(), 0600), 0);
    ASSERT_EQ(link(precious.c_str(), path.c_str()), 0);

    writeWorkingFile(path, numberList());
    EXPECT_EQ(test::readFile(path), numberList());
    EXPECT_EQ(test::readFile(precious), "PRECIOUS");
    EXPECT_EQ(modeOf(precious), 0600u);
    EXPECT_EQ(fs::hard_link_count(path), 1u);

    removeWorkingFile(path);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(test::readFile(precious), "PRECIOUS");
    EXPECT_EQ(modeOf(precious), 0600u);
    if (attributes) {
        EXPECT_EQ(rawAttribute(precious), "<none>");
    }
    EXPECT_EQ(entries(), Names{"precious"});
}

// What the exit finds at the name when it is not the file this program marked: it is left
// as it is, name, data, mode and attribute. Each case is made after a real run wrote the list.
struct NotOurs {
    const char* name;
    void (*make)(const std::string& path, const std::string& other);
    unsigned mode; // of the file at the name afterwards
    const char* attribute;
};

void PrintTo(const NotOurs& c, std::ostream* os) {
    *os << c.name;
}

class WorkingFileNotOurs : public WorkingFile, public testing::WithParamInterface<NotOurs> {};

TEST_P(WorkingFileNotOurs, ExitLeavesItAlone) {
    const bool attributes = attributesWork();
    if (!attributes && GetParam().attribute)
        GTEST_SKIP() << "no user attributes on " << dir.path();
    if (getuid() != 0 && std::string(GetParam().name).find("other_user") != std::string::npos)
        GTEST_SKIP() << "giving a file to another user needs root";
    writeWorkingFile(path, numberList());
    const std::string other = dir / "other";
    test::writeFile(other, "PRECIOUS");
    ASSERT_EQ(chmod(other.c_str(), 0600), 0);
    GetParam().make(path, other);
    const std::string data = test::readFile(path);

    removeWorkingFile(path);

    ASSERT_TRUE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(test::readFile(path), data);
    EXPECT_EQ(modeOf(path), GetParam().mode);
    if (attributes) {
        EXPECT_EQ(rawAttribute(path), GetParam().attribute ? GetParam().attribute : "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingFileNotOurs,
                         testing::Values(
                             // Put there during the run: the name now leads to an unrelated file.
                             NotOurs{"hard_link_to_other_file",
                                     [](const std::string& p, const std::string& o) {
                                         fs::remove(p);
                                         fs::create_hard_link(o, p);
                                     },
                                     0600, nullptr},
                             // The list itself, with a second name someone gave it.
                             NotOurs{"marked_with_two_links",
                                     [](const std::string& p, const std::string& o) {
                                         fs::remove(o);
                                         fs::create_hard_link(p, o);
                                     },
                                     0444, "0x7"},
                             NotOurs{"unmarked_file",
                                     [](const std::string& p, const std::string& o) {
                                         fs::remove(p);
                                         fs::rename(o, p);
                                     },
                                     0600, nullptr},
                             // The user's own read-only file is no working file, whatever its name.
                             NotOurs{"users_read_only_file",
                                     [](const std::string& p, const std::string& o) {
                                         fs::remove(p);
                                         fs::rename(o, p);
                                         ASSERT_EQ(chmod(p.c_str(), 0444), 0);
                                     },
                                     0444, nullptr},
                             NotOurs{"marked_file_of_other_user",
                                     [](const std::string& p, const std::string&) {
                                         ASSERT_EQ(chown(p.c_str(), test::kDaemon, test::kDaemon), 0);
                                     },
                                     0444, "0x7"}),
                         [](const testing::TestParamInfo<NotOurs>& param) { return param.param.name; });

// Whatever the exit does to the marks happens to the file it deletes and to nothing else; an
// open descriptor shows the file after its name is gone.
TEST_F(WorkingFile, RemoveClearsTheMarksThenDeletes) {
    const bool attributes = attributesWork();
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "left by an earlier run" : "written by this run");
        if (leftover && !attributes)
            continue; // without the attribute, a leftover is not known for one
        if (leftover) {
            test::writeFile(path, "left by an earlier run");
            setAttribute(path, "0x7");
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        } else {
            writeWorkingFile(path, numberList());
        }
        const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);

        removeWorkingFile(path);

        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        struct stat st {};
        ASSERT_EQ(fstat(fd.get(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        if (attributes) {
            char value[16];
            const ssize_t n = fgetxattr(fd.get(), kAttribute, value, sizeof value);
            EXPECT_EQ(std::string(value, n > 0 ? std::size_t(n) : 0), "0x20");
        }
    }
    removeWorkingFile(path); // nothing there: nothing happens
    EXPECT_EQ(entries(), Names{});
}

// The tests run as root, which neither permission bits nor the sticky bit bind. As an
// ordinary user in a world-writable sticky folder (/tmp), a file another user left under the
// name is neither taken over nor trusted, marked or not.
TEST_F(WorkingFile, InAStickyFolderAnotherUsersFileIsNotTaken) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    const bool attributes = attributesWork();

    struct Before {
        const char* what;
        unsigned mode;
        const char* attribute;
        const char* text; // of the "Cannot create file" message
    };
    for (const Before& before : {Before{"unmarked", 0666, nullptr, "Operation not permitted"},
                                 Before{"marked", 0444, "0x7", "Permission denied"}}) {
        SCOPED_TRACE(before.what);
        if (before.attribute && !attributes)
            continue;
        test::writeFile(path, "АБ1");
        if (before.attribute)
            setAttribute(path, before.attribute);
        ASSERT_EQ(chmod(path.c_str(), before.mode), 0);
        ASSERT_EQ(chown(path.c_str(), test::kDaemon, test::kDaemon), 0);

        const std::string report = test::inChild([&] {
            if (!test::becomeUser(test::kNobody))
                return std::string("cannot become nobody");
            const std::string created = test::errorOf([&] { writeWorkingFile(path, numberList()); });
            removeWorkingFile(path);
            return created;
        });
        EXPECT_EQ(report, message(before.text));
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, test::kDaemon);
        EXPECT_EQ(st.st_mode & 07777, before.mode);
        EXPECT_EQ(test::readFile(path), "АБ1");
        EXPECT_EQ(entries(), Names{kWorkingFileName}) << "a temporary file stayed behind";
        fs::remove(path);
    }

    // With the name free, the same user writes, marks and deletes its own file there.
    const std::string report = test::inChild([&] {
        if (!test::becomeUser(test::kNobody))
            return std::string("cannot become nobody");
        std::string result = test::errorOf([&] { writeWorkingFile(path, numberList()); });
        result += " mode " + std::to_string(modeOf(path));
        if (attributes)
            result += " attribute " + rawAttribute(path);
        removeWorkingFile(path);
        return result + (fs::exists(fs::symlink_status(path)) ? " kept" : " removed");
    });
    EXPECT_EQ(report,
              "<no error> mode " + std::to_string(0444) + (attributes ? " attribute 0x7" : "") + " removed");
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
