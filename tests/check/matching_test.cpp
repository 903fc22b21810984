#include "check/matching.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace bankolt {
namespace {

struct MatchCase {
    const char* line; // UTF-8, converted to Windows-1251 before the comparison
    const char* entered;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.line << "\" in \"" << c.entered << "\" -> " << c.matches;
}

class LineMatches : public testing::TestWithParam<MatchCase> {};

TEST_P(LineMatches, Table) {
    EXPECT_EQ(lineMatches(test::cp(GetParam().line), test::cp(GetParam().entered)), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Plain, LineMatches,
                         testing::Values(MatchCase{"АВ4766", "АВ4766", true}, // the whole number
                                         MatchCase{"АВ4766", "АВ47661234",
                                                   true}, // the number begins with the line
                                         MatchCase{"ГС4510", "ГС4510017", true}, //
                                         MatchCase{"4766", "АВ4766", true},      // anywhere in the number
                                         MatchCase{"В47", "АВ4766", true},       //
                                         MatchCase{"АВ4766", "АВ476", false},    // longer than the number
                                         MatchCase{"ГС454552190", "ГС45455219", false}, //
                                         MatchCase{"АВ4766", "АВ4767", false},          //
                                         MatchCase{"БЗ2902", "БЗ", false},      // series letters alone
                                         MatchCase{"АВ4766", "", false},        // empty number
                                         MatchCase{"", "АВ4766", false},        // empty line
                                         MatchCase{"", "", false},              //
                                         MatchCase{"ав4766", "АВ4766", false},  // case counts
                                         MatchCase{"АВ4766", "ав4766", false},  //
                                         MatchCase{"АВ 4766", "АВ4766", false}, // an inner blank is text
                                         MatchCase{"АВ\t4766", "АВ4766", false}));

// A listed counterfeit must never pass for genuine: trailing TAB and blanks of a line are not
// part of the number, and Latin look-alike capitals count as their Cyrillic twins.
INSTANTIATE_TEST_SUITE_P(
    Mends, LineMatches,
    testing::Values(MatchCase{"АЭ38672\t", "АЭ38672", true}, // line 7 of the list
                    MatchCase{"АЭ38672 \t ", "АЭ38672", true}, MatchCase{"АЭ38672\t", "АЭ386721", true}, //
                    MatchCase{"\t", "АЭ38672", false},        // nothing left after trimming
                    MatchCase{" \t ", "", false},             //
                    MatchCase{"\tАЭ38672", "АЭ38672", false}, // only the end is trimmed
                    MatchCase{"АЭ386721\t", "АЭ38672", false},
                    MatchCase{"MB4657", "МВ4657", true},       // line 162 against Cyrillic typing
                    MatchCase{"BE9875041", "ВЕ9875041", true}, // line 60
                    MatchCase{"HP9039", "НР9039", true},       // line 175
                    MatchCase{"МВ4657", "MB4657", true},       // both sides fold
                    MatchCase{"ABCEHKMOPTXY", "АВСЕНКМОРТХУ", true},
                    MatchCase{"АВСЕНКМОРТХУ", "ABCEHKMOPTXY", true},
                    MatchCase{"mb4657", "МВ4657", false}, // only capitals look alike
                    MatchCase{"MB4657", "мв4657", false}, //
                    MatchCase{"D1", "Д1", false},         // no look-alike
                    MatchCase{"Б1", "B1", false},         // В, not Б, is B's twin
                    MatchCase{"Ω1", "Д1", false}));       // no Windows-1251 code: '?'

} // namespace
} // namespace bankolt
