#include "check/number_check.h"

#include "check/line_reader.h"
#include "check/matching.h"
#include "check/unique_fd.h"
#include "check/working_file.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace bankolt {
namespace {

[[noreturn]] void fail(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

CheckOutcome scan(const std::string& path, std::string_view list, std::string_view number, CheckHost& host) {
    std::uint64_t size = 0;
    UniqueFd fd = openWorkingFileToRead(path, size);
    // A file of another size cannot hold the list; it fails here, before a line is read.
    if (size != list.size())
        fail("not the list", EILSEQ);

    // A line longer than the number cannot match, so no more of it needs keeping; whether what
    // lies beyond is only trailing blanks is all the comparison has to know.
    LineReader reader(fd.get(), number.size());
    reader.expectContent(list);
    while (!reader.atEnd()) {
        const LineReader::Line line = reader.next();
        host.advanceGauge();
        if (!line.moreText && lineMatches(line.head, number)) {
            host.showCounterfeit();
            if (fd.close() != 0 && errno != EINTR)
                fail("close");
            host.copyNumberToClipboard();
            return CheckOutcome::Counterfeit;
        }
    }
    if (fd.close() != 0 && errno != EINTR)
        fail("close");
    host.showNotFound();
    return CheckOutcome::NotFound;
}

} // namespace

CheckOutcome runCheck(const std::string& path, std::string_view list, std::string_view number,
                      CheckHost& host) {
    try {
        return scan(path, list, number, host);
    } catch (...) {
        // Whatever went wrong, the user sees the same failure box; the error itself is not shown.
    }
    try {
        if (host.askAfterFailure())
            host.openWebSite();
        else
            host.terminate();
    } catch (...) {
        // Nothing is left to report to: the failure box was the last word.
    }
    return CheckOutcome::Failed;
}

} // namespace bankolt
