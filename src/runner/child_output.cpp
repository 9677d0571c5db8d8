// SPDX-License-Identifier: MIT
#include "child_output.h"

#include <unistd.h>

#include <cerrno>

namespace runner {
namespace {

// A program that writes without an end of line is still shown, in pieces of this size.
constexpr qsizetype kLongestLine = 64 * 1024;
// The runtime's message is kept to this much; a program that loops on errors says no more.
constexpr qsizetype kLongestRuntimeMessage = 16 * 1024;

} // namespace

bool ChildOutput::readFrom(int fd, bool standardError) {
    QByteArray &pending = standardError ? m_err : m_out;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, qsizetype(got));
            take(pending, standardError, false);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && errno == EAGAIN;
    }
}

void ChildOutput::finish() {
    take(m_out, false, true);
    take(m_err, true, true);
}

void ChildOutput::take(QByteArray &pending, bool standardError, bool all) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pending.indexOf('\n', start);
        if (end < 0)
            break;
        line(pending.mid(start, end - start), standardError);
        start = end + 1;
    }
    while (pending.size() - start >= kLongestLine) {
        line(pending.mid(start, kLongestLine), standardError);
        start += kLongestLine;
    }
    if (all && start < pending.size()) {
        line(pending.mid(start), standardError);
        start = pending.size();
    }
    pending.remove(0, start);
}

void ChildOutput::line(const QByteArray &text, bool standardError) {
    if (standardError && text.startsWith("libcob: ")) {
        if (m_runtime.size() < kLongestRuntimeMessage)
            m_runtime += QString::fromLocal8Bit(text) + QLatin1Char('\n');
        return;
    }
    if (m_output)
        m_output(text);
}

} // namespace runner
