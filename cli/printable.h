#pragma once

#include <string>
#include <string_view>

namespace bankolt::cli {

// `text` made safe to write to a terminal: an input line or a file name can hold escape
// sequences that would retitle, clear or reprogram the user's terminal, and a NUL that would cut
// a message short. Control characters (C0, DEL, and C1 in UTF-8, which some terminals obey too)
// become `\xHH` or `\u00HH`, each byte that is not part of well-formed UTF-8 `\xHH`, and the
// backslash itself `\\`, so that what is shown reads back unambiguously. Everything else stays
// as it is.
std::string printable(std::string_view text);

} // namespace bankolt::cli
