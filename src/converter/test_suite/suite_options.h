// SPDX-License-Identifier: MIT
#pragma once

#include <converter/options.h>

#include <QString>
#include <QStringList>

#include <optional>

// What `commarea test` is asked to do. Its own options are read here; the codec options are
// the converter's, read by the converter's own parser, with the dialect gnucobol unless one
// is given.
namespace suite {

struct SuiteOptions {
    converter::Options codec; // --keep-blanks among them; outputPath is -o
    QString module;           // empty: the program is found on COB_LIBRARY_PATH
    QString program;
    QString copybookPath;
    QStringList caseFiles;
    QString junitPath; // empty: no JUnit report
    bool record = false;
    int jobs = 0; // 0: every core
    double timeoutSeconds = 10;
};

struct ParsedSuite {
    std::optional<SuiteOptions> options;
    QString text; // help on standard output (status 0), a usage error on standard error (2)
    int exitStatus = 0;
};

// The arguments as main has them: the program, "test", then the rest.
ParsedSuite parseSuiteCommandLine(const QStringList &arguments);

} // namespace suite
