#include "app/command_line.h"

#include "generated/version.h"
#include "ui/toolkit/application.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace bankolt {

namespace {

// Writes an answer; one that cannot be written (a full disk, a closed pipe) is said once on the
// error stream, and the run ends with the error status.
int answer(std::FILE* stream, const QString& text, int status) {
    const QByteArray bytes = text.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size()) &&
        std::fflush(stream) == 0;
    if (written)
        return status;
    std::fputs("bankolt: ошибка записи\n", stderr);
    return 2;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    // The usual start has no arguments and pays nothing here.
    if (argc <= 1)
        return std::nullopt;

    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(BANKOLT_VERSION));
    // The parser's own words ("Usage", "Options") are Qt's.
    toolkit::loadQtTranslation(&core);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Проверяет номер купюры в 1000 рублей по встроенному списку номеров фальшивых купюр."));
    // Not addHelpOption(): its --help-all lists the options of Qt's own, which the program, reading
    // its command line before Qt does, does not take. The description is Qt's, in Qt's words.
    parser.addOption(QCommandLineOption(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options.")));
    parser.addVersionOption();
    const QString name = QCoreApplication::applicationName();
    if (!parser.parse(QCoreApplication::arguments()))
        return answer(stderr, name + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n'), 2);
    if (!parser.positionalArguments().isEmpty()) {
        return answer(stderr,
                      name + QStringLiteral(": лишний аргумент «") +
                          parser.positionalArguments().constFirst() +
                          QStringLiteral("»: программа не принимает аргументов\n"),
                      2);
    }
    if (parser.isSet(QStringLiteral("help")))
        return answer(stdout, parser.helpText(), 0);
    if (parser.isSet(QStringLiteral("version")))
        return answer(
            stdout, name + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n'), 0);
    return std::nullopt;
}

} // namespace bankolt
