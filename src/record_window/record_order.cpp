// SPDX-License-Identifier: MIT
#include "record_window/record_order.h"

#include <algorithm>

// Keeps an order of records as a list of runs, with m_starts holding where each run begins and
// m_count their total. at() finds a record by binary search over m_starts. insert() and take() cut
// runs at their edges with splitAt(), change the list and then call settle(), which rebuilds
// m_starts and m_count; lookups go wrong if m_runs changes without it.
void RecordOrder::reset(qint64 records) {
    m_files = records;
    m_runs.clear();
    if (records > 0)
        m_runs.push_back({false, 0, records});
    settle();
}

// One comparison is enough because settle() joins runs that follow on, so records taken out and
// put back in place become a single run again.
bool RecordOrder::isFilesOwn() const {
    return m_files == 0 ? m_runs.empty()
                        : m_runs.size() == 1 && !m_runs.front().added &&
                              m_runs.front().first == 0 && m_runs.front().count == m_files;
}

RecordOrder::Source RecordOrder::at(qint64 index) const {
    if (index < 0 || index >= m_count)
        return {};
    // The run wanted is the one before the first start past index: with starts 0, 5 and 8, index 6
    // falls in run 1, one record in.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const std::size_t run = std::size_t(after - m_starts.begin()) - 1;
    return {m_runs[run].added, m_runs[run].first + (index - m_starts[run])};
}

qint64 RecordOrder::countOf(const Runs &runs) {
    qint64 count = 0;
    for (const Run &run : runs)
        count += run.count;
    return count;
}

std::size_t RecordOrder::splitAt(qint64 index) {
    if (index >= m_count)
        return m_runs.size();
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const std::size_t run = std::size_t(after - m_starts.begin()) - 1;
    const qint64 into = index - m_starts[run];
    if (into == 0)
        return run;
    Run rest = m_runs[run];
    rest.first += into;
    rest.count -= into;
    m_runs[run].count = into;
    m_runs.insert(m_runs.begin() + qsizetype(run) + 1, rest);
    // take() splits twice before it settles, so the starts must stay right here too.
    m_starts.insert(m_starts.begin() + qsizetype(run) + 1, index);
    return run + 1;
}

void RecordOrder::insert(qint64 at, const Runs &runs) {
    at = std::clamp<qint64>(at, 0, m_count);
    const std::size_t where = splitAt(at);
    m_runs.insert(m_runs.begin() + qsizetype(where), runs.begin(), runs.end());
    settle();
}

RecordOrder::Runs RecordOrder::take(qint64 at, qint64 count) {
    at = std::clamp<qint64>(at, 0, m_count);
    count = std::clamp<qint64>(count, 0, m_count - at);
    if (count == 0)
        return {};
    const std::size_t first = splitAt(at);
    const std::size_t end = splitAt(at + count);
    Runs taken(m_runs.begin() + qsizetype(first), m_runs.begin() + qsizetype(end));
    m_runs.erase(m_runs.begin() + qsizetype(first), m_runs.begin() + qsizetype(end));
    settle();
    return taken;
}

void RecordOrder::settle() {
    Runs joined;
    for (const Run &run : m_runs) {
        if (run.count <= 0)
            continue;
        // The file's own runs {0, 5} and {5, 3} become {0, 8}.
        if (!joined.empty() && joined.back().added == run.added &&
            joined.back().first + joined.back().count == run.first)
            joined.back().count += run.count;
        else
            joined.push_back(run);
    }
    m_runs = std::move(joined);
    m_starts.clear();
    m_count = 0;
    for (const Run &run : m_runs) {
        m_starts.push_back(m_count);
        m_count += run.count;
    }
}
