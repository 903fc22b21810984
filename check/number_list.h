#pragma once

#include <string_view>

namespace bankolt {

// The built-in list of counterfeit serial numbers: Windows-1251 text, one number per line,
// CR LF between lines and none after the last. These are the exact bytes of assets/1000.bas.
std::string_view numberList();

} // namespace bankolt
