// Matching of one line against an entered number of 0 to 10 bytes: the same answer as the
// plain rule (a real occurrence, trailing blanks aside, look-alikes folded), and never a line
// longer than the number.

#include "check/matching.h"

#include "fuzz/fuzz_support.h"
#include "tests/check/plain_rule.h"

#include <string>

using bankolt::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bankolt::fuzz::Input input(data, size);
    const std::string entered(input.bytes(input.byte() % 11));
    const std::string line(input.rest());

    const bool matches = bankolt::lineMatches(line, entered);
    require(matches == bankolt::test::plainMatches(line, entered), "the plain rule agrees");
    if (matches) {
        const std::size_t end = line.find_last_not_of("\t ");
        require(end != std::string::npos && end < entered.size(), "a match is no longer than the number");
    }
    return 0;
}
