// SPDX-License-Identifier: MIT
#include "inspect.h"

#include "commands/conversion.h"

#include <inspect/inspect_command.h>

namespace commands {
namespace {

using codec_options::CodecOptionParser;

// decode's options that read records, so that the decode command printed takes what was
// given; records framed by a length field are not told apart from fixed ones here.
const CodecOptionParser kCodec(CodecOptionParser::kAll &
                               ~(CodecOptionParser::BlockSize | CodecOptionParser::LengthField |
                                 CodecOptionParser::LengthAdjust));

} // namespace

// As for diff, the closing `true` has usage errors name the command and point to this help. The
// text also lists the decode options that are not taken, so it has to follow kCodec and options()
// when either changes.
InspectCommand::InspectCommand()
    : Command(
          {QStringLiteral("inspect"), QStringLiteral("FILE [COPYBOOK]"),
           QStringLiteral("what a file most likely is (inspect --help)"),
           QStringLiteral(
               "Reads the first bytes of FILE (4 MiB at most) and says what it most likely is, "
               "one\n"
               "line of KEY: VALUE each:\n"
               "  framing: fixed LENGTH, rdw big, rdw little, vb, vbs or unknown\n"
               "  encoding: ascii, ebcdic or unknown\n"
               "  codepage: the code page its text reads best in (codepage-tie: those as good)\n"
               "each with a KEY-certainty: a fraction from 0 to 1 and certain (0.9 or more), "
               "likely\n"
               "(0.6 or more), unsure or unknown. With a COPYBOOK it also says how many of its "
               "records\n"
               "the file holds, which fields fail in the first 10 of them, and the decode "
               "command to\n"
               "use.\n"
               "The codec options of decode below are taken for the copybook's check and its "
               "decode\n"
               "command in place of the guesses; decode's --format, --on-error, --output, "
               "--threads,\n"
               "--block-size, --record-length-field and --record-length-adjust are not. The exit "
               "status\n"
               "is 0 when the framing is told, 1 when it is unknown, 2 for bad usage, a bad "
               "copybook or\n"
               "a file that cannot be read."),
           true}) {}

// decode's own --format, --on-error, --output, --threads and --keep-filler are left out simply by
// not being added here: they come from ConversionCommand, not from the codec parser.
QList<QCommandLineOption> InspectCommand::options() const {
    return kCodec.options() + segmentOptions();
}

int InspectCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    inspect::InspectOptions options;
    // Sets only the CodecSettings base of options.codec, so it stands before the lines that fill
    // in segments, path and inputs.
    static_cast<codec_options::CodecSettings &>(options.codec) = codecSettings(kCodec, parser);
    readSegments(parser, options.codec);
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("a FILE is needed"));
    if (arguments.size() > 2)
        throw UsageError(QStringLiteral("one FILE and at most one COPYBOOK are inspected"));
    options.file = arguments.at(0);
    if (options.file == QLatin1StringView("-"))
        throw UsageError(QStringLiteral("FILE is a file, not standard input"));
    // Empty when only FILE was given, where at(1) would be out of range. The path is kept twice:
    // here, and in the codec options below in the place where decode has its copybook.
    options.copybook = arguments.value(1);
    options.codec.copybookPath = options.copybook;
    // Makes the codec options those of a decode of this one file, with the copybook's path set
    // above.
    options.codec.inputs = QStringList{options.file};
    // Asks whether the option was typed, not what it says: --records given with its default value
    // still counts as given and takes the place of the guess.
    options.framingGiven = parser.isSet(QStringLiteral("records"));
    // Goes by the settings rather than by isSet(): an empty name counts as not given, and the
    // guess is then used.
    options.codePageGiven = !options.codec.codePage.isEmpty();
    // decodeRefusal is handed over as a function, so the inspect code can put a decode command
    // line to decode's own rules without including the commands. It expects the arguments to begin
    // with "decode" and answers with an empty string when decode takes them.
    return inspect::run(options, decodeRefusal);
}

} // namespace commands
