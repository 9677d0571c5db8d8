// SPDX-License-Identifier: MIT
#pragma once

#include <codec_options/codec_settings.h>

#include <QString>
#include <QStringList>

// What `commarea test` is asked to do: its own options, and the codec options, with the
// dialect gnucobol unless one is given.
namespace suite {

struct SuiteOptions {
    codec_options::CodecSettings codec; // --keep-blanks among them
    QString outputPath;                 // -o: where --record writes; empty: standard output
    QString module;                     // empty: the program is found on COB_LIBRARY_PATH
    QString program;
    QString copybookPath;
    QStringList caseFiles;
    QString junitPath; // empty: no JUnit report
    bool record = false;
    int jobs = 0; // 0: every core
    double timeoutSeconds = 10;
};

} // namespace suite
