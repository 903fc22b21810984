// The command and the window must never disagree: every row goes through the command's path
// (reading the input, the list matcher) and through the window's check on its working file.
#include "check/cp1251.h"
#include "check/list_matcher.h"
#include "check/number_check.h"
#include "check/number_list.h"
#include "check/working_file.h"
#include "cli/list_file.h"
#include "cli/number_input.h"
#include "test_support.h"
#include "tests/support/quiet_host.h"

#include <gtest/gtest.h>
#include <ostream>

namespace bankolt::cli {
namespace {

enum class Verdict { Counterfeit, NotFound, Invalid };

struct Row {
    const char* input; // as given to the command
    Verdict verdict;
    std::size_t line; // the deciding list line; 0 for none
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << '"' << row.input << "\" -> " << row.line;
}

class CommandAndWindow : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { writeWorkingFile(path, numberList()); }
    void TearDown() override { removeWorkingFile(path); }

    test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
};

TEST_P(CommandAndWindow, GiveTheSameVerdict) {
    const ListMatcher matcher(readNumberList(numberList(), std::nullopt));
    InputNumber input;
    NumberReader(InputEncoding::Utf8).read(GetParam().input, input);
    if (GetParam().verdict == Verdict::Invalid) {
        EXPECT_FALSE(input.problem.empty());
        EXPECT_TRUE(input.number.empty());
        return;
    }
    ASSERT_EQ(input.problem, "");
    EXPECT_EQ(matcher.firstMatch(input.number), GetParam().line);

    test::QuietHost window;
    const CheckOutcome outcome = runCheck(path, numberList(), input.number, window);
    if (GetParam().verdict == Verdict::Counterfeit) {
        EXPECT_EQ(outcome, CheckOutcome::Counterfeit);
        EXPECT_EQ(window.linesRead, GetParam().line); // the scan stops at the deciding line
    } else {
        EXPECT_EQ(outcome, CheckOutcome::NotFound);
    }
}

constexpr auto kFound = Verdict::Counterfeit;
constexpr auto kNotFound = Verdict::NotFound;
constexpr auto kInvalid = Verdict::Invalid;

INSTANTIATE_TEST_SUITE_P(BuiltInList, CommandAndWindow,
                         testing::Values(Row{"АБ5329119", kFound, 1},  // the first line
                                         Row{"аб 5329119", kFound, 1}, // as typed in lower case, with a blank
                                         Row{"АВ4766", kFound, 2},     //
                                         Row{"АВ47661234", kFound, 2}, // begins with a listed line
                                         Row{"ГС4510017", kFound, 74}, //
                                         Row{"ИН70395791", kFound,
                                             143}, // the first match, not the longer line 151
                                         Row{"ОЗ383044", kFound, 179},    // before its own front part at 196
                                         Row{"ОЗ3830", kFound, 196},      //
                                         Row{"БЗ32925248", kFound, 50},   // eight digits
                                         Row{"ЯЗ86491", kFound, 284},     // the last line, without line end
                                         Row{"АЭ38672", kFound, 7},       // trailing TAB in the list
                                         Row{"МВ4657", kFound, 162},      // Latin letters in the list
                                         Row{"MB4657", kFound, 162},      // and in the number
                                         Row{"ВЕ9875041", kFound, 60},    //
                                         Row{"Hр 9039", kFound, 175},     // Latin H, Cyrillic р
                                         Row{"АВ476", kNotFound, 0},      // shorter than the listed line
                                         Row{"ГС45455219", kNotFound, 0}, // the nine-digit line cannot match
                                         Row{"ЯЗ8649", kNotFound, 0},     //
                                         Row{"ЖЖ1", kNotFound, 0},        //
                                         Row{"БЗ", kInvalid, 0},          // no digits
                                         Row{"ГС454552190", kInvalid, 0}, // nine digits
                                         Row{"mb4657", kInvalid, 0},      // Latin lower case does not fold
                                         Row{"Hp9039", kInvalid, 0},      //
                                         Row{"ЁЁ1", kInvalid, 0}));

} // namespace
} // namespace bankolt::cli
