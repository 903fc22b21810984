#include "check/number_check.h"
#include "plain_rule.h"
#include "test_support.h"
#include "tests/support/quiet_host.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace bankolt {
namespace {

class CountingHost : public test::QuietHost {
public:
    bool askAfterFailure() override {
        failed = true;
        return true;
    }
    void copyNumberToClipboard() override { copied = true; }

    bool failed = false;
    bool copied = false;
};

// Random working files and numbers made of what matters to the rule: series letters in both
// alphabets, digits, TABs, blanks, CRs, LFs and now and then any byte. Lines are often cut from
// the number itself, so that matches are common; some files are long enough for their lines
// to straddle the reader's 64 KiB reads.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string number() {
        std::string n;
        const std::size_t length = pick(11);
        while (n.size() < length)
            n += character();
        return n;
    }

    std::string file(const std::string& entered) {
        std::string data;
        if (pick(8) == 0)
            data.assign(65536 - 1 - pick(32), '#');
        const std::size_t lines = pick(12);
        for (std::size_t i = 0; i < lines; ++i) {
            if (!data.empty() || pick(2) == 0)
                data += pick(3) == 0 ? "\n" : "\r\n";
            data += line(entered);
        }
        if (pick(4) == 0)
            data += pick(2) == 0 ? "\r\n" : "\r";
        return data;
    }

private:
    std::size_t pick(std::size_t below) {
        return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_);
    }

    char character() {
        static const std::string common = "\xC0\xC1\xC2\xC5\xCC\xCD\xD0\xD1"
                                          "ABCEHMPX0123456789\t \r";
        if (pick(20) == 0)
            return static_cast<char>(pick(256));
        return common[pick(common.size())];
    }

    std::string line(const std::string& entered) {
        std::string text;
        if (!entered.empty() && pick(2) == 0) {
            const std::size_t from = pick(entered.size());
            text = entered.substr(from, 1 + pick(entered.size() - from));
            // A letter swapped for its look-alike, or one byte changed, or nothing.
            if (pick(3) == 0)
                text[pick(text.size())] = character();
        } else {
            const std::size_t length = pick(12);
            while (text.size() < length)
                text += character();
        }
        while (pick(3) == 0)
            text += pick(2) == 0 ? '\t' : ' ';
        return text;
    }

    std::mt19937 random_;
};

// The real check, with its bounded reading, against the plain rule over many random files.
TEST(Differential, CheckAgreesWithThePlainRule) {
    test::ScratchDir dir;
    const std::string path = dir / "1000.bas";
    std::size_t found = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Generator generate(seed);
        const std::string entered = generate.number();
        const std::string data = generate.file(entered);
        test::writeFile(path, data);

        CountingHost host;
        const CheckOutcome outcome = runCheck(path, data, entered, host);
        const test::PlainResult expected = test::plainCheck(data, entered);

        SCOPED_TRACE(testing::Message() << "seed " << seed << ", number " << testing::PrintToString(entered)
                                        << ", file " << testing::PrintToString(data.substr(0, 200)));
        ASSERT_FALSE(host.failed);
        ASSERT_EQ(outcome, expected.found ? CheckOutcome::Counterfeit : CheckOutcome::NotFound);
        ASSERT_EQ(host.linesRead, expected.linesRead);
        ASSERT_EQ(host.copied, expected.found);
        found += expected.found;
    }
    // The generator is only useful if both outcomes come up often.
    EXPECT_GT(found, 300u);
    EXPECT_LT(found, 2700u);
}

} // namespace
} // namespace bankolt
