#pragma once

#include <cstddef>
#include <string_view>

namespace bankolt {

// The length of the UTF-8 sequence at the front of `s` (not empty) when it is well formed, else
// 1, so that one whole character that has no code turns into one '?', and each stray byte into
// one '?'. Both ways of converting to Windows-1251 walk their input by it.
inline std::size_t utf8SequenceLength(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    if (length > s.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

} // namespace bankolt
