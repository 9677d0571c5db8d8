// SPDX-License-Identifier: MIT
#pragma once

#include "framing/descriptor_word.h"
#include "record_window/record_file_index.h"
#include "record_window/record_order.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <map>
#include <vector>

// What a file of records written anew in the order the user gave its records is made of.
struct InOrderRecords {
    const QString &path;
    framing::Framing framing;
    const RecordOrder &order;
    const std::vector<QByteArray> &added;
    const std::map<qint64, record_index::Broken> &broken; // by record
    // VB: the blocks as read, and the first record past the last whole block.
    const std::vector<record_index::Block> &blocks;
    qint64 firstOutside;
    // The file's own record's bytes, as edited; false when the file can no longer be read.
    std::function<bool(qint64 index, QByteArray &bytes)> ownRecord;
};

// Every record in the order the user gave them, for a file whose records were added, deleted
// or moved; in a VB file each kept in its block, a new one in the block before it. False, with
// why in *error when it can be told, when they cannot be written.
bool writeRecordsInOrder(QFileDevice &out, const InOrderRecords &file, QString *error);
