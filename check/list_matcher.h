#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bankolt {

// All the lines of a number list compared with a number at once, for checking many numbers.
//
// The answer is always the one a scan of the list with lineMatches gives: the first line, in
// list order, that occurs in the number, with the same mends (trailing TAB and blanks of a line
// ignored, Latin look-alike capitals folded on both sides, a line with nothing left never
// matching). The time per number depends only on the number's length, not on the list.
//
// Memory grows with the total length of the lines: a state per distinct prefix, a row of
// transitions per state over the bytes the lines use.
class ListMatcher {
public:
    // `lines` in list order: lines[0] is line 1.
    explicit ListMatcher(const std::vector<std::string>& lines);

    // The number of the first line that occurs in `entered`, counting from 1, or 0 when none does.
    std::size_t firstMatch(std::string_view entered) const;

private:
    static constexpr std::uint32_t kNoLine = UINT32_MAX;

    // One row per state, addressed by the offset of its first entry: entry 0 is the first line
    // that ends in the state or in any of its suffixes (kNoLine if none), the others are the
    // offsets of the next state for each byte class. Keeping both in one row keeps each step of
    // a number within one piece of memory.
    std::uint16_t column_[256] = {}; // byte -> its class's entry in a row
    bool startsLine_[256] = {};      // whether some line begins with the byte (folded)
    std::vector<std::uint32_t> rows_;
};

enum class ListEncoding { Cp1251, Utf8 };

// The lines of a number list as ListMatcher takes them, in Windows-1251, read from the file `fd`
// or from `data`; lines end as LineReader has them end.
//
// Only numbers of at most `longest` bytes will be compared, so a line that could only occur in
// a longer one is kept as an empty line: it matches nothing and keeps the numbering. Memory
// stays bounded whatever length the lines have. Read errors throw std::system_error.
std::vector<std::string> readListLines(int fd, ListEncoding encoding, std::size_t longest);
std::vector<std::string> readListLines(std::string_view data, ListEncoding encoding, std::size_t longest);

} // namespace bankolt
