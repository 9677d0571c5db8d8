// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

// What the command line asks for: the sample's window, or a copybook's record window with a
// file of records or none, and how to read them.
struct CommandLine {
    // Set when the command line is answered without a window: --help, --version, or an error.
    std::optional<int> exitStatus;
    QString copybook; // empty: the sample's window
    QString records;  // empty: a record of the copybook's, blank
    QString record;   // the 01 record; empty: the first
    QString codePage; // empty: the dialect's own
    QString dialect = QStringLiteral("ibm");
    QString binarySize;                        // 2-4-8 or 1-2-4-8; empty: the dialect's own
    QString framing = QStringLiteral("fixed"); // fixed, rdw or vb
    bool freeFormat = false;
    bool fullBinary = false; // --binary full
};

// Answers --help, --version and a command line in error without opening a window, and so
// without a display. Qt's own options pass through.
CommandLine readCommandLine(int &argc, char **argv);

// Prints "commarea-demo: text" on standard error and gives the exit status of a usage error.
int refuseCommandLine(const QString &text);
