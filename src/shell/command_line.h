// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_settings.h>

#include <QString>

#include <optional>

// What the command line asks for: the sample's window, or a copybook's record window with a
// file of records or none, and how to read them.
struct CommandLine {
    // Set when the command line is answered without a window: --help, --version, or an error.
    std::optional<int> exitStatus;
    QString copybook; // empty: the sample's window
    QString records;  // empty: a record of the copybook's, blank
    // The record, its dialect and code page, and the FILE's framing; the first 01 record
    // unless one is named.
    codec_options::CodecSettings codec;
};

// Answers --help, --version and a command line in error without opening a window, and so
// without a display. Qt's own options pass through.
CommandLine readCommandLine(int &argc, char **argv);

// Prints "commarea-demo: text" on standard error and gives the exit status of a usage error.
int refuseCommandLine(const QString &text);
