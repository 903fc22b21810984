// A file's lines of the usual shape are answered from the reader's buffer; every other line is
// read the general way. Whatever the mix and wherever the reads split the input, the answers
// and the lines complained of must be those of the general reading, line by line.
#include "check/cp1251.h"
#include "check/line_reader.h"
#include "check/list_matcher.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "cli/answers.h"
#include "cli/checker.h"
#include "cli/number_input.h"
#include "test_support.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bankolt::cli {
namespace {

constexpr std::size_t kLongestLine = 1024;

struct Answers {
    std::string output;
    std::vector<std::size_t> invalidLines;
    bool counterfeit = false;
};

// The general reading alone: each line (ended by LF, or CR LF) through NumberReader::read and
// ListMatcher::firstMatch, blank lines skipped, a byte-order mark before the first line too.
Answers lineByLine(std::string_view data, InputEncoding encoding, const ListMatcher& matcher,
                   AnswerFormat format, bool counterfeitOnly) {
    const NumberReader reader(encoding);
    Answers answers;
    InputNumber input;
    for (std::size_t lineNumber = 1; !data.empty(); ++lineNumber) {
        const std::size_t lf = data.find('\n');
        std::string_view line = data.substr(0, lf);
        data.remove_prefix(lf == data.npos ? data.size() : lf + 1);
        if (lf != data.npos && line.ends_with('\r'))
            line.remove_suffix(1);
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) // a byte-order mark
            line.remove_prefix(3);
        reader.read(line, input);
        if (input.empty)
            continue;
        std::size_t listLine = 0;
        if (input.problem.empty()) {
            listLine = matcher.firstMatch(input.number);
            answers.counterfeit = answers.counterfeit || listLine != 0;
        } else {
            answers.invalidLines.push_back(lineNumber);
        }
        if (!counterfeitOnly || (input.problem.empty() && listLine != 0))
            appendAnswer(answers.output, format, input, listLine);
    }
    return answers;
}

