#include "cli/printable.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace bankolt::cli {
namespace {

TEST(Printable, EscapesWhatATerminalWouldObey) {
    const std::pair<std::string, std::string> cases[] = {
        {"АБ5329119 «номер»", "АБ5329119 «номер»"}, // text stays as it is
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"}, // a NUL does not end the text
        {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
        {"\xC2\x9B"
         "2J\xC2\x80\xC2\x9F\xC2\xA0",
         "\\u009b2J\\u0080\\u009f\xC2\xA0"}, // C1 controls, but not the no-break space after them
        {"C:\\x1b", "C:\\\\x1b"},            // a backslash is doubled: nothing reads as an escape
        {"\xFF\xD0\xC0\xE2\x82", "\\xff\\xd0\\xc0\\xe2\\x82"}, // bytes that are not UTF-8
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                   // a surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(printable(text), shown) << testing::PrintToString(text);
}

} // namespace
} // namespace bankolt::cli
