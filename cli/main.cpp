// bankolt-check: the window's check for many numbers at once, from a terminal or a script.
#include "check/line_reader.h"
#include "check/list_matcher.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "cli/answers.h"
#include "cli/checker.h"
#include "cli/number_input.h"
#include "generated/version.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <optional>
#include <string>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace bankolt::cli {
namespace {

constexpr const char* kProgram = "bankolt-check";

enum ExitStatus { kNothingFound = 0, kCounterfeitFound = 1, kTrouble = 2 };

// Longer input lines are invalid whatever they hold; this bounds the memory a line takes.
constexpr std::size_t kLongestLine = 1024;

constexpr const char* kHelp = R"(Использование: bankolt-check [ПАРАМЕТР]... [НОМЕР]...
Проверяет номера купюр достоинством 1000 рублей по списку номеров фальшивок —
так же, как окно Bankolt.

Номер — две буквы серии и от 1 до 8 цифр: «АБ5329119», «аб 5329119».
Регистр букв не важен, пробелы и табуляции не учитываются, латинские заглавные
A B C E H K M O P T X Y считаются похожими на них русскими буквами.
Если не задано ни номеров, ни -f, номера читаются со стандартного ввода,
по одному в строке; пустые строки пропускаются.

  -f, --file=ФАЙЛ            читать номера из ФАЙЛА, по одному в строке;
                             «-» — стандартный ввод
      --encoding=КОДИРОВКА   кодировка номеров: utf-8 (по умолчанию) или cp1251
      --list=ФАЙЛ            проверять по списку из ФАЙЛА (одна строка — один
                             номер фальшивки) вместо встроенного
      --list-encoding=КОДИРОВКА
                             кодировка списка: cp1251 (по умолчанию) или utf-8
      --json                 выводить строки JSON с полями number, verdict, line
                             (и reason для строки, которая не является номером)
  -q, --quiet                выводить только номера фальшивок
  -h, --help                 показать эту справку и выйти
  -V, --version              показать версию и выйти

На каждый номер выводится строка «номер<TAB>вердикт<TAB>строка списка»,
в порядке ввода, сразу по мере чтения:
  counterfeit   фальшивка: с номером совпала строка списка (её номер указан)
  not-found     номера в списке нет
  invalid       это не номер; причина выводится в стандартный поток ошибок

Код возврата:
  0  фальшивок не найдено
  1  найдена хотя бы одна фальшивка
  2  ошибка в параметрах, ошибка чтения или записи, или строка, которая не
     является номером (даже если найдены и фальшивки)
)";

struct Source {
    bool isFile = false;
    std::string text; // the number, or the file's name ("-" for standard input)
};

struct Options {
    std::vector<Source> sources; // in command-line order
    InputEncoding encoding = InputEncoding::Utf8;
    std::optional<std::string> listPath;
    ListEncoding listEncoding = ListEncoding::Cp1251;
    bool json = false;
    bool quiet = false;
};

void complain(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
}

[[noreturn]] void usageError(const std::string& message) {
    complain(message);
    std::fprintf(stderr, "Подробнее: %s --help\n", kProgram);
    std::exit(kTrouble);
}

// Whether an encoding's name is UTF-8 rather than Windows-1251; any other name ends the program.
bool namesUtf8(const char* name) {
    if (strcasecmp(name, "utf-8") == 0 || strcasecmp(name, "utf8") == 0)
        return true;
    if (strcasecmp(name, "cp1251") == 0 || strcasecmp(name, "windows-1251") == 0)
        return false;
    usageError(std::string("неизвестная кодировка «") + name + "»: нужна utf-8 или cp1251");
}

