// UTF-8 to Windows-1251 over any bytes. For well-formed UTF-8 every character gives exactly
// one byte: its code, which converts back to that very character, or '?'. Malformed input
// never gives more bytes than it has.

#include "check/cp1251.h"
#include "fuzz/fuzz_support.h"

#include <optional>
#include <string>
#include <vector>

using bankolt::fuzz::require;

namespace {

// Strict UTF-8 decoding into the characters' own encodings; nothing when malformed.
std::optional<std::vector<std::string_view>> characters(std::string_view utf8) {
    std::vector<std::string_view> result;
    while (!utf8.empty()) {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || length > utf8.size())
            return std::nullopt;
        char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(utf8[i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            ch = ch << 6 | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ch < least[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return std::nullopt;
        result.push_back(utf8.substr(0, length));
        utf8.remove_prefix(length);
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    const std::string converted = bankolt::utf8ToCp1251(utf8);
    require(converted.size() <= utf8.size(), "never more bytes than the input");

    const auto decoded = characters(utf8);
    if (!decoded)
        return 0;
    require(converted.size() == decoded->size(), "one byte per character");
    for (std::size_t i = 0; i < converted.size(); ++i) {
        if (converted[i] == '?' && (*decoded)[i] != "?")
            continue;
        require(bankolt::cp1251ToUtf8(converted.substr(i, 1)) == (*decoded)[i], "a code converts back");
    }
    return 0;
}
