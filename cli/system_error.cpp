#include "cli/system_error.h"

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string_view>

namespace bankolt::cli {

// A locale of another character set (ru_RU.KOI8-R) gives the text in that one.
std::string systemError(int error) {
    const char* text = std::strerror(error);
    const char* charset = nl_langinfo(CODESET);
    const std::string_view name(charset);
    if (name == "UTF-8" || name == "ANSI_X3.4-1968") // the latter is ASCII, the C locale's
        return text;
    const iconv_t converter = iconv_open("UTF-8", charset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return text;
    std::string utf8(4 * std::strlen(text), '\0');
    char* in = const_cast<char*>(text); // iconv's signature; it does not write there
    std::size_t inLeft = std::strlen(text);
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const bool converted = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!converted)
        return text;
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

} // namespace bankolt::cli
