// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include "converter/failure.h"
#include "converter/mapped_output.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace converter {
namespace {

constexpr std::size_t kMaxSlots = 64;

struct Slot {
    Chunk chunk;
    ChunkResult result;
    bool done = false;
    bool written = false;
    std::int64_t offset = 0;    // of its output in a mapped file
    std::exception_ptr failure; // reading the chunk failed
};

void writeAll(QIODevice &out, const OutputBuffer &bytes) {
    const char *data = bytes.data();
    qint64 left = qint64(bytes.size());
    while (left > 0) {
        errno = 0;
        const qint64 written = out.write(data, left);
        if (written <= 0 && errno == EPIPE)
            throw ClosedOutput();
        if (written <= 0)
            throw DataFailure(QStringLiteral("cannot write the output: %1").arg(out.errorString()));
        data += written;
        left -= written;
    }
}

// An exception is a failure of the chunk's own, so that it reaches the writing thread in
// its place in the order.
void convertChunk(ChunkConverter &converter, Slot &slot) {
    std::string error;
    if (!loadDeferredBytes(slot.chunk, error)) {
        slot.result.output.clear();
        slot.result.units = 0;
        slot.result.diagnostics = "commarea: " + error + '\n';
        slot.result.failed = true;
        slot.result.stopped = true;
        return;
    }
    try {
        converter.convert(slot.chunk, slot.result);
    } catch (const std::exception &error) {
        slot.result.diagnostics += "commarea: ";
        slot.result.diagnostics += error.what();
        slot.result.diagnostics += '\n';
        slot.result.failed = true;
        slot.result.stopped = true;
    }
}

// Writes a chunk's diagnostics and counts it; true when the run goes on.
bool report(const ChunkResult &result, PipelineOutcome &outcome) {
    if (!result.diagnostics.empty()) {
        std::fwrite(result.diagnostics.data(), 1, result.diagnostics.size(), stderr);
        std::fflush(stderr);
    }
    outcome.failed = outcome.failed || result.failed;
    outcome.units += result.units;
    return !result.stopped;
}

// Writes a chunk's output and diagnostics; true when the run goes on.
bool deliver(const ChunkResult &result, QIODevice &out, PipelineOutcome &outcome) {
    writeAll(out, result.output);
    return report(result, outcome);
}

PipelineOutcome runOnOneThread(ChunkReader &reader, ChunkConverter &converter, QIODevice &out,
                               const ProgressCallback &progress) {
    PipelineOutcome outcome;
    Slot slot;
    while (reader.next(slot.chunk)) {
        convertChunk(converter, slot);
        const bool goOn = deliver(slot.result, out, outcome);
        progress(outcome.units);
        if (!goOn)
            break;
    }
    return outcome;
}

// Every thread does all the work: it takes the next chunk from the reader, converts it, and
// the thread that finishes the oldest chunk places it and every finished one after it, in
// order: their diagnostics and, for a device, their bytes. No thread waits for another to be
// scheduled before it can go on: on a busy machine a thread that only read and wrote would
// stall them all whenever it was not running. Into a file of the run's own, placing a chunk
// only gives it its offset, and whichever threads are free copy the placed chunks there at
// once.
class Pool {
public:
    // Four slots a thread: a worker that the machine holds up keeps only its own chunk
    // back, while the others go on converting those after it. Up to a cap, so that the
    // chunks in flight stay a few tens of megabytes however many threads are asked for.
    Pool(int threads, ChunkReader &reader, QIODevice &out, const ProgressCallback &progress)
        : m_reader(reader), m_out(out), m_file(MappedOutput::open(out)), m_progress(progress),
          m_slots(
              std::max(std::size_t(threads) + 2, std::min(std::size_t(threads) * 4, kMaxSlots))) {
        m_end = m_file ? m_file->start() : 0;
    }

    PipelineOutcome run(const ConverterFactory &makeConverter, int threads) {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this, converter = makeConverter()] { work(*converter); });
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock,
                            [&] { return m_stopped || (m_inputEnded && m_placed == m_claimed); });
            m_stopped = true;
        }
        m_slotFreed.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        // What was placed is written, even past a chunk that stopped the run.
        {
            std::unique_lock lock(m_mutex);
            writePlaced(lock);
        }
        if (!m_failure && m_file) {
            try {
                m_file->finish(m_end);
            } catch (...) {
                m_failure = std::current_exception();
            }
        }
        if (m_failure)
            std::rethrow_exception(m_failure);
        return m_outcome;
    }

