// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <codec_options/named_values.h>
#include <codec_options/segment_options.h>
#include <converter/codec_choice.h>
#include <converter/conversion.h>
#include <converter/failure.h>

#include <QCoreApplication>

namespace commands {
namespace {

using codec_options::NamedValue;
using converter::ErrorPolicy;
using converter::OutputFormat;

// Turns the command lines of decode and encode into one converter::Options and runs the conversion
// with it. The two commands differ by the flag their constructors pass; read() fills the options
// and refuses what does not fit the direction, and run() goes on to the copybook and the
// conversion. As read() stops short of that, decodeRefusal() can use it to try a command line
// without converting anything. The segment functions at the end turn codec_options' error strings
// into UsageError, for other commands too.
const codec_options::CodecOptionParser kCodec(codec_options::CodecOptionParser::kAll);

constexpr NamedValue kFormats[] = {{"json", int(OutputFormat::JsonLines)},
                                   {"csv", int(OutputFormat::Csv)}};
constexpr NamedValue kPolicies[] = {{"stop", int(ErrorPolicy::Stop)},
                                    {"skip", int(ErrorPolicy::Skip)}};
constexpr int kMostThreads = 1024;

// --format, --on-error, --output and --threads.
void readRun(const QCommandLineParser &parser, converter::Options &options) {
    QString error;
    if (!codec_options::readNamed(parser, QStringLiteral("format"), kFormats, options.format,
                                  &error) ||
        !codec_options::readNamed(parser, QStringLiteral("on-error"), kPolicies, options.onError,
                                  &error))
        throw UsageError(error);
    options.outputPath = parser.value(QStringLiteral("output"));
    // Leaves the default that converter::Options holds. Reading the value regardless would give an
    // empty string, which the test below refuses.
    if (!parser.isSet(QStringLiteral("threads")))
        return;
    const QString threads = parser.value(QStringLiteral("threads"));
    bool ok = false;
    // toInt() clears ok for an empty value, for "4x" and for a number too large for int. 0 and
    // 1025 do parse and are caught by the range instead.
    options.threads = threads.toInt(&ok);
    if (!ok || options.threads < 1 || options.threads > kMostThreads)
        throw UsageError(QStringLiteral("--threads: '%1' is not a number from 1 to %2")
                             .arg(threads)
                             .arg(kMostThreads));
}

} // namespace

// No description and no namedInErrors are given, so the help shows the summary as its text, and
// usage errors point to the program's help.
ConversionCommand::ConversionCommand(const QString &name, const QString &summary, bool decodes)
    : Command({name, QStringLiteral("COPYBOOK [FILE...]"), summary}), m_decodes(decodes) {}

DecodeCommand::DecodeCommand()
    : ConversionCommand(QStringLiteral("decode"), QStringLiteral("records to JSON lines (or CSV)"),
                        true) {}

EncodeCommand::EncodeCommand()
    : ConversionCommand(QStringLiteral("encode"), QStringLiteral("JSON lines to records"), false) {}

// Both commands offer the same list, the decode-only options included: `encode --format csv`
// parses, and it is read() that refuses it with a reason.
QList<QCommandLineOption> ConversionCommand::options() const {
    return QList<QCommandLineOption>{QCommandLineOption(
               QStringLiteral("format"), QStringLiteral("decode: json (the default) or csv."),
               QStringLiteral("FORMAT"))} +
           kCodec.options() +
           QList<QCommandLineOption>{
               QCommandLineOption(
                   QStringLiteral("on-error"),
                   QStringLiteral("stop (the default) at the first bad record, or skip it."),
                   QStringLiteral("POLICY")),
               QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("Writes to FILE, which appears only complete."),
                                  QStringLiteral("FILE")),
               QCommandLineOption(QStringLiteral("threads"),
                                  QStringLiteral("Threads to decode with (default: every core)."),
                                  QStringLiteral("N")),
               QCommandLineOption(QStringLiteral("keep-filler"),
                                  QStringLiteral("decode: each FILLER's bytes in hexadecimal, "
                                                 "which encode writes back.")),
           } +
           segmentOptions();
}

converter::Options ConversionCommand::read(const QCommandLineParser &parser,
                                           const QStringList &arguments) const {
    // The command's name is put in by hand, since usageError() adds it only for commands with
    // namedInErrors.
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("%1: a copybook is needed").arg(name()));
    converter::Options options;
    // Assigns just the CodecSettings base of the options. It has to come before the fields are
    // filled one by one, as it overwrites whatever that base held.
    static_cast<codec_options::CodecSettings &>(options) = codecSettings(kCodec, parser);
    options.decoding = m_decodes;
    options.copybookPath = arguments.front();
    options.inputs = arguments.mid(1);
    readRun(parser, options);
    // encode reads kept FILLERs whether or not it is told.
    options.keepFiller = parser.isSet(QStringLiteral("keep-filler"));
    // Needs options.format from readRun() above. `encode --format json` passes, being what encode
    // reads anyway.
    if (!m_decodes && options.format == OutputFormat::Csv)
        throw UsageError(QStringLiteral("encode reads JSON lines; --format csv is for decode"));
    readSegments(parser, options);
    return options;
}

int ConversionCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    // The command line is read in full first, so a usage error is told before the copybook is
    // looked at.
    const converter::Options options = read(parser, arguments);
    const copybook::Copybook book = converter::readCopybook(options.copybookPath, options);
    converter::ignoreClosedPipes();
    return converter::convert(options, book, converter::dialectOf(options));
}

// Runs the same parse and the same read() as a real decode, so its answer follows decode's rules
// as they change. Qt's message comes back for a line that does not parse, the UsageError's for one
// that parses but is refused.
QString decodeRefusal(const QStringList &arguments) {
    const DecodeCommand decode;
    QCommandLineParser parser;
    setUpParser(parser, decode);
    // parse() takes the first string for the program's name and skips it. Without the name in
    // front, "decode" would be skipped instead, and mid(1) below would then drop the copybook.
    if (!parser.parse(QStringList{QCoreApplication::applicationName()} + arguments))
        return parser.errorText();
    try {
        // The options read are thrown away; only whether read() throws matters. Exceptions other
        // than UsageError are not turned into a message here.
        decode.read(parser, parser.positionalArguments().mid(1));
    } catch (const UsageError &error) {
        return error.message();
    }
    return {};
}

QList<QCommandLineOption> segmentOptions() {
    return codec_options::segmentOptions();
}

void readSegments(const QCommandLineParser &parser, converter::Options &options) {
    QString error;
    std::optional<codec_options::SegmentChoice> choice =
        codec_options::readSegments(parser, &error);
    if (!choice)
        throw UsageError(error);
    // Set even when neither option was given: the empty field then says that no view is chosen by
    // value.
    options.segmentField = choice->field;
    options.segments = std::move(choice->segments);
}

} // namespace commands
