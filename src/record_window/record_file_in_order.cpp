// SPDX-License-Identifier: MIT
// A file of records written anew in the order the user gave its records.
#include "record_window/record_file_in_order.h"

#include <algorithm>

namespace {

using framing::Framing;
using framing::kDescriptorBytes;
using record_index::Block;

// Gathers the records of a block of a VB file and writes it led by its word.
class BlockGatherer {
public:
    explicit BlockGatherer(QFileDevice &out) : m_out(out) {}

    qint64 key() const { return m_key; }
    bool isOpen() const { return m_key != kNone; }
    // A block of the file's own, or one of new records that the next of the file's joins.
    void open(qint64 key, qint64 room) {
        m_key = key;
        m_room = room;
    }
    void adopt(qint64 key, qint64 room) {
        m_key = key;
        m_room = std::max(m_room, room);
    }
    bool fits(qsizetype piece) const {
        return m_gathered.isEmpty() ||
               m_gathered.size() + piece + qsizetype(kDescriptorBytes) <= qsizetype(m_room);
    }
    void add(const QByteArray &piece) { m_gathered += piece; }
    bool close() {
        if (!isOpen())
            return true;
        const qsizetype length = m_gathered.size() + qsizetype(kDescriptorBytes);
        QByteArray word;
        framing::appendWord(word, std::size_t(length));
        const bool written = m_out.write(word + m_gathered) == length;
        m_gathered.clear();
        m_key = kNone;
        return written;
    }

    static constexpr qint64 kNone = -1;
    static constexpr qint64 kNew = -2; // new records before any of the file's own

private:
    QFileDevice &m_out;
    QByteArray m_gathered;
    qint64 m_key = kNone;
    qint64 m_room = 0;
};

} // namespace

bool writeRecordsInOrder(QFileDevice &out, const InOrderRecords &file, QString *error) {
    BlockGatherer block(out);
    // A block grows past the largest a mainframe writes only where it was read larger.
    const auto roomOf = [&file](qint64 key) {
        return std::max(qint64(framing::kMaxBlockBytes),
                        key >= 0 ? file.blocks[size_t(key)].length : qint64(0));
    };
    const auto blockOf = [&file](qint64 own) {
        const auto after = std::upper_bound(
            file.blocks.begin(), file.blocks.end(), own,
            [](qint64 record, const Block &each) { return record < each.firstRecord; });
        return qint64(after - file.blocks.begin()) - 1;
    };
    for (qint64 index = 0; index < file.order.count(); ++index) {
        const RecordOrder::Source source = file.order.at(index);
        QByteArray bytes;
        if (source.added)
            bytes = file.added[size_t(source.index)];
        else if (!file.ownRecord(source.index, bytes))
            return false;
        // A broken record's bytes go back as they were, with no word of their own.
        QByteArray piece;
        if (file.framing != Framing::Fixed && (source.added || !file.broken.count(source.index)))
            framing::appendWord(piece, std::size_t(bytes.size()) + kDescriptorBytes);
        piece += bytes;
        if (file.framing != Framing::Vb || (!source.added && source.index >= file.firstOutside)) {
            if (!block.close() || out.write(piece) != piece.size())
                return false;
            continue;
        }
        if (piece.size() + qsizetype(kDescriptorBytes) > qsizetype(framing::kMostDescribed)) {
            *error = QStringLiteral("%1: record %2 would not fit in a block")
                         .arg(file.path)
                         .arg(index + 1);
            return false;
        }
        const qint64 key = source.added ? (block.isOpen() ? block.key() : BlockGatherer::kNew)
                                        : blockOf(source.index);
        if (block.key() == BlockGatherer::kNew && key >= 0)
            block.adopt(key, roomOf(key));
        if (block.key() != key || !block.fits(piece.size())) {
            if (!block.close())
                return false;
            block.open(key, roomOf(key));
        }
        block.add(piece);
    }
    return block.close();
}
