// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include "converter/failure.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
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

// A ring of slots: the reading thread fills the next free one and queues it, the workers
// convert whatever is queued, and the reading thread writes the oldest once it is done.
class Pool {
public:
    // Four slots a thread: a worker that the machine holds up keeps only its own chunk
    // back, while the others go on converting those after it. Up to a cap, so that the
    // chunks in flight stay a few tens of megabytes however many threads are asked for.
    Pool(int threads, const ConverterFactory &makeConverter)
        : m_slots(
              std::max(std::size_t(threads) + 2, std::min(std::size_t(threads) * 4, kMaxSlots))) {
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this, converter = makeConverter()] { work(*converter); });
    }
    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_queued.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
    }

    PipelineOutcome run(ChunkReader &reader, QIODevice &out, const ProgressCallback &progress) {
        PipelineOutcome outcome;
        std::size_t submitted = 0;
        std::size_t written = 0;
        bool more = true;
        for (;;) {
            while (more && submitted - written < m_slots.size()) {
                Slot &slot = m_slots[submitted % m_slots.size()];
                // The slot is free: its last chunk was written, so no worker holds it.
                more = reader.next(slot.chunk);
                if (!more)
                    break;
                {
                    std::lock_guard lock(m_mutex);
                    slot.done = false;
                    m_queue.push_back(&slot);
                }
                m_queued.notify_one();
                ++submitted;
            }
            if (written == submitted)
                return outcome;
            Slot &oldest = m_slots[written % m_slots.size()];
            {
                std::unique_lock lock(m_mutex);
                m_awaited = &oldest;
                m_finished.wait(lock, [&] { return oldest.done; });
                m_awaited = nullptr;
            }
            ++written;
            const bool goOn = deliver(oldest.result, out, outcome);
            progress(outcome.units);
            if (!goOn) {
                drain();
                return outcome;
            }
        }
    }

private:
    void drain() {
        std::unique_lock lock(m_mutex);
        m_queue.clear();
        m_finished.wait(lock, [&] { return m_busy == 0; });
    }

    void work(ChunkConverter &converter) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_queued.wait(lock, [&] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Slot *slot = m_queue.front();
            m_queue.pop_front();
            ++m_busy;
            lock.unlock();
            convertChunk(converter, *slot);
            lock.lock();
            --m_busy;
            slot->done = true;
            // Only the writing thread waits, and only for the oldest chunk or, when the run
            // stops early, for the last busy worker: any other wake-up is wasted.
            if (slot == m_awaited || m_busy == 0) {
                lock.unlock();
                m_finished.notify_one();
                lock.lock();
            }
        }
    }

    std::vector<Slot> m_slots;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::deque<Slot *> m_queue;
    const Slot *m_awaited = nullptr; // the chunk that the writing thread waits for
    int m_busy = 0;
    bool m_closing = false;
};

} // namespace

PipelineOutcome runPipeline(ChunkReader &reader, const ConverterFactory &makeConverter, int threads,
                            QIODevice &out, const ProgressCallback &progress) {
    if (threads <= 1) {
        const std::unique_ptr<ChunkConverter> converter = makeConverter();
        return runOnOneThread(reader, *converter, out, progress);
    }
    Pool pool(threads, makeConverter);
    return pool.run(reader, out, progress);
}

} // namespace converter
