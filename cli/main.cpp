// bankolt-check: the window's check for many numbers at once, from a terminal or a script.
#include "check/line_reader.h"
#include "check/list_matcher.h"
#include "check/number_list.h"
#include "check/unique_fd.h"
#include "cli/answers.h"
#include "cli/checker.h"
#include "cli/list_file.h"
#include "cli/number_input.h"
#include "cli/printable.h"
#include "cli/system_error.h"
#include "generated/version.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
      --list=ФАЙЛ            проверять по списку из ФАЙЛА вместо встроенного:
                             в каждой строке номер фальшивки — две заглавные
                             буквы серии и от 4 до 9 цифр; список с другими
                             строками не принимается
      --list-encoding=КОДИРОВКА
                             кодировка списка: utf-8 или cp1251; без этого
                             параметра она определяется по списку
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
Управляющие символы ввода показываются как \xHH, обратная косая черта — как \\.

Код возврата:
  0  фальшивок не найдено
  1  найдена хотя бы одна фальшивка
  2  ошибка в параметрах, список не принят, ошибка чтения или записи, или
     строка, которая не является номером (даже если найдены и фальшивки)
)";

struct Source {
    bool isFile = false;
    std::string text; // the number, or the file's name ("-" for standard input)
};

struct Options {
    std::vector<Source> sources; // in command-line order
    InputEncoding encoding = InputEncoding::Utf8;
    std::optional<std::string> listPath;
    std::optional<ListEncoding> listEncoding; // found from the list itself when not given
    bool json = false;
    bool quiet = false;
};

