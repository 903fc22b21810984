/*
 * Checks NumberReader against chosen lines in both input encodings, and appendAnswer against each
 * answer format. Each ReadNumber case gives the bytes read, the declared encoding, and the
 * expected number, shown text and problem. The number comes back in Windows-1251, so it is
 * compared only after conversion to UTF-8. AppendAnswer first reads a UTF-8 line the same way,
 * then appends its answer to a buffer that already holds text.
 */
#include "check/cp1251.h"
#include "cli/answers.h"
#include "cli/number_input.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace bankolt::cli {
namespace {

// One line and what NumberReader must make of it. For a valid line the shown text is the folded
// capitals, as "аб 5329119" shows "АБ5329119"; an invalid line is shown as it came, with bad bytes
// turned into U+FFFD.
struct InputCase {
    std::string line; // bytes as they come in
    InputEncoding encoding;
    const char* number;  // UTF-8 of what is checked; "" when invalid
    const char* shown;   // UTF-8
    const char* problem; // "" when the line is a number
};

// Names a failing case by its input bytes alone, printed escaped, so cases that differ only in
// control or malformed bytes can be told apart.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.line);
}

class ReadNumber : public testing::TestWithParam<InputCase> {};

// A reading is empty exactly when nothing is shown, as for a line of blanks and TABs only;
// lineByLine in the checker test skips such a line rather than counting it invalid.
TEST_P(ReadNumber, TakesTheNumberAsTheWindowWould) {
    InputNumber result;
    NumberReader(GetParam().encoding).read(GetParam().line, result);
    EXPECT_EQ(cp1251ToUtf8(result.number), GetParam().number);
    EXPECT_EQ(result.shown, GetParam().shown);
    EXPECT_EQ(result.problem, GetParam().problem);
    EXPECT_EQ(result.empty, std::string(GetParam().shown).empty());
}

// The three messages below are shared by several cases, so a change to one wording shows up in all
// of them.
constexpr auto kUtf8 = InputEncoding::Utf8;
constexpr auto kCp1251 = InputEncoding::Cp1251;
const char* const kNoSeries = "номер должен начинаться с двух букв серии";
const char* const kNotDigits = "после букв серии допустимы только цифры";
const char* const kBadUtf8 = "неверная последовательность байтов UTF-8";

// Blanks and TABs anywhere are dropped, small Cyrillic letters are raised, Latin capitals fold,
// and up to eight digits may follow the two series letters.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadNumber,
    testing::Values(InputCase{"АБ5329119", kUtf8, "АБ5329119", "АБ5329119", ""},
                    InputCase{"аб 5329119", kUtf8, "АБ5329119", "АБ5329119", ""}, // blanks inside
                    InputCase{" \tаБ 53 29\t119 ", kUtf8, "АБ5329119", "АБ5329119", ""},
                    InputCase{"яЯ1", kUtf8, "ЯЯ1", "ЯЯ1", ""},                      // the last letter
                    InputCase{"MB4657", kUtf8, "МВ4657", "МВ4657", ""},             // Latin look-alikes fold
                    InputCase{"Hр9039", kUtf8, "НР9039", "НР9039", ""},             // one of each
                    InputCase{"АБ12345678", kUtf8, "АБ12345678", "АБ12345678", ""}, // eight digits
                    InputCase{utf8ToCp1251("аб 5329119"), kCp1251, "АБ5329119", "АБ5329119", ""}));

// Invalid lines leave the number empty. In the Windows-1251 case, byte 0x98 is shown as U+FFFD,
// while the letters before it keep their own case.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, ReadNumber,
    testing::Values(InputCase{"", kUtf8, "", "", "пустой номер"}, //
                    InputCase{" \t ", kUtf8, "", "", "пустой номер"},
                    InputCase{"БЗ", kUtf8, "", "БЗ", "после букв серии нет цифр"},
                    InputCase{"АБ123456789", kUtf8, "", "АБ123456789", "цифр больше восьми"},
                    InputCase{"mb4657", kUtf8, "", "mb4657", kNoSeries}, // only capitals look alike
                    InputCase{"DБ1", kUtf8, "", "DБ1", kNoSeries},       // no look-alike
                    InputCase{"ёЁ1", kUtf8, "", "ёЁ1", kNoSeries},       // outside the window's letters
                    InputCase{"Б1", kUtf8, "", "Б1", kNoSeries},
                    InputCase{"1АБ", kUtf8, "", "1АБ", kNoSeries},
                    InputCase{"ΩБ1", kUtf8, "", "ΩБ1", kNoSeries}, // no Windows-1251 code
                    InputCase{"АБ12-3", kUtf8, "", "АБ12-3", kNotDigits},
                    InputCase{"АБ١٢", kUtf8, "", "АБ١٢", kNotDigits}, // digits of another script
                    InputCase{"АБ12\r", kUtf8, "", "АБ12\r", kNotDigits},
                    InputCase{"АБ?1", kUtf8, "", "АБ?1", kNotDigits},
                    InputCase{utf8ToCp1251("аб1") + "\x98", kCp1251, "", "аб1\uFFFD", kNotDigits}));

