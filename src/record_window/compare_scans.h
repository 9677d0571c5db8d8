// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

class RecordFile;
class RecordPairScan;

// The scans of a compare of two files, off the window's thread: the count of the records
// that differ, and the look for the next one that does. A new one of either stops the one
// before; the end of a scan stopped meanwhile is not taken for the end of the one after it.
// Deleting this stops both, before the files they read go.
class CompareScans : public QObject {
    Q_OBJECT

public:
    CompareScans(const RecordFile &a, const RecordFile &b, QObject *parent = nullptr);
    ~CompareScans() override;

    // Counts the records of [0, end) that differ.
    void count(qint64 end);
    // Looks for the first record of [first, end) that differs, or the last one, backward.
    void search(bool backward, qint64 first, qint64 end);
    bool isRunning() const { return m_count || m_search; }
    // Each stops its scan; true when one ran.
    bool stopCount();
    bool stopSearch();
    bool isSearching() const { return bool(m_search); }

signals:
    // How many differ, or why the files could not be read to the end.
    void counted(qint64 differing, const QString &error);
    // The record found, or -1; or why the files could not be read to the end.
    void searched(bool backward, qint64 found, const QString &error);

private:
    const RecordFile &m_a;
    const RecordFile &m_b;
    quint64 m_runs = 0;
    quint64 m_countRun = 0;
    quint64 m_searchRun = 0;
    std::unique_ptr<RecordPairScan> m_count;
    std::unique_ptr<RecordPairScan> m_search;
};
