// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Runs the built converter as a user would, with bytes on its standard input.
struct CommareaRun {
    // Stays -1 when the program does not start, overruns its time or crashes, so a test that
    // compares it with 0 or 1 fails in each case.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline CommareaRun runProgram(const QString &program, const QStringList &arguments,
                              const QByteArray &input = {}) {
    QProcess process;
    process.start(program, arguments);
    CommareaRun run;
    if (!process.waitForStarted()) {
        run.err = "did not start";
        return run;
    }
    process.write(input);
    // Ends the program's input after the written bytes; a program that reads to the end of its
    // input would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to go before its QProcess is destroyed.
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline CommareaRun runCommarea(const QStringList &arguments, const QByteArray &input = {}) {
    return runProgram(QStringLiteral(COMMAREA_PROGRAM), arguments, input);
}

inline QString testFile(const char *name) {
    return QStringLiteral(CONVERTER_TEST_DIR "/") + QLatin1StringView(name);
}
