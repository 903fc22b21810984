#include "cli/system_error.h"

#include <cstring>

namespace bankolt::cli {

// The C runtime's texts for errno values are English and plain ASCII, so already UTF-8.
std::string systemError(int error) {
    return std::strerror(error);
}

} // namespace bankolt::cli
