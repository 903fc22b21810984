/*
 * Checks that numberList() matches the asset file byte for byte and has the list's shape. That
 * shape is 284 lines split by CRLF with no line end after the last. Each line has two letters then
 * digits, is 6 to 11 bytes once a trailing TAB is dropped, and a fixed set of lines uses Latin
 * letters.
 */
#include "check/number_list.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bankolt {
namespace {

// Splits only at CRLF and keeps the final piece even when empty. "a\r\nb" gives {"a","b"} and ""
// gives {""}. When find returns npos, substr clamps the length to the rest.
std::vector<std::string> splitCrLf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == text.npos)
            return lines;
        start = end + 2;
    }
}

TEST(NumberList, IsTheAssetByteForByte) {
    const std::string_view list = numberList();
    // The file's own digest is checked by the number_list_digest test.
    EXPECT_EQ(list.size(), 2623u);
    EXPECT_EQ(list, test::readFile(BANKOLT_LIST_FILE));
}

TEST(NumberList, HasTheListShape) {
    const std::string_view list = numberList();
    ASSERT_FALSE(list.empty());
    // Neither a CR nor an LF may end the data, so the last line carries no line end.
    EXPECT_NE(list.back(), '\n');
    EXPECT_NE(list.back(), '\r');

    const std::vector<std::string> lines = splitCrLf(list);
    ASSERT_EQ(lines.size(), 284u);
    int withTab = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        // The TAB is counted and dropped before the length and digit checks.
        if (!line.empty() && line.back() == '\t') {
            ++withTab;
            line.remove_suffix(1);
        }
        ASSERT_GE(line.size(), 6u);
        ASSERT_LE(line.size(), 11u);
        EXPECT_EQ(line.find_first_not_of("0123456789", 2), line.npos);
        // These are 1-based line numbers, so i + 1 == 60 is lines[59], "BE9875041".
        const bool latin = i + 1 == 60 || i + 1 == 162 || i + 1 == 163 || i + 1 == 175;
        for (int letter = 0; letter < 2; ++letter) {
            const auto code = static_cast<unsigned char>(line[letter]);
            if (latin)
                EXPECT_TRUE(code >= 'A' && code <= 'Z') << int(code);
            else
                EXPECT_TRUE(code >= 0xC0 && code <= 0xDF) << int(code);
        }
    }
    EXPECT_EQ(withTab, 35);

    EXPECT_EQ(lines[0], test::cp("АБ5329119"));
    EXPECT_EQ(lines[6], test::cp("АЭ38672\t"));
    EXPECT_EQ(lines[59], "BE9875041");
    EXPECT_EQ(lines[161], "MB4657");
    EXPECT_EQ(lines[142], test::cp("ИН7039"));
    EXPECT_EQ(lines[283], test::cp("ЯЗ86491"));
}

} // namespace
} // namespace bankolt
