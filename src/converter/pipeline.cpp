// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include "converter/failure.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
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
    std::exception_ptr failure; // reading the chunk failed
};

void writeAll(QIODevice &out, const OutputBuffer &bytes) {
    const char *data = bytes.data();
    qint64 left = qint64(bytes.size());
    while (left > 0) {
        const qint64 written = out.write(data, left);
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

// Writes a chunk's output and diagnostics; true when the run goes on.
bool deliver(const ChunkResult &result, QIODevice &out, PipelineOutcome &outcome) {
    writeAll(out, result.output);
    if (!result.diagnostics.empty()) {
        std::fwrite(result.diagnostics.data(), 1, result.diagnostics.size(), stderr);
        std::fflush(stderr);
    }
    outcome.failed = outcome.failed || result.failed;
    outcome.units += result.units;
    return !result.stopped;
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
// the thread that finishes the oldest chunk writes it and every finished one after it, in
// order. No thread waits for another to be scheduled before it can go on: on a busy machine
// a thread that only read and wrote would stall them all whenever it was not running.
class Pool {
public:
    // Four slots a thread: a worker that the machine holds up keeps only its own chunk
    // back, while the others go on converting those after it. Up to a cap, so that the
    // chunks in flight stay a few tens of megabytes however many threads are asked for.
    Pool(int threads, ChunkReader &reader, QIODevice &out, const ProgressCallback &progress)
        : m_reader(reader), m_out(out), m_progress(progress),
          m_slots(
              std::max(std::size_t(threads) + 2, std::min(std::size_t(threads) * 4, kMaxSlots))) {}

    PipelineOutcome run(const ConverterFactory &makeConverter, int threads) {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this, converter = makeConverter()] { work(*converter); });
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock,
                            [&] { return m_stopped || (m_inputEnded && m_written == m_claimed); });
            m_stopped = true;
        }
        m_slotFreed.notify_all();
        for (std::thread &worker : workers)
            worker.join();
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
                return m_stopped || m_inputEnded || m_claimed - m_written < m_slots.size();
            });
            if (m_stopped || m_inputEnded)
                return nullptr;
            sequence = m_claimed++;
        }
        Slot &slot = m_slots[sequence % m_slots.size()];
        slot.done = false;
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
            if (sequence == m_written && !m_writing)
                writeInOrder(lock);
        }
    }

    // Writes the oldest chunk and every finished one after it; the lock is let go while
    // the bytes are written, so that the others claim and finish chunks meanwhile.
    void writeInOrder(std::unique_lock<std::mutex> &lock) {
        m_writing = true;
        while (!m_stopped && m_written < m_claimed && m_slots[m_written % m_slots.size()].done) {
            Slot &slot = m_slots[m_written % m_slots.size()];
            bool goOn = false;
            if (slot.failure) {
                m_failure = slot.failure;
            } else {
                lock.unlock();
                try {
                    goOn = deliver(slot.result, m_out, m_outcome);
                    m_progress(m_outcome.units);
                } catch (...) {
                    lock.lock();
                    m_failure = std::current_exception();
                    break;
                }
                lock.lock();
            }
            ++m_written;
            m_slotFreed.notify_one();
            if (!goOn)
                m_stopped = true;
        }
        m_writing = false;
        if (m_failure)
            m_stopped = true;
        if (m_stopped || (m_inputEnded && m_written == m_claimed))
            m_finished.notify_one();
        if (m_stopped)
            m_slotFreed.notify_all();
    }

    ChunkReader &m_reader;
    QIODevice &m_out;
    const ProgressCallback &m_progress;
    std::vector<Slot> m_slots;
    std::mutex m_readMutex; // held while a chunk is claimed and read
    std::mutex m_mutex;     // of all below
    std::condition_variable m_slotFreed;
    std::condition_variable m_finished;
    std::size_t m_claimed = 0; // chunks taken from the reader
    std::size_t m_written = 0;
    bool m_writing = false;    // a thread is in writeInOrder
    bool m_inputEnded = false; // nothing more is read
    bool m_stopped = false;    // nothing more is written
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