private:
    // The next chunk of the input in the next free slot, or nullptr at the end of the run.
    // Chunks are claimed and read one thread at a time, so that their order is the input's.
    Slot *claim(std::size_t &sequence) {
        std::lock_guard reading(m_readMutex);
        {
            std::unique_lock lock(m_mutex);
            m_slotFreed.wait(lock, [&] {
                return m_stopped || m_inputEnded || m_claimed - m_freed < m_slots.size();
            });
            if (m_stopped || m_inputEnded)
                return nullptr;
            sequence = m_claimed++;
            // Under the lock: the chunk counts as claimed, and no other thread may take the
            // slot's last chunk for this one's.
            m_slots[sequence % m_slots.size()].done = false;
            m_slots[sequence % m_slots.size()].written = false;
        }
        Slot &slot = m_slots[sequence % m_slots.size()];
        slot.failure = nullptr;
        bool more = true;
        try {
            more = m_reader.next(slot.chunk);
        } catch (...) {
            // Reported in its place in the order, after the chunks before it.
            slot.failure = std::current_exception();
        }
        if (more && !slot.failure)
            return &slot;
        std::lock_guard lock(m_mutex);
        m_inputEnded = true;
        if (!more)
            --m_claimed;
        m_finished.notify_one();
        return more ? &slot : nullptr;
    }

    void work(ChunkConverter &converter) {
        for (;;) {
            std::size_t sequence = 0;
            Slot *slot = claim(sequence);
            if (!slot)
                return;
            if (!slot->failure)
                convertChunk(converter, *slot);
            std::unique_lock lock(m_mutex);
            slot->done = true;
            if (sequence == m_placed && !m_placing)
                placeInOrder(lock);
            writePlaced(lock);
        }
    }

    // Places the oldest chunk and every finished one after it; the lock is let go while each
    // is delivered, so that the others claim and finish chunks meanwhile.
    void placeInOrder(std::unique_lock<std::mutex> &lock) {
        m_placing = true;
        while (!m_stopped && m_placed < m_claimed && m_slots[m_placed % m_slots.size()].done) {
            Slot &slot = m_slots[m_placed % m_slots.size()];
            bool goOn = false;
            if (slot.failure) {
                m_failure = slot.failure;
            } else {
                lock.unlock();
                try {
                    if (m_file) {
                        slot.offset = m_end;
                        m_end += std::int64_t(slot.result.output.size());
                        goOn = report(slot.result, m_outcome);
                    } else {
                        goOn = deliver(slot.result, m_out, m_outcome);
                    }
                    m_progress(m_outcome.units);
                } catch (...) {
                    lock.lock();
                    m_failure = std::current_exception();
                    break;
                }
                lock.lock();
            }
            ++m_placed;
            if (m_file && !slot.failure)
                m_toWrite.push_back(&slot);
            else
                markWritten(slot);
            if (!goOn)
                m_stopped = true;
        }
        m_placing = false;
        if (m_failure)
            m_stopped = true;
        if (m_stopped || (m_inputEnded && m_placed == m_claimed))
            m_finished.notify_one();
        if (m_stopped)
            m_slotFreed.notify_all();
    }

    // Copies placed chunks into the file, the lock let go meanwhile, until none is left.
    void writePlaced(std::unique_lock<std::mutex> &lock) {
        while (!m_toWrite.empty()) {
            Slot &slot = *m_toWrite.front();
            m_toWrite.pop_front();
            const bool failed = bool(m_failure);
            lock.unlock();
            try {
                if (!failed)
                    m_file->write(slot.offset, slot.result.output.data(),
                                  slot.result.output.size());
                lock.lock();
            } catch (...) {
                lock.lock();
                m_failure = m_failure ? m_failure : std::current_exception();
                m_stopped = true;
                m_finished.notify_one();
            }
            markWritten(slot);
        }
    }

    // The slot may take another chunk once every one before it is written too.
    void markWritten(Slot &slot) {
        slot.written = true;
        const std::size_t before = m_freed;
        while (m_freed < m_placed && m_slots[m_freed % m_slots.size()].written)
            ++m_freed;
        if (m_freed != before)
            m_slotFreed.notify_all();
    }

    ChunkReader &m_reader;
    QIODevice &m_out;
    const std::unique_ptr<MappedOutput> m_file; // when out is a file that threads write at once
    const ProgressCallback &m_progress;
    std::vector<Slot> m_slots;
    std::mutex m_readMutex; // held while a chunk is claimed and read
    std::mutex m_mutex;     // of all below
    std::condition_variable m_slotFreed;
    std::condition_variable m_finished;
    std::size_t m_claimed = 0;    // chunks taken from the reader
    std::size_t m_placed = 0;     // chunks delivered in order, or given their offset in the file
    std::size_t m_freed = 0;      // chunks placed and written, every one before them too
    std::deque<Slot *> m_toWrite; // placed, for any thread to copy into the file
    std::int64_t m_end = 0;       // of the output placed in the file; the placing thread's
    bool m_placing = false;       // a thread is in placeInOrder
    bool m_inputEnded = false;    // nothing more is read
    bool m_stopped = false;       // nothing more is placed
    std::exception_ptr m_failure;
    PipelineOutcome m_outcome;
};

} // namespace

PipelineOutcome runPipeline(ChunkReader &reader, const ConverterFactory &makeConverter, int threads,
                            QIODevice &out, const ProgressCallback &progress) {
    if (threads <= 1) {
        const std::unique_ptr<ChunkConverter> converter = makeConverter();
        return runOnOneThread(reader, *converter, out, progress);
    }
    Pool pool(threads, reader, out, progress);
    return pool.run(makeConverter, threads);
}

} // namespace converter
