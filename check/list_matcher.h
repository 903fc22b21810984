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

    std::uint32_t step(std::uint32_t state, unsigned char byte) const {
        return next_[state * classes_ + byteClass_[byte]];
    }

    // Bytes no line uses share class 0, which leads back to the start from every state.
    std::uint16_t byteClass_[256] = {};
    std::size_t classes_ = 1;
    std::vector<std::uint32_t> next_;     // states x classes
    std::vector<std::uint32_t> bestLine_; // per state: the first line ending there, kNoLine if none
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
