// A list is taken only when every line has the shape of a listed number; the built-in list must
// pass the same test, in either encoding, and read the same as the window reads it.
#include "check/cp1251.h"
#include "check/list_matcher.h"
#include "check/matching.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "cli/list_file.h"
#include "cli/number_input.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bankolt::cli {
namespace {

using Encoding = std::optional<ListEncoding>;
constexpr Encoding kFound = std::nullopt;
constexpr Encoding kCp1251 = ListEncoding::Cp1251;
constexpr Encoding kUtf8 = ListEncoding::Utf8;

TEST(ListFile, BuiltInListPassesInEitherEncoding) {
    // What the window compares: each line without its trailing blanks.
    std::vector<std::string> expected;
    for (const std::string& line : readListLines(numberList(), ListEncoding::Cp1251, kLongestNumber))
        expected.emplace_back(withoutTrailingBlanks(line));
    ASSERT_EQ(expected.size(), 284u);
    const std::string utf8 = cp1251ToUtf8(numberList());
    for (const auto& [data, encoding] :
         {std::pair{std::string(numberList()), kFound}, std::pair{std::string(numberList()), kCp1251},
          std::pair{utf8, kFound}, std::pair{utf8, kUtf8}, std::pair{"\xEF\xBB\xBF" + utf8, kFound}}) {
        SCOPED_TRACE(testing::PrintToString(data.substr(0, 12)));
        EXPECT_EQ(readNumberList(data, encoding), expected);
    }
}

TEST(ListFile, ReadsFromAFileAsFromMemory) {
    const test::ScratchDir dir;
    const std::string path = dir / "list";
    test::writeFile(path, "\xEF\xBB\xBF" + cp1251ToUtf8(numberList()));
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    EXPECT_EQ(readNumberList(fd.get(), kFound), readNumberList(numberList(), kFound));
}

struct ListCase {
    std::string data;
    Encoding encoding;
    std::vector<std::string> lines; // UTF-8; empty when the list is refused
    std::size_t refusedLine;        // counting from 1; 0 for the list as a whole
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.data);
}

class ReadList : public testing::TestWithParam<ListCase> {};

TEST_P(ReadList, TakesOnlyListedNumbers) {
    const ListCase& c = GetParam();
    if (c.lines.empty()) {
        try {
            readNumberList(c.data, c.encoding);
            ADD_FAILURE() << "the list was taken";
        } catch (const ListError& error) {
            EXPECT_EQ(error.line(), c.refusedLine) << error.message();
        }
        return;
    }
    std::vector<std::string> expected;
    for (const std::string& line : c.lines)
        expected.push_back(test::cp(line.c_str()));
    EXPECT_EQ(readNumberList(c.data, c.encoding), expected);
}

std::string cp(const char* utf8) {
    return test::cp(utf8);
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Taken, ReadList,
    testing::Values(
        // 4 and 9 digits; what the window ignores at a line's end; a line end after the last.
        ListCase{cp("АБ1234\r\nЯЯ123456789"), kFound, Lines{"АБ1234", ""}, 0}, // 11 bytes: matches no number
        ListCase{cp("АБ1234\t\r\nВГ5678 \t \r\n"), kFound, Lines{"АБ1234", "ВГ5678"}, 0},
        ListCase{"\xD0\x90\xD0\xAF"
                 "1234\n",
                 kFound, Lines{"АЯ1234"}, 0}, // LF alone ends a line too
        // Every Latin capital that looks like a Cyrillic one, kept as it is: the matcher folds it.
        ListCase{"AB1234\r\nCE1234\r\nHK1234\r\nMO1234\r\nPT1234\r\nXY1234", kFound,
                 Lines{"AB1234", "CE1234", "HK1234", "MO1234", "PT1234", "XY1234"}, 0},
        ListCase{"MB4657\r\n" + cp("НР9039"), kFound, Lines{"MB4657", "НР9039"}, 0},
        ListCase{"MB4657\r\n" + cp1251ToUtf8(cp("НР9039")), kFound, Lines{"MB4657", "НР9039"}, 0},
        ListCase{"MB4657", kUtf8, Lines{"MB4657"}, 0}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ReadList,
    testing::Values(
        ListCase{"", kFound, {}, 0}, ListCase{"\xEF\xBB\xBF", kFound, {}, 1}, ListCase{"\r\n", kFound, {}, 1},
        ListCase{cp("АБ1234\r\n\r\nВГ5678"), kFound, {}, 2}, ListCase{cp("АБ123"), kFound, {}, 1},
        ListCase{cp("АБ1234567890"), kFound, {}, 1}, ListCase{cp("аб1234"), kFound, {}, 1},
        ListCase{cp("Ё") + "A1234", kFound, {}, 1}, ListCase{"AD1234", kFound, {}, 1},
        ListCase{cp("А1234"), kFound, {}, 1}, ListCase{cp("АБВ1234"), kFound, {}, 1},
        ListCase{cp(" АБ1234"), kFound, {}, 1}, ListCase{cp("АБ12 34"), kFound, {}, 1},
        ListCase{cp("АБ1234x"), kFound, {}, 1},
        ListCase{cp("АБ1234\r"), kFound, {}, 1}, // a CR alone ends no line
        ListCase{cp("АБ1234\r\nВГ5678\rВГ5678"), kFound, {}, 2},
        ListCase{cp("АБ1234") + std::string(100, ' ') + "x", kFound, {}, 1},
        ListCase{cp("АБ1234\r\nВГ") + std::string(1000, '5'), kFound, {}, 2},
        ListCase{std::string("AB1234\0", 7), kFound, {}, 1},
        // The encoding found from the first line beyond ASCII holds for the rest.
        ListCase{"AB1234\r\n" + cp1251ToUtf8(cp("АБ1234\r\nВГ5678")) + "\r\n" + cp("ВГ5678"), kFound, {}, 4},
        ListCase{cp("АБ1234\r\n") + cp1251ToUtf8(cp("ВГ5678")), kFound, {}, 2},
        // An encoding given is not second-guessed.
        ListCase{cp1251ToUtf8(cp("АБ1234")), kCp1251, {}, 1}, ListCase{cp("АБ1234"), kUtf8, {}, 1},
        ListCase{"\xEF\xBB\xBF" + cp1251ToUtf8(cp("АБ1234")), kCp1251, {}, 1},
        // Not UTF-16, not lower-case UTF-8, no other Cyrillic letters.
        ListCase{std::string("\xFF\xFE\x10\x04\x11\x04", 6), kFound, {}, 1},
        ListCase{cp1251ToUtf8(cp("аб1234")), kFound, {}, 1},
        ListCase{"\xD0\x81\xD0\x90"
                 "1234",
                 kFound,
                 {},
                 1}));

} // namespace
} // namespace bankolt::cli
