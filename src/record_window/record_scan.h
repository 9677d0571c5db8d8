// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_file.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A test of every record of a file, run on worker threads over chunks of records while the
// window goes on, each worker with a reader of the file of its own: the file it was started
// on may close meanwhile. Deleting the scan stops it, at once, and drops what it found; it
// says it is done with finished(), from whichever thread ends it last.
class RecordScan : public QObject {
    Q_OBJECT

public:
    // Records [first, end); a chunk is scanned first to last, or last to first.
    struct Range {
        qint64 first;
        qint64 end;
    };
    // Called from several threads at once: it must keep to what it holds and be const.
    using Test = std::function<bool(QByteArrayView record)>;
    // What a chunk gives: every record that passes; or the first (the last for a chunk
    // scanned backward), and then no chunk after it is needed.
    enum class Collect { Every, First };

    // The ranges are scanned in the order given, backward from the end of each when told,
    // only the records of within (sorted) when it is given.
    RecordScan(const RecordFile &file, const std::vector<Range> &ranges, bool backward,
               Collect collect, Test test,
               std::shared_ptr<const std::vector<qint64>> within = nullptr,
               QObject *parent = nullptr);
    ~RecordScan() override;

    void start();
    // Once finished: the records that passed, in the order scanned.
    std::vector<qint64> passed() const;
    // Once finished: why the file could not be read to the end; empty when it was.
    QString error() const;

signals:
    void finished();

private:
    struct Chunk {
        Range range;
        std::vector<qint64> passed;
    };
    void work(const RecordFile &reader);
    bool scan(const RecordFile &reader, std::size_t chunk);

    std::vector<std::unique_ptr<RecordFile>> m_readers;
    std::vector<Chunk> m_chunks;
    bool m_backward;
    Collect m_collect;
    Test m_test;
    std::shared_ptr<const std::vector<qint64>> m_within;
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_enough; // no chunk after this one is needed
    std::atomic<int> m_running{0};
    std::atomic<bool> m_unreadable{false};
    std::vector<std::thread> m_workers;
};
