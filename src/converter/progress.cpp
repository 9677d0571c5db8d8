// SPDX-License-Identifier: MIT
#include "progress.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

namespace converter {
namespace {

// Redraws one status line over itself on standard error, at most once in each interval, and wipes
// it in the destructor if it was ever drawn. The constructor decides once whether anything is
// shown and starts the clock that all the rates are taken from.
constexpr qint64 kRefreshMilliseconds = 250;

QString megabytes(std::int64_t bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB");
}

} // namespace

Progress::Progress(std::int64_t totalBytes)
    : m_shown(totalBytes > 0 && isatty(STDERR_FILENO) == 1), m_totalBytes(totalBytes) {
    m_clock.start();
}

Progress::~Progress() {
    if (m_drawn) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void Progress::update(std::int64_t bytesDone, std::int64_t units) {
    if (!m_shown)
        return;
    const qint64 elapsed = m_clock.elapsed();
    // m_lastShown starts at 0, so a run shorter than one interval draws nothing.
    if (elapsed - m_lastShown < kRefreshMilliseconds)
        return;
    m_lastShown = elapsed;
    const double seconds = double(elapsed) / 1000.0;
    const double rate = seconds > 0 ? double(units) / seconds : 0.0;
    const double byteRate = seconds > 0 ? double(bytesDone) / seconds : 0.0;
    // Assumes the average speed so far: 50 of 200 MiB in 10 s is 5 MiB/s, which leaves 30 s.
    const double left = byteRate > 0 ? double(m_totalBytes - bytesDone) / byteRate : 0.0;
    const QString line = QStringLiteral("\r%1 of %2, %3 records/s, %4 s left\033[K")
                             .arg(megabytes(bytesDone), megabytes(m_totalBytes))
                             .arg(qint64(rate))
                             .arg(qint64(left + 0.5));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace converter
