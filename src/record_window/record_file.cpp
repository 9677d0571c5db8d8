// SPDX-License-Identifier: MIT
#include "record_window/record_file.h"

#include "framing/framing_fault.h"
#include "record_window/record_file_in_order.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using framing::kDescriptorBytes;

// What a walk reads ahead at a time.
constexpr qint64 kReadAhead = 1024 * 1024;

// The offset counts from 0, so a fault in the first word of the file reads "at byte 0 of the
// file".
QString atByte(qint64 at, const QString &why) {
    return QStringLiteral("at byte %1 of the file: %2").arg(at).arg(why);
}

} // namespace

// Walks the file's framing from its start, as it was opened: each block and each record in
// order, and bytes that are no records where the framing breaks. In a VB file a broken record
// word spoils the rest of its block only; a broken block word, the rest of the file.
class RecordFile::Walk {
public:
    explicit Walk(const RecordFile &file) : m_file(file) {}

    // visit.block(at, end), visit.record(at, length) with at its word's offset and length
    // its word's, visit.broken(start, end, why); false when the file can no longer be read.
    template <typename Visit> bool run(Visit &&visit) {
        // An RDW file has no block words, so the whole file is walked as a single stretch of
        // records.
        if (m_file.m_framing == Framing::Rdw)
            return records(0, m_file.m_size, visit);
        for (qint64 block = 0; block < m_file.m_size;) {
            const qint64 left = m_file.m_size - block;
            // Near the end of the file fewer bytes than a whole word may be left; step() is told
            // how many there are.
            const char *word = bytes(block, std::min<qint64>(left, kDescriptorBytes));
            if (!word)
                return false;
            const framing::Step step = framing::step(word, std::size_t(left));
            if (step.status != framing::Status::Whole) {
                visit.broken(block, m_file.m_size,
                             atByte(block, framing::message(framing::faultAt(
                                               framing::Level::Block, word, std::size_t(left)))));
                // The walk itself has succeeded, as the visitor was told of the break; false is
                // kept for bytes that cannot be read.
                return true;
            }
            // The length in a word counts the word itself: a block word at byte 0 giving 100 has
            // its records from byte kDescriptorBytes up to 100, and the next block word at 100.
            const qint64 end = block + qint64(step.length);
            visit.block(block, end);
            if (!records(block + qint64(kDescriptorBytes), end, visit))
                return false;
            block = end;
        }
        return true;
    }

    // The bytes [offset, offset + length) of the file, read ahead; nullptr when they cannot
    // be read as they were.
    const char *bytes(qint64 offset, qint64 length) {
        // A request not wholly in the buffer refills it from offset on, with at least kReadAhead
        // bytes unless the file ends sooner. The pointer returned is good only until a later call
        // refills the buffer.
        if (offset < m_start || offset + length > m_start + m_buffer.size()) {
            m_start = offset;
            m_buffer.resize(std::min(std::max(length, kReadAhead), m_file.m_size - offset));
            if (!m_file.read(offset, m_buffer.data(), m_buffer.size())) {
                // An empty buffer covers no request, so a later call cannot take the bytes of a
                // failed read for good ones.
                m_buffer.clear();
                return nullptr;
            }
        }
        return m_buffer.constData() + (offset - m_start);
    }

private:
    template <typename Visit> bool records(qint64 at, qint64 end, Visit &visit) {
        while (at < end) {
            const char *word = bytes(at, std::min<qint64>(end - at, kDescriptorBytes));
            if (!word)
                return false;
            // The bytes left are those up to end, so within a block a record's length is judged
            // against its block, not the file.
            const framing::Step step = framing::step(word, std::size_t(end - at));
            if (step.status != framing::Status::Whole) {
                visit.broken(at, end,
                             atByte(at, framing::message(framing::faultAt(
                                            framing::Level::Record, word, std::size_t(end - at)))));
                return true;
            }
            // The visitor may call bytes() and so move the buffer, as the writer of variable files
            // does; word must not be used after this call.
            visit.record(at, qint64(step.length));
            at += qint64(step.length);
        }
        return true;
    }

