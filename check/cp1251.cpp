#include "check/cp1251.h"

#include "check/utf8.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <system_error>

namespace bankolt {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::system_error(errno, std::generic_category(), "iconv_open");
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { iconv_close(cd_); }

    // Converts all of `in`. Where iconv refuses the input (a character without a code in the
    // target, or malformed input), `replacement` is emitted and `skip` tells how many input
    // bytes it stands for.
    template <typename Skip> std::string run(std::string_view in, std::string_view replacement, Skip skip) {
        std::string result;
        result.reserve(in.size());
        char* src = const_cast<char*>(in.data()); // iconv's signature; it does not write there
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char out[1024];
            char* dst = out;
            std::size_t dstLeft = sizeof out;
            const std::size_t done = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            const int error = errno;
            result.append(out, static_cast<std::size_t>(dst - out));
            if (done != static_cast<std::size_t>(-1) || error == E2BIG)
                continue;
            if (error != EILSEQ && error != EINVAL)
                throw std::system_error(error, std::generic_category(), "iconv");
            result += replacement;
            const std::size_t n = skip(std::string_view(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return result;
    }

    // Back to the initial state, for a converter that is kept for the next conversion.
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

} // namespace

std::string utf8ToCp1251(std::string_view utf8) {
    // One character at a time, and only one byte out counts as a code: glibc's iconv drops some
    // characters without a code (the tag characters U+E0000 to U+E007F) instead of refusing
    // them, and a dropped character must still leave its '?'.
    Converter converter("CP1251", "UTF-8");
    std::string result;
    result.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = utf8SequenceLength(utf8);
        const std::string code =
            converter.run(utf8.substr(0, length), "", [](std::string_view rest) { return rest.size(); });
        result += code.size() == 1 ? code[0] : '?';
        utf8.remove_prefix(length);
    }
    return result;
}

std::string cp1251ToUtf8(std::string_view cp1251) {
    Converter converter("UTF-8", "CP1251");
    return converter.run(cp1251, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
}

std::optional<unsigned char> cp1251Code(char32_t ch) {
    // The character goes to iconv as it is, in UTF-32 of this machine's byte order; iconv
    // refuses surrogates and anything beyond U+10FFFF itself. One converter serves every key
    // press of a thread, reset after each use.
    static thread_local Converter converter(
        "CP1251", std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
    bool refused = false;
    const std::string code = converter.run(std::string_view(reinterpret_cast<const char*>(&ch), sizeof ch),
                                           "", [&](std::string_view rest) {
                                               refused = true;
                                               return rest.size();
                                           });
    converter.reset();
    if (refused || code.size() != 1)
        return std::nullopt;
    return static_cast<unsigned char>(code[0]);
}

} // namespace bankolt
