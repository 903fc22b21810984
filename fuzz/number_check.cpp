// The whole check over a working file of arbitrary bytes and an entered number of 0 to 10
// bytes, optionally placed so that the data straddles the reader's 64 KiB read. The host
// records every call: the outcome and the line that decides it are the plain rule's, the
// gauge moves once per line read, the boxes come in their order and the clipboard is asked for
// the number.

#include "check/number_check.h"

#include "check/unique_fd.h"
#include "fuzz/fuzz_support.h"
#include "tests/check/plain_rule.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using bankolt::fuzz::require;

namespace {

class RecordingHost : public bankolt::CheckHost {
public:
    void advanceGauge() override { ++gauge; }
    void showCounterfeit() override { events.push_back("counterfeit"); }
    void showNotFound() override { events.push_back("notFound"); }
    bool askAfterFailure() override {
        events.push_back("failure");
        return true;
    }
    void copyNumberToClipboard() override { events.push_back("clipboard"); }
    void openWebSite() override { events.push_back("webSite"); }
    void terminate() override { events.push_back("terminate"); }

    std::size_t gauge = 0;
    std::vector<std::string> events;
};

std::string& workingFolder() {
    static std::string folder;
    return folder;
}

// The folder and its file go when the run ends, so that replaying the corpus in the tests
// leaves nothing in /tmp.
void removeWorkingFolder() {
    unlink((workingFolder() + "/1000.bas").c_str());
    rmdir(workingFolder().c_str());
}

const std::string& workingFilePath() {
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string& folder = workingFolder();
        folder = std::string(base && *base ? base : "/tmp") + "/bankolt-fuzz-XXXXXX";
        require(mkdtemp(folder.data()) != nullptr, "a private folder for the file");
        std::atexit(removeWorkingFolder);
        return folder + "/1000.bas";
    }();
    return path;
}

bool writeAll(const std::string& path, std::string_view data) {
    bankolt::UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    while (fd && !data.empty()) {
        const ssize_t n = write(fd.get(), data.data(), data.size());
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd && fd.close() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bankolt::fuzz::Input input(data, size);
    const std::string entered(input.bytes(input.byte() % 11));
    const unsigned placement = input.byte();
    std::string file;
    if (placement & 1) {
        // One filler line ends just before the 64 KiB read, so the data starts 0 to 31 bytes
        // before it and its first line end can fall on either side.
        file.assign(65536 - 1 - (placement >> 1) % 32, '#');
        file += '\n';
    }
    file += input.rest();

    const std::string& path = workingFilePath();
    require(writeAll(path, file), "the file is written");
    RecordingHost host;
    const bankolt::CheckOutcome outcome = bankolt::runCheck(path, file, entered, host);

    const bankolt::test::PlainResult expected = bankolt::test::plainCheck(file, entered);
    require(host.gauge == expected.linesRead, "the gauge counts every line read, up to the deciding one");
    if (expected.found) {
        require(outcome == bankolt::CheckOutcome::Counterfeit, "a listed number is found");
        require(host.events == std::vector<std::string>{"counterfeit", "clipboard"},
                "the box, then the number on the clipboard");
    } else {
        require(outcome == bankolt::CheckOutcome::NotFound, "an unlisted number is not found");
        require(host.events == std::vector<std::string>{"notFound"}, "the not-found box alone");
    }
    return 0;
}
