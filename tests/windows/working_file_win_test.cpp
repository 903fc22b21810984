// The working file on Windows: its marks are Windows' own attributes, and the same rules hold as
// on Linux: a new file takes the name, links and reparse points are refused, only the program's
// own marked file is replaced or deleted, and a check reads only the program's list.
#include "check/number_check.h"
#include "check/number_list.h"
#include "check/working_file.h"
#include "test_support.h"
#include "tests/support/quiet_host.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace bankolt {
namespace {

constexpr int kMarks = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::wstring wide(const std::string& path) {
    return std::filesystem::path(path).wstring();
}

class WindowsWorkingFile : public testing::Test {
protected:
    void TearDown() override {
        // The marks would keep the scratch folder's removal from the file.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            SetFileAttributesW(entry.path().wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
};

TEST_F(WindowsWorkingFile, CarriesTheListAndTheMarksAndGoesAtTheEnd) {
    const FileIdentity written = writeWorkingFile(path, numberList());
    EXPECT_EQ(test::readFile(path), std::string(numberList()));
    EXPECT_EQ(dosAttributes(path) & kMarks, kMarks);
    EXPECT_NE(written.inode, 0u);

    removeWorkingFile(path, written);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nothing of the write is left beside it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(WindowsWorkingFile, ReplacesAPlainFileAndALeftWorkingFileButNoMarkedFileOfTheUser) {
    struct Case {
        const char* what;
        DWORD attributes;
        bool replaced;
    };
    const Case cases[] = {
        {"plain file", FILE_ATTRIBUTE_NORMAL, true},
        {"left working file", static_cast<DWORD>(kMarks), true},
        {"user's read-only file", FILE_ATTRIBUTE_READONLY, false},
        {"user's hidden file", FILE_ATTRIBUTE_HIDDEN, false},
        {"user's system file", FILE_ATTRIBUTE_SYSTEM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        test::writeFile(path, "the user's own words");
        ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), c.attributes));
        const std::string error = test::errorOf([&] { writeWorkingFile(path, numberList()); });
        if (c.replaced) {
            EXPECT_EQ(error, "<no error>");
            EXPECT_EQ(test::readFile(path), std::string(numberList()));
        } else {
            EXPECT_EQ(error.rfind("Cannot create file \"", 0), 0u) << error;
            EXPECT_EQ(test::readFile(path), "the user's own words");
            EXPECT_EQ(dosAttributes(path) & kMarks, static_cast<int>(c.attributes));
        }
    }
}

TEST_F(WindowsWorkingFile, LeavesAFolderAtTheNameAlone) {
    std::filesystem::create_directory(path);
    const std::string error = test::errorOf([&] { writeWorkingFile(path, numberList()); });
    EXPECT_EQ(error.rfind("Cannot create file \"", 0), 0u) << error;
    removeWorkingFile(path);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(WindowsWorkingFile, DeletesOnlyAMarkedFileOrTheOneItWrote) {
    test::writeFile(path, "the user's own words");
    removeWorkingFile(path);
    EXPECT_EQ(test::readFile(path), "the user's own words");

    // The user's read-only copy is not the program's.
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    removeWorkingFile(path);
    EXPECT_TRUE(std::filesystem::exists(path));

    // A working file an earlier run left is, by its marks.
    ASSERT_TRUE(SetFileAttributesW(wide(path).c_str(), kMarks));
    removeWorkingFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WindowsWorkingFile, ClearsOnlyOldTemporariesOfItsOwnName) {
    const std::string old = path + ".Ab3dE9";
    const std::string foreign = path + ".notours";
    test::writeFile(old, "half a list");
    test::writeFile(foreign, "the user's");
    SetFileAttributesW(wide(old).c_str(), kMarks);
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec += 5;
    removeStaleTemporaries(path, now);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(foreign));

    // One written after the program started belongs to a write still going on.
    test::writeFile(old, "half a list");
    now.tv_sec -= 60;
    removeStaleTemporaries(path, now);
    EXPECT_TRUE(std::filesystem::exists(old));
}

TEST_F(WindowsWorkingFile, CheckAnswersFromTheProgramsOwnListOnly) {
    writeWorkingFile(path, numberList());
    test::QuietHost host;
    EXPECT_EQ(runCheck(path, numberList(), test::cp("АБ5329119"), host), CheckOutcome::Counterfeit);
    EXPECT_EQ(runCheck(path, numberList(), test::cp("ЯЯ12345678"), host), CheckOutcome::NotFound);

    // Another file at the name, with the list's size but other bytes, fails the check.
    removeWorkingFile(path);
    std::string changed(numberList());
    changed[changed.size() / 2] ^= 1;
    test::writeFile(path, changed);
    EXPECT_EQ(runCheck(path, numberList(), test::cp("ЯЯ12345678"), host), CheckOutcome::Failed);
    EXPECT_EQ(runCheck(path, changed, test::cp("ЯЯ12345678"), host), CheckOutcome::NotFound);

    // A second name of the same data is not the working file.
    std::filesystem::remove(path);
    const std::string other = dir / "other.bas";
    writeWorkingFile(other, numberList());
    ASSERT_TRUE(CreateHardLinkW(wide(path).c_str(), wide(other).c_str(), nullptr));
    EXPECT_EQ(runCheck(path, numberList(), test::cp("АБ5329119"), host), CheckOutcome::Failed);
}

} // namespace
} // namespace bankolt
