// How long a check takes: the whole list scanned for a number it does not hold (the longest
// check there is), and the line reader over a large file of list lines and of one huge line.
#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/number_check.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "check/working_file.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace bankolt {
namespace {

class QuietHost : public CheckHost {
public:
    void advanceGauge() override { benchmark::ClobberMemory(); }
    void showCounterfeit() override {}
    void showNotFound() override {}
    bool askAfterFailure() override { return false; }
    void copyNumberToClipboard() override {}
    void openWebSite() override {}
    void terminate() override {}
};

void NotFoundCheck(benchmark::State& state) {
    const test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
    writeWorkingFile(path, numberList());
    QuietHost host;
    const std::string number = utf8ToCp1251("АВ476"); // not listed, so every line is read
    for (auto _ : state) {
        if (runCheck(path, number, host) != CheckOutcome::NotFound)
            state.SkipWithError("the check did not end in not-found");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numberList().size()));
    removeWorkingFile(path);
}
BENCHMARK(NotFoundCheck);

// Reads a file of `size` bytes made of `line` repeated, keeping 10 bytes of each line as a
// check does for a number typed in full.
void ReadLines(benchmark::State& state, const std::string& line) {
    const test::ScratchDir dir;
    const std::string path = dir / "lines";
    const auto size = static_cast<std::size_t>(state.range(0));
    {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t written = 0; written < size; written += line.size())
            out << line;
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        LineReader reader(fd.get(), 10);
        while (!reader.atEnd()) {
            benchmark::DoNotOptimize(reader.next());
            ++lines;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(ReadLines, list_lines, std::string(numberList()) + "\r\n")->Arg(64 << 20);
BENCHMARK_CAPTURE(ReadLines, one_huge_line, std::string(1 << 20, '7'))->Arg(256 << 20);

} // namespace
} // namespace bankolt
