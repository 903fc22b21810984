#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bankolt {

// Eight bytes of memory taken as one number and back, the first byte in the lowest bits on any
// machine, so that code that looks at text a word at a time means the same everywhere.
inline std::uint64_t loadWord(const void* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

inline void storeWord(void* bytes, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    std::memcpy(bytes, &word, sizeof word);
}

// The word's first `count` bytes, the others cleared.
inline std::uint64_t firstBytes(std::uint64_t word, std::size_t count) {
    return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

} // namespace bankolt
