// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The processes a called test program started: it writes their numbers, blank-separated,
// to the file that MISBEHAVE_PIDS names.
inline QList<QByteArray> processesStarted(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().simplified().split(' ');
}

// Whether a process the program started is gone: no longer there, ended, or its number now
// another program's.
inline bool processGone(const QByteArray &pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return true;
    const QByteArray name = line.mid(open + 1, close - open - 1);
    return line.mid(close + 2, 1) == "Z" || (name != "sleep" && name != "sh");
}