    const RecordFile &m_file;
    QByteArray m_buffer;
    qint64 m_start = 0;
};

std::unique_ptr<RecordFile> RecordFile::open(const QString &path, Framing framing, int recordLength,
                                             QString *error) {
    std::unique_ptr<RecordFile> file(new RecordFile);
    file->m_path = path;
    file->m_framing = framing;
    file->m_recordLength = recordLength;
    // Checked before load(), because index() divides by the record length.
    if (framing == Framing::Fixed && recordLength <= 0) {
        *error = QStringLiteral("%1: a fixed-length record needs a length above 0").arg(path);
        return nullptr;
    }
    if (!file->load(error))
        return nullptr;
    return file;
}

RecordFile::~RecordFile() = default;

// Runs at opening and again after a save, so it drops all that was read from the earlier file. It
// does not touch m_edits; saveAs() clears them before it calls this.
bool RecordFile::load(QString *error) {
    m_file.close();
    m_file.setFileName(m_path);
    m_pages.clear();
    m_pageOrder.clear();
    m_marks.clear();
    m_broken.clear();
    m_records = 0;
    ++m_generation;
    m_blocks.clear();
    m_added.clear();
    m_order.reset(0);
    m_change.clear();
    m_readable = true;
    // The status is taken from the open handle, not from the path, so the stamp belongs to the
    // file that is read even if the name is given to another meanwhile.
    struct stat status {};
    if (!m_file.open(QIODevice::ReadOnly) || fstat(m_file.handle(), &status) != 0) {
        *error = QStringLiteral("%1: cannot read: %2").arg(m_path, m_file.errorString());
        return false;
    }
    // The time is kept in nanoseconds: 2 s and 5 ns become 2000000005. unchanged() compares the
    // whole stamp with a new one.
    m_stamp = {status.st_size, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
               status.st_dev, status.st_ino};
    m_size = status.st_size;
    index();
    m_order.reset(m_records);
    // index() returns nothing; a change or a failed read met on its way shows only in m_change.
    if (!m_change.isEmpty()) {
        *error = m_change;
        return false;
    }
    return true;
}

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
// words.
void RecordFile::index() {
    if (m_framing == Framing::Fixed) {
        // Rounded up, so that a short last record counts: 250 bytes at a length of 100 give (250 +
        // 99) / 100 = 3 records, the third being broken and holding bytes 200 to 250. An empty
        // file gives 0.
        m_records = (m_size + m_recordLength - 1) / m_recordLength;
        if (const qint64 left = m_size % m_recordLength; left != 0)
            m_broken[m_records - 1] = {
                m_size - left, m_size,
                atByte(m_size - left, framing::message(framing::shortFixed(
                                          std::size_t(left), std::size_t(m_recordLength))))};
        return;
    }
    struct Indexer {
        RecordFile &file;
        qint64 blockEnd;
        void block(qint64 at, qint64 end) {
            blockEnd = end;
            // A block is kept as the number of its first record and its length, word included.
            file.m_blocks.push_back({file.m_records, end - at});
        }
        // Mark i belongs to record i * kStride, which is how span() finds it. Broken stretches are
        // numbered like records, so this count must agree with the one VariableWriter keeps.
        void mark(qint64 at, qint64 end) {
            if (file.m_records % kStride == 0)
                file.m_marks.push_back({at, end});
            ++file.m_records;
        }
        void record(qint64 at, qint64) { mark(at, blockEnd); }
        void broken(qint64 start, qint64 end, const QString &why) {
            // A broken record word lies before the end of its block, so a stretch starting at that
            // end or later comes from a broken block word. It belongs to no block and is the last
            // one, as the walk stops there.
            if (file.m_framing == Framing::Vb && start >= blockEnd)
                file.m_firstOutside = file.m_records;
            // Entered before mark() moves m_records on, so the key is the stretch's own number.
            file.m_broken[file.m_records] = {start, end, why};
            mark(start, end);
        }
    } indexer{*this, m_framing == Framing::Vb ? 0 : m_size};
    // Stays -1 when no record lies outside the blocks; it then becomes m_records, a number above
    // that of each record.
    m_firstOutside = -1;
    Walk(*this).run(indexer);
    if (m_firstOutside < 0)
        m_firstOutside = m_records;
}

