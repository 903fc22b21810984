#include "check/cp1251.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace bankolt {
namespace {

struct Utf8Case {
    const char* utf8;
    std::string cp1251;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.utf8));
}

class Utf8ToCp1251 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1251, Converts) {
    EXPECT_EQ(utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToCp1251,
    testing::Values(Utf8Case{"", ""}, Utf8Case{"AB 09", "AB 09"},
                    Utf8Case{"АБВЯабвя", "\xC0\xC1\xC2\xDF\xE0\xE1\xE2\xFF"},
                    Utf8Case{"Ёё№€", "\xA8\xB8\xB9\x88"},
                    // No code in Windows-1251: one '?' per character, never a look-alike letter.
                    Utf8Case{"Ω", "?"}, Utf8Case{"Ā1", "?1"}, Utf8Case{"ДΑ", "\xC4?"},
                    Utf8Case{"\xF0\x9F\x98\x80Я", "?\xDF"},
                    // Malformed UTF-8: one '?' per stray byte, the rest converted.
                    Utf8Case{"a\xFF"
                             "b",
                             "a?b"},
                    Utf8Case{"\xD0", "?"},
                    Utf8Case{"\xD0"
                             "A",
                             "?A"},
                    Utf8Case{"\xC0\x80", "??"}));

TEST(Cp1251ToUtf8, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int code = 1; code < 256; ++code) {
        if (code != 0x98)
            all += static_cast<char>(code);
    }
    const std::string utf8 = cp1251ToUtf8(all);
    EXPECT_EQ(utf8.find("\uFFFD"), utf8.npos);
    EXPECT_EQ(utf8ToCp1251(utf8), all);
}

TEST(Cp1251ToUtf8, UnassignedByteBecomesReplacementCharacter) {
    EXPECT_EQ(cp1251ToUtf8("\xC0\x98\xC1"), "А\uFFFDБ");
    EXPECT_EQ(cp1251ToUtf8("\xC0\xE0\xA8\xB9"), "АаЁ№");
}

struct CodeCase {
    char32_t ch;
    std::optional<unsigned char> code;
};

class Cp1251Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Cp1251Code, FindsTheCodeOrNothing) {
    EXPECT_EQ(cp1251Code(GetParam().ch), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp1251Code,
                         testing::Values(CodeCase{U'А', 0xC0}, CodeCase{U'я', 0xFF}, CodeCase{U'Ё', 0xA8},
                                         CodeCase{U'0', '0'}, CodeCase{U'?', '?'}, CodeCase{U'\0', 0},
                                         CodeCase{U'€', 0x88}, CodeCase{U'Ω', std::nullopt},
                                         CodeCase{U'\U0001F600', std::nullopt},
                                         CodeCase{char32_t{0xD800}, std::nullopt},
                                         CodeCase{char32_t{0x110000}, std::nullopt}));

} // namespace
} // namespace bankolt
