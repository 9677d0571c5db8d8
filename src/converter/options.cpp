// SPDX-License-Identifier: MIT
#include "options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace converter {
namespace {

// Turns the command line into an Options value, or into a text to print with a status number.
// parseCommandLine declares the options to Qt's parser, answers help and version, and then settles
// the command and its files before it looks at the other options. Options with a fixed set of
// values go through choose, which matches the text against a list of these name and value pairs,
// the value being an enum or bool stored as int. A refusal ends the parsing through usageError, so
// Options are returned only when every check on the way has passed.
struct Choice {
    const char *name;
    int value;
};

// The value of a one-of option, or nullopt with the accepted names in error.
template <typename Enum>
std::optional<Enum> choose(const QString &option, const QString &given,
                           std::initializer_list<Choice> choices, QString &error) {
    // The names gathered so far are used only when none matches. The comparison is exact, case
    // included, so "JSON" is not "json".
    QStringList names;
    for (const Choice &choice : choices) {
        if (given == QLatin1StringView(choice.name))
            return static_cast<Enum>(choice.value);
        names << QString::fromLatin1(choice.name);
    }
    // One arg call with all three texts, so that a % sign in what the user typed is not taken for
    // a place to fill in. For --format xml it reads "--format: 'xml' is not one of json, csv".
    error = QStringLiteral("--%1: '%2' is not one of %3")
                .arg(option, given, names.join(QStringLiteral(", ")));
    return std::nullopt;
}

ParsedCommandLine usageError(const QString &message) {
    // No Options, and 2 as the status, where help, version and a good command line carry 0.
    return {
        std::nullopt,
        QStringLiteral("commarea: %1\nTry 'commarea --help' for more information.\n").arg(message),
        2};
}

} // namespace

