#pragma once

#include <optional>

namespace bankolt {

// Answers the command line before any window or display is needed, as Qt programs do: --help
// and --version print their answer; an unknown option or an argument is an error (exit status
// 2). Returns the exit status when the program must end now, nothing when it should start.
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace bankolt
