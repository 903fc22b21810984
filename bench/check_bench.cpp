// How long a check takes: the whole list scanned for a number it does not hold (the longest
// check there is), and the line reader over a large file of list lines and of one huge line.
// Google Benchmark registers each benchmark through a static object at namespace scope, which
// is its way and runs no Qt code: clazy:excludeall=non-pod-global-static
#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/number_check.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "check/working_file.h"
#include "tests/support/quiet_host.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace bankolt {
namespace {

void NotFoundCheck(benchmark::State& state) {
    const test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
    writeWorkingFile(path, numberList());
    test::QuietHost host;
    const std::string number = utf8ToCp1251("АВ476"); // not listed, so every line is read
    for (auto _ : state) {
        if (runCheck(path, numberList(), number, host) != CheckOutcome::NotFound)
            state.SkipWithError("the check did not end in not-found");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numberList().size()));
    removeWorkingFile(path);
}
BENCHMARK(NotFoundCheck);

// The floor for NotFoundCheck: the least a scan of the same file for the same number can do.
// Open, read the whole file, look each line up in the number with memmem, close; no checks of
// the file's kind, no line of unbounded length kept, no host calls.
void ScanFloor(benchmark::State& state) {
    const test::ScratchDir dir;
    const std::string path = dir / kWorkingFileName;
    writeWorkingFile(path, numberList());
    const std::string number = utf8ToCp1251("АВ476");
    std::string buffer(numberList().size() + 1, '\0');
    for (auto _ : state) {
        const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        std::size_t size = 0;
        for (ssize_t n; (n = read(fd.get(), buffer.data() + size, buffer.size() - size)) > 0;)
            size += static_cast<std::size_t>(n);
        bool found = false;
        for (std::size_t at = 0; at < size && !found;) {
            const auto* end = static_cast<const char*>(std::memchr(buffer.data() + at, '\n', size - at));
            std::size_t next = end ? static_cast<std::size_t>(end - buffer.data()) : size;
            std::size_t length = next - at;
            if (length > 0 && buffer[at + length - 1] == '\r')
                --length;
            found = length > 0 && memmem(number.data(), number.size(), buffer.data() + at, length) != nullptr;
            benchmark::ClobberMemory();
            at = next + 1;
        }
        if (found)
            state.SkipWithError("the floor found the number");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * numberList().size()));
    removeWorkingFile(path);
}
BENCHMARK(ScanFloor);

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
