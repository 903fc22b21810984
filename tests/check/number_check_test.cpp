/*
 * Tests runCheck against the working file that SetUp writes from numberList() into a scratch
 * folder. RecordingHost stands in for the window: it counts gauge steps, logs each box, clipboard,
 * web-site and terminate call, and notes whether the working file was open when a box showed. Its
 * flags make chosen calls throw, or pick the failure box's answer. The parameterized suites cover
 * which line of the real list decides, crafted file contents, other kinds of file at the name, and
 * changed contents. The fixed tests check how errors from the host end a run.
 */
#include "check/number_check.h"
#include "check/number_list.h"
#include "check/working_file.h"
#include "test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace bankolt {
namespace {

namespace fs = std::filesystem;

// Whether this process holds `path` open right now.
bool isOpen(const std::string& path) {
    // One error code serves both calls. Once canonical or any read_symlink fails, `!error` stays
    // false for every later entry, so the answer becomes false.
    std::error_code error;
    const fs::path file = fs::canonical(path, error);
    // Each entry in /proc/self/fd is a symlink from one open descriptor to its file, so a match
    // means some descriptor of this process holds the file.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        if (!error && fs::read_symlink(entry.path(), error) == file)
            return true;
    }
    return false;
}

// Records what the check asks of its window, with whether the working file was open at each box.
class RecordingHost : public CheckHost {
public:
    RecordingHost(std::string path, const char* enteredUtf8)
        : number(test::cp(enteredUtf8)), path_(std::move(path)) {}

    // The gauge starts at 0 and goes up once per call, so failAtLine N makes the Nth call throw.
    // The default of -1 is never reached.
    void advanceGauge() override {
        ++gauge;
        if (gauge == failAtLine)
            throw std::runtime_error("gauge");
    }
    void showCounterfeit() override { record("counterfeit"); }
    void showNotFound() override {
        record("notFound");
        if (notFoundThrows)
            throw std::runtime_error("box");
    }
    // The tests expect a true answer to lead to openWebSite and a false one to terminate.
    bool askAfterFailure() override {
        record("failure");
        if (failureBoxThrows)
            throw std::runtime_error("failure box");
        return answerYes;
    }
    void copyNumberToClipboard() override {
        record("clipboard");
        if (clipboardThrows)
            throw std::runtime_error("clipboard held");
    }
    // Unlike the boxes, this and terminate are logged without the open check.
    void openWebSite() override {
        events.push_back("webSite");
        if (webSiteThrows)
            throw std::runtime_error("shell");
    }
    void terminate() override { events.push_back("terminate"); }

    // The number to check, as the window hands it over.
    const std::string number;
    std::vector<std::string> events;
    int gauge = 0;
    int failAtLine = -1;
    bool answerYes = true;
    bool clipboardThrows = false;
    bool notFoundThrows = false;
    bool failureBoxThrows = false;
    bool webSiteThrows = false;

private:
    // The open check runs at the moment of the call, so the log shows the file's state as each box
    // appears.
    void record(const std::string& what) { events.push_back(what + (isOpen(path_) ? " (open)" : "")); }

    std::string path_;
};

using Events = std::vector<std::string>;

class NumberCheck : public testing::Test {
protected:
    // Each test starts with the real list already written at the name, and TearDown removes it
    // even after a failed expectation.
    void SetUp() override { writeWorkingFile(path, numberList()); }
    void TearDown() override { removeWorkingFile(path); }

    test::ScratchDir dir;
    // This relies on member order: dir is built before path, which is formed from it.
    const std::string path = dir / kWorkingFileName;
};

struct ListCase {
    const char* entered;
    CheckOutcome outcome;
    // For a match this is the matching line's number; with no match it is the file's line count.
    int gauge; // lines read, the deciding one included
};

// gtest uses this to show a parameter in failure messages.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << '"' << c.entered << "\" -> " << c.gauge;
}

class NumberCheckList : public NumberCheck, public testing::WithParamInterface<ListCase> {};

TEST_P(NumberCheckList, DecidesByTheFirstMatchingLine) {
    RecordingHost host(path, GetParam().entered);
    // runCheck gets the file's path, the bytes the file should hold, and the number converted from
    // UTF-8 by test::cp.
    EXPECT_EQ(runCheck(path, numberList(), host.number, host), GetParam().outcome);
    EXPECT_EQ(host.gauge, GetParam().gauge);
    // The box shows while the file is open; the clipboard is written after it, the file closed.
    const Events expected = GetParam().outcome == CheckOutcome::Counterfeit
                                ? Events{"counterfeit (open)", "clipboard"}
                                : Events{"notFound"};
    EXPECT_EQ(host.events, expected);
}

constexpr auto kFound = CheckOutcome::Counterfeit;
constexpr auto kNotFound = CheckOutcome::NotFound;