// Counts the records in the order shown, with those added and without those taken out; m_records
// stays the count found in the file.
qint64 RecordFile::count() const {
    return m_order.count();
}

// Gives the length in the word at offset, word included, 0 at or past the end of the file, and -1
// when it cannot be read. The status of the step is not looked at: it is given the word alone, and
// index() has already found where the framing breaks.
qint64 RecordFile::describedAt(qint64 offset) const {
    char word[kDescriptorBytes] = {};
    const qint64 length = std::min<qint64>(m_size - offset, kDescriptorBytes);
    if (length <= 0)
        return 0;
    return read(offset, word, length) ? qint64(framing::step(word, kDescriptorBytes).length) : -1;
}

// A variable record is found from the nearest mark before it, a few descriptor words on.
bool RecordFile::span(qint64 index, qint64 &start, qint64 &length) const {
    // The index is the record's number in the file, not its place in the order shown. A broken
    // stretch is given with its word; a whole variable record starts past its word and its length
    // leaves the word out.
    if (const auto broken = m_broken.find(index); broken != m_broken.end()) {
        start = broken->second.start;
        length = broken->second.end - broken->second.start;
        return true;
    }
    if (m_framing == Framing::Fixed) {
        // A short last record has been answered from m_broken above, so the ones that get here
        // have the full length.
        start = index * m_recordLength;
        length = m_recordLength;
        return true;
    }
    // Record 2 * kStride + 3 starts from mark 2 and takes three hops; a multiple of kStride takes
    // none.
    Mark mark = m_marks[size_t(index / kStride)];
    for (qint64 at = index - index % kStride; at < index; ++at) {
        const auto broken = m_broken.find(at);
        // A broken stretch has no length to go by, so the hop leads to its recorded end.
        const qint64 hop =
            broken != m_broken.end() ? broken->second.end - mark.at : describedAt(mark.at);
        if (hop < 0)
            return false;
        mark.at += hop;
        // Past the end of its block the next record is past the next block's word; a block
        // may hold none.
        while (m_framing == Framing::Vb && mark.at == mark.blockEnd && mark.at < m_size) {
            // With the block ending at 100 and a word there giving 60, the next block ends at 160
            // and its first record word is at 100 + kDescriptorBytes. A block of its word alone
            // ends right there, and the loop goes on to the one after.
            const qint64 block = describedAt(mark.at);
            if (block < 0)
                return false;
            mark.blockEnd = mark.at + block;
            mark.at += qint64(kDescriptorBytes);
        }
    }
    const qint64 described = describedAt(mark.at);
    start = mark.at + qint64(kDescriptorBytes);
    length = described - qint64(kDescriptorBytes);
    return described >= 0;
}

