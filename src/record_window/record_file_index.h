// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

// What indexing a file of records finds, shared by the readers and writers of its records.
namespace record_index {

// Variable records: where every kStride-th record's descriptor word is, so that the index of
// a file of tiny records stays small and any record is a few words' hops from a mark.
constexpr qint64 kStride = 64;

struct Broken {
    qint64 start;
    qint64 end;
    QString why;
};
struct Block {
    qint64 firstRecord; // of the file's own
    qint64 length;      // as read, its word included
};
struct Mark {
    qint64 at;       // the record's descriptor word
    qint64 blockEnd; // the file's end for RDW
};

} // namespace record_index
