// SPDX-License-Identifier: MIT
#include "program_options.h"

#include "commands/command.h"

namespace commands {
namespace {

// Gives the commands that run a COBOL program their shared options and checks the timeout. The
// command's name goes into the help texts, and timeoutOf reads back the option that programOptions
// defines, so a parser needs those options first. Both limits are in seconds, the longest being
// 86400.
constexpr double kLongestTimeout = 24 * 60 * 60;
constexpr double kTimeoutUnlessTold = 10;

} // namespace

QList<QCommandLineOption> programOptions(const QString &command) {
    return {QCommandLineOption(QStringLiteral("module"),
                               QStringLiteral("%1: loads the program's module first; without it "
                                              "the program is found by name on "
                                              "COB_LIBRARY_PATH.")
                                   .arg(command),
                               QStringLiteral("FILE.so")),
            QCommandLineOption(QStringLiteral("timeout"),
                               QStringLiteral("%1: ends a program that runs longer (default %2).")
                                   .arg(command)
                                   .arg(kTimeoutUnlessTold),
                               QStringLiteral("SECONDS"))};
}

double timeoutOf(const QCommandLineParser &parser) {
    if (!parser.isSet(QStringLiteral("timeout")))
        return kTimeoutUnlessTold;
    const QString given = parser.value(QStringLiteral("timeout"));
    bool ok = false;
    const double seconds = given.toDouble(&ok);
    if (!ok || !(seconds > 0) || seconds > kLongestTimeout)
        throw UsageError(
            QStringLiteral("--timeout: '%1' is not a number of seconds above 0 and at most %2")
                .arg(given)
                .arg(kLongestTimeout));
    return seconds;
}

codec_options::CodecOptionParser programCodecOptions(unsigned options) {
    // The program runs on this machine, so its records are GnuCOBOL's unless told.
    codec_options::CodecSettings defaults;
    defaults.compiler = copybook::Compiler::GnuCobol;
    return codec_options::CodecOptionParser(options, defaults);
}

} // namespace commands
