// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command.h"

#include <codec_options/codec_option_parser.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

// What the commands that run a COBOL program share: --module and --timeout, and the codec
// options with the dialect of this machine's GnuCOBOL unless one is given.
namespace commands {

// --module and --timeout, told as options of `command`.
QList<QCommandLineOption> programOptions(const QString &command);
// The seconds that --timeout gives, or those of a call unless told; throws UsageError.
double timeoutOf(const QCommandLineParser &parser);
// The codec options of a program's CommArea: the dialect gnucobol unless given.
codec_options::CodecOptionParser programCodecOptions(unsigned options);

// PROGRAM and COPYBOOK, the first two arguments, --module, --timeout and the codec options,
// into a command's options; throws UsageError.
template <typename Options>
void readProgram(const QCommandLineParser &parser, const codec_options::CodecOptionParser &codec,
                 const QStringList &arguments, Options &options) {
    options.module = parser.value(QStringLiteral("module"));
    options.timeoutSeconds = timeoutOf(parser);
    options.codec = codecSettings(codec, parser);
    options.program = arguments.value(0);
    options.copybookPath = arguments.value(1);
}

} // namespace commands
