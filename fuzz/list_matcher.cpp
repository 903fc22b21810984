// All the lines of a small list against one number of 0 to 16 bytes at once: the first line the
// scan with lineMatches finds, and the quick test never turns a number away that some line
// occurs in.

#include "check/list_matcher.h"

#include "check/matching.h"
#include "check/words.h"
#include "fuzz/fuzz_support.h"

#include <string>
#include <string_view>
#include <vector>

using bankolt::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bankolt::fuzz::Input input(data, size);
    const unsigned choice = input.byte();
    const std::size_t fullRows = choice & 1 ? bankolt::ListMatcher::kFullRowEntries : (choice >> 1) * 8;
    const std::string entered(input.bytes(input.byte() % 17));
    std::vector<std::string> lines;
    for (std::string_view rest = input.rest(); !rest.empty() && lines.size() < 64;) {
        const std::size_t end = rest.find('\n');
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
    }

    std::size_t expected = 0;
    for (std::size_t i = 0; i < lines.size() && expected == 0; ++i) {
        if (bankolt::lineMatches(lines[i], entered))
            expected = i + 1;
    }
    // Full rows for all states, or for the first few only: the walk through the others as well.
    const bankolt::ListMatcher matcher(lines, fullRows);
    require(matcher.firstMatch(entered) == expected, "the first line the scan finds");

    // Numbers come folded; what follows them must not count.
    char folded[16];
    for (std::size_t i = 0; i < sizeof folded; ++i)
        folded[i] = i < entered.size()
                        ? static_cast<char>(bankolt::foldLookAlike(static_cast<unsigned char>(entered[i])))
                        : static_cast<char>(input.byte());
    if (expected != 0)
        require(matcher.mayMatch(bankolt::loadWord(folded), bankolt::loadWord(folded + 8), entered.size()),
                "the quick test lets a matching number through");
    return 0;
}
