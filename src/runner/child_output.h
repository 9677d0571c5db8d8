// SPDX-License-Identifier: MIT
#pragma once

#include "runner/program_caller.h"

#include <QByteArray>
#include <QString>

// The child's standard output and error, read as they come and cut into lines: the
// program's own lines go to the caller, the runtime's ("libcob: ...") are kept as its
// message.
namespace runner {

class ChildOutput {
public:
    explicit ChildOutput(const ProgramCaller::OutputLine &output) : m_output(output) {}

    // Reads what the descriptor holds now; false at its end.
    bool readFrom(int fd, bool standardError);
    // Hands over the last lines that had no end.
    void finish();
    QString runtimeMessage() const { return m_runtime.trimmed(); }

private:
    void take(QByteArray &pending, bool standardError, bool all);
    void line(const QByteArray &text, bool standardError);

    const ProgramCaller::OutputLine &m_output;
    QByteArray m_out;
    QByteArray m_err;
    QString m_runtime;
};

} // namespace runner
