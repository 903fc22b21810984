#include "check/matching.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bankolt {
namespace {

// Latin capitals that print like a Cyrillic capital, with that capital's Windows-1251 code.
// Folding both sides onto the Cyrillic letter lets a list line typed with Latin letters match
// a number typed in Cyrillic, and the other way round.
constexpr std::array<std::pair<char, unsigned char>, 12> kLookAlikes{{
    {'A', 0xC0}, // А
    {'B', 0xC2}, // В
    {'C', 0xD1}, // С
    {'E', 0xC5}, // Е
    {'H', 0xCD}, // Н
    {'K', 0xCA}, // К
    {'M', 0xCC}, // М
    {'O', 0xCE}, // О
    {'P', 0xD0}, // Р
    {'T', 0xD2}, // Т
    {'X', 0xD5}, // Х
    {'Y', 0xD3}, // У
}};

constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> fold{};
    for (std::size_t i = 0; i < fold.size(); ++i)
        fold[i] = static_cast<unsigned char>(i);
    for (const auto& [latin, cyrillic] : kLookAlikes)
        fold[static_cast<unsigned char>(latin)] = cyrillic;
    return fold;
}();

bool sameLetter(char a, char b) {
    return kFold[static_cast<unsigned char>(a)] == kFold[static_cast<unsigned char>(b)];
}

} // namespace

std::string_view withoutTrailingBlanks(std::string_view line) {
    const std::size_t last = line.find_last_not_of("\t ");
    return line.substr(0, last == line.npos ? 0 : last + 1);
}

unsigned char foldLookAlike(unsigned char byte) {
    return kFold[byte];
}

bool lineMatches(std::string_view line, std::string_view entered) {
    line = withoutTrailingBlanks(line);
    if (line.empty())
        return false;
    return std::search(entered.begin(), entered.end(), line.begin(), line.end(), sameLetter) != entered.end();
}

} // namespace bankolt
