// SPDX-License-Identifier: MIT
// Calls a program that displays without end through Mox.Program, as the window does, until
// its timeout stops it; prints how the call ended, the peak resident memory of this process
// in KiB, and how many lines of output it kept, tab-separated.
//
//     program_loop_bench MODULE TIMEOUT_SECONDS
#include "components/program.h"

#include <QCoreApplication>
#include <QVariant>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODULE TIMEOUT_SECONDS\n", argv[0]);
        return 2;
    }
    Program program;
    program.setProperty("Module", QString::fromLocal8Bit(argv[1]));
    program.setProperty("Name", QStringLiteral("misbehave"));
    program.setProperty("TimeoutSeconds", QVariant::fromValue(qint16(std::atoi(argv[2]))));
    QVariant commArea = QByteArray("Y0005");
    program.Call(commArea);
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    std::printf("%s\t%ld\t%lld\n", qPrintable(program.outcome()), used.ru_maxrss,
                static_cast<long long>(program.output().count(QLatin1Char('\n')) + 1));
    return 0;
}
