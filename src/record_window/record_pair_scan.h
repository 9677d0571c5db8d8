// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/record_file.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Two files of records compared record for record, the records of one number with each
// other, on worker threads over chunks of records while the window goes on, as a find scans
// one file: each worker with readers of both files of its own, and of A's records only a
// chunk's held at a time. Two records differ where their bytes do, or where the framing of
// one is broken and not the other's. Deleting the scan stops it, at once; it says it is done
// with finished(), from whichever thread ends it last.
class RecordPairScan : public QObject {
    Q_OBJECT

public:
    // How many of the records differ; or the first that does (the last, backward), and then
    // no chunk after it is needed.
    enum class Collect { Count, First };

    // Records [first, end), which both files hold.
    RecordPairScan(const RecordFile &a, const RecordFile &b, qint64 first, qint64 end,
                   bool backward, Collect collect, QObject *parent = nullptr);
    ~RecordPairScan() override;

    void start();
    // Once finished: how many differ, for a count.
    qint64 differing() const;
    // Once finished: the first that differs in the order scanned, or -1.
    qint64 found() const;
    // Once finished: why a file could not be read to the end; empty when both were.
    QString error() const;

signals:
    void finished();

private:
    struct Readers {
        std::unique_ptr<RecordFile> a;
        std::unique_ptr<RecordFile> b;
    };
    struct Chunk {
        qint64 first;
        qint64 end;
        qint64 differing = 0;
        qint64 found = -1; // the first that differs in the order scanned
    };
    void work(const Readers &readers);
    bool compare(const Readers &readers, Chunk &chunk) const;
    void mark(std::size_t chunk);

    std::vector<Readers> m_readers;
    std::vector<Chunk> m_chunks;
    bool m_backward;
    Collect m_collect;
    std::atomic<bool> m_cancelled{false};
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_enough; // no chunk after this one is needed
    std::atomic<int> m_running{0};
    std::atomic<bool> m_unreadable{false};
    std::vector<std::thread> m_workers;
};
