// SPDX-License-Identifier: MIT
#include "call.h"

#include "commands/program_options.h"

#include <call/call_command.h>

namespace commands {
namespace {

using codec_options::CodecOptionParser;

// Turns a `call` command line into call::CallOptions and hands it to call::run, whose result is
// the exit status. kCodec serves both options() and run(), so the codec options offered are the
// ones read back.
const CodecOptionParser kCodec =
    programCodecOptions(CodecOptionParser::kLayout | CodecOptionParser::KeepBlanks);

} // namespace

CallCommand::CallCommand()
    : Command(
          {QStringLiteral("call"), QStringLiteral("PROGRAM COPYBOOK [FILE]"),
           QStringLiteral("each record through a COBOL program (call --help)"),
           QStringLiteral(
               "Calls a COBOL program once for each record of FILE (standard input when none), "
               "with\n"
               "the record as the CommArea it is passed by reference, through GnuCOBOL's runtime "
               "in a\n"
               "process of its own, and writes what the program left in it.\n"
               "What the program displays goes to standard error, each line led by its name. The\n"
               "exit status is 0 when every call came back by GOBACK or STOP RUN, 1 for bad data "
               "or a\n"
               "call that ended otherwise, 2 for bad usage, a bad copybook, or a program or "
               "module\n"
               "that cannot be found or loaded."),
           true}) {}

QList<QCommandLineOption> CallCommand::options() const {
    return programOptions(name()) +
           QList<QCommandLineOption>{
               QCommandLineOption(QStringLiteral("raw"),
                                  QStringLiteral("call: records of raw bytes in and out, rather "
                                                 "than JSON lines.")),
               QCommandLineOption(QStringLiteral("changes"),
                                  QStringLiteral("call: for each call, only the fields that "
                                                 "changed, before and after."))} +
           kCodec.options();
}

int CallCommand::run(const QCommandLineParser &parser, const QStringList &arguments) {
    call::CallOptions options;
    // Handed the arguments before they are counted, so an error thrown here is told ahead of a
    // missing PROGRAM or COPYBOOK.
    readProgram(parser, kCodec, arguments, options);
    options.raw = parser.isSet(QStringLiteral("raw"));
    options.changes = parser.isSet(QStringLiteral("changes"));
    // Tested before the count as well: `call --raw --changes` with no PROGRAM is refused for the
    // pair of options.
    if (options.raw && options.changes)
        throw UsageError(QStringLiteral("--changes writes JSON lines; it does not go with --raw"));
    // The command's own name is already off the list, so two or three arguments pass: PROGRAM,
    // COPYBOOK and perhaps FILE.
    if (arguments.size() < 2)
        throw UsageError(QStringLiteral("a PROGRAM and a COPYBOOK are needed"));
    if (arguments.size() > 3)
        throw UsageError(QStringLiteral("one input FILE at most"));
    // With two arguments, value(2) gives an empty string where at(2) would be out of range; an
    // empty input stands for standard input.
    options.input = arguments.value(2);
    return call::run(options);
}

} // namespace commands
