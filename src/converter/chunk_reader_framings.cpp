// SPDX-License-Identifier: MIT
// The reader's framings that a record's bytes alone cannot split: records as long as a field
// of theirs says, and records spanned over segments of blocks.
#include "chunk_reader.h"

namespace converter {

using framing::Segment;

// Fills a Chunk with records by two paths. nextFieldLength cuts whole records out of the bytes
// read and leaves the unfinished tail in m_carry for the next call. nextSpanned takes blocks from
// readBlocks and lets walkSegment go through them a segment at a time, gathering a record's pieces
// in m_spanned until its last one sends it to addJoined. Both count records in m_unitNumber and
// put a failure in trailingError, and m_abandoned marks input whose next record cannot be found.
// m_spanned outlives a call, so a record may begin in one chunk and end in another.
void ChunkReader::nextFieldLength(Chunk &chunk) {
    const LengthFromField &field = *m_lengthField;
    const std::size_t fieldEnd = field.length.fieldEnd;
    chunk.bytes.swap(m_carry);
    m_carry.clear();
    // The carried tail is already in the buffer, so fill is not asked for less than that.
    std::size_t wanted = std::max(kChunkBytes, chunk.bytes.size());
    for (;;) {
        fill(chunk.bytes, wanted);
        const char *bytes = chunk.bytes.data();
        const std::size_t size = chunk.bytes.size();
        std::size_t pos = 0;
        QString fault;
        QString cut; // why the bytes left are not yet a record
        // Each break leaves pos at the first record not taken. With records of 10, 12 and 10 bytes
        // in a buffer of 30, two spans are made, pos stops at 22 and the last 8 bytes are a cut
        // record.
        while (pos < size && fault.isEmpty()) {
            if (size - pos < fieldEnd) {
                cut = framing::lengthFieldCut(field.length.field, size - pos, fieldEnd);
                break;
            }
            QString why;
            const std::optional<long long> value = field.value(bytes + pos, why);
            if (!value) {
                fault = framing::lengthNotNumber(field.length.field, why);
                break;
            }
            const std::size_t length = field.length.lengthOf(*value, &fault);
            // A length of zero would leave pos where it is, so the walk has to stop here.
            if (length == 0)
                break;
            if (size - pos < length) {
                cut = framing::lengthPastEnd(
                    framing::lengthGives(field.length.field, *value, field.length.adjust),
                    size - pos);
                break;
            }
            // A span counts from the start of chunk.bytes, a record offset from the start of the
            // file: at pos 22 with m_fileOffset 1000 they are 22 and 1022.
            chunk.spans.push_back({std::uint32_t(pos), std::uint32_t(length)});
            chunk.recordOffsets.push_back(m_fileOffset + std::int64_t(pos));
            pos += length;
        }
        // The next round walks the same bytes again from pos 0, which is right only while spans is
        // empty; otherwise the records already found would be listed twice.
        if (!cut.isEmpty() && chunk.spans.empty() && !m_ended) {
            // Not even one whole record yet: one longer than a chunk.
            wanted = size + kChunkBytes;
            continue;
        }
        // No further bytes can complete the record once the input has ended, so the cut becomes
        // its fault.
        if (!cut.isEmpty() && m_ended)
            fault = cut;
        if (!fault.isEmpty()) {
            // Where the next record begins is lost with this one's length.
            chunk.trailingError = QStringLiteral("%1: record %2 at byte %3: %4")
                                      .arg(chunk.fileName)
                                      .arg(m_unitNumber + std::int64_t(chunk.spans.size()))
                                      .arg(m_fileOffset + std::int64_t(pos))
                                      .arg(fault)
                                      .toStdString();
            m_abandoned = true;
        } else {
            m_carry.append(chunk.bytes.data() + pos, size - pos);
        }
        // The tail must be in m_carry before this drops it from the chunk.
        chunk.bytes.truncate(pos);
        // The message above adds the spans itself, so the counter moves only now: from 5, three
        // good records make the failed one number 8.
        m_unitNumber += std::int64_t(chunk.spans.size());
        return;
    }
}

void ChunkReader::nextSpanned(Chunk &chunk) {
    Spanned &spanned = m_spanned;
    while (chunk.bytes.size() < kChunkBytes) {
        // Blocks at hand are walked before the error that came with them is looked at, so the
        // records ahead of the damage are still delivered.
        if (spanned.block < spanned.blocks.spans.size()) {
            if (!walkSegment(chunk))
                return;
            continue;
        }
        if (!spanned.blocks.trailingError.empty()) {
            // The blocks' framing is lost: nothing after it is read.
            chunk.trailingError = dropJoined(chunk) + spanned.blocks.trailingError;
            m_abandoned = true;
            return;
        }
        if (spanned.ended) {
            // failJoined sets the state back to None, so a further call at the end does not report
            // the same record again.
            if (spanned.state != Spanned::State::None)
                failJoined(chunk, framing::endsInsideSpanned());
            return;
        }
        readBlocks();
    }
}

void ChunkReader::readBlocks() {
    Spanned &spanned = m_spanned;
    Chunk &blocks = spanned.blocks;
    blocks.fileName = m_names[m_current];
    blocks.fileOffset = spanned.nextOffset;
    blocks.bytes.clear();
    blocks.spans.clear();
    nextDescribed(blocks, framing::Level::Block, spanned.nextBlock);
    spanned.nextOffset += std::int64_t(blocks.bytes.size());
    // Neither a block nor an error means the end of the input. The walk restarts at the first new
    // block, but state and joined stay, since a record may go on into it.
    spanned.ended = blocks.spans.empty() && blocks.trailingError.empty();
    spanned.block = 0;
    spanned.at = 0;
    spanned.segment = 1;
}

// Takes one step through the current block. True lets nextSpanned go on; false means trailingError
// is set and the chunk must end here, with m_spanned ready for the next call.
bool ChunkReader::walkSegment(Chunk &chunk) {
    Spanned &spanned = m_spanned;
    const Span block = spanned.blocks.spans[spanned.block];
    if (spanned.at == block.length) {
        ++spanned.block;
        spanned.at = 0;
        spanned.segment = 1;
        return true;
    }
    const char *word = spanned.blocks.bytes.data() + block.offset + spanned.at;
    const std::size_t left = block.length - spanned.at;
    const std::int64_t offset = spanned.blocks.fileOffset + std::int64_t(block.offset + spanned.at);
    const framing::SegmentStep step = framing::segmentStep(word, left);
    if (step.status != framing::Status::Whole) {
        // A broken segment word spoils the rest of its block, and the record it was in.
        chunk.trailingError = dropJoined(chunk);
        // Here nextBlock stands for the number after the last block read: with nextBlock 11, ten
        // blocks and block at 2, the number is 11 - (10 - 2) = 3.
        const std::int64_t number =
            spanned.nextBlock - std::int64_t(spanned.blocks.spans.size() - spanned.block);
        chunk.trailingError +=
            QStringLiteral("%1: block %2: segment %3 at byte %4: %5")
                .arg(chunk.fileName)
                .arg(number)
                .arg(spanned.segment)
                .arg(offset)
                .arg(framing::message(framing::faultAt(framing::Level::Segment, word, left)))
                .toStdString();
        // The block's own length still holds, so the next call passes over the rest of it and goes
        // on with the following block.
        spanned.at = block.length;
        return false;
    }
    // A record being joined that this segment cannot go on is bad; the segment is walked
    // again, as the first of its own record.
    const Segment segment = step.segment;
    const bool begins = segment == Segment::Whole || segment == Segment::First;
    if (spanned.state != Spanned::State::None && begins) {
        failJoined(chunk, spanned.state == Spanned::State::Orphan
                              ? framing::withoutFirst(spanned.begunWith)
                              : framing::withoutLast(segment));
        return false;
    }
    const char *data = word + kDescriptorBytes;
    const std::size_t length = step.length - kDescriptorBytes;
    // The position moves only after the check above, which returns with the segment still to be
    // walked.
    spanned.at += step.length;
    ++spanned.segment;
    if (segment == Segment::Whole) {
        addJoined(chunk, data, length, offset);
        return true;
    }
    // A record that opens without its first segment is followed as an Orphan, so it gives one
    // error and not one for each segment.
    if (spanned.state == Spanned::State::None) {
        spanned.state =
            segment == Segment::First ? Spanned::State::Joining : Spanned::State::Orphan;
        spanned.begunWith = segment;
        spanned.offset = offset;
        spanned.joined.clear();
        spanned.length = 0;
    }
    // Bytes past the longest record are counted, not kept, so that memory stays bounded.
    const std::size_t longest = std::size_t(m_recordLength);
    // With longest 100 and segments of 80 and 50 bytes, joined takes 80 and then 21, while length
    // reaches 130, the figure the test and message below use.
    if (spanned.state == Spanned::State::Joining && spanned.joined.size() < longest + 1)
        spanned.joined.append(data, std::min(length, longest + 1 - spanned.joined.size()));
    spanned.length += length;
    if (segment != Segment::Last)
        return true;
    if (spanned.state == Spanned::State::Orphan) {
        failJoined(chunk, framing::withoutFirst(spanned.begunWith));
        return false;
    }
    if (spanned.length > longest) {
        failJoined(chunk, framing::longerThanLayout(spanned.length, longest));
        return false;
    }
    spanned.state = Spanned::State::None;
    addJoined(chunk, spanned.joined.data(), spanned.joined.size(), spanned.offset);
    return true;
}

void ChunkReader::addJoined(Chunk &chunk, const char *data, std::size_t length,
                            std::int64_t offset) {
    static constexpr char kNoWord[kDescriptorBytes] = {};
    chunk.bytes.append(kNoWord, kDescriptorBytes);
    // The offset is taken between the two appends, so the span covers the data and not the zero
    // bytes standing in front of it.
    chunk.spans.push_back({std::uint32_t(chunk.bytes.size()), std::uint32_t(length)});
    chunk.bytes.append(data, length);
    chunk.recordOffsets.push_back(offset);
    ++m_unitNumber;
}

// Reads the record's number and offset from the shared state, so callers must build the message
// before they count the record or reset the state.
std::string ChunkReader::joinedFault(const Chunk &chunk, const QString &fault) const {
    return QStringLiteral("%1: record %2 at byte %3: %4")
        .arg(chunk.fileName)
        .arg(m_unitNumber)
        .arg(m_spanned.offset)
        .arg(fault)
        .toStdString();
}

// The dropped record still uses up its number. The line ends in a newline so that the caller can
// add its own error after it.
std::string ChunkReader::dropJoined(const Chunk &chunk) {
    if (m_spanned.state == Spanned::State::None)
        return {};
    const std::string line = joinedFault(chunk, framing::brokenInsideSpanned()) + '\n';
    ++m_unitNumber;
    m_spanned.state = Spanned::State::None;
    return line;
}

void ChunkReader::failJoined(Chunk &chunk, const QString &fault) {
    chunk.trailingError = joinedFault(chunk, fault);
    ++m_unitNumber;
    m_spanned.state = Spanned::State::None;
}

} // namespace converter
