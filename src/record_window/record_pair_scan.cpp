// SPDX-License-Identifier: MIT
#include "record_window/record_pair_scan.h"

#include <QThread>

#include <algorithm>

namespace {

// As a find's chunks: a few mebibytes of A's records, held while B's are read beside them.
constexpr qint64 kChunkBytes = 4 * 1024 * 1024;
constexpr qint64 kFewestInChunk = 64;
constexpr int kMostWorkers = 8;

} // namespace

// Cuts the records into chunks in the order they are to be scanned and takes the readers, but
// starts no thread. SIZE_MAX in m_enough means that no chunk has been ruled out yet.
RecordPairScan::RecordPairScan(const RecordFile &a, const RecordFile &b, qint64 first, qint64 end,
                               bool backward, Collect collect, QObject *parent)
    : QObject(parent), m_backward(backward), m_collect(collect), m_enough(SIZE_MAX) {
    const qint64 count = std::max<qint64>(a.count(), 1);
    // Sized by A's average record: at 100 bytes a chunk takes 41943 records, while at 1 MiB the
    // division gives 4 and the floor raises it to 64. Both inner bounds of 1 keep the divisions
    // from dividing by zero.
    const qint64 perChunk =
        std::max(kFewestInChunk, kChunkBytes / std::max<qint64>(a.size() / count, 1));
    for (qint64 at = std::max<qint64>(first, 0); at < end; at += perChunk)
        m_chunks.push_back({at, std::min(end, at + perChunk)});
    // With the chunks reversed, a lower chunk number means earlier in the scan in both directions,
    // which m_next, m_enough and found() rely on.
    if (backward)
        std::reverse(m_chunks.begin(), m_chunks.end());
    const int workers = std::clamp(QThread::idealThreadCount(), 1, kMostWorkers);
    // At least one pair of readers is made even with no chunks, so that a worker still runs and
    // finished() is still emitted.
    for (int at = 0; at < std::max(1, std::min<int>(workers, int(m_chunks.size()))); ++at)
        m_readers.push_back({a.snapshot(), b.snapshot()});
}

RecordPairScan::~RecordPairScan() {
    // Set before joining, so that the workers leave their loops early. They use this object's
    // members, so they must have ended before those are destroyed.
    m_cancelled = true;
    for (std::thread &worker : m_workers)
        worker.join();
}

void RecordPairScan::start() {
    // Set before the first thread starts: a worker that ended quickly could otherwise bring the
    // count to zero while others had yet to start.
    m_running = int(m_readers.size());
    for (const Readers &readers : m_readers)
        m_workers.emplace_back([this, &readers] { work(readers); });
}

void RecordPairScan::work(const Readers &readers) {
    // The atomic increment gives each chunk number to one worker, which is why a Chunk can be
    // written without a lock.
    for (std::size_t chunk = m_next++; chunk < m_chunks.size() && !m_cancelled; chunk = m_next++) {
        // Numbers are handed out in rising order, so whatever this worker would take next is past
        // m_enough too. Chunks below it still run, as they may hold an earlier difference.
        if (chunk > m_enough)
            break;
        if (!compare(readers, m_chunks[chunk])) {
            // What cannot be read stops every worker; it is said once all have stopped.
            m_unreadable = true;
            m_enough = 0;
            break;
        }
        if (m_collect == Collect::First && m_chunks[chunk].found >= 0)
            mark(chunk);
    }
    // The decrement reaches zero for one worker alone, so finished() is emitted once, after the
    // others have written their chunks.
    if (--m_running == 0 && !m_cancelled)
        emit finished();
}

// A chunk that found one: none after it need be compared.
void RecordPairScan::mark(std::size_t chunk) {
    // Keeps the lowest chunk number under concurrent calls: a failed exchange reloads enough and
    // the test runs again. After 5, a call with 3 lowers it to 3, and a later 7 leaves it.
    std::size_t enough = m_enough;
    while (chunk < enough && !m_enough.compare_exchange_weak(enough, chunk)) {
    }
}

bool RecordPairScan::compare(const Readers &readers, Chunk &chunk) const {
    const auto count = std::size_t(chunk.end - chunk.first);
    // A's records of the chunk one after another, each at its start; -1 where it is broken.
    QByteArray held;
    std::vector<qsizetype> start(count, -1);
    std::vector<qsizetype> length(count, 0);
    const bool readA =
        readers.a->forEachRecord(chunk.first, chunk.end, [&](qint64 index, QByteArrayView bytes) {
            const auto at = std::size_t(index - chunk.first);
            // Kept as an offset, since held may move its bytes as it grows.
            start[at] = held.size();
            length[at] = bytes.size();
            held.append(bytes);
            return !m_cancelled;
        });
    std::vector<char> differs(count, 0);
    std::vector<char> soundB(count, 0);
    const bool readB =
        readA &&
        readers.b->forEachRecord(chunk.first, chunk.end, [&](qint64 index, QByteArrayView bytes) {
            const auto at = std::size_t(index - chunk.first);
            soundB[at] = 1;
            // Reached only for a record sound in B, so one that is broken in A (start still -1)
            // differs without its bytes being looked at.
            differs[at] =
                start[at] < 0 || QByteArrayView(held).sliced(start[at], length[at]) != bytes;
            return !m_cancelled;
        });
    // Must come before the test of readB: a cancelled read stops short, and that must not be
    // reported as an unreadable file.
    if (m_cancelled)
        return true;
    // readB is false when A failed as well, because B is then not read at all.
    if (!readB)
        return false;
    for (std::size_t at = 0; at < count; ++at) {
        // Broken in B: alike only where it is broken in A too, over the same bytes.
        if (!soundB[at])
            differs[at] = start[at] >= 0 || readers.a->record(chunk.first + qint64(at)) !=
                                                readers.b->record(chunk.first + qint64(at));
        if (!differs[at])
            continue;
        ++chunk.differing;
        const qint64 index = chunk.first + qint64(at);
        // Records are walked upwards in either direction. With 10, 12 and 15 differing, forward
        // keeps 10, while backward overwrites it until 15 remains.
        if (chunk.found < 0 || m_backward)
            chunk.found = index;
    }
    return true;
}

// A full count needs Collect::Count; with First, chunks that were skipped add nothing to the sum.
qint64 RecordPairScan::differing() const {
    qint64 total = 0;
    for (const Chunk &chunk : m_chunks)
        total += chunk.differing;
    return total;
}

// The chunks lie in scan order and those before m_enough were not skipped, so the first one with a
// hit holds the answer even if a later chunk finished sooner.
qint64 RecordPairScan::found() const {
    for (const Chunk &chunk : m_chunks)
        if (chunk.found >= 0)
            return chunk.found;
    return -1;
}

// Gives the first change a reader reports, and falls back to a general message when none of them
// names one.
QString RecordPairScan::error() const {
    if (!m_unreadable)
        return {};
    for (const Readers &readers : m_readers)
        for (const RecordFile *reader : {readers.a.get(), readers.b.get()})
            if (const QString change = reader->change(); !change.isEmpty())
                return change;
    return QStringLiteral("the files can no longer be read");
}
