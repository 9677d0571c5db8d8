// SPDX-License-Identifier: MIT
#pragma once

#include "framing/descriptor_word.h"
#include "record_window/record_file_index.h"
#include "record_window/record_order.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <functional>
#include <map>
#include <vector>

// The records of an open file of records read in order, many at a time straight from its
// descriptor, as edited and in the order the user gave them. It borrows what it reads from
// the file's reader, which outlives it.
class RecordFileScan {
public:
    using Visit = std::function<bool(qint64 index, QByteArrayView bytes)>;
    using Edits = QHash<qint64, QByteArray>; // of the file's own records, by their index there
    // Where the file's own records are.
    struct Index {
        framing::Framing framing;
        int recordLength; // of a fixed-length record
        qint64 size;
        qint64 records;
        const std::vector<record_index::Mark> &marks;
        const std::map<qint64, record_index::Broken> &broken;
    };

    // unchanged() says whether the file still holds what was indexed; it is asked before
    // each read is used.
    RecordFileScan(int handle, const Index &index, const Edits &edits, const RecordOrder &order,
                   const std::vector<QByteArray> &added, std::function<bool()> unchanged);

    // Calls visit(index, bytes) for each sound record of [first, end) in order; a record whose
    // framing is broken is passed over. Stops when visit returns false. False when the file can
    // no longer be read.
    bool forEachRecord(qint64 first, qint64 end, const Visit &visit) const;

private:
    // forEachRecord over the file's own records by their index there.
    bool forEachOwnRecord(qint64 first, qint64 end, const Visit &visit) const;

    int m_handle;
    Index m_index;
    const Edits &m_edits;
    const RecordOrder &m_order;
    const std::vector<QByteArray> &m_added;
    std::function<bool()> m_unchanged;
};