// NumberChecker::checkLines on `data` fed through a pipe in pieces of random sizes, so that
// reads end anywhere in a line.
Answers throughChecker(const std::string& data, InputEncoding encoding, const ListMatcher& matcher,
                       AnswerFormat format, bool counterfeitOnly, std::mt19937& random) {
    const test::ScratchDir dir;
    const std::string outputPath = dir / "answers";
    Answers answers;
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    UniqueFd input(ends[0]);
    std::vector<std::size_t> pieces;
    for (std::size_t left = data.size(); left > 0;) {
        const std::size_t piece = std::min(left, std::uniform_int_distribution<std::size_t>(1, 3000)(random));
        pieces.push_back(piece);
        left -= piece;
    }
    std::thread feeder([fd = ends[1], &data, pieces] {
        std::size_t at = 0;
        for (const std::size_t piece : pieces) {
            for (std::size_t done = 0; done < piece;) {
                const ssize_t n = write(fd, data.data() + at + done, piece - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            at += piece;
        }
        close(fd);
    });
    {
        const UniqueFd output(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        AnswerWriter writer(output.get(), format, counterfeitOnly);
        NumberChecker checker(encoding, matcher, writer);
        LineReader lines(input.get(), kLongestLine);
        checker.checkLines(lines, [&](std::size_t lineNumber, const InputNumber&) {
            answers.invalidLines.push_back(lineNumber);
        });
        writer.flush();
        answers.counterfeit = checker.counterfeitFound();
    }
    feeder.join();
    answers.output = test::readFile(outputPath);
    return answers;
}

// Lines mostly of the usual shape, and lines one step away from it in every direction the
// fast reading must notice: other characters of the Cyrillic block (Ё, ё, Ѐ, ѐ), Latin look-
// alikes and Latin small letters, malformed UTF-8, blanks and TABs, too few or too many digits,
// a character just past '0' or '9', CR alone or doubled, blank lines; numbers made from list
// lines, so that some are counterfeit. `letters` and `odd` are in the input's encoding.
std::string makeInput(std::mt19937& random, const std::vector<std::string>& letters,
                      const std::vector<std::string>& odd, const std::vector<std::string>& listed,
                      std::size_t count) {
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
    auto digits = [&](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    const std::vector<std::string> ends = {"\n", "\n", "\n", "\r\n", "\r\r\n", "\n\n", "\n \t\n"};
    std::string data;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line;
        if (chance(0.05) && !listed.empty()) {
            line = pick(listed) + digits(random() % 3);
        } else {
            line = pick(letters) + pick(letters) + digits(chance(0.8) ? 7 : random() % 11);
            // Now and then one piece changed, added or put in.
            if (chance(0.25)) {
                const std::string piece = pick(odd);
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, line.size())(random);
                line.insert(at, piece);
            }
        }
        data += line + (i + 1 == count && chance(0.5) ? std::string(chance(0.5) ? "\r" : "") : pick(ends));
    }
    return data;
}

struct Lists {
    std::string name;
    std::vector<std::string> lines; // Windows-1251
};

std::vector<Lists> lists() {
    return {
        {"built-in", readListLines(numberList(), ListEncoding::Cp1251, 10)},
        // Short lines make every window of a number a candidate; Latin look-alikes and
        // trailing blanks in the list are folded and dropped.
        {"short lines",
         {test::cp("ЖЖ1"), "99", test::cp("Н") + "P9", "", test::cp("ЯЯ12345678 \t"), "A7", test::cp("Б")}},
    };
}

class UsualAndGeneralLines : public testing::TestWithParam<InputEncoding> {};

TEST_P(UsualAndGeneralLines, GiveTheSameAnswers) {
    const InputEncoding encoding = GetParam();
    const bool utf8 = encoding == InputEncoding::Utf8;
    auto encode = [&](const std::string& cp1251) { return utf8 ? cp1251ToUtf8(cp1251) : cp1251; };
    std::vector<std::string> letters;
    for (int code = 0xC0; code <= 0xFF; ++code)
        letters.push_back(encode(std::string(1, static_cast<char>(code))));
    std::vector<std::string> odd = {" ", "\t", "A", "H", "a", "/", ":", "0", "12345678", "\r", "-", "?"};
    if (utf8) {
        for (const char* piece : {"Ё", "ё", "Ѐ", "ѐ", "Ѡ", "ҝ", "Ա", "１"})
            odd.push_back(piece);
        for (const char* piece : {"\xD0", "\xD1", "\xD0\x41", "\x80", "\xD1\xC0", "\xC0\x80", "\xFF"})
            odd.push_back(piece);
    } else {
        for (const char* piece : {"\xA8", "\xB8", "\x80", "\xBF", "\x98"})
            odd.push_back(piece);
    }

    std::mt19937 random(20261213);
    for (const Lists& list : lists()) {
        std::vector<std::string> listed;
        for (const std::string& line : list.lines) {
            if (!line.empty())
                listed.push_back(encode(line));
        }
        const ListMatcher matcher(list.lines);
        // Files saved by editors on Windows begin with a byte-order mark.
        const std::string data = "\xEF\xBB\xBF" + makeInput(random, letters, odd, listed, 20000);
        for (const auto& [format, counterfeitOnly] :
             {std::pair{AnswerFormat::Text, false}, std::pair{AnswerFormat::Json, false},
              std::pair{AnswerFormat::Number, true}}) {
            SCOPED_TRACE(list.name + ", format " + std::to_string(static_cast<int>(format)));
            const Answers expected = lineByLine(data, encoding, matcher, format, counterfeitOnly);
            const Answers actual = throughChecker(data, encoding, matcher, format, counterfeitOnly, random);
            // Both kinds of line are there, and some numbers are counterfeit.
            ASSERT_FALSE(expected.invalidLines.empty());
            ASSERT_TRUE(expected.counterfeit);
            EXPECT_EQ(actual.counterfeit, expected.counterfeit);
            EXPECT_EQ(actual.invalidLines, expected.invalidLines);
            const auto [ours, theirs] = std::mismatch(actual.output.begin(), actual.output.end(),
                                                      expected.output.begin(), expected.output.end());
            EXPECT_TRUE(ours == actual.output.end() && theirs == expected.output.end())
                << "from byte " << ours - actual.output.begin() << ": "
                << testing::PrintToString(std::string(ours, std::min(ours + 60, actual.output.end())))
                << " instead of "
                << testing::PrintToString(std::string(theirs, std::min(theirs + 60, expected.output.end())));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, UsualAndGeneralLines,
                         testing::Values(InputEncoding::Utf8, InputEncoding::Cp1251));

} // namespace
} // namespace bankolt::cli
