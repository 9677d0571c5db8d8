// SPDX-License-Identifier: MIT
#include "record_window/record_scan.h"

#include <QThread>

#include <algorithm>

namespace {

// A chunk is a few mebibytes of records: enough to be worth a worker's while, few enough
// that the workers end together and a first hit stops the rest soon.
constexpr qint64 kChunkBytes = 4 * 1024 * 1024;
constexpr qint64 kFewestInChunk = 64;
constexpr int kMostWorkers = 8;

} // namespace

// Prepares chunks and readers without starting a thread. m_enough begins at SIZE_MAX, so no chunk
// is ruled out until one has a hit under Collect::First or a read fails.
RecordScan::RecordScan(const RecordFile &file, const std::vector<Range> &ranges, bool backward,
                       Collect collect, Test test,
                       std::shared_ptr<const std::vector<qint64>> within, QObject *parent)
    : QObject(parent), m_backward(backward), m_collect(collect), m_test(std::move(test)),
      m_within(std::move(within)), m_enough(SIZE_MAX) {
    const qint64 count = std::max<qint64>(file.count(), 1);
    const qint64 perChunk =
        std::max(kFewestInChunk, kChunkBytes / std::max<qint64>(file.size() / count, 1));
    // Each range is cut and reversed by itself, so the ranges keep their given order. Backward
    // with 64 records a chunk, [100, 200) then [0, 100) gives [164, 200), [100, 164), [64, 100),
    // [0, 64).
    for (const Range &range : ranges) {
        std::vector<Chunk> chunks;
        for (qint64 first = range.first; first < range.end; first += perChunk)
            chunks.push_back({{first, std::min(range.end, first + perChunk)}, {}});
        if (backward)
            std::reverse(chunks.begin(), chunks.end());
        std::move(chunks.begin(), chunks.end(), std::back_inserter(m_chunks));
    }
    const int workers = std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    // One reader is made even when there are no chunks, so that a worker exists to emit
    // finished().
    for (int at = 0; at < std::max(1, std::min<int>(workers, int(m_chunks.size()))); ++at)
        m_readers.push_back(file.snapshot());
}

RecordScan::~RecordScan() {
    // The flag goes up before the joins so that the workers stop early, and the joins come before
    // the members they use are destroyed.
    m_cancelled = true;
    for (std::thread &worker : m_workers)
        worker.join();
}

void RecordScan::start() {
    // Must be the full number before any thread runs, or an early worker could reach zero and
    // announce the end too soon.
    m_running = int(m_readers.size());
    for (const std::unique_ptr<RecordFile> &reader : m_readers)
        m_workers.emplace_back([this, file = reader.get()] { work(*file); });
}

void RecordScan::work(const RecordFile &reader) {
    for (std::size_t chunk = m_next++; chunk < m_chunks.size() && !m_cancelled; chunk = m_next++) {
        // Chunk numbers only rise, so a worker past m_enough has nothing more to do; lower chunks
        // go on, as their hits would come first.
        if (chunk > m_enough)
            break;
        if (!scan(reader, chunk)) {
            // What cannot be read stops every worker; it is said once all have stopped.
            m_unreadable = true;
            m_enough = 0;
            break;
        }
    }
    // Only the worker that brings the count to zero emits, and not once the scan is being
    // destroyed.
    if (--m_running == 0 && !m_cancelled)
        emit finished();
}

bool RecordScan::scan(const RecordFile &reader, std::size_t chunk) {
    Chunk &scanned = m_chunks[chunk];
    const bool first = m_collect == Collect::First;
    const bool read = reader.forEachRecord(
        scanned.range.first, scanned.range.end, [&](qint64 index, QByteArrayView bytes) {
            if (m_cancelled)
                return false;
            // Records outside within are skipped before the test is run on them; the binary search
            // is why within has to be sorted.
            if (m_within && !std::binary_search(m_within->begin(), m_within->end(), index))
                return true;
            if (!m_test(bytes))
                return true;
            // Backward, the last that passes is the chunk's first.
            if (first && m_backward)
                scanned.passed.assign(1, index);
            else
                scanned.passed.push_back(index);
            // Forward, the first hit ends the chunk. Backward, the walk still runs upwards, so it
            // must go on to the end to learn which hit is last.
            return !first || m_backward;
        });
    // Lowers m_enough to this chunk unless another worker has already set a lower one; a failed
    // exchange reloads enough and tries again.
    if (first && !scanned.passed.empty()) {
        std::size_t enough = m_enough;
        while (chunk < enough && !m_enough.compare_exchange_weak(enough, chunk)) {
        }
    }
    // The hits were gathered in rising order, so they are turned round to match the backward order
    // of the chunks.
    if (m_backward && !first)
        std::reverse(scanned.passed.begin(), scanned.passed.end());
    // A read cut short by cancelling does not count as a failure.
    return read || m_cancelled;
}

std::vector<qint64> RecordScan::passed() const {
    std::vector<qint64> all;
    for (const Chunk &chunk : m_chunks) {
        all.insert(all.end(), chunk.passed.begin(), chunk.passed.end());
        // Several chunks may each hold a hit, having run at the same time; the earliest in scan
        // order is the one wanted.
        if (m_collect == Collect::First && !all.empty())
            break;
    }
    return all;
}

QString RecordScan::error() const {
    if (!m_unreadable)
        return {};
    for (const std::unique_ptr<RecordFile> &reader : m_readers)
        if (const QString change = reader->change(); !change.isEmpty())
            return change;
    return QStringLiteral("the file can no longer be read");
}