// Every message goes through here: what it quotes of the input or the command line reaches
// the terminal only as printable text.
void complain(const std::string& message) {
    const std::string line = std::string(kProgram) + ": " + printable(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Writes all of `text` to standard output; false, with errno set, when that fails.
bool writeOut(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A reader that has gone (`| head`) has nobody left to tell; any other failure is reported.
void writeFailed(int error) {
    if (error != EPIPE)
        complain(std::string("ошибка записи: ") + systemError(error));
}

// For --help and --version: the text, then the end of the program.
[[noreturn]] void answerAndExit(std::string_view text) {
    if (writeOut(text))
        std::exit(kNothingFound);
    writeFailed(errno);
    std::exit(kTrouble);
}

[[noreturn]] void usageError(const std::string& message) {
    complain(message);
    std::fprintf(stderr, "Подробнее: %s --help\n", kProgram);
    std::exit(kTrouble);
}

// Case is compared in ASCII: the user's locale may have its own idea of it (in Turkish, 'I' is
// not the capital of 'i').
bool sameName(std::string_view name, std::string_view lowerCase) {
    return std::equal(name.begin(), name.end(), lowerCase.begin(), lowerCase.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// Whether an encoding's name is UTF-8 rather than Windows-1251; any other name ends the program.
bool namesUtf8(const char* name) {
    if (sameName(name, "utf-8") || sameName(name, "utf8"))
        return true;
    if (sameName(name, "cp1251") || sameName(name, "windows-1251"))
        return false;
    usageError(std::string("неизвестная кодировка «") + name + "»: нужна utf-8 или cp1251");
}

enum { kEncoding = 256, kList, kListEncoding, kJson };
const option kLong[] = {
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

// The long option that getopt_long took `code` for.
std::string longName(int code) {
    for (const option* o = kLong; o->name; ++o) {
        if (o->val == code)
            return std::string("--") + o->name;
    }
    return "?";
}

// How the option that getopt_long turned down was written: `argument` is where it stands,
// `code` is getopt_long's optopt.
std::string writtenOption(std::string_view argument, int code) {
    if (argument.starts_with("--"))
        return std::string(argument.substr(0, argument.find('=')));
    return std::string("-") + static_cast<char>(code);
}

// What is wrong with an option getopt_long turned down, said the way its own messages say it
// (we print them ourselves, in the program's language).
[[noreturn]] void badOption(std::string_view argument, int code) {
    const std::string written = writtenOption(argument, code);
    if (!argument.starts_with("--")) // a short option
        usageError("неизвестный параметр «" + written + "»");
    if (code != 0) // a long option that was recognised, with "=VALUE" it takes none of
        usageError("для параметра «" + longName(code) + "» нельзя использовать аргумент");
    // Unknown, or the beginning of more than one: getopt_long tells these apart only in its
    // own messages.
    const std::string_view given = std::string_view(written).substr(2);
    std::string candidates;
    int count = 0;
    for (const option* o = kLong; o->name; ++o) {
        if (!given.empty() && std::string_view(o->name).starts_with(given))
            candidates += std::string(count++ ? " «--" : "«--") + o->name + "»";
    }
    if (count > 1)
        usageError("двусмысленный параметр «" + written + "»; возможные варианты: " + candidates);
    usageError("неизвестный параметр «" + written + "»");
}

Options parseOptions(int argc, char** argv) {
    Options options;
    opterr = 0; // our own messages, in the program's language
    // The leading '-' hands over numbers where they stand among the options, so numbers and
    // files are checked in the order given; ':' reports a missing value apart.
    int opt;
    int before = optind;
    // The argument getopt_long has just looked at: optind stays on a group of short options
    // ("-qx") until its last one.
    auto current = [&] { return std::string_view(argv[optind == before ? optind : optind - 1]); };
    for (; (opt = getopt_long(argc, argv, "-:f:qhV", kLong, nullptr)) != -1; before = optind) {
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
            answerAndExit(kHelp);
        case 'V':
            answerAndExit(std::string(kProgram) + " " + BANKOLT_VERSION + "\n");
        case ':':
            // "--json=1": GNU's getopt_long turns it down with '?', the BSD one (MinGW's) with
            // ':' as it does a missing value.
            if (current().starts_with("--") && current().find('=') != std::string_view::npos)
                badOption(current(), optopt);
            usageError("параметру «" + writtenOption(current(), optopt) + "» нужно значение");
        default:
            badOption(current(), optopt);
        }
    }
    for (int i = optind; i < argc; ++i) // after "--"
        options.sources.push_back({false, argv[i]});
    if (options.sources.empty())
        options.sources.push_back({true, "-"});
    return options;
}

// The built-in list goes through the same checks as any other, so that a list that passes
// them is known to be read the way the built-in one is. --list-encoding is about --list only.
ListMatcher loadList(const Options& options) {
    if (!options.listPath)
        return ListMatcher(readNumberList(numberList(), ListEncoding::Cp1251));
    const UniqueFd fd(open(options.listPath->c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        throw std::system_error(errno, std::generic_category());
    return ListMatcher(readNumberList(fd.get(), options.listEncoding));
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
        complain(name + ": " + systemError(error));
    }

    const Options& options_;
    AnswerWriter answers_;
    NumberChecker checker_;
    bool trouble_ = false;
};

int run(int argc, char** argv) {
#ifdef _WIN32
    // Numbers, answers and messages are bytes: no CR LF translation on the standard streams.
    _setmode(STDIN_FILENO, _O_BINARY);
    _setmode(STDOUT_FILENO, _O_BINARY);
    _setmode(STDERR_FILENO, _O_BINARY);
#else
    // The system's error texts in the user's language and character set (with the messages alone
    // they come transliterated into ASCII). Nothing of our own depends on the locale: numbers,
    // encodings and options are read byte by byte, and our texts are UTF-8 whatever it says.
    std::setlocale(LC_ALL, "");
    // A reader that goes away is an error to report by the exit status, not a signal to die of.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    const Options options = parseOptions(argc, argv);
    std::optional<ListMatcher> matcher;
    const std::string list = options.listPath ? "список «" + *options.listPath + "»" : "встроенный список";
    try {
        matcher.emplace(loadList(options));
    } catch (const ListError& error) {
        const std::string where = error.line() ? ", строка " + std::to_string(error.line()) : "";
        complain(list + where + ": " + error.message());
        return kTrouble;
    } catch (const std::system_error& error) {
        complain(list + ": " + systemError(error.code().value()));
        return kTrouble;
    } catch (const std::bad_alloc&) {
        complain(list + ": " + systemError(ENOMEM));
        return kTrouble;
    } catch (const std::length_error&) { // more lines than the matcher can number
        complain(list + ": " + systemError(EFBIG));
        return kTrouble;
    }
    try {
        return Checker(options, *matcher).run();
    } catch (const WriteError& error) {
        writeFailed(error.code().value());
        return kTrouble;
    }
}

} // namespace
} // namespace bankolt::cli

int main(int argc, char** argv) {
    return bankolt::cli::run(argc, argv);
}
