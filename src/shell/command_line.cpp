// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int kUsageError = 2;

// The options that Qt's application classes and window-system plugins take from the command
// line. They are only recognised here; the application object reads them itself.
constexpr const char *kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QCommandLineOption hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

void print(std::FILE *stream, const QString &text) {
    std::fputs(qUtf8Printable(text), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> answerCommandLine(int &argc, char **argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Edit a business record, see it as a COBOL CommArea in hexadecimal, and read it back.\n"
        "Qt's own options, such as -platform NAME or -style NAME, are accepted too."));
    // Qt's options are single-dash words: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({help, version});
    for (const char *name : kQtOptionsWithValue)
        parser.addOption(hidden(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"))));
    for (const char *name : kQtFlags)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name))));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    bool valid = parser.parse(arguments);
    QString error = parser.errorText();
    if (valid && !parser.positionalArguments().isEmpty()) {
        valid = false;
        error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    }
    if (valid && !parser.isSet(help) && !parser.isSet(version))
        return std::nullopt;

    // The usage line names the program as it was started; the core application knows that,
    // and needs no display.
    const QCoreApplication core(argc, argv);
    if (!valid) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n' +
                          parser.helpText());
        return kUsageError;
    }
    if (parser.isSet(help))
        print(stdout, parser.helpText());
    else
        print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    return 0;
}
