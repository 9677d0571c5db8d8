// SPDX-License-Identifier: MIT
#include "record_stream.h"

#include <converter/block_framing.h>
#include <converter/failure.h>

namespace diff {

using converter::Framing;

// The reader is given a list of this one path. has_value() and the move stand in the same call,
// whose arguments have no fixed order; a moved-from optional still holds a value, so the unit
// chosen is the same either way.
RecordStream::RecordStream(const QString &path, Framing framing, int recordLength,
                           std::optional<converter::LengthFromField> lengthField)
    : m_framing(framing), m_recordLength(std::size_t(recordLength)),
      m_reader({path}, converter::unitOf(framing, lengthField.has_value()), recordLength, 0,
               std::move(lengthField)) {}

std::optional<StreamRecord> RecordStream::next() {
    // A loop, since a chunk can yield no records: a variable block broken at its first record
    // leaves none, and the next turn throws its error.
    while (m_next == m_spans.size()) {
        if (!nextChunk())
            return std::nullopt;
    }
    const converter::Span span = m_spans[m_next];
    m_record.bytes = m_chunk.bytes.view().substr(span.offset, span.length);
    // Offsets the chunk lists record by record are used when there are any; otherwise a span at 80
    // in a chunk that starts at byte 4096 lies at 4176.
    m_record.offset = m_chunk.recordOffsets.empty() ? m_chunk.fileOffset + std::int64_t(span.offset)
                                                    : m_chunk.recordOffsets[m_next];
    ++m_next;
    // The number is not reset with a new chunk, so it counts through the whole file.
    ++m_record.number;
    return m_record;
}

QString RecordStream::prefix() const {
    return QStringLiteral("%1: record %2 at byte %3: ")
        .arg(m_chunk.fileName)
        .arg(m_record.number)
        .arg(m_record.offset);
}

// The framing's complaint about what follows a chunk's records comes once they are all given.
bool RecordStream::nextChunk() {
    // The error is not cleared, so asking again after the throw throws again instead of reading
    // on.
    if (!m_pendingError.isEmpty())
        throw converter::DataFailure(m_pendingError);
    // The end is remembered, so the reader is not asked again once it has said there is no more.
    if (m_ended || !m_reader.next(m_chunk)) {
        m_ended = true;
        return false;
    }
    m_pendingError = QString::fromStdString(m_chunk.trailingError);
    std::string error;
    // The bytes have to be in place before the records are cut below, which reads the chunk's
    // contents and size.
    if (!converter::loadDeferredBytes(m_chunk, error))
        throw converter::DataFailure(QString::fromStdString(error));
    m_next = 0;
    m_spans.clear();
    if (m_framing == Framing::Vb) {
        splitBlocks();
    } else if (!m_chunk.spans.empty()) {
        m_spans = m_chunk.spans;
    } else {
        // Only whole records are cut: 25 bytes at length 10 give spans at 0 and 10, and the last 5
        // are left to the chunk's trailing error. The length must be above 0, or the loop would
        // not end.
        for (std::size_t at = 0; at + m_recordLength <= m_chunk.bytes.size(); at += m_recordLength)
            m_spans.push_back({std::uint32_t(at), std::uint32_t(m_recordLength)});
    }
    return true;
}

void RecordStream::splitBlocks() {
    std::vector<converter::Span> records;
    for (std::size_t i = 0; i < m_chunk.spans.size(); ++i) {
        const converter::Span block = m_chunk.spans[i];
        std::size_t brokenAt = 0;
        const QString error = converter::recordsOfBlock(
            m_chunk.bytes.view().substr(block.offset, block.length), records, &brokenAt);
        // recordsOfBlock counts offsets from the block's start; next() needs them from the
        // chunk's.
        for (const converter::Span record : records)
            m_spans.push_back({block.offset + record.offset, record.length});
        // This replaces any trailing error of the chunk, as the break in the block comes earlier
        // in the file. After three good records it names record 4.
        if (!error.isEmpty()) {
            // The records before it are compared first; nothing after it is read.
            m_pendingError = QStringLiteral("%1: block %2: record %3 at byte %4: %5")
                                 .arg(m_chunk.fileName)
                                 .arg(m_chunk.firstUnit + std::int64_t(i))
                                 .arg(records.size() + 1)
                                 .arg(m_chunk.fileOffset + std::int64_t(block.offset + brokenAt))
                                 .arg(error);
            return;
        }
    }
}

} // namespace diff