INSTANTIATE_TEST_SUITE_P(
    RealList, NumberCheckList,
    testing::Values(ListCase{"АБ5329119", kFound, 1},       // the first line
                    ListCase{"АВ4766", kFound, 2},          //
                    ListCase{"АВ47661234", kFound, 2},      // begins with line 2
                    ListCase{"ГС4510017", kFound, 74},      //
                    ListCase{"ИН70395791", kFound, 143},    // line 143, not the longer line 151
                    ListCase{"ОЗ383044", kFound, 179},      // line 179 comes before its front part
                    ListCase{"БЗ32925248", kFound, 50},     // eight digits
                    ListCase{"ЯЗ86491", kFound, 284},       // the last line, without line end
                    ListCase{"АЭ38672", kFound, 7},         // trailing TAB in the list
                    ListCase{"МВ4657", kFound, 162},        // Latin letters in the list
                    ListCase{"ВЕ9875041", kFound, 60},      //
                    ListCase{"НР9039", kFound, 175},        //
                    ListCase{"АВ476", kNotFound, 284},      // every line read
                    ListCase{"ГС45455219", kNotFound, 284}, //
                    ListCase{"ЯЗ8649", kNotFound, 284},     //
                    ListCase{"БЗ", kNotFound, 284},         //
                    ListCase{"", kNotFound, 284}));

