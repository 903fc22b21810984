#pragma once

// The matching rule written as plainly as it can be, with none of the core's bounded reading,
// to hold the real check against: the first line, by file order, that occurs in the number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bankolt::test {

// Lines end at LF, with a CR just before the LF dropped; a last line needs no line end.
inline std::vector<std::string> plainLines(std::string_view data) {
    std::vector<std::string> lines;
    while (!data.empty()) {
        const std::size_t lf = data.find('\n');
        std::string line(data.substr(0, lf));
        if (lf == data.npos) {
            lines.push_back(line);
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        data.remove_prefix(lf + 1);
    }
    return lines;
}

// Latin capitals that print like Cyrillic ones, each replaced by its Cyrillic Windows-1251 code.
inline std::string plainFold(std::string text) {
    const std::string latin = "ABCEHKMOPTXY";
    const std::string cyrillic = "\xC0\xC2\xD1\xC5\xCD\xCA\xCC\xCE\xD0\xD2\xD5\xD3";
    for (char& c : text) {
        const std::size_t i = latin.find(c);
        if (i != latin.npos)
            c = cyrillic[i];
    }
    return text;
}

inline bool plainMatches(std::string line, const std::string& entered) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return !line.empty() && plainFold(entered).find(plainFold(line)) != std::string::npos;
}

struct PlainResult {
    bool found = false;
    std::size_t linesRead = 0; // the deciding line included
};

inline PlainResult plainCheck(std::string_view data, const std::string& entered) {
    PlainResult result;
    for (const std::string& line : plainLines(data)) {
        ++result.linesRead;
        if (plainMatches(line, entered)) {
            result.found = true;
            break;
        }
    }
    return result;
}

} // namespace bankolt::test
