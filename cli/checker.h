#pragma once

#include "check/line_reader.h"
#include "check/list_matcher.h"
#include "cli/answers.h"
#include "cli/number_input.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace bankolt::cli {

// Checks numbers against a list and hands each answer to an AnswerWriter, in input order:
// numbers given one by one, or every line of a file.
//
// A file's lines of the usual shape are read and answered straight from the reader's buffer,
// without the general reading; every other line goes through NumberReader::read. Both ways give
// the same answer.
class NumberChecker {
public:
    // Hears of each input that is not a number: its place (the line or the argument, counting
    // from 1) and what was read of it.
    using Complaint = std::function<void(std::size_t position, const InputNumber& input)>;

    NumberChecker(InputEncoding encoding, const ListMatcher& matcher, AnswerWriter& answers);

    // One number given whole; even an empty one is answered (as invalid).
    void checkNumber(std::string_view text, std::size_t position, const Complaint& complain);

    // Every line of `lines`; blank lines are layout and are skipped. Read errors throw
    // std::system_error, write errors WriteError.
    void checkLines(LineReader& lines, const Complaint& complain);

    bool counterfeitFound() const { return counterfeit_; }

private:
    // Answers number_, which has just been read.
    void answer(std::size_t position, const Complaint& complain);

    const NumberReader reader_;
    const ListMatcher& matcher_;
    AnswerWriter& answers_;
    InputNumber number_;
    bool counterfeit_ = false;
};

} // namespace bankolt::cli