struct FileCase {
    const char* name;
    std::string content; // UTF-8
    const char* entered;
    CheckOutcome outcome;
    int gauge;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberCheckFile : public NumberCheck, public testing::WithParamInterface<FileCase> {};

// The marked working file is removed and the content is written as a plain file. The same bytes
// are then passed to runCheck as the expected contents, so only line handling is under test.
TEST_P(NumberCheckFile, ReadsAnyWorkingFile) {
    removeWorkingFile(path);
    const std::string content = test::cp(GetParam().content.c_str());
    test::writeFile(path, content);
    RecordingHost host(path, GetParam().entered);
    EXPECT_EQ(runCheck(path, content, host.number, host), GetParam().outcome);
    EXPECT_EQ(host.gauge, GetParam().gauge);
}

// A mebibyte of spaces makes a line far longer than the number. The tests expect a match when only
// blanks and a TAB follow the number, and no match when a "7" does.
const std::string kMiB(1 << 20, ' ');

INSTANTIATE_TEST_SUITE_P(
    Files, NumberCheckFile,
    testing::Values(FileCase{"empty", "", "АВ4766", kNotFound, 0},
                    FileCase{"empty_lines_count", "\r\n\n\r\nАВ4766", "АВ4766", kFound, 4},
                    FileCase{"lf_only", "АБ1\nАВ4766\n", "АВ4766", kFound, 2},
                    FileCase{"long_blank_tail_matches", "АВ4766" + kMiB + "\t\r\nX", "АВ4766", kFound, 1},
                    FileCase{"long_tail_with_text", "АВ4766" + kMiB + "7\r\nАВ4766", "АВ4766", kFound, 2},
                    FileCase{"long_line_then_end", std::string(3 << 20, '7') + "\r\nАБ1", "АВ4766", kNotFound,
                             2},
                    FileCase{"lone_cr_is_text", "АВ4766\r", "АВ4766", kNotFound, 1}),
    [](const testing::TestParamInfo<FileCase>& param) { return param.param.name; });

struct Unreadable {
    const char* name;
    void (*make)(const std::string& path, const std::string& list);
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

class NumberCheckUnreadable : public NumberCheck, public testing::WithParamInterface<Unreadable> {};

// No regular file under the name: the failure box at once, with either answer.
TEST_P(NumberCheckUnreadable, TakesTheFailurePath) {
    const std::string list = dir / "list";
    fs::rename(path, list);
    GetParam().make(path, list);
    // Both answers are tried against the same unreadable name. The tests expect no line to be
    // read, so the gauge stays at 0.
    for (const bool yes : {true, false}) {
        RecordingHost host(path, "АБ5329119");
        host.answerYes = yes;
        EXPECT_EQ(runCheck(path, numberList(), host.number, host), CheckOutcome::Failed);
        EXPECT_EQ(host.gauge, 0);
        EXPECT_EQ(host.events, (Events{"failure", yes ? "webSite" : "terminate"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NumberCheckUnreadable,
    testing::Values(
        Unreadable{"missing", [](const std::string&, const std::string&) {}},
        Unreadable{"fifo", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0644); }},
        Unreadable{"directory", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
        Unreadable{"symlink", [](const std::string& p, const std::string& l) { fs::create_symlink(l, p); }},
        // The list's data under a second name could be changed through that name during the run.
        Unreadable{"hard_link",
                   [](const std::string& p, const std::string& l) { fs::create_hard_link(l, p); }},
        // Another user could rewrite the file during the run so that a listed number is missed.
        Unreadable{"other_users_file",
                   [](const std::string& p, const std::string& l) {
                       // The copy is owned by the test's user until chown. Without root, chown
                       // fails and the case is skipped.
                       fs::copy_file(l, p);
                       if (chown(p.c_str(), test::kDaemon, test::kDaemon) != 0)
                           GTEST_SKIP() << "giving a file to another user needs root";
                   }}),
    [](const testing::TestParamInfo<Unreadable>& param) { return param.param.name; });

struct Changed {
    const char* name;
    std::string (*change)(std::string list);
};

void PrintTo(const Changed& c, std::ostream* os) {
    *os << c.name;
}

class NumberCheckChanged : public NumberCheck, public testing::WithParamInterface<Changed> {};

// The file is the only thing a check reads, and anyone with the user's rights, a crash or a full
// disk can change it during the run: a listed number must then fail openly, never come out as
// "possibly genuine".
TEST_P(NumberCheckChanged, ListedNumbersFailOpenly) {
    // Only the file is changed. runCheck still receives the real list as the expected contents, so
    // any difference must show as a failure.
    const std::string changed = GetParam().change(std::string(numberList()));
    removeWorkingFile(path);
    test::writeFile(path, changed);
    // Both numbers are in the real list, so each would be found if the changed file were trusted.
    for (const char* listed : {"АБ5329119", "ЯЗ86491"}) { // the first line and the last
        RecordingHost host(path, listed);
        host.answerYes = true;
        EXPECT_EQ(runCheck(path, numberList(), host.number, host), CheckOutcome::Failed) << listed;
        EXPECT_EQ(host.events, (Events{"failure", "webSite"})) << listed;
    }
}

// Flips a '0' to '1' and writes '0' over any other byte. For example, index 2 of the first line
// "АБ5329119" (one byte per letter) turns '5' into '0', and the list's last byte turns '1' into
// '0'.
std::string changeDigit(std::string list, std::size_t at) {
    list[at] = list[at] == '0' ? '1' : '0';
    return list;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NumberCheckChanged,
    testing::Values(Changed{"emptied", [](std::string) { return std::string(); }},
                    Changed{"cut_to_half", [](std::string l) { return l.substr(0, l.size() / 2); }},
                    // Same size, so only the bytes tell: a digit of the first line and of the last.
                    Changed{"two_digits_changed",
                            [](std::string l) { return changeDigit(changeDigit(l, 2), l.size() - 1); }},
                    Changed{"one_line_more", [](std::string l) { return l + "\r\nАА1234"; }},
                    Changed{"first_line_only", [](std::string l) { return l.substr(0, l.find('\r')); }}),
    [](const testing::TestParamInfo<Changed>& param) { return param.param.name; });

TEST_F(NumberCheck, ClipboardRefusalFollowsTheCounterfeitBox) {
    RecordingHost host(path, "АВ4766");
    host.clipboardThrows = true;
    EXPECT_EQ(runCheck(path, numberList(), host.number, host), CheckOutcome::Failed);
    EXPECT_EQ(host.events, (Events{"counterfeit (open)", "clipboard", "failure", "webSite"}));
    EXPECT_EQ(host.gauge, 2);
}

TEST_F(NumberCheck, ErrorFromTheWindowEndsTheScan) {
    RecordingHost host(path, "АВ476");
    // The third gauge step throws before any result box. With answerYes false, the failure path
    // ends in terminate.
    host.failAtLine = 3;
    host.answerYes = false;
    EXPECT_EQ(runCheck(path, numberList(), host.number, host), CheckOutcome::Failed);
    EXPECT_EQ(host.gauge, 3);
    EXPECT_EQ(host.events, (Events{"failure", "terminate"}));

    RecordingHost boxFails(path, "АВ476");
    boxFails.notFoundThrows = true;
    // The scan reads every line and the not-found box throws. The default true answer then leads
    // to the web site.
    EXPECT_EQ(runCheck(path, numberList(), boxFails.number, boxFails), CheckOutcome::Failed);
    EXPECT_EQ(boxFails.events, (Events{"notFound", "failure", "webSite"}));
}

TEST_F(NumberCheck, ErrorsOfTheFailurePathStayInside) {
    RecordingHost boxFails(path, "АВ4766");
    boxFails.clipboardThrows = true;
    boxFails.failureBoxThrows = true;
    // When the failure box itself throws, the run still returns Failed, and neither the web site
    // nor terminate is reached.
    EXPECT_EQ(runCheck(path, numberList(), boxFails.number, boxFails), CheckOutcome::Failed);
    EXPECT_EQ(boxFails.events, (Events{"counterfeit (open)", "clipboard", "failure"}));

    // With the file gone, the failure box comes at once. A throwing openWebSite must still leave
    // runCheck returning Failed.
    fs::remove(path);
    RecordingHost shellFails(path, "АВ4766");
    shellFails.webSiteThrows = true;
    EXPECT_EQ(runCheck(path, numberList(), shellFails.number, shellFails), CheckOutcome::Failed);
    EXPECT_EQ(shellFails.events, (Events{"failure", "webSite"}));
}

} // namespace
} // namespace bankolt
