// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <codec_options/named_values.h>
#include <converter/codec_choice.h>
#include <converter/conversion.h>
#include <converter/failure.h>

namespace commands {
namespace {

using codec_options::NamedValue;
using converter::ErrorPolicy;
using converter::OutputFormat;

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
    if (!parser.isSet(QStringLiteral("threads")))
        return;
    const QString threads = parser.value(QStringLiteral("threads"));
    bool ok = false;
    options.threads = threads.toInt(&ok);
    if (!ok || options.threads < 1 || options.threads > kMostThreads)
        throw UsageError(QStringLiteral("--threads: '%1' is not a number from 1 to %2")
                             .arg(threads)
                             .arg(kMostThreads));
}

} // namespace

ConversionCommand::ConversionCommand(const QString &name, const QString &summary, bool decodes)
    : Command({name, QStringLiteral("COPYBOOK [FILE...]"), summary}), m_decodes(decodes) {}

DecodeCommand::DecodeCommand()
    : ConversionCommand(QStringLiteral("decode"), QStringLiteral("records to JSON lines (or CSV)"),
                        true) {}

EncodeCommand::EncodeCommand()
    : ConversionCommand(QStringLiteral("encode"), QStringLiteral("JSON lines to records"), false) {}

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

int ConversionCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("%1: a copybook is needed").arg(name()));
    converter::Options options;
    static_cast<codec_options::CodecSettings &>(options) = codecSettings(kCodec, parser);
    options.decoding = m_decodes;
    options.copybookPath = arguments.front();
    options.inputs = arguments.mid(1);
    readRun(parser, options);
    // encode reads kept FILLERs whether or not it is told.
    options.keepFiller = parser.isSet(QStringLiteral("keep-filler"));
    if (!m_decodes && options.format == OutputFormat::Csv)
        throw UsageError(QStringLiteral("encode reads JSON lines; --format csv is for decode"));
    readSegments(parser, options);
    const copybook::Copybook book = converter::readCopybook(options.copybookPath, options);
    converter::ignoreClosedPipes();
    return converter::convert(options, book, converter::dialectOf(options));
}

QList<QCommandLineOption> segmentOptions() {
    return {QCommandLineOption(
                QStringLiteral("segment-field"),
                QStringLiteral("The field whose value picks each record's view of REDEFINES."),
                QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("segment"),
                               QStringLiteral("A record whose segment field is VALUE holds the "
                                              "view, or is the 01 record, NAME (repeatable)."),
                               QStringLiteral("VALUE=NAME"))};
}

void readSegments(const QCommandLineParser &parser, converter::Options &options) {
    options.segmentField = parser.value(QStringLiteral("segment-field")).toUpper();
    for (const QString &given : parser.values(QStringLiteral("segment"))) {
        const qsizetype equals = given.indexOf(u'=');
        if (equals < 0 || given.size() == equals + 1)
            throw UsageError(QStringLiteral("--segment: '%1' is not VALUE=NAME").arg(given));
        options.segments.emplace_back(given.left(equals), given.mid(equals + 1).toUpper());
    }
    if (options.segmentField.isEmpty() != options.segments.empty())
        throw UsageError(QStringLiteral("--segment-field and --segment go together"));
}

} // namespace commands