// Another program's change to the open file makes its bytes no longer those indexed; a file
// removed or renamed over leaves the open one as it was, to read on, but not to save over.
bool RecordFile::unchanged() const {
    // Once the bytes are no longer those indexed, this stays false until load() reads the file
    // again.
    if (!m_readable)
        return false;
    struct stat open {};
    struct stat named {};
    const bool isNamed = stat(QFile::encodeName(m_path).constData(), &named) == 0;
    fstat(m_file.handle(), &open);
    const Stamp now{open.st_size, open.st_mtim.tv_sec * 1000000000LL + open.st_mtim.tv_nsec,
                    open.st_dev, open.st_ino};
    QString change;
    if (now.size < m_stamp.size)
        change = QStringLiteral("%1 was shortened by another program after it was read: it "
                                "holds %2 bytes, %3 when read")
                     .arg(m_path)
                     .arg(now.size)
                     .arg(m_stamp.size);
    else if (!(now == m_stamp))
        change = QStringLiteral("%1 was changed by another program after it was read").arg(m_path);
    // Only a change to the open file ends reading. A removal or replacement found next is noted in
    // m_change with m_readable still true.
    m_readable = change.isEmpty();
    if (m_readable && (!isNamed || named.st_ino != open.st_ino || named.st_dev != open.st_dev))
        change = QStringLiteral("%1 was removed or replaced by another program after it was read")
                     .arg(m_path);
    // The notice is given for the first change alone. If the file is first replaced and the open
    // one then written to, m_change takes the later text without a second notice.
    if (!change.isEmpty() && m_change.isEmpty()) {
        m_change = change;
        if (m_notice)
            m_notice(m_change);
    } else if (!m_readable) {
        m_change = change;
    }
    return m_readable;
}

// Looks at the file first, so that a change no read has met yet is told too; this may call the
// notice.
QString RecordFile::change() const {
    unchanged();
    return m_change;
}

