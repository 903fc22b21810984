/*
 * Tests the conversions between UTF-8 and Windows-1251 and the single-character lookup cp1251Code.
 * Table rows fix the bytes for letters and signs. They also fix the rule that a character with no
 * code, and each stray byte of malformed UTF-8, gives exactly one '?'. An exhaustive test encodes
 * every Unicode scalar value with the local encodeUtf8 and converts the whole run in one call. It
 * then checks each resulting byte against its character. A reverse test converts every assigned
 * byte to UTF-8 and back.
 */
#include "check/cp1251.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace bankolt {
namespace {

struct Utf8Case {
    const char* utf8;
    std::string cp1251;
};

// Lets gtest name a failing row by its UTF-8 input alone.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.utf8));
}

class Utf8ToCp1251 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1251, Converts) {
    EXPECT_EQ(utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
}

// A literal is split where the next character is a hex digit, as in "\xD0" "A", so the escape does
// not swallow it; "\xC0\x80" gives two '?', one per byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToCp1251,
    testing::Values(Utf8Case{"", ""}, Utf8Case{"AB 09", "AB 09"},
                    Utf8Case{"АБВЯабвя", "\xC0\xC1\xC2\xDF\xE0\xE1\xE2\xFF"},
                    Utf8Case{"Ёё№€", "\xA8\xB8\xB9\x88"},
                    // No code in Windows-1251: one '?' per character, never a look-alike letter.
                    Utf8Case{"Ω", "?"}, Utf8Case{"Ā1", "?1"}, Utf8Case{"ДΑ", "\xC4?"},
                    Utf8Case{"\xF0\x9F\x98\x80Я", "?\xDF"},
                    // Tag characters, which glibc's iconv drops without a word.
                    Utf8Case{"\U000E0041", "?"}, Utf8Case{"А\U000E0001Б\U000E007F", "\xC0?\xC1?"},
                    // Malformed UTF-8: one '?' per stray byte, the rest converted.
                    Utf8Case{"a\xFF"
                             "b",
                             "a?b"},
                    Utf8Case{"\xD0", "?"},
                    Utf8Case{"\xD0"
                             "A",
                             "?A"},
                    Utf8Case{"\xC0\x80", "??"}));

// Encodes by range with no validation: U+0416 is below 0x800, so it gives 0xC0|(0x416>>6) = 0xD0,
// then 0x80|0x16 = 0x96. Surrogates are left to the caller to skip.
std::string encodeUtf8(char32_t ch) {
    std::string utf8;
    if (ch < 0x80) {
        utf8 += static_cast<char>(ch);
    } else if (ch < 0x800) {
        utf8 += static_cast<char>(0xC0 | (ch >> 6));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (ch >> 12));
        utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (ch >> 18));
        utf8 += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return utf8;
}

// Every Unicode scalar value gives exactly one byte: its own code, or '?' when the code it got
// does not convert back to it.
TEST(Utf8ToCp1251, EveryCharacterGivesOneByte) {
    std::string all;
    std::vector<char32_t> characters;
    // U+0000 is included: std::string holds the NUL. Surrogates are skipped because they are not
    // scalar values.
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        if (ch >= 0xD800 && ch <= 0xDFFF)
            continue;
        characters.push_back(ch);
        all += encodeUtf8(ch);
    }
    const std::string converted = utf8ToCp1251(all);
    // Equal sizes mean one byte per character, so converted[i] belongs to characters[i].
    ASSERT_EQ(converted.size(), characters.size());
    std::size_t coded = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A '?' that came from U+003F is a real code and still goes through the round trip below.
        if (converted[i] == '?' && characters[i] != U'?')
            continue;
        ++coded;
        // The hex code of the failing character is streamed so a mismatch names it.
        ASSERT_EQ(cp1251ToUtf8(converted.substr(i, 1)), encodeUtf8(characters[i]))
            << std::hex << static_cast<unsigned>(characters[i]);
    }
    EXPECT_EQ(coded, 255u); // every byte but the unassigned 0x98
}

TEST(Cp1251ToUtf8, RoundTripsEveryAssignedByte) {
    std::string all;
    // Byte 0 and the unassigned 0x98 are left out of the run.
    for (int code = 1; code < 256; ++code) {
        if (code != 0x98)
            all += static_cast<char>(code);
    }
    const std::string utf8 = cp1251ToUtf8(all);
    // No U+FFFD shows that every assigned byte got a real character.
    EXPECT_EQ(utf8.find("\uFFFD"), utf8.npos);
    EXPECT_EQ(utf8ToCp1251(utf8), all);
}

TEST(Cp1251ToUtf8, UnassignedByteBecomesReplacementCharacter) {
    // The unassigned byte turns into U+FFFD alone; its neighbours still convert.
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

// Beyond ordinary letters, the rows cover U+0000 giving 0, a surrogate, a value past U+10FFFF and
// a tag character, all of which give nullopt.
INSTANTIATE_TEST_SUITE_P(Table, Cp1251Code,
                         testing::Values(CodeCase{U'А', 0xC0}, CodeCase{U'я', 0xFF}, CodeCase{U'Ё', 0xA8},
                                         CodeCase{U'0', '0'}, CodeCase{U'?', '?'}, CodeCase{U'\0', 0},
                                         CodeCase{U'€', 0x88}, CodeCase{U'Ω', std::nullopt},
                                         CodeCase{U'\U0001F600', std::nullopt},
                                         CodeCase{char32_t{0xD800}, std::nullopt},
                                         CodeCase{char32_t{0x110000}, std::nullopt},
                                         CodeCase{char32_t{0xE0001}, std::nullopt}, CodeCase{U'Б', 0xC1}));

} // namespace
} // namespace bankolt
