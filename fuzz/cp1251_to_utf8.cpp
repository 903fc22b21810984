// Windows-1251 to UTF-8 over any bytes: every byte gives one character (U+FFFD for the one
// unassigned byte), and the way back returns the bytes with that one as '?'.

#include "check/cp1251.h"
#include "fuzz/fuzz_support.h"

#include <string>

using bankolt::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = bankolt::cp1251ToUtf8(bytes);
    require(utf8.size() >= bytes.size() && utf8.size() <= 3 * bytes.size(), "one character per byte");

    std::string expected(bytes);
    for (char& c : expected) {
        if (c == '\x98')
            c = '?';
    }
    require(bankolt::utf8ToCp1251(utf8) == expected, "the round trip returns the bytes");
    return 0;
}
