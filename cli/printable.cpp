#include "cli/printable.h"

#include "cli/number_input.h"

namespace bankolt::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHex(std::string& out, const char* prefix, unsigned value) {
    out += prefix;
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t ch;
        const std::size_t length = decodeUtf8(text, ch);
        if (length == 0)
            appendHex(out, "\\x", static_cast<unsigned char>(text[0]));
        else if (ch < 0x20 || ch == 0x7F)
            appendHex(out, "\\x", ch);
        else if (ch >= 0x80 && ch < 0xA0)
            appendHex(out, "\\u00", ch);
        else if (ch == '\\')
            out += "\\\\";
        else
            out.append(text.substr(0, length));
        // A malformed sequence consumes a single byte, so E2 41 comes out as \xe2 followed by A.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return out;
}

} // namespace bankolt::cli
