#include "check/list_matcher.h"

#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/matching.h"
#include "check/words.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bankolt {

namespace {

// The states whose rows are kept in full: those at most this many bytes from the start (the
// series letters, for a list of numbers), as long as their rows stay within the limit.
constexpr std::size_t kDenseDepth = 2;
constexpr std::size_t kDenseEntries = std::size_t{1} << 20;

} // namespace

// An Aho-Corasick automaton over the lines with their trailing blanks removed. Folding is done
// by the byte classes: a Latin look-alike and its Cyrillic twin share a class, so both the lines
// and the numbers fold without a pass of their own. Each state also holds the first line that
// ends in it or in any of its suffixes, so the first line occurring anywhere in a number is the
// smallest of these over the states the number passes through.
ListMatcher::ListMatcher(const std::vector<std::string>& lines) {
    if (lines.size() >= kNoLine)
        throw std::length_error("number list too long");

    // Bytes no line uses share class 0, which leads back to the start from every state.
    std::uint8_t foldedClass[256] = {};
    classes_ = 1;
    for (const std::string& line : lines) {
        for (const char ch : withoutTrailingBlanks(line)) {
            std::uint8_t& c = foldedClass[foldLookAlike(static_cast<unsigned char>(ch))];
            if (c == 0) // at most 244 bytes stay themselves when folded: the classes fit a byte
                c = static_cast<std::uint8_t>(classes_++);
        }
    }
    for (std::size_t byte = 0; byte < 256; ++byte)
        class_[byte] = foldedClass[foldLookAlike(static_cast<unsigned char>(byte))];

    // The trie, in the order its states are made; each state's children form a chain.
    struct Node {
        std::uint32_t firstChild = 0; // 0: none (no edge leads back to the start)
        std::uint32_t nextSibling = 0;
        std::uint32_t line = kNoLine; // the first line that ends here
        std::uint8_t byteClass = 0;   // of the edge into the state
    };
    std::vector<Node> trie(1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view pattern = withoutTrailingBlanks(lines[i]);
        if (pattern.empty())
            continue;
        std::uint32_t state = 0;
        for (const char ch : pattern) {
            const std::uint8_t c = class_[static_cast<unsigned char>(ch)];
            std::uint32_t child = trie[state].firstChild;
            while (child != 0 && trie[child].byteClass != c)
                child = trie[child].nextSibling;
            if (child == 0) {
                if (trie.size() >= kNoLine)
                    throw std::length_error("number list too long");
                child = static_cast<std::uint32_t>(trie.size());
                trie.push_back(Node{0, trie[state].firstChild, kNoLine, c});
                trie[state].firstChild = child;
            }
            state = child;
        }
        trie[state].line = std::min(trie[state].line, static_cast<std::uint32_t>(i + 1));
    }

    // Breadth first: a state's fallback is nearer the start than the state itself, so it is
    // complete before it is needed. The first states, up to the depth kept in full, get rows.
    std::vector<std::uint32_t> order{0};
    std::vector<std::uint32_t> number(trie.size(), 0);
    denseStates_ = 1;
    for (std::size_t i = 0, depthEnd = 1, depth = 0; i < order.size(); ++i) {
        if (i == depthEnd) {
            ++depth;
            depthEnd = order.size();
        }
        if (depth <= kDenseDepth && (i + 1) * classes_ <= kDenseEntries)
            denseStates_ = static_cast<std::uint32_t>(i + 1);
        for (std::uint32_t child = trie[order[i]].firstChild; child != 0; child = trie[child].nextSibling) {
            number[child] = static_cast<std::uint32_t>(order.size());
            order.push_back(child);
        }
    }

    const std::size_t states = order.size();
    dense_.assign(denseStates_ * classes_, 0);
    first_.assign(states, kNoLine);
    fallback_.assign(states, 0);
    edgeStart_.assign(1, 0);
    for (std::uint32_t state = 0; state < states; ++state) {
        const Node& node = trie[order[state]];
        first_[state] = std::min(node.line, first_[fallback_[state]]);
        const bool full = state < denseStates_;
        if (full && state != 0)
            std::copy_n(dense_.begin() + fallback_[state] * classes_, classes_,
                        dense_.begin() + state * classes_);
        for (std::uint32_t child = node.firstChild; child != 0; child = trie[child].nextSibling) {
            const std::uint8_t c = trie[child].byteClass;
            fallback_[number[child]] = state == 0 ? 0 : step(fallback_[state], c);
            if (full) {
                dense_[state * classes_ + c] = number[child];
            } else {
                edgeClass_.push_back(c);
                edgeTarget_.push_back(number[child]);
            }
        }
        if (!full)
            edgeStart_.push_back(static_cast<std::uint32_t>(edgeClass_.size()));
    }
    for (std::size_t byte = 0; byte < 256; ++byte)
        startsLine_[byte] = dense_[class_[byte]] != 0;
    collectPrefixes(lines);
}

