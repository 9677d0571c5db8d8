// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <codec_options/codec_option_parser.h>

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

using codec_options::CodecOptionParser;

// The codec options as the converter takes them.
CodecOptionParser codecOptions() {
    // --records names vbs as the converter does, for the window to refuse it by name.
    CodecOptionParser codec(CodecOptionParser::kLayout | CodecOptionParser::Records |
                            CodecOptionParser::Spanned);
    // --records as the converter names it; --framing as this program first did.
    codec.addAlias(CodecOptionParser::Records, QStringLiteral("framing"));
    return codec;
}

void setUp(QCommandLineParser &parser, const CodecOptionParser &codec) {
    parser.setApplicationDescription(QStringLiteral(
        "Edit a business record, see it as a COBOL CommArea in hexadecimal, and read it back.\n"
        "With a COPYBOOK, show its record (the first unless --record names one) field by field "
        "instead, and with a FILE of records, a "
        "table of them to read, edit and save.\n"
        "Qt's own options, such as -platform NAME or -style NAME, are accepted too."));
    // Qt's options are single-dash words: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                        QStringLiteral("Show the version and exit.")));
    parser.addOptions(codec.options());
    parser.addPositionalArgument(QStringLiteral("COPYBOOK"),
                                 QStringLiteral("A copybook whose record to show."),
                                 QStringLiteral("[COPYBOOK"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A file of its records."),
                                 QStringLiteral("[FILE]]"));
    for (const char *name : kQtOptionsWithValue)
        parser.addOption(hidden(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"))));
    for (const char *name : kQtFlags)
        parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name))));
}

// The command line read, or why it does not read, in a sentence as Qt's own errors are.
std::optional<codec_options::CodecSettings> readArguments(QCommandLineParser &parser,
                                                          const CodecOptionParser &codec, int argc,
                                                          char **argv, QString *error) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 2) {
        *error = QStringLiteral("Unexpected argument '%1'.").arg(files[2]);
        return std::nullopt;
    }
    std::optional<codec_options::CodecSettings> settings = codec.read(parser, error);
    if (!settings) {
        *error += u'.';
        return std::nullopt;
    }
    if (settings->framing == codec_options::Framing::Vbs) {
        *error = QStringLiteral("--records vbs: the record window reads no spanned records; "
                                "commarea decode does.");
        return std::nullopt;
    }
    return settings;
}

// --help, --version or an error, told without a display.
int answer(int &argc, char **argv, const QCommandLineParser &parser, const QString &error) {
    // The usage line names the program as it was started; the core application knows that,
    // and needs no display.
    const QCoreApplication core(argc, argv);
    if (!error.isEmpty()) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n' +
                          parser.helpText());
        return kUsageError;
    }
    if (parser.isSet(QStringLiteral("help")))
        print(stdout, parser.helpText());
    else
        print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    return 0;
}

} // namespace

int refuseCommandLine(const QString &text) {
    print(stderr, QStringLiteral("commarea-demo: ") + text + u'\n');
    return kUsageError;
}

CommandLine readCommandLine(int &argc, char **argv) {
    const CodecOptionParser codec = codecOptions();
    QCommandLineParser parser;
    setUp(parser, codec);
    QString error;
    const std::optional<codec_options::CodecSettings> settings =
        readArguments(parser, codec, argc, argv, &error);
    CommandLine line;
    if (settings && !parser.isSet(QStringLiteral("help")) &&
        !parser.isSet(QStringLiteral("version"))) {
        const QStringList files = parser.positionalArguments();
        line.copybook = files.value(0);
        line.records = files.value(1);
        line.codec = *settings;
        return line;
    }
    line.exitStatus = answer(argc, argv, parser, settings ? QString() : error);
    return line;
}
