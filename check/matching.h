#pragma once

#include <string_view>

namespace bankolt {

// Whether a list line occurs as a contiguous run anywhere in the entered number, compared
// byte for byte in Windows-1251, case-sensitively.
//
// Two deliberate differences from a plain substring test, because a listed counterfeit must
// never be reported as possibly genuine:
//  - trailing TAB and blank characters of the list line are ignored;
//  - the Latin capitals that look like Cyrillic ones (A B C E H K M O P T X Y) compare as
//    their Cyrillic twins, on both sides.
// An empty line (after the trailing blanks are removed) never matches.
bool lineMatches(std::string_view line, std::string_view entered);

// The two halves of that comparison, for code that compares many numbers with many lines at once
// and must agree with lineMatches exactly.

// `line` without its trailing TAB and blank characters.
std::string_view withoutTrailingBlanks(std::string_view line);

// The byte a Windows-1251 byte compares as: a Latin look-alike capital becomes its Cyrillic
// twin, every other byte stays itself.
unsigned char foldLookAlike(unsigned char byte);

} // namespace bankolt
