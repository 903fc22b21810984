// Windows-1251 through Windows' own code page tables, where Linux uses iconv (cp1251.cpp).
#include "check/cp1251.h"
#include "check/utf8.h"

#include <windows.h>

namespace bankolt {
namespace {

constexpr UINT kCp1251 = 1251;
// Windows' table gives the one unassigned byte, 0x98, the control character of the same number
// and back; iconv knows no such pair, and neither may this program.
constexpr unsigned char kUnassigned = 0x98;

// The one Windows-1251 byte for UTF-16 `units`, or nothing: no best-fit stand-ins ("é" is not
// "e"), and no default character in place of one that has no code.
std::optional<unsigned char> codeOf(const wchar_t* units, int count) {
    char out[4];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCp1251, WC_NO_BEST_FIT_CHARS, units, count, out, sizeof out, nullptr,
                                      &usedDefault);
    if (n != 1 || usedDefault || static_cast<unsigned char>(out[0]) == kUnassigned)
        return std::nullopt;
    return static_cast<unsigned char>(out[0]);
}

} // namespace

std::string utf8ToCp1251(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = utf8SequenceLength(utf8);
        wchar_t units[2];
        // Malformed input (overlong forms, surrogates) is refused here, as iconv refuses it.
        const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                              static_cast<int>(length), units, 2);
        const std::optional<unsigned char> code = count > 0 ? codeOf(units, count) : std::nullopt;
        result += code ? static_cast<char>(*code) : '?';
        utf8.remove_prefix(length);
    }
    return result;
}

std::string cp1251ToUtf8(std::string_view cp1251) {
    if (cp1251.empty())
        return {};
    // One UTF-16 unit for each byte: Windows-1251 has no character outside the basic plane.
    std::wstring wide(cp1251.size(), L'\0');
    const int count = MultiByteToWideChar(kCp1251, 0, cp1251.data(), static_cast<int>(cp1251.size()),
                                          wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t i = 0; i < wide.size() && i < cp1251.size(); ++i) {
        if (static_cast<unsigned char>(cp1251[i]) == kUnassigned)
            wide[i] = 0xFFFD;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

std::optional<unsigned char> cp1251Code(char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return std::nullopt;
    wchar_t units[2];
    int count = 1;
    if (ch < 0x10000) {
        units[0] = static_cast<wchar_t>(ch);
    } else {
        units[0] = static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        count = 2;
    }
    return codeOf(units, count);
}

} // namespace bankolt
