#pragma once

#include <string>

namespace bankolt::cli {

// The system's text for the errno value `error`, in the user's language where the system has
// one, and in UTF-8 like all the rest the program writes.
std::string systemError(int error);

} // namespace bankolt::cli
