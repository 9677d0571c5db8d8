// SPDX-License-Identifier: MIT
#include "field_view/record_file.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace {

// Block and record descriptor words are both this long.
constexpr qint64 kDescriptorLength = 4;

// A descriptor word's length: its first two bytes, big-endian, which count the word itself.
qint64 descriptorLength(const uchar *at) {
    return qFromBigEndian<quint16>(at);
}

} // namespace

// Null comes back only when the file cannot be used at all, with the reason in *error. Framing
// that breaks off is no failure: index() notes it, the sound records stay readable, and
// framingError() tells of it.
std::unique_ptr<RecordFile> RecordFile::open(const QString &path, Framing framing, int recordLength,
                                             QString *error) {
    std::unique_ptr<RecordFile> file(new RecordFile);
    file->m_path = path;
    file->m_framing = framing;
    file->m_recordLength = recordLength;
    file->m_file.setFileName(path);
    // Checked before anything else, as index(), count() and span() divide or multiply by this
    // length.
    if (framing == Framing::Fixed && recordLength <= 0) {
        *error = QStringLiteral("%1: a fixed-length record needs a length above 0").arg(path);
        return nullptr;
    }
    if (!file->m_file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read: %2").arg(path, file->m_file.errorString());
        return nullptr;
    }
    file->m_size = file->m_file.size();
    // An empty file has nothing to map and no records, so record() returns before it would reach
    // the map.
    if (file->m_size > 0) {
        file->m_map = file->m_file.map(0, file->m_size);
        if (!file->m_map) {
            *error = QStringLiteral("%1: cannot map: %2").arg(path, file->m_file.errorString());
            return nullptr;
        }
    }
    file->index();
    return file;
}

RecordFile::~RecordFile() = default;

QString RecordFile::framingName(Framing framing) {
    switch (framing) {
    case Framing::Fixed:
        return QStringLiteral("fixed");
    case Framing::Rdw:
        return QStringLiteral("RDW");
    case Framing::Vb:
        return QStringLiteral("VB");
    }
    return {};
}

// A fixed-length file needs no index. Variable records are found once, by their descriptor
// words; where a word is impossible the rest of the file is one last, broken record.
void RecordFile::index() {
    if (m_framing == Framing::Fixed) {
        // With records of 80, a file of 250 bytes leaves 10 over: three whole records and a last
        // one of 10 bytes, which the message describes.
        if (m_size % m_recordLength != 0)
            m_brokenAt = QStringLiteral("the file ends %1 bytes into this record of %2")
                             .arg(m_size % m_recordLength)
                             .arg(m_recordLength);
        return;
    }
    const auto brokenAt = [this](qint64 at, const QString &why) {
        m_brokenStart = at;
        m_brokenAt = QStringLiteral("at byte %1 of the file: %2").arg(at).arg(why);
    };
    // Records in [at, end); false when the framing breaks off.
    const auto records = [&](qint64 at, qint64 end) {
        while (at < end) {
            if (end - at < kDescriptorLength) {
                brokenAt(
                    at,
                    QStringLiteral("%1 bytes, too few for a record descriptor word").arg(end - at));
                return false;
            }
            const qint64 length = descriptorLength(m_map + at);
            // A length of 0 would keep the loop in place for ever, and one past the end would lead
            // reads outside the block or the map.
            if (length < kDescriptorLength || at + length > end) {
                brokenAt(at, QStringLiteral("the record descriptor word gives %1 bytes, where %2 "
                                            "remain")
                                 .arg(length)
                                 .arg(end - at));
                return false;
            }
            // Tested before the count goes up, so record 0 gets the first mark and m_marks[i] is
            // the record i * kStride. The end is kept too, since span() must know where the block
            // stops.
            if (m_soundRecords % kStride == 0)
                m_marks.push_back({at, end});
            ++m_soundRecords;
            at += length;
        }
        return true;
    };
    if (m_framing == Framing::Rdw) {
        // Without blocks, the whole file serves as a single one.
        records(0, m_size);
        return;
    }
    for (qint64 block = 0; block < m_size;) {
        // Fewer than 4 bytes left cannot hold a word; they count as length 0 and so fail the next
        // test.
        const qint64 length =
            m_size - block >= kDescriptorLength ? descriptorLength(m_map + block) : 0;
        // A length of exactly 4 is accepted: a block with a word and no records.
        if (length < kDescriptorLength || block + length > m_size) {
            brokenAt(block, QStringLiteral("the block descriptor word gives %1 bytes, where %2 "
                                           "remain")
                                .arg(length)
                                .arg(m_size - block));
            return;
        }
        if (!records(block + kDescriptorLength, block + length))
            return;
        block += length;
    }
}

// The fixed count rounds up to take in a short last record: 250 bytes by 80 give (250 + 79) / 80 =
// 4. For the other framings, the broken rest of the file counts as one more.
qint64 RecordFile::count() const {
    if (m_framing == Framing::Fixed)
        return (m_size + m_recordLength - 1) / m_recordLength;
    return m_soundRecords + (m_brokenStart >= 0 ? 1 : 0);
}

