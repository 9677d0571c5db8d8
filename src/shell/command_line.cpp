// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include "copybook/dialect.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Turns argv into a CommandLine without an application object: the options are declared, parsed,
// then checked one by one, and the first failure sets the error text that later checks leave
// alone. A good command line returns at that point with exitStatus unset. Help, version and errors
// go on to a temporary core application, print their answer and set exitStatus, leaving the other
// fields at their defaults. So a caller must look at exitStatus before it uses the rest.
// refuseCommandLine gives the same usage status for a text of the caller's own.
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
// These take no value, so the word after one stays a positional argument. A valued option listed
// here by mistake would leave its value to be read as the COPYBOOK.
constexpr const char *kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Takes and returns a copy, so an option can be built, marked and added in one expression. It
// still parses like the others but stays out of the help text.
QCommandLineOption hidden(QCommandLineOption option) {
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

void print(std::FILE *stream, const QString &text) {
    std::fputs(qUtf8Printable(text), stream);
    std::fflush(stream);
}

} // namespace

int refuseCommandLine(const QString &text) {
    print(stderr, QStringLiteral("commarea-demo: ") + text + u'\n');
    return kUsageError;
}

CommandLine readCommandLine(int &argc, char **argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Edit a business record, see it as a COBOL CommArea in hexadecimal, and read it back.\n"
        "With a COPYBOOK, show its record field by field instead, and with a FILE of records, a "
        "table of them to read, edit and save.\n"
        "Qt's own options, such as -platform NAME or -style NAME, are accepted too."));
    // Qt's options are single-dash words: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() neither prints nor exits for help and version, so both are plain options here and
    // are answered at the end. A command line that is also in error gets the error instead.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("The copybook's 01 record (its first unless "
                                                   "named)."),
                                    QStringLiteral("NAME"));
    // The code page, the dialect and the record name are passed on as typed; nothing in this
    // function checks them.
    const QCommandLineOption codePage(
        QStringLiteral("codepage"),
        QStringLiteral("The records' code page: 037 (the default for ibm), 1140, 273, ..., "
                       "latin1 (the default for gnucobol), ascii."),
        QStringLiteral("NAME"));
    const QCommandLineOption dialect(QStringLiteral("dialect"),
                                     QStringLiteral("ibm (the default) or gnucobol."),
                                     QStringLiteral("NAME"), QStringLiteral("ibm"));
    const QCommandLineOption binary(
        QStringLiteral("binary"),
        QStringLiteral("COMP and BINARY hold their picture's digits (picture, the default) or "
                       "their whole binary range (full)."),
        QStringLiteral("RANGE"), QStringLiteral("picture"));
    // Without a default, an option left out reads as empty, which the check below lets through as
    // the dialect's choice.
    const QCommandLineOption binarySize(
        QStringLiteral("binary-size"),
        QStringLiteral("The bytes of binary items by their digits: 2-4-8 (the default for ibm) "
                       "or 1-2-4-8 (the default for gnucobol)."),
        QStringLiteral("SIZES"));
    // --records as the converter names it; --framing as this program first did.
    const QCommandLineOption framing(
        {QStringLiteral("records"), QStringLiteral("framing")},
        QStringLiteral("The FILE's records: fixed (the default), rdw or vb."),
        QStringLiteral("FRAMING"), QStringLiteral("fixed"));
    const QCommandLineOption freeFormat(QStringLiteral("free"),
                                        QStringLiteral("The copybook is in free format."));
    parser.addOptions(
        {help, version, record, codePage, dialect, binarySize, binary, framing, freeFormat});
    // The brackets nest across the two arguments, so the usage line ends in [COPYBOOK [FILE]].
    // They are help text alone: the parser accepts more arguments, and the count is checked after
    // parsing.
    parser.addPositionalArgument(QStringLiteral("COPYBOOK"),
                                 QStringLiteral("A copybook whose record to show."),
                                 QStringLiteral("[COPYBOOK"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A file of its records."),
                                 QStringLiteral("[FILE]]"));
    // The value name is what makes an option take the next word: in -style fusion a.cpy, it leaves
    // a.cpy as the one positional argument.
    for (const char *name : kQtOptionsWithValue)
        parser.addOption(hidden(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"))));
    for (const char *name : kQtFlags)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name))));

    // Built from argv because no application object exists yet to supply the list. The program's
    // name must stay at the front, since the parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    bool valid = parser.parse(arguments);
    QString error = parser.errorText();
    const QStringList files = parser.positionalArguments();
    // Each check runs while valid still holds, so the earliest error is the one told. With a.cpy
    // b.dat c, files[2] is c.
    if (valid && files.size() > 2) {
        valid = false;
        error = QStringLiteral("Unexpected argument '%1'.").arg(files[2]);
    }
    // Compared and stored in lower case, so VB is accepted as vb, while the error quotes the value
    // as it was typed.
    const QString framingName = parser.value(framing).toLower();
    if (valid && !QStringList{"fixed", "rdw", "vb"}.contains(framingName)) {
        valid = false;
        error = QStringLiteral("--records: '%1' is not one of fixed, rdw, vb.")
                    .arg(parser.value(framing));
    }
    const QString range = parser.value(binary).toLower();
    if (valid && range != QLatin1StringView("picture") && range != QLatin1StringView("full")) {
        valid = false;
        error =
            QStringLiteral("--binary: '%1' is not one of picture, full.").arg(parser.value(binary));
    }
    const QString sizes = parser.value(binarySize);
    if (valid && !sizes.isEmpty() && !copybook::binarySizesNamed(sizes)) {
        valid = false;
        error = QStringLiteral("--binary-size: '%1' is not one of 2-4-8, 1-2-4-8.").arg(sizes);
    }
    CommandLine line;
    if (valid && !parser.isSet(help) && !parser.isSet(version)) {
        // value() gives an empty string past the end of the list: with a.cpy alone, copybook is
        // a.cpy and records is empty.
        line.copybook = files.value(0);
        line.records = files.value(1);
        line.record = parser.value(record);
        line.codePage = parser.value(codePage);
        line.dialect = parser.value(dialect);
        line.binarySize = sizes;
        line.framing = framingName;
        line.freeFormat = parser.isSet(freeFormat);
        line.fullBinary = range == QLatin1StringView("full");
        return line;
    }

    // The usage line names the program as it was started; the core application knows that,
    // and needs no display.
    const QCoreApplication core(argc, argv);
    // An error puts its message and the help on standard error, which leaves standard output empty
    // for a caller that reads it.
    if (!valid) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n' +
                          parser.helpText());
        line.exitStatus = kUsageError;
        return line;
    }
    if (parser.isSet(help))
        print(stdout, parser.helpText());
    else
        print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    // Zero is still a set value: a caller must test whether exitStatus holds something, not
    // whether it differs from zero.
    line.exitStatus = 0;
    return line;
}