// Malformed UTF-8 is the line's problem; each bad byte is shown as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    MalformedUtf8, ReadNumber,
    testing::Values(InputCase{"\xff\xfe", kUtf8, "", "\uFFFD\uFFFD", kBadUtf8},
                    InputCase{"АБ1\xd0", kUtf8, "", "АБ1\uFFFD", kBadUtf8}, // cut short
                    InputCase{"\xd0\x90\x90\xd0\x91"
                              "1",
                              kUtf8, "", "А\uFFFDБ1", kBadUtf8}, // stray
                    InputCase{"\xc0\xb1"
                              "Б1",
                              kUtf8, "", "\uFFFD\uFFFDБ1", kBadUtf8}, // overlong
                    InputCase{"\xe0\x80\xb1", kUtf8, "", "\uFFFD\uFFFD\uFFFD", kBadUtf8},
                    InputCase{"\xed\xa0\x80", kUtf8, "", "\uFFFD\uFFFD\uFFFD", kBadUtf8}, // a surrogate
                    InputCase{"\xf4\x90\x80\x80", kUtf8, "", "\uFFFD\uFFFD\uFFFD\uFFFD", kBadUtf8},
                    // The same bytes are Windows-1251 letters when the input is declared so.
                    InputCase{"\xc0\xc1"
                              "1",
                              kCp1251, "АБ1", "АБ1", ""}));

// listLine is the list line the number matched, or 0 when none did. A nonzero value marks a valid
// number counterfeit and is written with it. A value of 0 gives not-found, or invalid when the
// line had a problem.
struct AnswerCase {
    AnswerFormat format;
    const char* line;
    std::size_t listLine;
    const char* expected;
};

class AppendAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(AppendAnswer, WritesOneLinePerNumber) {
    InputNumber input;
    NumberReader(InputEncoding::Utf8).read(GetParam().line, input);
    // Starting from text already present checks that the answer is appended after it rather than
    // written over it.
    std::string out = "before\n";
    appendAnswer(out, GetParam().format, input, GetParam().listLine);
    EXPECT_EQ(out, std::string("before\n") + GetParam().expected);
}

// The Text format puts TABs between the number, the verdict and the list line, leaving that last
// field empty when it is 0. The Number format writes the number alone. JSON gives line as null for
// 0 and adds a reason only for invalid lines.
INSTANTIATE_TEST_SUITE_P(
    Formats, AppendAnswer,
    testing::Values(
        AnswerCase{AnswerFormat::Text, "аб5329119", 1, "АБ5329119\tcounterfeit\t1\n"},
        AnswerCase{AnswerFormat::Text, "АВ476", 0, "АВ476\tnot-found\t\n"},
        AnswerCase{AnswerFormat::Text, "xyz", 0, "xyz\tinvalid\t\n"},
        AnswerCase{AnswerFormat::Number, "аб5329119", 284, "АБ5329119\n"},
        AnswerCase{AnswerFormat::Json, "аб5329119", 284,
                   "{\"number\":\"АБ5329119\",\"verdict\":\"counterfeit\",\"line\":284}\n"},
        AnswerCase{AnswerFormat::Json, "АВ476", 0,
                   "{\"number\":\"АВ476\",\"verdict\":\"not-found\",\"line\":null}\n"},
        // What an invalid line holds is escaped, control characters included.
        AnswerCase{AnswerFormat::Json, "\"a\\b\"\x01\x7f", 0,
                   "{\"number\":\"\\\"a\\\\b\\\"\\u0001\\u007f\",\"verdict\":\"invalid\",\"line\":null,"
                   "\"reason\":\"номер должен начинаться с двух букв серии\"}\n"},
        // C1 controls too, which JSON allows as they are; the characters after them stay.
        AnswerCase{AnswerFormat::Json, "\xC2\x9B\xC2\xA0\xC3\x80", 0,
                   "{\"number\":\"\\u009b\xC2\xA0\xC3\x80\",\"verdict\":\"invalid\",\"line\":null,"
                   "\"reason\":\"номер должен начинаться с двух букв серии\"}\n"},
        // The text answer shows the line's control characters escaped.
        AnswerCase{AnswerFormat::Text, "\x1b[2J\\\xC2\x9B", 0, "\\x1b[2J\\\\\\u009b\tinvalid\t\n"}));

} // namespace
} // namespace bankolt::cli
