// SPDX-License-Identifier: MIT
#include "child_output.h"

#include <unistd.h>

#include <cerrno>

namespace runner {
namespace {

// A program that writes without an end of line is still shown, in pieces of this size.
constexpr qsizetype kLongestLine = 64 * 1024;
// How much of the output is kept at its start and at its end.
constexpr qsizetype kHeadBytes = 64 * 1024;
constexpr qsizetype kTailBytes = 64 * 1024;
// What one pass of the caller's loop reads, so that it looks at the clock often.
constexpr std::size_t kSlice = 64 * 1024;
// What is read from a pipe once the call has ended: far more than a pipe holds.
constexpr qsizetype kMostDrained = 4 * 1024 * 1024;
constexpr qsizetype kMostWarnings = 16;

} // namespace

ChildOutput::Read ChildOutput::readSlice(int fd, bool standardError) {
    static thread_local char buffer[kSlice];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            QByteArray &pending = standardError ? m_err : m_out;
            pending.append(buffer, qsizetype(got));
            take(pending, standardError, false);
            return Read::Got;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 && errno == EAGAIN ? Read::Nothing : Read::Ended;
    }
}

void ChildOutput::drain(int fd, bool standardError) {
    for (qsizetype read = 0; read < kMostDrained; read += qsizetype(kSlice)) {
        if (readSlice(fd, standardError) != Read::Got)
            return;
    }
}

void ChildOutput::finish() {
    take(m_out, false, true);
    take(m_err, true, true);
    if (m_linesLeftOut > 0)
        hand(QStringLiteral("%1 lines (%2 bytes) of output left out")
                 .arg(m_linesLeftOut)
                 .arg(m_bytesLeftOut)
                 .toUtf8(),
             OutputKind::LeftOut);
    for (const Line &kept : m_tail)
        hand(kept.text, kept.kind);
    m_tail.clear();
}

void ChildOutput::take(QByteArray &pending, bool standardError, bool all) {
    // A long line is cut every kLongestLine bytes from its start, however the reads fell.
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pending.indexOf('\n', start);
        if (end >= 0 && end - start <= kLongestLine) {
            line(pending.mid(start, end - start), standardError);
            start = end + 1;
        } else if (pending.size() - start >= kLongestLine) {
            line(pending.mid(start, kLongestLine), standardError);
            start += kLongestLine;
        } else {
            break;
        }
    }
    if (all && start < pending.size()) {
        line(pending.mid(start), standardError);
        start = pending.size();
    }
    pending.remove(0, start);
}

void ChildOutput::line(const QByteArray &text, bool standardError) {
    OutputKind kind = OutputKind::Program;
    // Only what is shown depends on the text; how the call ended never does.
    if (standardError && text.startsWith("libcob: warning: ")) {
        kind = OutputKind::RuntimeWarning;
        if (m_warnings.size() < kMostWarnings)
            m_warnings << QString::fromLocal8Bit(text);
    }
    if (m_headBytes < kHeadBytes) {
        m_headBytes += text.size();
        hand(text, kind);
        return;
    }
    m_tail.push_back({text, kind});
    m_tailBytes += text.size();
    while (m_tailBytes > kTailBytes && m_tail.size() > 1) {
        m_tailBytes -= m_tail.front().text.size();
        m_bytesLeftOut += m_tail.front().text.size();
        ++m_linesLeftOut;
        m_tail.pop_front();
    }
}

void ChildOutput::hand(const QByteArray &text, OutputKind kind) {
    if (m_output)
        m_output(text, kind);
}

} // namespace runner
