// SPDX-License-Identifier: MIT
// A file of records read in order, many at a time, by a reader of its own: what a search of
// every record takes, without the page cache that the window's table reads through.
#include "record_window/record_file_scan.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

using framing::Framing;
using framing::kDescriptorBytes;

// What a scan reads at a time: many records a read, few reads a file.
constexpr qint64 kScanBytes = 4 * 1024 * 1024;

// Bytes of the file read ahead straight into a buffer of its own, the file's stamp looked at
// before each read is used.
class ReadAhead {
public:
    ReadAhead(int handle, qint64 size, const std::function<bool()> &unchanged)
        : m_handle(handle), m_size(size), m_unchanged(unchanged) {}

    // The bytes [offset, offset + length) of the file; nullptr when they cannot be read as
    // they were indexed.
    const char *bytes(qint64 offset, qint64 length) {
        if (offset < m_start || offset + length > m_start + m_buffer.size()) {
            if (length < 0 || offset < 0 || offset + length > m_size || !m_unchanged())
                return nullptr;
            m_start = offset;
            m_buffer.resize(std::min(std::max(length, kScanBytes), m_size - offset));
            if (!readAll() || !m_unchanged()) {
                m_buffer.clear();
                return nullptr;
            }
        }
        return m_buffer.constData() + (offset - m_start);
    }

private:
    bool readAll() {
        qint64 done = 0;
        while (done < m_buffer.size()) {
            const ssize_t got = ::pread(m_handle, m_buffer.data() + done,
                                        size_t(m_buffer.size() - done), off_t(m_start + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }

    int m_handle;
    qint64 m_size;
    const std::function<bool()> &m_unchanged;
    QByteArray m_buffer;
    qint64 m_start = 0;
};

} // namespace

RecordFileScan::RecordFileScan(int handle, const Index &index, const Edits &edits,
                               const RecordOrder &order, const std::vector<QByteArray> &added,
                               std::function<bool()> unchanged)
    : m_handle(handle), m_index(index), m_edits(edits), m_order(order), m_added(added),
      m_unchanged(std::move(unchanged)) {}

// In the order the user gave the records: each run of the file's own read ahead as the file
// holds them, the added ones as they are held.
bool RecordFileScan::forEachRecord(qint64 first, qint64 end, const Visit &visit) const {
    if (m_order.isFilesOwn())
        return forEachOwnRecord(first, end, visit);
    end = std::min(end, m_order.count());
    bool stopped = false;
    qint64 start = 0; // of the run, in the order
    for (const RecordOrder::Run &run : m_order.runs()) {
        const qint64 from = std::max(first, start);
        const qint64 to = std::min(end, start + run.count);
        const qint64 shift = start - run.first; // from the run's own index to the order's
        if (run.added)
            for (qint64 at = from; at < to && !stopped; ++at)
                stopped = !visit(at, m_added[std::size_t(at - shift)]);
        else if (from < to && !forEachOwnRecord(from - shift, to - shift,
                                                [&](qint64 index, QByteArrayView bytes) {
                                                    stopped = !visit(index + shift, bytes);
                                                    return !stopped;
                                                }))
            return false;
        start += run.count;
        if (stopped || start >= end)
            break;
    }
    return true;
}

bool RecordFileScan::forEachOwnRecord(qint64 first, qint64 end, const Visit &visit) const {
    end = std::min(end, m_index.records);
    first = std::max<qint64>(first, 0);
    if (first >= end)
        return true;
    ReadAhead ahead(m_handle, m_index.size, m_unchanged);
    // A sound record's bytes, as edited.
    const auto take = [&](qint64 index, qint64 start, qint64 length, bool &stop) {
        const auto edited = m_edits.constFind(index);
        if (edited != m_edits.constEnd()) {
            stop = !visit(index, *edited);
            return true;
        }
        const char *bytes = ahead.bytes(start, length);
        stop = bytes && !visit(index, QByteArrayView(bytes, length));
        return bytes != nullptr;
    };
    bool stop = false;
    if (m_index.framing == Framing::Fixed) {
        for (qint64 index = first; index < end && !stop; ++index)
            if (!m_index.broken.contains(index) &&
                !take(index, index * m_index.recordLength, m_index.recordLength, stop))
                return false;
        return true;
    }
    // From the mark before the first record, word by word, as span() hops.
    record_index::Mark mark = m_index.marks[size_t(first / record_index::kStride)];
    for (qint64 index = first - first % record_index::kStride; index < end && !stop; ++index) {
        qint64 next = 0;
        if (const auto broken = m_index.broken.find(index); broken != m_index.broken.end()) {
            next = broken->second.end;
        } else {
            const char *word = ahead.bytes(mark.at, kDescriptorBytes);
            if (!word)
                return false;
            const qint64 described = qint64(framing::step(word, kDescriptorBytes).length);
            next = mark.at + described;
            if (index >= first && !take(index, mark.at + qint64(kDescriptorBytes),
                                        described - qint64(kDescriptorBytes), stop))
                return false;
        }
        mark.at = next;
        // Past the end of its block the next record is past the next block's word.
        while (m_index.framing == Framing::Vb && mark.at == mark.blockEnd &&
               mark.at < m_index.size) {
            const char *word =
                ahead.bytes(mark.at, std::min<qint64>(kDescriptorBytes, m_index.size - mark.at));
            if (!word)
                return false;
            char padded[kDescriptorBytes] = {};
            std::copy(word, word + std::min<qint64>(kDescriptorBytes, m_index.size - mark.at),
                      padded);
            mark.blockEnd = mark.at + qint64(framing::step(padded, kDescriptorBytes).length);
            mark.at += qint64(kDescriptorBytes);
        }
    }
    return true;
}
