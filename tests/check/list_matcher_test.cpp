#include "check/list_matcher.h"
#include "check/matching.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "check/words.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace bankolt {
namespace {

// What the window does: the first line, in list order, that lineMatches accepts.
std::size_t scanFirstMatch(const std::vector<std::string>& lines, std::string_view entered) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lineMatches(lines[i], entered))
            return i + 1;
    }
    return 0;
}

// mayMatch on `entered` folded as numbers come (no Latin look-alikes), with bytes after it that
// must not count.
bool mayMatchFolded(const ListMatcher& matcher, std::string_view entered) {
    std::string padded;
    for (const char ch : entered)
        padded += static_cast<char>(foldLookAlike(static_cast<unsigned char>(ch)));
    const std::size_t size = padded.size();
    padded.resize(16, '1');
    return matcher.mayMatch(loadWord(padded.data()), loadWord(padded.data() + 8), size);
}

std::vector<std::string> builtInLines() {
    return readListLines(numberList(), ListEncoding::Cp1251, 10);
}

// Seeded random lists and numbers over a few bytes that exercise every mend: Cyrillic letters
// and their Latin look-alikes, a letter with none, digits, trailing and inner blanks and TABs.
// Short strings over a small alphabet make overlaps, repeats and prefixes of lines common.
TEST(ListMatcher, AgreesWithTheLineByLineScan) {
    const std::vector<std::string> alphabet = {test::cp("А"), "A", test::cp("В"), "B", test::cp("Б"),
                                               "1",           "2", " ",           "\t"};
    std::mt19937 random(20261213);
    auto randomText = [&](std::size_t longest) {
        std::string text;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, longest)(random);
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    for (int list = 0; list < 300; ++list) {
        std::vector<std::string> lines(std::uniform_int_distribution<std::size_t>(0, 12)(random));
        for (std::string& line : lines)
            line = randomText(5);
        // Full rows for every state, for the start alone, and for the first few: the walk through
        // states with edges only, and from those into full rows, must agree as well.
        const ListMatcher matchers[] = {ListMatcher(lines), ListMatcher(lines, 0), ListMatcher(lines, 40)};
        for (int number = 0; number < 100; ++number) {
            const std::string entered = randomText(8);
            const std::size_t expected = scanFirstMatch(lines, entered);
            for (const ListMatcher& matcher : matchers) {
                ASSERT_EQ(matcher.firstMatch(entered), expected)
                    << "list " << testing::PrintToString(lines) << ", number "
                    << testing::PrintToString(entered);
                // The quick test may let a number through for nothing, never turn a match away.
                ASSERT_TRUE(expected == 0 || mayMatchFolded(matcher, entered))
                    << "list " << testing::PrintToString(lines) << ", number "
                    << testing::PrintToString(entered);
            }
        }
    }
}

// Every line of the built-in list, typed as it stands and as the window's user would type it
// (Cyrillic letters, no TAB), alone and with digits after it, lands on the line the scan finds.
TEST(ListMatcher, AgreesWithTheScanOnTheBuiltInList) {
    const std::vector<std::string> lines = builtInLines();
    ASSERT_EQ(lines.size(), 284u);
    // As it is built, and with full rows for the series letters only, as a long list has them.
    for (const std::size_t fullRows : {ListMatcher::kFullRowEntries, std::size_t{2000}}) {
        const ListMatcher matcher(lines, fullRows);
        for (const std::string& line : lines) {
            std::string typed(withoutTrailingBlanks(line));
            for (char& ch : typed)
                ch = static_cast<char>(foldLookAlike(static_cast<unsigned char>(ch)));
            for (const std::string& entered :
                 {line, typed, typed + "7", typed.substr(0, typed.size() - 1), typed.substr(0, 10)}) {
                const std::size_t expected = scanFirstMatch(lines, entered);
                EXPECT_EQ(matcher.firstMatch(entered), expected)
                    << testing::PrintToString(cp1251ToUtf8(entered));
                EXPECT_TRUE(expected == 0 || mayMatchFolded(matcher, entered))
                    << testing::PrintToString(cp1251ToUtf8(entered));
            }
        }
    }
}

TEST(ListMatcher, EmptyListMatchesNothing) {
    EXPECT_EQ(ListMatcher({}).firstMatch(test::cp("АБ5329119")), 0u);
    EXPECT_EQ(ListMatcher({"", " \t", ""}).firstMatch(test::cp("АБ5329119")), 0u);
}

struct ReadCase {
    const char* name;
    std::string data;
    ListEncoding encoding;
    std::vector<std::string> lines; // UTF-8 here, Windows-1251 as read
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadListLines : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadListLines, KeepsNumberingAndWhatCanMatch) {
    std::vector<std::string> expected;
    for (const std::string& line : GetParam().lines)
        expected.push_back(test::cp(line.c_str()));
    EXPECT_EQ(readListLines(GetParam().data, GetParam().encoding, 10), expected);

    // The same from a file.
    test::ScratchDir dir;
    test::writeFile(dir / "list", GetParam().data);
    const UniqueFd fd(open((dir / "list").c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(readListLines(fd.get(), GetParam().encoding, 10), expected);
}

const std::string kLong(1 << 16, ' ');

INSTANTIATE_TEST_SUITE_P(
    Lists, ReadListLines,
    testing::Values(
        ReadCase{
            "cp1251", test::cp("АБ1\r\nАВ2\t\r\n\r\nMB3"), ListEncoding::Cp1251, {"АБ1", "АВ2\t", "", "MB3"}},
        ReadCase{"utf8", "АБ1\nАВ2\t\nΩ1", ListEncoding::Utf8, {"АБ1", "АВ2\t", "?1"}},
        // Longer than any number: kept as an empty line, so the lines after it keep their numbers.
        ReadCase{"longer_than_a_number", test::cp("АБ123456789\r\nАВ1"), ListEncoding::Cp1251, {"", "АВ1"}},
        ReadCase{
            "utf8_longer_than_a_number", "АБ123456789\nАБ12345678", ListEncoding::Utf8, {"", "АБ12345678"}},
        ReadCase{"long_blank_tail",
                 test::cp("АБ1") + kLong + "\r\n" + test::cp("АВ1"),
                 ListEncoding::Cp1251,
                 {"АБ1" + kLong.substr(0, 7), "АВ1"}},
        ReadCase{"utf8_long_blank_tail",
                 "АБ12345678" + kLong + "\nАВ1",
                 ListEncoding::Utf8,
                 {"АБ12345678" + kLong.substr(0, 28), "АВ1"}},
        ReadCase{"long_tail_with_text",
                 test::cp("АБ1") + kLong + "7\r\n" + test::cp("АВ1"),
                 ListEncoding::Cp1251,
                 {"", "АВ1"}}),
    [](const testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

} // namespace
} // namespace bankolt
