// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>
#include <QStringList>

#include <optional>

// What `commarea call` is asked to do. Its own options are read here; the codec options
// (code page, dialect, binary range, record, blanks, free format) are the converter's, read
// by the converter's own parser, with the dialect gnucobol unless one is given.
namespace call {

struct CallOptions {
    converter::Options codec;
    QString module; // empty: the program is found on COB_LIBRARY_PATH
    QString program;
    QString copybookPath;
    QString input;        // empty: standard input
    bool raw = false;     // records of raw bytes in and out, rather than JSON lines
    bool changes = false; // only the fields that changed, before and after
    double timeoutSeconds = 10;
};

struct ParsedCall {
    std::optional<CallOptions> options;
    QString text; // help on standard output (status 0), a usage error on standard error (2)
    int exitStatus = 0;
};

// The arguments as main has them: the program, "call", then the rest.
ParsedCall parseCallCommandLine(const QStringList &arguments);

} // namespace call
