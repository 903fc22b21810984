#include "check/list_matcher.h"

#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/matching.h"
#include "check/words.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bankolt {

// An Aho-Corasick automaton over the lines with their trailing blanks removed. Folding is done
// by the byte classes: a Latin look-alike and its Cyrillic twin share a class, so both the lines
// and the numbers fold without a pass of their own. Each state also holds the first line that
// ends in it or in any of its suffixes, so the first line occurring anywhere in a number is the
// smallest of these over the states the number passes through.
ListMatcher::ListMatcher(const std::vector<std::string>& lines, std::size_t fullRowEntries) {
    if (lines.size() >= kNoLine)
        throw std::length_error("number list too long");

    // Bytes no line uses share class 0, which leads back to the start from every state.
    std::uint8_t foldedClass[256] = {};
    std::size_t classes = 1;
    for (const std::string& line : lines) {
        for (const char ch : withoutTrailingBlanks(line)) {
            std::uint8_t& c = foldedClass[foldLookAlike(static_cast<unsigned char>(ch))];
            if (c == 0) // at most 244 bytes stay themselves when folded: the classes fit a byte
                c = static_cast<std::uint8_t>(classes++);
        }
    }
    std::uint8_t byteClass[256];
    for (std::size_t byte = 0; byte < 256; ++byte)
        byteClass[byte] = foldedClass[foldLookAlike(static_cast<unsigned char>(byte))];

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
            const std::uint8_t c = byteClass[static_cast<unsigned char>(ch)];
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

    // The states by number, breadth first: a state's fallback is nearer the start than the state
    // itself, so it is complete before it is needed. The first ones, as many as the bound
    // allows, get full rows; the others their edges.
    std::vector<std::uint32_t> order{0};
    std::vector<std::uint32_t> number(trie.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::uint32_t child = trie[order[i]].firstChild; child != 0; child = trie[child].nextSibling) {
            number[child] = static_cast<std::uint32_t>(order.size());
            order.push_back(child);
        }
    }
    const std::size_t states = order.size();
    const std::size_t width = classes + 1;
    const std::size_t fullStates = std::clamp<std::size_t>(fullRowEntries / width, 1, states);
    std::vector<std::uint32_t> next(fullStates * classes, 0);
    std::vector<std::uint32_t> first(states, kNoLine);
    std::vector<std::uint32_t> fallback(states, 0);
    std::vector<std::uint32_t> edgeStart{0};
    std::vector<std::uint8_t> edgeClass;
    std::vector<std::uint32_t> edgeTarget;
    auto step = [&](std::uint32_t state, std::uint8_t c) {
        while (state >= fullStates) {
            const std::size_t sparse = state - fullStates;
            for (std::uint32_t edge = edgeStart[sparse]; edge != edgeStart[sparse + 1]; ++edge) {
                if (edgeClass[edge] == c)
                    return edgeTarget[edge];
            }
            state = fallback[state];
        }
        return next[state * classes + c];
    };
    for (std::uint32_t state = 0; state < states; ++state) {
        const Node& node = trie[order[state]];
        first[state] = std::min(node.line, first[fallback[state]]);
        const bool full = state < fullStates;
        if (full && state != 0)
            std::copy_n(next.begin() + fallback[state] * classes, classes, next.begin() + state * classes);
        for (std::uint32_t child = node.firstChild; child != 0; child = trie[child].nextSibling) {
            const std::uint8_t c = trie[child].byteClass;
            fallback[number[child]] = state == 0 ? 0 : step(fallback[state], c);
            if (full) {
                next[state * classes + c] = number[child];
            } else {
                edgeClass.push_back(c);
                edgeTarget.push_back(number[child]);
            }
        }
        if (!full)
            edgeStart.push_back(static_cast<std::uint32_t>(edgeClass.size()));
    }

    // The trie has served; a long list's peak memory is lower without it from here on.
    std::vector<Node>().swap(trie);
    std::vector<std::uint32_t>().swap(order);
    std::vector<std::uint32_t>().swap(number);

    // What a number walks through: a state is named by where its data starts, the offset of its
    // row for a full state (entry 0 the first line, then the next state per class), fullEnd_
    // and its place among the others for the rest.
    if (fullStates * width + states >= kNoLine)
        throw std::length_error("number list too long");
    fullEnd_ = static_cast<std::uint32_t>(fullStates * width);
    auto named = [&](std::uint32_t state) {
        return static_cast<std::uint32_t>(state < fullStates ? state * width
                                                             : fullEnd_ + (state - fullStates));
    };
    rows_.resize(fullEnd_);
    for (std::size_t state = 0; state < fullStates; ++state) {
        rows_[state * width] = first[state];
        for (std::size_t c = 0; c < classes; ++c)
            rows_[state * width + 1 + c] = named(next[state * classes + c]);
    }
    for (std::size_t state = fullStates; state < states; ++state) {
        otherFirst_.push_back(first[state]);
        otherFallback_.push_back(named(fallback[state]));
    }
    edgeStart_ = std::move(edgeStart);
    for (std::size_t edge = 0; edge < edgeClass.size(); ++edge) {
        edgeColumn_.push_back(static_cast<std::uint8_t>(edgeClass[edge] + 1));
        edgeTarget_.push_back(named(edgeTarget[edge]));
    }
    for (std::size_t byte = 0; byte < 256; ++byte) {
        column_[byte] = static_cast<std::uint8_t>(byteClass[byte] + 1);
        startsLine_[byte] = next[byteClass[byte]] != 0;
    }
    collectPrefixes(lines);
}

// The state after `state`, one without a full row, on a byte of column `column`.
std::uint32_t ListMatcher::stepOther(std::uint32_t state, unsigned column) const {
    do {
        const std::size_t other = state - fullEnd_;
        for (std::uint32_t edge = edgeStart_[other]; edge != edgeStart_[other + 1]; ++edge) {
            if (edgeColumn_[edge] == column)
                return edgeTarget_[edge];
        }
        state = otherFallback_[other];
    } while (state >= fullEnd_);
    return rows_[state + column];
}

std::size_t ListMatcher::firstMatch(std::string_view entered) const {
    // A list of the built-in kind has full rows only: its walk needs no test per byte.
    return otherFirst_.empty() ? walk<true>(entered) : walk<false>(entered);
}

template <bool allFull> std::size_t ListMatcher::walk(std::string_view entered) const {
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
        const unsigned column = column_[*bytes++];
        if (allFull || state < fullEnd_)
            state = rows_[state + column];
        else
            state = stepOther(state, column);
        best = std::min(best, allFull || state < fullEnd_ ? rows_[state] : otherFirst_[state - fullEnd_]);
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
