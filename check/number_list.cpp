#include "check/number_list.h"

#include <cstddef>

// Generated at build time from assets/1000.bas.
extern const unsigned char bankolt_number_list[];
extern const std::size_t bankolt_number_list_size;

namespace bankolt {

std::string_view numberList() {
    return {reinterpret_cast<const char*>(bankolt_number_list), bankolt_number_list_size};
}

} // namespace bankolt
