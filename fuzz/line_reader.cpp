// The line reader over data that arrives in pieces of any size, with any number of bytes kept.
// Every line of the plain rule is read, each with the right head and flags, and no more than
// `keep` bytes of a line are ever held.

#include "check/line_reader.h"

#include "check/unique_fd.h"
#include "fuzz/fuzz_support.h"
#include "tests/check/plain_rule.h"

#include <algorithm>
#include <string>
#include <sys/socket.h>
#include <vector>

using bankolt::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bankolt::fuzz::Input input(data, size);
    const std::size_t keep = input.byte() % 24;
    // Each read returns one piece: a sequenced-packet socket keeps the boundaries, so a line
    // end, or the CR of a CR LF, can fall on either side of one.
    const std::size_t wanted = input.byte() % 16 + 1;
    const std::string_view text = input.rest();
    // Small pieces, but few enough for the socket's buffer: each packet costs far more room
    // than its bytes.
    const std::size_t pieceSize = std::max(wanted, text.size() / 64 + 1);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    bankolt::UniqueFd reader(ends[0]);
    bankolt::UniqueFd writer(ends[1]);
    for (std::size_t at = 0; at < text.size(); at += pieceSize) {
        const std::string_view piece = text.substr(at, pieceSize);
        if (send(writer.get(), piece.data(), piece.size(), MSG_DONTWAIT) !=
            static_cast<ssize_t>(piece.size()))
            return 0; // more than the socket buffers: not this target's concern
    }
    writer.close();

    const std::vector<std::string> expected = bankolt::test::plainLines(text);
    bankolt::LineReader lines(reader.get(), keep);
    std::size_t count = 0;
    while (!lines.atEnd()) {
        const bankolt::LineReader::Line line = lines.next();
        require(count < expected.size(), "no more lines than the data holds");
        const std::string& whole = expected[count++];
        require(line.head.size() <= keep, "no more than `keep` bytes are held");
        require(line.head == std::string_view(whole).substr(0, keep), "the head is the line's front");
        require(line.truncated == (whole.size() > keep), "truncated exactly when longer");
        const bool more = whole.size() > keep && whole.find_first_not_of("\t ", keep) != std::string::npos;
        require(line.moreText == more, "moreText exactly when text lies beyond the head");
    }
    require(count == expected.size(), "every line is read");
    return 0;
}
