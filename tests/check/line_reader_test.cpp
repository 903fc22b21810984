/*
 * Tests LineReader, which reads a file descriptor and hands out lines. Each line is cut at LF or
 * CR LF and keeps only a head of a given length, with flags for cut text and for non-blank text
 * beyond. Tables feed the reader through a sequenced-packet socket, so every read returns exactly
 * one chosen piece and line ends can be split at any byte. Real in-memory files cover the reader's
 * own read boundaries, a very long line and a known size set with endAfter. Other tests hold the
 * reader to expected content with expectContent and expect ContentMismatch before any line holding
 * a difference is handed out.
 */
#include "check/line_reader.h"
#include "check/unique_fd.h"
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/mman.h>
#include <sys/socket.h>
#include <system_error>
#include <vector>

namespace bankolt {
namespace {

// A comparable copy of a Line; the defaulted == lets whole vectors of lines be compared.
struct Read {
    std::string head;
    // Set when the line ran past keep. moreText is set only when something other than blanks and
    // TABs lies beyond the head; a lone CR counts as text.
    bool truncated = false;
    bool moreText = false;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) {
    *os << testing::PrintToString(r.head) << (r.truncated ? " truncated" : "")
        << (r.moreText ? " moreText" : "");
}

// Reads until atEnd. When given, endAfter passes on the size the data had when opened.
std::vector<Read> readAll(int fd, std::size_t keep, std::optional<std::size_t> endAfter = {}) {
    std::vector<Read> lines;
    LineReader reader(fd, keep);
    if (endAfter)
        reader.endAfter(*endAfter);
    while (!reader.atEnd()) {
        const LineReader::Line line = reader.next();
        lines.push_back({std::string(line.head), line.truncated, line.moreText});
    }
    // A second atEnd after the loop must still answer true.
    EXPECT_TRUE(reader.atEnd()) << "the end stays the end";
    return lines;
}

// A file whose reads return exactly the given pieces, one per read: a sequenced-packet socket
// keeps the boundaries, so data split at any byte reaches the reader split just there.
UniqueFd piecewise(const std::vector<std::string>& pieces) {
    // Empty pieces are refused, so every piece is one nonempty read. The writer end is dropped on
    // return, so after the last piece the reader meets the end of data.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::system_error(errno, std::generic_category(), "socketpair");
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    for (const std::string& piece : pieces) {
        if (piece.empty() || send(writer.get(), piece.data(), piece.size(), 0) != ssize_t(piece.size()))
            throw std::runtime_error("cannot send a piece");
    }
    return reader;
}

struct ReaderCase {
    const char* name;
    std::vector<std::string> pieces;
    std::size_t keep;
    std::vector<Read> lines;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderTable : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTable, ReadsTheLines) {
    const UniqueFd fd = piecewise(GetParam().pieces);
    EXPECT_EQ(readAll(fd.get(), GetParam().keep), GetParam().lines);
}

// Larger than any line in the tables, so no head is cut.
constexpr std::size_t kAll = 100;

// A final line end opens no empty line. A CR not followed by LF stays in the line, as does the
// first CR of CR CR LF.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, LineReaderTable,
    testing::Values(ReaderCase{"empty", {}, kAll, {}}, ReaderCase{"lf", {"ab\ncd\n"}, kAll, {{"ab"}, {"cd"}}},
                    ReaderCase{"crlf", {"ab\r\ncd"}, kAll, {{"ab"}, {"cd"}}},
                    ReaderCase{"no_final_end", {"ab\r\ncd"}, kAll, {{"ab"}, {"cd"}}},
                    ReaderCase{"final_end_starts_no_line", {"ab\r\n"}, kAll, {{"ab"}}},
                    ReaderCase{"only_an_end", {"\r\n"}, kAll, {{""}}},
                    ReaderCase{"empty_lines", {"a\n\r\n\nb"}, kAll, {{"a"}, {""}, {""}, {"b"}}},
                    ReaderCase{"lone_cr_stays", {"a\rb\r\nc"}, kAll, {{"a\rb"}, {"c"}}},
                    ReaderCase{"lone_cr_at_end", {"ab\r"}, kAll, {{"ab\r"}}},
                    ReaderCase{"cr_cr_lf", {"ab\r\r\n"}, kAll, {{"ab\r"}}},
                    ReaderCase{"other_bytes_kept",
                               {std::string("\t\x1A\0x\n", 5)},
                               kAll,
                               {{std::string("\t\x1A\0x", 4)}}}));

// A CR at the end of one read cannot end a line until the next read shows an LF. When the data
// ends or other text follows, the CR stays in the line.
INSTANTIATE_TEST_SUITE_P(
    SplitReads, LineReaderTable,
    testing::Values(ReaderCase{"crlf_split", {"ab\r", "\ncd"}, kAll, {{"ab"}, {"cd"}}},
                    ReaderCase{"crlf_split_at_end", {"ab\r", "\n"}, kAll, {{"ab"}}},
                    ReaderCase{"cr_then_text", {"ab\r", "cd"}, kAll, {{"ab\rcd"}}},
                    ReaderCase{"cr_then_crlf", {"ab\r", "\r\n"}, kAll, {{"ab\r"}}},
                    ReaderCase{"cr_then_end_of_data", {"ab", "\r"}, kAll, {{"ab\r"}}},
                    ReaderCase{
                        "byte_by_byte", {"a", "\r", "\n", "\r", "\n", "b"}, kAll, {{"a"}, {""}, {"b"}}},
                    ReaderCase{"line_over_reads", {"ab", "cd", "e\nf"}, kAll, {{"abcde"}, {"f"}}}));

// With "abcd\r\nef" and keep 2, the head is "ab": truncated, with moreText for "cd". With keep 0,
// "x\n\n\t" gives "" truncated with more text, then "" plain, then "" truncated with only a TAB
// beyond.
INSTANTIATE_TEST_SUITE_P(
    KeptHead, LineReaderTable,
    testing::Values(
        ReaderCase{"longer", {"abcd\r\nef"}, 2, {{"ab", true, true}, {"ef"}}},
        ReaderCase{"exactly_keep", {"ab\r\n"}, 2, {{"ab"}}},
        ReaderCase{"blanks_beyond", {"ab\t \t\r\n"}, 2, {{"ab", true, false}}},
        ReaderCase{"text_after_blanks", {"ab\t x"}, 2, {{"ab", true, true}}},
        ReaderCase{"lone_cr_beyond", {"ab\r"}, 2, {{"ab", true, true}}},
        ReaderCase{"crlf_split_beyond", {"ab\r", "\n"}, 2, {{"ab"}}},
        ReaderCase{"blanks_over_reads", {"abc\t", " \t", "\t\r", "\nd"}, 3, {{"abc", true, false}, {"d"}}},
        ReaderCase{"head_over_reads", {"a", "b", "cd", "e\n"}, 3, {{"abc", true, true}}},
        ReaderCase{"keep_nothing", {"x\n\n\t"}, 0, {{"", true, true}, {""}, {"", true, false}}}));

// Written, then rewound, so the reader starts at offset 0.
UniqueFd memoryFile(const std::string& bytes) {
    UniqueFd fd(memfd_create("lines", MFD_CLOEXEC));
    if (!fd || write(fd.get(), bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
        lseek(fd.get(), 0, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(), "memory file");
    return fd;
}

// The reader's own reads from a real file: a CR LF at every place around the first read
// boundaries, and a line far longer than any read.
TEST(LineReader, CrLfAroundReadBoundariesOfAFile) {
    // Puts the CR LF just before, across and after byte 65536, the end of a 64 KiB read. A keep of
    // at + 1 keeps the first line whole.
    for (std::size_t at = 65530; at < 65542; ++at) {
        const std::string first(at, 'x');
        const UniqueFd fd = memoryFile(first + "\r\nyz\r\n");
        const std::vector<Read> lines = readAll(fd.get(), at + 1);
        ASSERT_EQ(lines, (std::vector<Read>{{first}, {"yz"}})) << "CR LF at " << at;
    }
}

TEST(LineReader, VeryLongLineKeepsOnlyItsHead) {
    // Keep 4 cuts 3 MiB of digits to "AB77" with moreText. A 1 MiB blank tail gives "CD  "
    // truncated, without moreText.
    std::string data = "AB" + std::string(3 << 20, '7') + "\r\nCD" + std::string(1 << 20, ' ') + "\r\nEF";
    const UniqueFd fd = memoryFile(data);
    EXPECT_EQ(readAll(fd.get(), 4), (std::vector<Read>{{"AB77", true, true}, {"CD  ", true, false}, {"EF"}}));
}

// The size a file had when it was opened ends the reading: the data here comes from a socket
// whose writer stays open, so one more read would fail with EAGAIN. A file that has grown
// since, or shrunk, is still read to its real end.
TEST(LineReader, KnownSizeSavesTheLastRead) {
    int ends[2];
    // Non-blocking with the writer left open, so one read past the sent data fails with EAGAIN
    // instead of waiting.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
    const UniqueFd reading(ends[0]);
    const UniqueFd writing(ends[1]);
    for (const std::string piece : {"AB1\r\n", "CD2"})
        ASSERT_EQ(send(writing.get(), piece.data(), piece.size(), 0), ssize_t(piece.size()));
    // 8 is the five bytes of "AB1\r\n" plus the three of "CD2", so the reader ends without that
    // extra read.
    EXPECT_EQ(readAll(reading.get(), 3, 8), (std::vector<Read>{{"AB1"}, {"CD2"}}));

    const std::vector<Read> all{{"AB1"}, {"CD2"}, {"EF3"}};
    // The real size is 13 bytes; 0 and 5 are too small and 100 too large, and all three lines must
    // still come out.
    for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{100}}) {
        const UniqueFd fd = memoryFile("AB1\r\nCD2\r\nEF3");
        EXPECT_EQ(readAll(fd.get(), 3, size), all) << "size when opened " << size;
    }
}

TEST(LineReader, ReadErrorThrows) {
    test::ScratchDir dir;
    // Reading a directory descriptor fails, and the first read happens inside atEnd.
    const UniqueFd fd(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    LineReader reader(fd.get(), 10);
    EXPECT_THROW(reader.atEnd(), std::system_error);
}

struct ContentCase {
    const char* name;
    std::vector<std::string> pieces;    // what the file gives, read by read
    std::vector<std::string> handedOut; // the lines read before the difference is found
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderContent : public testing::TestWithParam<ContentCase> {};

// A file held to its content hands out no line that holds a difference, and never takes an
// early end, or bytes beyond the content, for the end of the list.
TEST_P(LineReaderContent, StopsAtTheFirstDifference) {
    const std::string content = "ab\r\ncd\r\nef";
    const UniqueFd fd = piecewise(GetParam().pieces);
    LineReader reader(fd.get(), kAll);
    reader.expectContent(content);
    std::vector<std::string> lines;
    EXPECT_THROW(
        {
            while (!reader.atEnd())
                lines.emplace_back(reader.next().head);
        },
        ContentMismatch);
    EXPECT_EQ(lines, GetParam().handedOut);
}

// In changed_in_a_later_read, "ab" comes from the first read. "cd" matches, but it is withheld
// because "xf" in the same read differs from "ef". In runs_on_in_the_same_read, bytes past the
// content share the first read, so no line is handed out. No data at all is also a difference.
INSTANTIATE_TEST_SUITE_P(
    Differences, LineReaderContent,
    testing::Values(ContentCase{"empty", {}, {}},
                    ContentCase{"ends_mid_line", {"ab\r\ncd\r\ne"}, {"ab", "cd"}},
                    ContentCase{"ends_after_a_line_end", {"ab\r\ncd\r\n"}, {"ab", "cd"}},
                    ContentCase{"ends_in_the_first_line", {"a"}, {}},
                    ContentCase{"changed_byte", {"ab\r\ncx\r\nef"}, {}},
                    ContentCase{"changed_in_a_later_read", {"ab\r\n", "cd\r\nxf"}, {"ab"}},
                    ContentCase{"runs_on_in_the_same_read", {"ab\r\ncd\r\nef\r\ngh"}, {}}),
    [](const testing::TestParamInfo<ContentCase>& param) { return param.param.name; });

TEST(LineReader, ContentThatMatchesReadsAsUsual) {
    const std::string content = "ab\r\ncd\r\nef";
    // The reader stops after the ten bytes of content, so the third piece is never read.
    const UniqueFd fd = piecewise({"ab\r\nc", "d\r\nef", "never read"});
    LineReader reader(fd.get(), kAll);
    reader.expectContent(content);
    std::vector<std::string> lines;
    while (!reader.atEnd())
        lines.emplace_back(reader.next().head);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "ef"}));
}

} // namespace
} // namespace bankolt
