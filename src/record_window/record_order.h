// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <vector>

// The order of a file's records as the user arranges it: runs of the file's own records and of
// records added since it was read, so that inserting or deleting among millions of records
// costs a few runs rather than an entry a record. A run taken out can be put back as it was,
// which is how an undone delete gives the file's own records back, not copies of them.
class RecordOrder {
public:
    struct Run {
        bool added = false; // records added since the file was read, else the file's own
        qint64 first = 0;   // the first one's index among those
        qint64 count = 0;
    };
    using Runs = std::vector<Run>;
    // Where a record of the order comes from.
    struct Source {
        bool added = false;
        qint64 index = -1;
    };

    // The file's own records in the file's order.
    void reset(qint64 records);
    qint64 count() const { return m_count; }
    // Whether the order is still the file's own, every record in its place.
    bool isFilesOwn() const;
    Source at(qint64 index) const;
    void insert(qint64 at, const Runs &runs);
    Runs take(qint64 at, qint64 count);
    const Runs &runs() const { return m_runs; }
    static qint64 countOf(const Runs &runs);

private:
    // Splits the run that holds index so that one starts there; the index of that run.
    std::size_t splitAt(qint64 index);
    // Joins runs that follow on from each other and finds where each starts.
    void settle();

    Runs m_runs;
    std::vector<qint64> m_starts; // of each run in the order
    qint64 m_count = 0;
    qint64 m_files = 0; // the file's own records
};
