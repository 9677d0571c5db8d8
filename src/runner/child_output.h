// SPDX-License-Identifier: MIT
#pragma once

#include "runner/program_caller.h"

#include <QByteArray>
#include <QStringList>

#include <deque>

// The child's standard output and error, read as they come and cut into lines. The first
// part is handed on as it comes and the last part at the end, with a line between them that
// says how much was left out, so that a program that writes without end costs the caller a
// bounded amount of memory.
namespace runner {

class ChildOutput {
public:
    explicit ChildOutput(const ProgramCaller::OutputLine &output) : m_output(output) {}

    enum class Read { Got, Nothing, Ended };
    // Reads one slice of what the descriptor holds now.
    Read readSlice(int fd, bool standardError);
    // Reads what the descriptor holds now, up to a bound: a process that outlived the call
    // may still be writing.
    void drain(int fd, bool standardError);
    // Hands over the last lines that had no end, then the part kept for the end.
    void finish();
    const QStringList &warnings() const { return m_warnings; }
    qint64 linesLeftOut() const { return m_linesLeftOut; }
    qint64 bytesLeftOut() const { return m_bytesLeftOut; }

private:
    struct Line {
        QByteArray text;
        OutputKind kind;
    };
    void take(QByteArray &pending, bool standardError, bool all);
    void line(const QByteArray &text, bool standardError);
    void hand(const QByteArray &text, OutputKind kind);

    const ProgramCaller::OutputLine &m_output;
    QByteArray m_out;
    QByteArray m_err;
    QStringList m_warnings;
    qsizetype m_headBytes = 0;
    std::deque<Line> m_tail;
    qsizetype m_tailBytes = 0;
    qint64 m_linesLeftOut = 0;
    qint64 m_bytesLeftOut = 0;
};

} // namespace runner
