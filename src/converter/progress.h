// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>

#include <cstdint>

// A line on standard error for long runs: bytes done of all, records a second, time left.
// Shown only when standard error is a terminal and the whole input is known in advance.
namespace converter {

class Progress {
public:
    // totalBytes -1: the input's size is not known, and nothing is shown.
    explicit Progress(std::int64_t totalBytes);
    ~Progress();

    void update(std::int64_t bytesDone, std::int64_t units);

private:
    bool m_shown;
    std::int64_t m_totalBytes;
    QElapsedTimer m_clock;
    qint64 m_lastShown = 0;
    bool m_drawn = false;
};

} // namespace converter