// The state after `state` on a byte of class `byteClass`.
std::uint32_t ListMatcher::step(std::uint32_t state, std::uint8_t byteClass) const {
    if (byteClass == 0)
        return 0;
    while (state >= denseStates_) {
        const std::size_t sparse = state - denseStates_;
        for (std::uint32_t edge = edgeStart_[sparse]; edge != edgeStart_[sparse + 1]; ++edge) {
            if (edgeClass_[edge] == byteClass)
                return edgeTarget_[edge];
        }
        state = fallback_[state];
    }
    return dense_[state * classes_ + byteClass];
}

std::size_t ListMatcher::firstMatch(std::string_view entered) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(entered.data());
    const auto* const end = bytes + entered.size();
    std::uint32_t state = 0;
    std::uint32_t best = kNoLine;
    while (bytes != end) {
        // At the start, a byte no line begins with leads back to the start: such bytes (the
        // digits after a series no line has, in the usual list) are skipped without a step each.
        if (state == 0) {
            while (bytes != end && !startsLine_[*bytes])
                ++bytes;
            if (bytes == end)
                break;
        }
        state = step(state, class_[*bytes++]);
        best = std::min(best, first_[state]);
    }
    return best == kNoLine ? 0 : best;
}

void ListMatcher::collectPrefixes(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::size_t length = withoutTrailingBlanks(line).size();
        if (length > 0)
            shortest_ = std::min(shortest_, length);
    }
    if (shortest_ == SIZE_MAX)
        return; // nothing can match: mayMatch says so without a look
    const std::size_t keyBytes = std::min<std::size_t>(shortest_, 8);
    prefixMask_ = firstBytes(~std::uint64_t{0}, keyBytes);
    // About 256 bits per line: a look for a number that matches nothing hits one time in 256 at
    // most, and for the built-in list the set still fits the processor's nearest cache.
    int bits = 12;
    while (bits < 26 && (std::size_t{1} << bits) < 256 * lines.size())
        ++bits;
    prefixShift_ = 64 - bits;
    prefixes_.assign((std::size_t{1} << bits) / 64, 0);
    for (const std::string& line : lines) {
        const std::string_view pattern = withoutTrailingBlanks(line);
        if (pattern.empty())
            continue;
        unsigned char folded[8] = {};
        for (std::size_t i = 0; i < keyBytes; ++i)
            folded[i] = foldLookAlike(static_cast<unsigned char>(pattern[i]));
        const std::size_t slot = prefixSlot(loadWord(folded));
        prefixes_[slot / 64] |= std::uint64_t{1} << (slot % 64);
    }
}

namespace {

std::vector<std::string> readLines(LineReader& reader, ListEncoding encoding, std::size_t longest) {
    std::vector<std::string> lines;
    while (!reader.atEnd()) {
        const LineReader::Line line = reader.next();
        std::string text = line.moreText ? std::string() : std::string(line.head);
        if (encoding == ListEncoding::Utf8)
            text = utf8ToCp1251(text);
        if (withoutTrailingBlanks(text).size() > longest)
            text.clear();
        lines.push_back(std::move(text));
    }
    return lines;
}

// A Windows-1251 byte is at most four bytes of UTF-8.
std::size_t bytesToKeep(ListEncoding encoding, std::size_t longest) {
    return encoding == ListEncoding::Utf8 ? 4 * longest : longest;
}

} // namespace

std::vector<std::string> readListLines(int fd, ListEncoding encoding, std::size_t longest) {
    LineReader reader(fd, bytesToKeep(encoding, longest));
    return readLines(reader, encoding, longest);
}

std::vector<std::string> readListLines(std::string_view data, ListEncoding encoding, std::size_t longest) {
    LineReader reader(data, bytesToKeep(encoding, longest));
    return readLines(reader, encoding, longest);
}

} // namespace bankolt
