// SPDX-License-Identifier: MIT
#pragma once

#include "framing/descriptor_word.h"
#include "record_window/record_file_index.h"
#include "record_window/record_file_scan.h"
#include "record_window/record_order.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A file of records, read a page at a time as they are asked for, so that a file of any size
// opens at once and another program's change to it cannot fault the window: fixed-length
// records, records each led by a record descriptor word (RDW), or blocks of those each led by
// a block descriptor word (VB). A change by another program is noticed before its bytes are
// used, and said; from then on the file's records are no longer read, and the edits are kept.
// Edited, added and deleted records are held aside until the file is saved, whole or not at
// all.
class RecordFile {
public:
    using Framing = framing::Framing;
    using Runs = RecordOrder::Runs;

    // Opens and indexes the file; nullptr, with why in *error, when it cannot be read.
    // recordLength is that of a fixed-length record.
    static std::unique_ptr<RecordFile> open(const QString &path, Framing framing, int recordLength,
                                            QString *error);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    Framing framing() const { return m_framing; }
    // Of a fixed-length record.
    int recordLength() const { return m_recordLength; }
    qint64 size() const { return m_size; }
    // The records, a last one included where the framing breaks off: it holds the bytes left.
    // In a VB file a record descriptor word that cannot be one makes the rest of its block one
    // broken record, and the next block is read on.
    qint64 count() const;
    // The record's bytes as edited, or as the file holds them; none once the file changed.
    QByteArray record(qint64 index) const;
    // Why the record's framing is broken, or why it is no longer read; empty for a sound one.
    QString framingError(qint64 index) const;
    // Puts edited bytes in place of a record's; false, leaving it as it was, when they cannot
    // stand there. A fixed-length or broken record keeps its length; one led by a descriptor
    // word may take any its word can give, and its word follows it when saved.
    bool replace(qint64 index, const QByteArray &bytes);
    bool isEdited() const { return !m_edits.isEmpty() || !m_order.isFilesOwn(); }

    // Whether a new record of those bytes can stand in the file: one of fixed length is as
    // long as the file's records, one led by a descriptor word no longer than its word gives.
    bool fits(const QByteArray &bytes) const;
    // New records, held aside until inserted; each must fit.
    Runs add(const QList<QByteArray> &records);
    // Puts records in before the one at index (at the end for count()): new ones, or ones
    // taken out before.
    void insert(qint64 index, const Runs &runs);
    // Takes count records out from index on, to be put back by insert().
    Runs take(qint64 index, qint64 count);
    // Whether the record was added since the file was read.
    bool isAdded(qint64 index) const { return m_order.at(index).added; }
    // Counts the times the file was read: records taken out before it was read again are put
    // back by their bytes, since its records are no longer those they name.
    quint64 generation() const { return m_generation; }

    // A reader of the same open file, with the edits as they are now, that shares nothing
    // with this one: another thread reads through it while this one goes on, and it outlives
    // this one. It notices a change by another program as this one does, but tells no one.
    std::unique_ptr<RecordFile> snapshot() const;
    // Calls visit(index, bytes) for each sound record of [first, end) in order, as edited;
    // a record whose framing is broken is passed over. Reads ahead, straight from the file;
    // stops when visit returns false. False when the file can no longer be read.
    using Visit = RecordFileScan::Visit;
    bool forEachRecord(qint64 first, qint64 end, const Visit &visit) const;

    // How another program changed the file since it was read; empty while it has not. Looked
    // at before each use of the file's bytes. A file removed or renamed over is read on as it
    // was opened, but not saved over.
    QString change() const;
    // Called once, when a change is first noticed.
    void setChangeNotice(std::function<void(const QString &)> notice) {
        m_notice = std::move(notice);
    }

    // Writes the file anew with the edits in place, through a file written aside and renamed
    // over it only when complete; false, with why in *error, when it cannot be written or
    // another program changed it meanwhile (its change is not overwritten).
    bool save(QString *error);
    // The same into another file, which the records then come from; the file they came from
    // is left as it was. A file removed or renamed meanwhile can still be saved elsewhere.
    bool saveAs(const QString &path, QString *error);

    static QString framingName(Framing framing);

private:
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &) const = default;
    };
    using Broken = record_index::Broken;
    using Block = record_index::Block;
    using Mark = record_index::Mark;
    class Walk;
    friend class Walk;

    RecordFile() = default;
    bool load(QString *error);
    void index();
    // Where the record's bytes start in the file, and how many there are; false when the file
    // can no longer be read.
    bool span(qint64 index, qint64 &start, qint64 &length) const;
    // Reads bytes of the file as it was opened; false once it changed.
    bool read(qint64 offset, char *to, qint64 length) const;
    // The page's bytes from offset on; nullptr once the file changed.
    const char *cached(qint64 offset) const;
    qint64 describedAt(qint64 offset) const;
    bool unchanged() const;
    // Whether the path names the file read.
    bool isOpenFile(const QString &path) const;
    bool writeFixed(QFileDevice &out) const;
    bool writeVariable(QFileDevice &out, QString *error) const;
    // Every record in the order the user gave them, for a file whose records were added,
    // deleted or moved; in a VB file each kept in its block, a new one in the block before it.
    bool writeInOrder(QFileDevice &out, QString *error) const;
    // The file's own record's bytes, as edited; false when the file can no longer be read.
    bool ownRecord(qint64 index, QByteArray &bytes) const;

    QString m_path;
    Framing m_framing = Framing::Fixed;
    int m_recordLength = 0;
    QFile m_file;
    Stamp m_stamp;
    qint64 m_size = 0;
    mutable QString m_change;
    mutable bool m_readable = true; // the open file still holds what was indexed
    std::function<void(const QString &)> m_notice;
    // Pages of the file as read, the last ones used kept.
    static constexpr qint64 kPageBytes = 64 * 1024;
    static constexpr std::size_t kPagesKept = 64;
    mutable std::map<qint64, QByteArray> m_pages;
    mutable std::vector<qint64> m_pageOrder; // oldest first
    static constexpr qint64 kStride = record_index::kStride;
    std::vector<Mark> m_marks;
    qint64 m_records = 0;
    std::map<qint64, Broken> m_broken; // by record
    QHash<qint64, QByteArray> m_edits; // of the file's own records, by their index there
    // VB: the blocks as read, and the first record past the last whole block (count for none).
    std::vector<Block> m_blocks;
    qint64 m_firstOutside = 0;
    RecordOrder m_order;
    std::vector<QByteArray> m_added;
    quint64 m_generation = 0;
};
