#include "cli/checker.h"

namespace bankolt::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

NumberChecker::NumberChecker(InputEncoding encoding, const ListMatcher& matcher, AnswerWriter& answers)
    : reader_(encoding), matcher_(matcher), answers_(answers) {}

void NumberChecker::checkNumber(std::string_view text, std::size_t position, const Complaint& complain) {
    reader_.read(text, number_);
    answer(position, complain);
}

void NumberChecker::checkLines(LineReader& lines, const Complaint& complain) {
    UsualNumber usual;
    std::size_t lineNumber = 0;
    while (!lines.atEnd()) {
        // The usual lines, as long as they come one after another in what has been read.
        const std::string_view block = lines.buffered();
        std::size_t done = 0;
        while (done < block.size()) {
            const std::size_t length = reader_.readUsual(block.data() + done, block.size() - done, usual);
            if (length == 0)
                break;
            done += length;
            ++lineNumber;
            if (matcher_.mayMatch(usual.number[0], usual.number[1], usual.size)) {
                reader_.widen(usual, number_);
                if (const std::size_t listLine = matcher_.firstMatch(number_.number)) {
                    counterfeit_ = true;
                    answers_.add(number_, listLine);
                    continue;
                }
            }
            answers_.addNotFound(usual.shown, usual.shownSize);
        }
        lines.skip(done);
        if (done == block.size())
            continue;

        // Any other line, or one that is not whole in the buffer yet.
        const LineReader::Line line = lines.next();
        std::string_view text = line.head;
        // Editors on Windows start a UTF-8 file with a byte-order mark; it is no part of the first
        // number. Such a line never has the usual shape, so it always comes this way.
        if (++lineNumber == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        reader_.read(text, number_);
        if (line.moreText) {
            // Whatever it holds: a bound on what one line may cost.
            number_.number.clear();
            number_.problem = "слишком длинная строка";
            number_.shown += "…";
        } else if (number_.empty) {
            continue;
        }
        answer(lineNumber, complain);
    }
}

void NumberChecker::answer(std::size_t position, const Complaint& complain) {
    std::size_t listLine = 0;
    if (number_.problem.empty()) {
        listLine = matcher_.firstMatch(number_.number);
        counterfeit_ = counterfeit_ || listLine != 0;
    } else {
        complain(position, number_);
    }
    answers_.add(number_, listLine);
}

} // namespace bankolt::cli