ParsedCommandLine parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts COBOL records, laid out by a copybook, to JSON lines or CSV and back.\n\n"
        "Commands:\n"
        "  layout COPYBOOK           the copybook's items, their offsets and lengths\n"
        "  codepages                 the code pages that --codepage takes\n"
        "  decode COPYBOOK [FILE...] records to JSON lines (or CSV)\n"
        "  encode COPYBOOK [FILE...] JSON lines to records\n"
        "  call PROGRAM COPYBOOK [FILE] each record through a COBOL program (call --help)\n"
        "  diff COPYBOOK A B         two files compared record by record (diff --help)"));
    // A word after a single dash is one long option, so -threads means --threads rather than a run
    // of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows the program's version."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("layout: one JSON array of the items."));
    // The last argument is the default that value() returns when the option is absent, so choose
    // can run without asking whether it was given. The same goes for dialect, binary, records and
    // on-error.
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("decode: json (the default) or csv."),
                                    QStringLiteral("FORMAT"), QStringLiteral("json"));
    // Declared without a default value, because the default depends on the dialect; when it is
    // absent, options.codePage is left empty.
    const QCommandLineOption codePage(
        QStringLiteral("codepage"),
        QStringLiteral("The records' code page: 037 (the default for ibm), 273, ..., 1141, "
                       "latin1 (the default for gnucobol), ascii; codepages lists them."),
        QStringLiteral("NAME"));
    const QCommandLineOption dialect(QStringLiteral("dialect"),
                                     QStringLiteral("ibm (the default) or gnucobol."),
                                     QStringLiteral("NAME"), QStringLiteral("ibm"));
    // Without a default value as well: whether it was given is asked separately below, so that the
    // choice can be left to the compiler.
    const QCommandLineOption binarySize(
        QStringLiteral("binary-size"),
        QStringLiteral("The bytes of binary items by their digits: 2-4-8 (the default for ibm) "
                       "or 1-2-4-8 (the default for gnucobol)."),
        QStringLiteral("SIZES"));
    const QCommandLineOption binary(
        QStringLiteral("binary"),
        QStringLiteral(
            "COMP and BINARY hold their picture's digits (picture, the default) or their "
            "whole binary range (full)."),
        QStringLiteral("RANGE"), QStringLiteral("picture"));
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("Which 01 record of the copybook."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption records(
        QStringLiteral("records"),
        QStringLiteral("fixed (the default), rdw, or vb (blocks of them)."),
        QStringLiteral("FRAMING"), QStringLiteral("fixed"));
    const QCommandLineOption keepBlanks(QStringLiteral("keep-blanks"),
                                        QStringLiteral("Text keeps its trailing blanks."));
    const QCommandLineOption keepFiller(
        QStringLiteral("keep-filler"),
        QStringLiteral("decode: each FILLER's bytes in hexadecimal, which encode writes back."));
    const QCommandLineOption onError(
        QStringLiteral("on-error"),
        QStringLiteral("stop (the default) at the first bad record, or skip it."),
        QStringLiteral("POLICY"), QStringLiteral("stop"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Writes to FILE, which appears only complete."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption threads(
        QStringLiteral("threads"), QStringLiteral("Threads to decode with (default: every core)."),
        QStringLiteral("N"));
    const QCommandLineOption segmentField(
        QStringLiteral("segment-field"),
        QStringLiteral("The field whose value picks each record's view of REDEFINES."),
        QStringLiteral("NAME"));
    const QCommandLineOption segment(
        QStringLiteral("segment"),
        QStringLiteral("A record whose segment field is VALUE holds the view, or is the 01 record, "
                       "NAME (repeatable)."),
        QStringLiteral("VALUE=NAME"));
    const QCommandLineOption freeFormat(QStringLiteral("free"),
                                        QStringLiteral("The copybook is in free format."));
    // The parser knows an option only once it is added here; a new one that is declared above but
    // left out of this list would be refused as unknown.
    parser.addOptions({help, version, json, format, codePage, dialect, binarySize, binary, record,
                       records, keepBlanks, onError, output, threads, freeFormat, segmentField,
                       segment, keepFiller});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("layout, decode, encode or codepages."));
    parser.addPositionalArgument(QStringLiteral("copybook"),
                                 QStringLiteral("The copybook that lays out the records."));
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Input files; standard input when none."),
                                 QStringLiteral("[FILE...]"));

    // parse() reports a fault and returns, where process() would print it and end the program
    // itself. It has to run before any isSet or value call. An unknown option is refused here even
    // when --help is given with it.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Answered before the command is looked for, so that --help and --version work alone.
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText(), 0};
    if (parser.isSet(version)) {
        return {std::nullopt,
                QStringLiteral("commarea %1\n").arg(QCoreApplication::applicationVersion()), 0};
    }

    // By position: the command at 0, the copybook at 1, and the input files from 2 on.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(
            QStringLiteral("a command is needed: layout, decode, encode or codepages"));
    QString error;
    Options options;
    // The message that choose leaves in error is not shown for the command; the shorter one below
    // takes its place.
    const auto command = choose<Command>(QStringLiteral("command"), positional.front(),
                                         {{"layout", int(Command::Layout)},
                                          {"decode", int(Command::Decode)},
                                          {"encode", int(Command::Encode)},
                                          {"codepages", int(Command::CodePages)}},
                                         error);
    if (!command)
        return usageError(QStringLiteral("unknown command '%1'").arg(positional.front()));
    options.command = *command;
    // Leaves before the remaining options are read, so their values are not checked for this
    // command and the other fields of options keep their initial values.
    if (options.command == Command::CodePages) {
        if (positional.size() > 1)
            return usageError(QStringLiteral("codepages takes no copybook and no files"));
        return {options, QString(), 0};
    }
    if (positional.size() < 2)
        return usageError(QStringLiteral("%1: a copybook is needed").arg(positional.front()));
    options.copybookPath = positional.at(1);
    // Empty when no file is named, which the help describes as standard input.
    options.inputs = positional.mid(2);
    if (options.command == Command::Layout && !options.inputs.isEmpty())
        return usageError(QStringLiteral("layout takes a copybook and no files"));

    options.layoutJson = parser.isSet(json);
    // This choice and the ones after it are all made before any is tested. They share error, and
    // each failure overwrites it, so when several values are wrong the message is about the last
    // one in the order of these calls.
    const auto outputFormat = choose<OutputFormat>(
        QStringLiteral("format"), parser.value(format),
        {{"json", int(OutputFormat::JsonLines)}, {"csv", int(OutputFormat::Csv)}}, error);
    const auto compiler = choose<copybook::Compiler>(
        QStringLiteral("dialect"), parser.value(dialect),
        {{"ibm", int(copybook::Compiler::Ibm)}, {"gnucobol", int(copybook::Compiler::GnuCobol)}},
        error);
    const auto framing = choose<Framing>(
        QStringLiteral("records"), parser.value(records),
        {{"fixed", int(Framing::Fixed)}, {"rdw", int(Framing::Rdw)}, {"vb", int(Framing::Vb)}},
        error);
    const auto policy = choose<ErrorPolicy>(
        QStringLiteral("on-error"), parser.value(onError),
        {{"stop", int(ErrorPolicy::Stop)}, {"skip", int(ErrorPolicy::Skip)}}, error);
    // An optional<bool>, so "picture" gives a present false, which is not the same as no value.
    // The test below, !binaryRange, asks whether there is a value, not which one it is.
    const auto binaryRange = choose<bool>(QStringLiteral("binary"), parser.value(binary),
                                          {{"picture", int(false)}, {"full", int(true)}}, error);
    // Not given: the compiler's own.
    const auto sizes = parser.isSet(binarySize)
                           ? choose<copybook::BinarySizes>(
                                 QStringLiteral("binary-size"), parser.value(binarySize),
                                 {{"2-4-8", int(copybook::BinarySizes::TwoFourEight)},
                                  {"1-2-4-8", int(copybook::BinarySizes::OneTwoFourEight)}},
                                 error)
                           : std::nullopt;
    // An empty sizes has two meanings: the option was not given, which is fine, or its value was
    // not accepted. This tells them apart.
    const bool sizesRefused = parser.isSet(binarySize) && !sizes;
    // Past this test the optionals can be read with *, except sizes, which is handed on as it is
    // and may be empty.
    if (!outputFormat || !compiler || sizesRefused || !binaryRange || !framing || !policy)
        return usageError(error);
    // Json is the default, so encode without --format passes.
    if (options.command == Command::Encode && *outputFormat == OutputFormat::Csv)
        return usageError(QStringLiteral("encode reads JSON lines; --format csv is for decode"));
    options.format = *outputFormat;
    options.compiler = *compiler;
    options.binarySizes = sizes;
    options.fullBinary = *binaryRange;
    options.framing = *framing;
    options.onError = *policy;
    options.codePage = parser.value(codePage);
    // Record, field and view names are put in upper case, so they can be typed in either case. The
    // code page and the output path stay as typed.
    options.recordName = parser.value(record).toUpper();
    options.keepBlanks = parser.isSet(keepBlanks);
    options.keepFiller = parser.isSet(keepFiller);
    options.outputPath = parser.value(output);
    options.freeFormat = parser.isSet(freeFormat);
    options.segmentField = parser.value(segmentField).toUpper();
    // values() returns every --segment in the order given, and that order is kept; a VALUE given
    // twice makes two entries.
    for (const QString &given : parser.values(segment)) {
        // Splits at the first equals sign, so "A=B=C" is the value A with the name B=C, and a
        // value cannot hold an equals sign itself. "A=" is refused, as its size 2 is the sign's
        // index 1 plus one, but "=X" passes with an empty value. The value keeps its case, unlike
        // the name.
        const qsizetype equals = given.indexOf(u'=');
        if (equals < 0 || given.size() == equals + 1)
            return usageError(QStringLiteral("--segment: '%1' is not VALUE=NAME").arg(given));
        options.segments.emplace_back(given.left(equals), given.mid(equals + 1).toUpper());
    }
    // True when one is given without the other: no field but some segments, or a field and no
    // segments. Both or neither pass.
    if (options.segmentField.isEmpty() != options.segments.empty())
        return usageError(QStringLiteral("--segment-field and --segment go together"));
    // Without the option, options.threads keeps its initial value.
    if (parser.isSet(threads)) {
        bool ok = false;
        // toInt clears ok for text that is not a whole number or does not fit an int, such as
        // "1.5", so ok is tested along with the range. 1 and 1024 are both accepted.
        options.threads = parser.value(threads).toInt(&ok);
        if (!ok || options.threads < 1 || options.threads > 1024) {
            return usageError(QStringLiteral("--threads: '%1' is not a number from 1 to 1024")
                                  .arg(parser.value(threads)));
        }
    }
    return {options, QString(), 0};
}

} // namespace converter
