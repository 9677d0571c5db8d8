// SPDX-License-Identifier: MIT
#include "diff.h"

#include "commands/conversion.h"

#include <diff/diff_command.h>

namespace commands {
namespace {

// Blocks are written by encode alone.
const codec_options::CodecOptionParser kCodec(codec_options::CodecOptionParser::kAll &
                                              ~codec_options::CodecOptionParser::BlockSize);

} // namespace

// The closing `true` is namedInErrors: usage errors are led by "diff: " and point to this
// command's own help, which holds the output format and the exit statuses. A change to what
// diff::run writes or returns has to be made in this text too.
DiffCommand::DiffCommand()
    : Command(
          {QStringLiteral("diff"), QStringLiteral("COPYBOOK A B"),
           QStringLiteral("two files compared record by record (diff --help)"),
           QStringLiteral(
               "Compares two files of the copybook's records, record for record and field by "
               "field,\n"
               "through the values decode writes: numbers by value at their picture's scale, text "
               "as\n"
               "it decodes. For each record that differs, one JSON line on standard output:\n"
               "  {\"record\":N,\"fields\":{\"PATH\":{\"a\":VALUE,\"b\":VALUE}},\n"
               "   \"bytes\":[{\"field\":\"PATH\",\"offset\":N,\"a\":\"HEX\",\"b\":\"HEX\"}]}\n"
               "N counts from 1; an occurrence only one record holds has only its side; a view "
               "that\n"
               "does not read is null. \"bytes\" lists what differs in no value: a FILLER, a "
               "field\n"
               "whose values read alike from different bytes, bytes in no field compared. A "
               "record\n"
               "only one file holds is {\"record\":N,\"only\":\"a\"} (or \"b\"). Records of equal\n"
               "bytes are the same without being decoded.\n"
               "Either file may be - for standard input. The exit status is 0 when the files hold\n"
               "the same records, 1 when they differ, 2 for bad usage, a bad copybook, a file "
               "that\n"
               "cannot be read, or a record that does not decode (named by its file and number)."),
           true}) {}

// The same kCodec is read back in run(). With BlockSize masked out of it, that option is not
// offered.
QList<QCommandLineOption> DiffCommand::options() const {
    return kCodec.options() + segmentOptions();
}

int DiffCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    diff::DiffOptions options;
    // options.codec is a full converter::Options, of which this sets only the CodecSettings base;
    // the segments and the copybook's path are filled in after it, so that they are not
    // overwritten.
    static_cast<codec_options::CodecSettings &>(options.codec) = codecSettings(kCodec, parser);
    readSegments(parser, options.codec);
    // Options are read before the arguments are counted, so a bad option value is told first.
    // Exactly three must be left: COPYBOOK, A and B.
    if (arguments.size() != 3)
        throw UsageError(QStringLiteral("a COPYBOOK and two files A and B are needed"));
    // Standard input can be read through only once, so `diff BOOK - -` would have nothing left for
    // the second side. A single "-" passes, on either side.
    if (arguments.at(1) == QLatin1StringView("-") && arguments.at(2) == QLatin1StringView("-"))
        throw UsageError(QStringLiteral("only one of A and B can be standard input"));
    options.codec.copybookPath = arguments.at(0);
    // The two files go beside the codec options, not into codec.inputs, so that each keeps its
    // side: A is "a" in the output and B is "b".
    options.a = arguments.at(1);
    options.b = arguments.at(2);
    return diff::run(options);
}

} // namespace commands
