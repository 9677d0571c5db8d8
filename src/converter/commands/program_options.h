// SPDX-License-Identifier: MIT
#pragma once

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

} // namespace commands
