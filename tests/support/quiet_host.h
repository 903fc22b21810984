#pragma once

#include "check/number_check.h"

#include <cstddef>

namespace bankolt::test {

// Stands in for the window where a check's boxes do not matter: shows nothing, refuses the
// failure box, and counts the lines the check reads.
class QuietHost : public CheckHost {
public:
    void advanceGauge() override { ++linesRead; }
    void showCounterfeit() override {}
    void showNotFound() override {}
    bool askAfterFailure() override { return false; }
    void copyNumberToClipboard() override {}
    void openWebSite() override {}
    void terminate() override {}

    std::size_t linesRead = 0;
};

} // namespace bankolt::test