// A page comes from the file once its stamp says the file is as it was read.
const char *RecordFile::cached(qint64 offset) const {
    // Page n holds the bytes from n * kPageBytes on. The pointer returned is good only until that
    // page is dropped to make room.
    const qint64 page = offset / kPageBytes;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        if (!unchanged())
            return nullptr;
        const qint64 pageStart = page * kPageBytes;
        // The last page is cut to the end of the file as it was when indexed.
        QByteArray bytes(std::min(kPageBytes, m_size - pageStart), Qt::Uninitialized);
        qint64 done = 0;
        // pread() may give fewer bytes than asked for or be interrupted by a signal, so it is
        // repeated until the page is full, the file ends or a real error comes.
        while (done < bytes.size()) {
            const ssize_t got = ::pread(m_file.handle(), bytes.data() + done,
                                        size_t(bytes.size() - done), off_t(pageStart + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        // The stamp is looked at again after the read: a change made between the first look and
        // the read would otherwise put bytes of another state into the cache.
        if (done < bytes.size() || !unchanged()) {
            // If the stamp still holds, the read itself failed and needs its own message;
            // otherwise unchanged() has already written one.
            if (m_readable)
                m_change = QStringLiteral("%1: cannot read at byte %2").arg(m_path).arg(pageStart);
            m_readable = false;
            return nullptr;
        }
        // The page loaded longest ago goes first, however recently it was used.
        if (m_pages.size() >= kPagesKept) {
            m_pages.erase(m_pageOrder.front());
            m_pageOrder.erase(m_pageOrder.begin());
        }
        found = m_pages.emplace(page, std::move(bytes)).first;
        m_pageOrder.push_back(page);
    }
    return found->second.constData() + (offset - page * kPageBytes);
}

// A stretch over a page boundary is copied in parts: 10 bytes from 4 before a boundary take 4 from
// one page and 6 from the next. Each part is copied before the next page is asked for, which may
// drop this one. On failure the target may be partly filled.
bool RecordFile::read(qint64 offset, char *to, qint64 length) const {
    while (length > 0) {
        const qint64 inPage = std::min(length, kPageBytes - offset % kPageBytes);
        const char *from = cached(offset);
        if (!from)
            return false;
        std::copy(from, from + inPage, to);
        offset += inPage;
        to += inPage;
        length -= inPage;
    }
    return true;
}

// The index is a place in the order shown; m_order turns it into a number among the file's own
// records or the added ones. An empty result may be an empty record or one that cannot be read,
// which framingError() helps to tell apart.
QByteArray RecordFile::record(qint64 index) const {
    const RecordOrder::Source source = m_order.at(index);
    if (source.index < 0)
        return {};
    if (source.added)
        return m_added[size_t(source.index)];
    QByteArray bytes;
    return ownRecord(source.index, bytes) ? bytes : QByteArray();
}

// The index here is the record's number in the file. An edit is given without a look at the file,
// so edited records still read after another program has changed it.
bool RecordFile::ownRecord(qint64 index, QByteArray &bytes) const {
    const auto edited = m_edits.constFind(index);
    if (edited != m_edits.constEnd()) {
        bytes = *edited;
        return true;
    }
    qint64 start = 0;
    qint64 length = 0;
    // Asked here as well because cached() looks at the stamp only when it loads a page; pages
    // already kept would be given without a check.
    if (!unchanged() || !span(index, start, length))
        return false;
    bytes.resize(length);
    return read(start, bytes.data(), length);
}

QString RecordFile::framingError(qint64 index) const {
    const RecordOrder::Source source = m_order.at(index);
    if (source.index < 0 || source.added)
        return {};
    if (const auto broken = m_broken.find(source.index); broken != m_broken.end())
        return broken->second.why;
    // An edited record does not depend on the file's bytes, so the file's own trouble is told only
    // for the others.
    return m_edits.contains(source.index) || m_readable ? QString() : m_change;
}

// A fixed-length file takes exactly its record length; a variable one takes anything from no bytes
// up to the most a record may hold.
bool RecordFile::fits(const QByteArray &bytes) const {
    return m_framing == Framing::Fixed ? bytes.size() == m_recordLength
                                       : bytes.size() <= qsizetype(framing::kMostRecordBytes);
}

// One record that does not fit refuses the whole list. The records are appended to m_added and are
// not in the order until insert() is called with the run: with 2 held already, 3 more give {true,
// 2, 3}.
RecordFile::Runs RecordFile::add(const QList<QByteArray> &records) {
    if (records.isEmpty() || !std::all_of(records.begin(), records.end(),
                                          [this](const QByteArray &bytes) { return fits(bytes); }))
        return {};
    const qint64 first = qint64(m_added.size());
    m_added.insert(m_added.end(), records.begin(), records.end());
    return {{true, first, qint64(records.size())}};
}

void RecordFile::insert(qint64 index, const Runs &runs) {
    m_order.insert(index, runs);
}

// Only the order changes. The bytes stay in the file, in m_edits or in m_added, so the runs can be
// inserted again with their edits.
RecordFile::Runs RecordFile::take(qint64 index, qint64 count) {
    return m_order.take(index, count);
}

bool RecordFile::replace(qint64 record, const QByteArray &bytes) {
    const RecordOrder::Source source = m_order.at(record);
    if (source.index < 0)
        return false;
    if (source.added) {
        if (!fits(bytes))
            return false;
        m_added[size_t(source.index)] = bytes;
        return true;
    }
    const qint64 index = source.index;
    qint64 start = 0;
    qint64 length = -1;
    const bool known = span(index, start, length);
    // A broken stretch is written back without a word that could tell a new length, so like a
    // fixed-length record it must keep its size. The short last record of a fixed-length file
    // keeps its short size in this way.
    const bool keepsLength = m_framing == Framing::Fixed || m_broken.count(index) != 0;
    if (keepsLength ? bytes.size() != length : qsizetype(framing::kMostRecordBytes) < bytes.size())
        return false;
    // The length may be below 0 when span() could not find the record.
    QByteArray original(std::max<qint64>(length, 0), Qt::Uninitialized);
    // Bytes equal to those in the file drop the edit, so an undo back to the start leaves the
    // record the file's own. If the original cannot be read to compare, the edit is kept.
    if (known && bytes.size() == length && unchanged() && read(start, original.data(), length) &&
        original == bytes)
        m_edits.remove(index);
    else
        m_edits.insert(index, bytes);
    return true;
}

namespace {

// Copies runs of the file's bytes into a file written anew, a run at a time.
template <typename Walk> class RunCopier {
public:
    RunCopier(Walk &walk, QFileDevice &out) : m_walk(walk), m_out(out) {}
    // Bytes [from, to) of the file come next.
    bool take(qint64 from, qint64 to) {
        // A run that starts where the last one ended is joined to it: [0, 100) and [100, 180) are
        // written as [0, 180). Otherwise the last one is written first. As the newest run waits
        // here, flush() must come before anything else is written to the same output.
        if (from != m_to && !flush())
            return false;
        if (m_from < 0 || from != m_to)
            m_from = from;
        m_to = to;
        return true;
    }
    bool flush() {
        // With no run waiting m_to is -1, so the loop does nothing.
        for (qint64 at = std::max<qint64>(m_from, 0); at < m_to;) {
            const qint64 piece = std::min(m_to - at, kReadAhead);
            const char *bytes = m_walk.bytes(at, piece);
            if (!bytes || m_out.write(bytes, piece) != piece)
                return false;
            at += piece;
        }
        m_from = -1;
        m_to = -1;
        return true;
    }

private:
    Walk &m_walk;
    QFileDevice &m_out;
    qint64 m_from = -1;
    qint64 m_to = -1;
};

// Writes the records of a walk of a variable file as edited: each record led by a word of
// its length, each block by a word of what its records hold now.
template <typename Walk> class VariableWriter {
public:
    VariableWriter(Walk &walk, QFileDevice &out, const QHash<qint64, QByteArray> &edits)
        : copier(walk, out), m_walk(walk), m_out(out), m_edits(edits) {}

    // The start of a block closes the one before it; the last block has to be closed by the
    // caller.
    void block(qint64, qint64 end) {
        endBlock();
        m_blockEnd = end;
        ++m_blocks;
    }
    // m_index numbers records and broken stretches in the order of the walk, as index() does, so
    // it matches the keys of the edits.
    void record(qint64 at, qint64 length) {
        put(at, at + length, edit(), true);
        ++m_index;
    }
    void broken(qint64 start, qint64 end, const QString &) {
        // A broken block word leaves the rest of the file out of every block.
        if (start >= m_blockEnd)
            endBlock();
        put(start, end, edit(), false);
        ++m_index;
    }
    void endBlock() {
        // No block is open. In an RDW file this holds throughout, as the walk reports no blocks
        // there.
        if (m_blockEnd < 0)
            return;
        m_blockEnd = -1;
        // The block's word stands before its records but depends on their edited lengths, so they
        // are gathered in memory first. For 100 bytes gathered the word gives 100 +
        // kDescriptorBytes.
        const qint64 length = m_gathered.size() + qint64(kDescriptorBytes);
        // Edits may lengthen a block beyond what its word can tell. The save then fails with a
        // message naming the block, counted from 1.
        if (length > qint64(framing::kMostDescribed)) {
            overlong = QStringLiteral("block %1 would hold %2 bytes, more than a block descriptor "
                                      "word can give")
                           .arg(m_blocks)
                           .arg(length);
            ok = false;
            return;
        }
        QByteArray word;
        framing::appendWord(word, std::size_t(length));
        ok = ok && copier.flush() && m_out.write(word + m_gathered) == length;
        m_gathered.clear();
    }

    RunCopier<Walk> copier;
    bool ok = true;
    QString overlong; // why a block cannot be written

private:
    const QByteArray *edit() const {
        const auto found = m_edits.constFind(m_index);
        return found == m_edits.constEnd() ? nullptr : &*found;
    }
    // The file's bytes [from, to), or an edit in their place, led by its word when described.
    void put(qint64 from, qint64 to, const QByteArray *edit, bool described) {
        // The word counts itself: an edit of 76 bytes is led by a word of 76 + kDescriptorBytes.
        // Unedited records are copied with the word they have.
        QByteArray bytes;
        if (edit && described)
            framing::appendWord(bytes, std::size_t(edit->size()) + kDescriptorBytes);
        if (edit)
            bytes += *edit;
        // Inside a block the bytes are gathered until endBlock(). Outside one, an edit is written
        // after the copier's waiting run, to keep the order, and unedited bytes join that run.
        if (m_blockEnd >= 0) {
            const char *original = edit ? nullptr : m_walk.bytes(from, to - from);
            ok = ok && (edit || original);
            m_gathered += edit ? bytes : QByteArray(original, original ? to - from : 0);
        } else if (edit) {
            ok = ok && copier.flush() && m_out.write(bytes) == bytes.size();
        } else {
            ok = ok && copier.take(from, to);
        }
    }

    Walk &m_walk;
    QFileDevice &m_out;
    const QHash<qint64, QByteArray> &m_edits;
    qint64 m_index = 0;
    qint64 m_blocks = 0;
    qint64 m_blockEnd = -1; // of the block whose records are being gathered
    QByteArray m_gathered;
};

} // namespace

bool RecordFile::writeFixed(QFileDevice &out) const {
    Walk walk(*this);
    RunCopier copier(walk, out);
    // A QHash keeps its keys in no order; sorted, they let the file be written from front to back.
    std::vector<qint64> edited(m_edits.keyBegin(), m_edits.keyEnd());
    std::sort(edited.begin(), edited.end());
    qint64 written = 0;
    for (const qint64 index : edited) {
        qint64 start = 0;
        qint64 length = 0;
        span(index, start, length);
        // Copies up to the edited record, then writes the edit in its place. With a length of 100,
        // five records and edits to 1 and 3, it copies [0, 100) and [200, 300), each followed by
        // an edit, and [400, 500) after the loop.
        if (!copier.take(written, start) || !copier.flush() ||
            out.write(m_edits.value(index)) != length)
            return false;
        written = start + length;
    }
    return copier.take(written, m_size) && copier.flush();
}

// Each record as edited, led by a word of its length; in a VB file each block led by a word
// of what its records hold now.
bool RecordFile::writeVariable(QFileDevice &out, QString *error) const {
    Walk walk(*this);
    VariableWriter<Walk> writer(walk, out, m_edits);
    const bool walked = walk.run(writer);
    // The walk does not tell when the last block is over, so it is closed here, ahead of the final
    // flush.
    writer.endBlock();
    if (!writer.overlong.isEmpty())
        *error = QStringLiteral("%1: %2").arg(m_path, writer.overlong);
    return walked && writer.ok && writer.copier.flush();
}

// The copy has its own edits, order and handle, so later edits here do not reach it. It starts
// without pages and without a change notice.
std::unique_ptr<RecordFile> RecordFile::snapshot() const {
    std::unique_ptr<RecordFile> copy(new RecordFile);
    copy->m_path = m_path;
    copy->m_framing = m_framing;
    copy->m_recordLength = m_recordLength;
    copy->m_stamp = m_stamp;
    copy->m_size = m_size;
    copy->m_change = m_change;
    copy->m_readable = m_readable;
    copy->m_marks = m_marks;
    copy->m_records = m_records;
    copy->m_broken = m_broken;
    copy->m_edits = m_edits;
    copy->m_order = m_order;
    copy->m_added = m_added;
    // The same open file, so that a rename or removal meanwhile does not change what is read.
    const int handle = m_file.isOpen() ? ::fcntl(m_file.handle(), F_DUPFD_CLOEXEC, 0) : -1;
    // A duplicated handle shares its file position with the first one; cached() reads with
    // pread(), which does not use it, so the two do not disturb each other.
    if (handle < 0 ||
        !copy->m_file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile did not take the handle over, so it is closed here.
        if (handle >= 0)
            ::close(handle);
        // A copy is returned even so: its edited and added records can be read, the others give
        // nothing, and change() says why.
        copy->m_readable = false;
        copy->m_change = QStringLiteral("%1: cannot read it again").arg(m_path);
    }
    return copy;
}

// Straight from the file, past the page cache, each read checked against the file's stamp.
bool RecordFile::forEachRecord(qint64 first, qint64 end, const Visit &visit) const {
    const RecordFileScan scan(m_file.handle(),
                              {m_framing, m_recordLength, m_size, m_records, m_marks, m_broken},
                              m_edits, m_order, m_added, [this] { return unchanged(); });
    return scan.forEachRecord(first, end, visit);
}

// For an order that is no longer the file's own, where a walk from start to end would not give the
// records as shown. Reading through ownRecord() brings in the edits.
bool RecordFile::writeInOrder(QFileDevice &out, QString *error) const {
    const InOrderRecords records{m_path,
                                 m_framing,
                                 m_order,
                                 m_added,
                                 m_broken,
                                 m_blocks,
                                 m_firstOutside,
                                 [this](qint64 index, QByteArray &bytes) {
                                     return ownRecord(index, bytes); }};
    return writeRecordsInOrder(out, records, error);
}

bool RecordFile::save(QString *error) {
    return saveAs(m_path, error);
}

// Another path may lead to the same file, through a link or another spelling, so the device and
// inode decide. A path that names nothing matches only if it is m_path itself.
bool RecordFile::isOpenFile(const QString &path) const {
    struct stat named {};
    return path == m_path ||
           (stat(QFile::encodeName(path).constData(), &named) == 0 &&
            quint64(named.st_ino) == m_stamp.inode && quint64(named.st_dev) == m_stamp.device);
}

bool RecordFile::saveAs(const QString &path, QString *error) {
    // Over the file read, another program's change to it stands; elsewhere only the bytes
    // that were read need still be there.
    const bool over = isOpenFile(path);
    // m_change can be set while the file is still readable, when its name was removed or given to
    // another file. Saving over it is then refused, but saving elsewhere goes ahead.
    const auto writable = [&] { return unchanged() && (!over || m_change.isEmpty()); };
    // QSaveFile writes to a temporary file until commit(), so when saving over the file read, its
    // bytes are still there to copy.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: cannot write: %2").arg(path, out.errorString());
        return false;
    }
    // An error still empty after a failed write means the writer gave no reason, and that of the
    // output is used.
    error->clear();
    // The order is asked first, because writeFixed() and writeVariable() follow the file from its
    // start and suit only the file's own order.
    const bool written = writable() && (!m_order.isFilesOwn()         ? writeInOrder(out, error)
                                        : m_framing == Framing::Fixed ? writeFixed(out)
                                                                      : writeVariable(out, error));
    // Asked again after writing, as a change made during the copying could have mixed two states
    // in the output; up to commit() it can still be dropped.
    if (!written || !writable()) {
        out.cancelWriting();
        if (!m_change.isEmpty())
            *error = QStringLiteral("%1; not saved, so as not to undo that change").arg(m_change);
        else if (error->isEmpty())
            *error = QStringLiteral("%1: cannot write: %2").arg(path, out.errorString());
        return false;
    }
    if (!out.commit()) {
        *error = QStringLiteral("%1: cannot write: %2").arg(path, out.errorString());
        return false;
    }
    // The file now holds the edits; read the new one.
    m_edits.clear();
    // load() opens m_path, so the path is set first. Reading anew makes the index, the stamp and
    // the order those of the file just written, in which added records are the file's own.
    m_path = path;
    if (!load(error)) {
        *error = QStringLiteral("%1: saved, but cannot be read again: %2").arg(m_path, *error);
        // The edits are on disk but cannot be shown, so the file counts no records and no old
        // number leads to a read.
        m_size = 0;
        m_records = 0;
        m_order.reset(0);
        return false;
    }
    return true;
}