// A variable record is found from the nearest mark before it, a few descriptor words on.
std::pair<qint64, qint64> RecordFile::span(qint64 index) const {
    if (m_framing == Framing::Fixed) {
        const qint64 start = index * m_recordLength;
        return {start, std::min<qint64>(m_recordLength, m_size - start)};
    }
    // Sound records are numbered from 0, so the index equal to their count can only be the broken
    // rest. It is given whole, any descriptor word included.
    if (index == m_soundRecords)
        return {m_brokenStart, m_size - m_brokenStart};
    // If kStride were 64, record 130 would start from m_marks[2], which is record 128, and take
    // two hops.
    Mark mark = m_marks[size_t(index / kStride)];
    for (qint64 hops = index % kStride; hops > 0; --hops) {
        mark.at += descriptorLength(m_map + mark.at);
        // Past the end of its block the next record is past the next block's word; a block
        // may hold none.
        while (m_framing == Framing::Vb && mark.at == mark.blockEnd && mark.at < m_size) {
            // Say a block ends at 16 and the word there gives 20: the new end is 36 and the next
            // record is at 20. The end must be worked out first, while mark.at is still on the
            // block's word.
            mark.blockEnd = mark.at + descriptorLength(m_map + mark.at);
            mark.at += kDescriptorLength;
        }
    }
    // The span leaves out the descriptor word: one that gives 12 stands before 8 bytes of data.
    return {mark.at + kDescriptorLength, descriptorLength(m_map + mark.at) - kDescriptorLength};
}

QByteArray RecordFile::record(qint64 index) const {
    if (index < 0 || index >= count())
        return {};
    // An edit not yet saved takes precedence over the file. What is read from the map is copied,
    // so it stays valid when save() replaces the map.
    const auto edited = m_edits.constFind(index);
    if (edited != m_edits.constEnd())
        return *edited;
    const auto [start, length] = span(index);
    return QByteArray(reinterpret_cast<const char *>(m_map + start), length);
}

QString RecordFile::framingError(qint64 index) const {
    return index == count() - 1 ? m_brokenAt : QString();
}

// Bytes of another length are dropped without a message, because save() relies on each record
// keeping its place. Bytes equal to the file's remove the edit, so undoing back to the start
// leaves nothing to write for that record.
void RecordFile::replace(qint64 index, const QByteArray &bytes) {
    if (index < 0 || index >= count() || bytes.size() != span(index).second)
        return;
    const auto [start, length] = span(index);
    if (bytes == QByteArrayView(m_map + start, length))
        m_edits.remove(index);
    else
        m_edits.insert(index, bytes);
}

// The new content goes to a temporary file that takes the old one's place on commit, so the map
// can be read throughout. If opening or committing fails, the edits are still held.
bool RecordFile::save(QString *error) {
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: cannot write: %2").arg(m_path, out.errorString());
        return false;
    }
    // Edits keep each record's length, so the framing is the file's own: its bytes, with
    // each edited record's written over them.
    std::vector<qint64> edited(m_edits.keyBegin(), m_edits.keyEnd());
    // The copying only moves forward through the file, so the edits must come in record order.
    std::sort(edited.begin(), edited.end());
    qint64 written = 0;
    // With records of 80 in a file of 400 and record 2 edited, this copies 0 to 160, the edit
    // fills 160 to 240, and the last call copies 240 to 400. Descriptor words lie outside the
    // spans and so are copied unchanged.
    const auto copyUpTo = [&](qint64 end) {
        if (end > written)
            out.write(reinterpret_cast<const char *>(m_map + written), end - written);
        written = end;
    };
    for (const qint64 index : edited) {
        const auto [start, length] = span(index);
        copyUpTo(start);
        out.write(m_edits.value(index));
        written = start + length;
    }
    copyUpTo(m_size);
    // commit() also fails when an earlier write did, which is why the writes are not checked one
    // by one.
    if (!out.commit()) {
        *error = QStringLiteral("%1: cannot write: %2").arg(m_path, out.errorString());
        return false;
    }
    // The file now holds the edits; map the new one.
    m_file.close();
    m_map = nullptr;
    m_edits.clear();
    // index() adds to the marks and the count, so both must start from nothing.
    m_marks.clear();
    m_soundRecords = 0;
    m_brokenStart = -1;
    m_brokenAt.clear();
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly) ||
        (m_size = m_file.size(), m_size > 0 && !(m_map = m_file.map(0, m_size)))) {
        *error = QStringLiteral("%1: saved, but cannot be read again: %2")
                     .arg(m_path, m_file.errorString());
        // With no size, marks or broken rest, count() is 0 and nothing reads through the missing
        // map. False here does not mean that the edits were lost: they are in the file.
        m_size = 0;
        return false;
    }
    index();
    return true;
}