Options parseOptions(int argc, char** argv) {
    enum { kEncoding = 256, kList, kListEncoding, kJson };
    static const option kLong[] = {
        {"file", required_argument, nullptr, 'f'},
        {"encoding", required_argument, nullptr, kEncoding},
        {"list", required_argument, nullptr, kList},
        {"list-encoding", required_argument, nullptr, kListEncoding},
        {"json", no_argument, nullptr, kJson},
        {"quiet", no_argument, nullptr, 'q'},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    opterr = 0; // our own messages, in the program's language
    // The leading '-' hands over numbers where they stand among the options, so numbers and
    // files are checked in the order given; ':' reports a missing value apart.
    int opt;
    while ((opt = getopt_long(argc, argv, "-:f:qhV", kLong, nullptr)) != -1) {
        switch (opt) {
        case 1:
            options.sources.push_back({false, optarg});
            break;
        case 'f':
            options.sources.push_back({true, optarg});
            break;
        case kEncoding:
            options.encoding = namesUtf8(optarg) ? InputEncoding::Utf8 : InputEncoding::Cp1251;
            break;
        case kList:
            options.listPath = optarg;
            break;
        case kListEncoding:
            options.listEncoding = namesUtf8(optarg) ? ListEncoding::Utf8 : ListEncoding::Cp1251;
            break;
        case kJson:
            options.json = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'h':
            std::fputs(kHelp, stdout);
            std::exit(std::fflush(stdout) == 0 ? kNothingFound : kTrouble);
        case 'V':
            std::printf("%s %s\n", kProgram, BANKOLT_VERSION);
            std::exit(std::fflush(stdout) == 0 ? kNothingFound : kTrouble);
        case ':':
            usageError(std::string("параметру «") + argv[optind - 1] + "» нужно значение");
        default:
            usageError(std::string("неизвестный параметр «") + argv[optind - 1] + "»");
        }
    }
    for (int i = optind; i < argc; ++i) // after "--"
        options.sources.push_back({false, argv[i]});
    if (options.sources.empty())
        options.sources.push_back({true, "-"});
    return options;
}

ListMatcher loadList(const Options& options) {
    if (!options.listPath)
        return ListMatcher(readListLines(numberList(), ListEncoding::Cp1251, kLongestNumber));
    const UniqueFd fd(open(options.listPath->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        throw std::system_error(errno, std::generic_category());
    return ListMatcher(readListLines(fd.get(), options.listEncoding, kLongestNumber));
}

class Checker {
public:
    Checker(const Options& options, const ListMatcher& matcher)
        : options_(options), answers_(STDOUT_FILENO,
                                      options.json    ? AnswerFormat::Json
                                      : options.quiet ? AnswerFormat::Number
                                                      : AnswerFormat::Text,
                                      options.quiet),
          checker_(options.encoding, matcher, answers_) {}

    int run() {
        std::size_t argument = 0;
        for (const Source& source : options_.sources) {
            if (source.isFile) {
                checkFile(source.text);
            } else {
                checker_.checkNumber(source.text, ++argument,
                                     [this](std::size_t position, const InputNumber& input) {
                                         invalid("аргумент " + std::to_string(position), input);
                                     });
            }
        }
        answers_.flush();
        if (trouble_)
            return kTrouble;
        return checker_.counterfeitFound() ? kCounterfeitFound : kNothingFound;
    }

private:
    // `where` names the input's place in the message: a file and its line, or the argument.
    void invalid(const std::string& where, const InputNumber& input) {
        trouble_ = true;
        complain(where + ": «" + input.shown + "»: " + input.problem);
    }

    void checkFile(const std::string& name) {
        const bool standardInput = name == "-";
        const std::string shownName = standardInput ? "стандартный ввод" : name;
        UniqueFd owned;
        if (!standardInput) {
            owned = UniqueFd(open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
            if (!owned) {
                fileError(shownName, errno);
                return;
            }
        }
        try {
            LineReader reader(standardInput ? STDIN_FILENO : owned.get(), kLongestLine);
            // Whoever feeds the input sees each answer before the program waits for more.
            reader.beforeRead([this] { answers_.flush(); });
            checker_.checkLines(reader, [&](std::size_t lineNumber, const InputNumber& input) {
                invalid(shownName + ":" + std::to_string(lineNumber), input);
            });
        } catch (const WriteError&) {
            throw;
        } catch (const std::system_error& error) {
            fileError(shownName, error.code().value());
        }
    }

    void fileError(const std::string& name, int error) {
        trouble_ = true;
        complain(name + ": " + std::strerror(error));
    }

    const Options& options_;
    AnswerWriter answers_;
    NumberChecker checker_;
    bool trouble_ = false;
};

int run(int argc, char** argv) {
#ifdef _WIN32
    // Numbers and answers are bytes: no CR LF translation on the standard streams.
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
#else
    // Only the system's error texts follow the user's language; everything else is byte-exact.
    std::setlocale(LC_MESSAGES, "");
    // A reader that goes away is an error to report by the exit status, not a signal to die of.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    const Options options = parseOptions(argc, argv);
    std::optional<ListMatcher> matcher;
    try {
        matcher.emplace(loadList(options));
    } catch (const std::system_error& error) {
        complain("список «" + options.listPath.value_or("") + "»: " + std::strerror(error.code().value()));
        return kTrouble;
    }
    try {
        return Checker(options, *matcher).run();
    } catch (const WriteError& error) {
        // The reader has gone (`| head`): nobody is left to tell.
        if (error.code().value() != EPIPE)
            complain(std::string("ошибка записи: ") + std::strerror(error.code().value()));
        return kTrouble;
    }
}

} // namespace
} // namespace bankolt::cli

int main(int argc, char** argv) {
    return bankolt::cli::run(argc, argv);
}
