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
// Memory grows with the total length of the lines: a state per distinct prefix. The states near
// the start, which every number passes through, have a full row of transitions over the bytes
// the lines use, up to a bound; the others, most of them in a long list, keep only their own
// edges and a fallback.
class ListMatcher {
public:
    // The states nearest the start keep full rows of transitions, one step per byte, as long as
    // all those rows stay within this many entries (4 MiB): a list of the built-in kind fits
    // whole, a long list keeps the states every number passes through.
    static constexpr std::size_t kFullRowEntries = std::size_t{1} << 20;

    // `lines` in list order: lines[0] is line 1. `fullRowEntries` bounds the full rows.
    explicit ListMatcher(const std::vector<std::string>& lines, std::size_t fullRowEntries = kFullRowEntries);

    // The number of the first line that occurs in `entered`, counting from 1, or 0 when none does.
    std::size_t firstMatch(std::string_view entered) const;

    // A quick test that clears most numbers without the automaton: false only when firstMatch
    // would give 0. Every line that occurs in a number starts with one of the few words made of
    // the first bytes of the lines, so the number's windows of that length are looked up in a
    // bit set of those words; a hit is only a maybe. The number, of at most 16 bytes, comes as
    // two words (check/words.h: its first 8 bytes, then the rest; what follows it does not
    // matter) and must already be folded (no Latin look-alike capitals, as numbers are read).
    bool mayMatch(std::uint64_t head, std::uint64_t tail, std::size_t size) const;

private:
    static constexpr std::uint32_t kNoLine = UINT32_MAX;
    static constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15;

    void collectPrefixes(const std::vector<std::string>& lines);
    std::size_t prefixSlot(std::uint64_t word) const {
        return static_cast<std::size_t>(((word & prefixMask_) * kHashMultiplier) >> prefixShift_);
    }

    template <bool allFull> std::size_t walk(std::string_view entered) const;
    std::uint32_t stepOther(std::uint32_t state, unsigned column) const;

    // States are numbered breadth first. The first ones have a full row in rows_: entry 0 the
    // first line that ends in the state or in any of its suffixes (kNoLine if none), then the
    // next state for each byte class; such a state is named by its row's offset. The others,
    // named fullEnd_ + their place among them, keep only their edges (in no order; there are
    // few), and a byte without an edge there is tried at the fallback, the state of the longest
    // proper suffix.
    std::uint8_t column_[256] = {}; // byte -> its class's entry in a row (class 0: bytes no line uses)
    bool startsLine_[256] = {};     // whether some line begins with the byte (folded)
    std::uint32_t fullEnd_ = 0;
    std::vector<std::uint32_t> rows_;
    std::vector<std::uint32_t> otherFirst_;
    std::vector<std::uint32_t> otherFallback_;
    std::vector<std::uint32_t> edgeStart_; // of the other states, and one more for the end
    std::vector<std::uint8_t> edgeColumn_;
    std::vector<std::uint32_t> edgeTarget_;

    // The shortest line's length; the first min(that, 8) bytes of each line, as a word, are
    // hashed into a bit set.
    std::size_t shortest_ = SIZE_MAX;
    std::uint64_t prefixMask_ = 0;
    int prefixShift_ = 0;
    std::vector<std::uint64_t> prefixes_;
};

inline bool ListMatcher::mayMatch(std::uint64_t head, std::uint64_t tail, std::size_t size) const {
    if (size < shortest_)
        return false;
    for (std::size_t at = 0; at <= size - shortest_; ++at) {
        // The bytes from `at` on; a shift by 64 bits is not defined, hence two for the tail.
        const std::uint64_t window =
            at < 8 ? (head >> (8 * at)) | ((tail << 1) << (63 - 8 * at)) : tail >> (8 * (at - 8));
        const std::size_t slot = prefixSlot(window);
        if ((prefixes_[slot / 64] >> (slot % 64)) & 1)
            return true;
    }
    return false;
}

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
