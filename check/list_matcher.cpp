#include "check/list_matcher.h"

#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/matching.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <stdexcept>

namespace bankolt {

// An Aho-Corasick automaton over the lines with their trailing blanks removed. Folding is done
// by the byte classes: a Latin look-alike and its Cyrillic twin share a class, so both the lines
// and the numbers fold without a pass of their own. Each state also holds the first line that
// ends in it or in any of its suffixes, so the first line occurring anywhere in a number is the
// smallest of these over the states the number passes through.
ListMatcher::ListMatcher(const std::vector<std::string>& lines) {
    if (lines.size() >= kNoLine)
        throw std::length_error("number list too long");

    // Bytes no line uses share class 0, which leads back to the start from every state.
    std::uint16_t foldedClass[256] = {};
    std::size_t classes = 1;
    for (const std::string& line : lines) {
        for (const char ch : withoutTrailingBlanks(line)) {
            std::uint16_t& c = foldedClass[foldLookAlike(static_cast<unsigned char>(ch))];
            if (c == 0)
                c = static_cast<std::uint16_t>(classes++);
        }
    }
    std::uint16_t byteClass[256];
    for (std::size_t byte = 0; byte < 256; ++byte)
        byteClass[byte] = foldedClass[foldLookAlike(static_cast<unsigned char>(byte))];

    // The trie, by state number. A transition to state 0 means none yet: no edge of a trie leads
    // back to its root.
    std::vector<std::uint32_t> next(classes, 0);
    std::vector<std::uint32_t> bestLine(1, kNoLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view pattern = withoutTrailingBlanks(lines[i]);
        if (pattern.empty())
            continue;
        std::uint32_t state = 0;
        for (const char ch : pattern) {
            const std::size_t entry = state * classes + byteClass[static_cast<unsigned char>(ch)];
            if (next[entry] == 0) {
                if ((bestLine.size() + 1) * (classes + 1) >= kNoLine)
                    throw std::length_error("number list too long");
                next[entry] = static_cast<std::uint32_t>(bestLine.size());
                bestLine.push_back(kNoLine);
                next.resize(next.size() + classes, 0);
            }
            state = next[entry];
        }
        bestLine[state] = std::min(bestLine[state], static_cast<std::uint32_t>(i + 1));
    }

    // Breadth first, so that a state's fallback (its longest proper suffix in the trie) is
    // complete before the state itself; missing transitions are then taken from the fallback.
    std::vector<std::uint32_t> fallback(bestLine.size(), 0);
    std::deque<std::uint32_t> queue;
    for (std::size_t c = 1; c < classes; ++c) {
        if (const std::uint32_t child = next[c])
            queue.push_back(child);
    }
    while (!queue.empty()) {
        const std::uint32_t state = queue.front();
        queue.pop_front();
        bestLine[state] = std::min(bestLine[state], bestLine[fallback[state]]);
        for (std::size_t c = 1; c < classes; ++c) {
            std::uint32_t& to = next[state * classes + c];
            const std::uint32_t viaFallback = next[fallback[state] * classes + c];
            if (to == 0) {
                to = viaFallback;
            } else {
                fallback[to] = viaFallback;
                queue.push_back(to);
            }
        }
    }

    const std::size_t width = classes + 1;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        column_[byte] = static_cast<std::uint16_t>(byteClass[byte] + 1);
        startsLine_[byte] = next[byteClass[byte]] != 0;
    }
    rows_.resize(bestLine.size() * width);
    for (std::size_t state = 0; state < bestLine.size(); ++state) {
        rows_[state * width] = bestLine[state];
        for (std::size_t c = 0; c < classes; ++c)
            rows_[state * width + 1 + c] = static_cast<std::uint32_t>(next[state * classes + c] * width);
    }
}

std::size_t ListMatcher::firstMatch(std::string_view entered) const {
    const std::uint32_t* const rows = rows_.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(entered.data());
    const auto* const end = bytes + entered.size();
    std::uint32_t row = 0;
    std::uint32_t best = kNoLine;
    while (bytes != end) {
        // At the start, a byte no line begins with leads back to the start: such bytes (the
        // digits after a series no line has, in the usual list) are skipped without a step each.
        if (row == 0) {
            while (bytes != end && !startsLine_[*bytes])
                ++bytes;
            if (bytes == end)
                break;
        }
        row = rows[row + column_[*bytes++]];
        best = std::min(best, rows[row]);
    }
    return best == kNoLine ? 0 : best;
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
