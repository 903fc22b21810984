#include "check/number_list.h"
#include "test_support.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace bankolt {
namespace {

// A plain SHA-256 (FIPS 180-4), small enough to keep next to the one test that needs it.
std::string sha256Hex(std::string_view data) {
    static constexpr std::array<std::uint32_t, 64> k{
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::string message(data);
    message += '\x80';
    while (message.size() % 64 != 56)
        message += '\0';
    const std::uint64_t bits = std::uint64_t{data.size()} * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        message += static_cast<char>(bits >> shift);

    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 4; ++j)
                w[i] = (w[i] << 8) | static_cast<unsigned char>(message[block + 4 * i + j]);
        }
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        auto [a, b, c, d, e, f, g, hh] = h;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, hh};
        for (int i = 0; i < 8; ++i)
            h[i] += add[i];
    }
    std::string hex;
    for (const std::uint32_t word : h) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", word);
        hex += part;
    }
    return hex;
}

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

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(NumberList, IsTheAssetByteForByte) {
    const std::string_view list = numberList();
    EXPECT_EQ(list.size(), 2623u);
    EXPECT_EQ(sha256Hex(list), "e497ee3021be94c966b6b22a4f2fa06b0655cc315c665882bdb150fbe7aa6e4f");
    EXPECT_EQ(list, test::readFile(BANKOLT_LIST_FILE));
}

TEST(NumberList, HasTheListShape) {
    const std::string_view list = numberList();
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.back(), '\n');
    EXPECT_NE(list.back(), '\r');

    const std::vector<std::string> lines = splitCrLf(list);
    ASSERT_EQ(lines.size(), 284u);
    int withTab = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        if (!line.empty() && line.back() == '\t') {
            ++withTab;
            line.remove_suffix(1);
        }
        ASSERT_GE(line.size(), 6u);
        ASSERT_LE(line.size(), 11u);
        EXPECT_EQ(line.find_first_not_of("0123456789", 2), line.npos);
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
