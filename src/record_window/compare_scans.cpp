// SPDX-License-Identifier: MIT
#include "record_window/compare_scans.h"

#include "record_window/record_pair_scan.h"

// Runs at most one count and one search over the same two files and reports each by signal. Both
// draw their run numbers from one counter, and a finished scan is heard only if its number is
// still the latest of its kind.
CompareScans::CompareScans(const RecordFile &a, const RecordFile &b, QObject *parent)
    : QObject(parent), m_a(a), m_b(b) {}

// Defined here because destroying the unique_ptr members needs the complete RecordPairScan, which
// the header only declares.
CompareScans::~CompareScans() = default;

void CompareScans::count(qint64 end) {
    m_countRun = ++m_runs;
    m_count =
        std::make_unique<RecordPairScan>(m_a, m_b, 0, end, false, RecordPairScan::Collect::Count);
    connect(m_count.get(), &RecordPairScan::finished, this, [this, run = m_countRun] {
        if (run != m_countRun || !m_count)
            return;
        // Taken out before the signal, so that its receivers see isRunning() without this scan and
        // may start another.
        const std::unique_ptr<RecordPairScan> scan = std::move(m_count);
        emit counted(scan->differing(), scan->error());
    });
    m_count->start();
}

void CompareScans::search(bool backward, qint64 first, qint64 end) {
    m_searchRun = ++m_runs;
    m_search = std::make_unique<RecordPairScan>(m_a, m_b, first, end, backward,
                                                RecordPairScan::Collect::First);
    connect(m_search.get(), &RecordPairScan::finished, this, [this, backward, run = m_searchRun] {
        if (run != m_searchRun || !m_search)
            return;
        const std::unique_ptr<RecordPairScan> scan = std::move(m_search);
        emit searched(backward, scan->found(), scan->error());
    });
    m_search->start();
}

bool CompareScans::stopCount() {
    return std::exchange(m_count, nullptr) != nullptr;
}

bool CompareScans::stopSearch() {
    return std::exchange(m_search, nullptr) != nullptr;
}
