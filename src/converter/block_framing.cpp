// SPDX-License-Identifier: MIT
#include "block_framing.h"

#include "framing/framing_fault.h"

#include <QString>

namespace converter {
namespace {

// The length counts the descriptor word itself. Only the word's bytes are handed to step, so its
// status says nothing about the record and is ignored.
std::size_t describedLength(const char *word) {
    return framing::step(word, kDescriptorBytes).length;
}

} // namespace

BlockDecoder::BlockDecoder(std::unique_ptr<ChunkConverter> records, ErrorPolicy policy)
    : m_records(std::move(records)), m_policy(policy) {}

// Walks from word to word while each describes a whole record. Two records of length 10 give the
// spans {4, 6} and {14, 6}, since a length includes its four-byte word and a span does not. An
// empty block has no spans and no fault.
QString recordsOfBlock(std::string_view block, std::vector<Span> &spans, std::size_t *brokenAt) {
    spans.clear();
    std::size_t at = 0;
    framing::Step step{framing::Status::Whole, 0};
    while (at < block.size() &&
           (step = framing::step(block.data() + at, block.size() - at)).status ==
               framing::Status::Whole) {
        spans.push_back(
            {std::uint32_t(at + kDescriptorBytes), std::uint32_t(step.length - kDescriptorBytes)});
        at += step.length;
    }
    // Set on success too, where it equals the block's size; only the returned string tells whether
    // anything is broken.
    if (brokenAt)
        *brokenAt = at;
    if (at == block.size())
        return {};
    return framing::message(
        framing::faultAt(framing::Level::Record, block.data() + at, block.size() - at));
}

// Copies one block into m_block, a chunk of its own whose spans are the block's records, and has
// the records' converter treat it like any other chunk. m_block and m_part are reused from block
// to block, so each field must be set anew here.
bool BlockDecoder::convertBlock(const Chunk &chunk, std::int64_t number, const Span &span,
                                ChunkResult &result) {
    m_block.fileName = QStringLiteral("%1: block %2").arg(chunk.fileName).arg(number);
    m_block.firstUnit = 1;
    // Record offsets are reported from here. With the block's data at byte 4 of the file and two
    // sound records of length 10, a bad word is at 20 in the block and is reported as record 3 at
    // byte 24.
    m_block.fileOffset = chunk.fileOffset + span.offset;
    m_block.bytes.clear();
    m_block.bytes.append(chunk.bytes.view().substr(span.offset, span.length));
    m_block.trailingError.clear();
    std::size_t at = 0;
    const QString fault = recordsOfBlock(m_block.bytes.view(), m_block.spans, &at);
    if (!fault.isEmpty())
        m_block.trailingError = QStringLiteral("%1: record %2 at byte %3: %4")
                                    .arg(m_block.fileName)
                                    .arg(m_block.spans.size() + 1)
                                    .arg(m_block.fileOffset + std::int64_t(at))
                                    .arg(fault)
                                    .toStdString();
    // The records' converter reports what follows them, as it does after a chunk's.
    if (!m_block.spans.empty()) {
        m_records->convert(m_block, m_part);
        // Results are added to those of the earlier blocks, except stopped, which can be assigned
        // because a stop ends the loop in convert. This needs the records' converter to start
        // m_part afresh at each call.
        result.output.append(m_part.output.data(), m_part.output.size());
        result.diagnostics += m_part.diagnostics;
        result.failed = result.failed || m_part.failed;
        result.units += m_part.units;
        result.stopped = m_part.stopped;
    } else {
        result.addTrailingError(m_block.trailingError, m_policy == ErrorPolicy::Stop);
    }
    return !result.stopped;
}

void BlockDecoder::convert(const Chunk &chunk, ChunkResult &result) {
    // convertBlock only adds to the result, so it has to be emptied first. units ends up counting
    // records, not blocks, and a stop returns before the chunk's own trailing error is added.
    result.output.clear();
    result.diagnostics.clear();
    result.failed = false;
    result.stopped = false;
    result.units = 0;
    for (std::size_t i = 0; i < chunk.spans.size(); ++i)
        if (!convertBlock(chunk, chunk.firstUnit + std::int64_t(i), chunk.spans[i], result))
            return;
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

namespace {

// The chunk's records as the record encoder writes them, each led by its descriptor word, with
// their diagnostics and counts made the chunk's; its output is left for the blocks.
void encodeRecords(ChunkConverter &records, const Chunk &chunk, ChunkResult &part,
                   ChunkResult &result) {
    // The encoded records stay in part.output, which the callers then view without copying, so
    // part must not be changed until the blocks are built.
    records.convert(chunk, part);
    result.output.clear();
    result.diagnostics = std::move(part.diagnostics);
    result.failed = part.failed;
    result.stopped = part.stopped;
    result.units = part.units;
}

} // namespace

BlockEncoder::BlockEncoder(std::unique_ptr<ChunkConverter> records, std::size_t blockSize)
    : m_records(std::move(records)), m_blockSize(blockSize) {}

void BlockEncoder::convert(const Chunk &chunk, ChunkResult &result) {
    encodeRecords(*m_records, chunk, m_part, result);
    // The records as they come, each led by its descriptor word, into blocks that hold as
    // many as fit.
    const std::string_view records(m_part.output.data(), m_part.output.size());
    // Blocks are built per chunk and none is carried over to the next, so the last block of a
    // chunk may be shorter than the others.
    std::string blocks;
    std::size_t blockStart = 0;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t length = describedLength(records.data() + at);
        if (length + kDescriptorBytes > m_blockSize) {
            // No block holds it: the run ends before it, as at bad data.
            result.diagnostics += QStringLiteral("%1: a record of %2 bytes is longer than a block "
                                                 "of at most %3 bytes holds\n")
                                      .arg(chunk.fileName)
                                      .arg(length - kDescriptorBytes)
                                      .arg(m_blockSize)
                                      .toStdString();
            result.failed = true;
            result.stopped = true;
            break;
        }
        // The block is closed before the record that would overflow it. With blocks of 100 and
        // records of 40, words included, the third would need 124 bytes, so a block of 84 is
        // written and the third record starts the next. A block filled to exactly 100 is allowed.
        if (at + length - blockStart + kDescriptorBytes > m_blockSize && at != blockStart) {
            framing::appendWord(blocks, at - blockStart + kDescriptorBytes);
            blocks.append(records.substr(blockStart, at - blockStart));
            blockStart = at;
        }
        at += length;
    }
    if (blockStart < records.size() && !result.stopped) {
        framing::appendWord(blocks, records.size() - blockStart + kDescriptorBytes);
        blocks.append(records.substr(blockStart));
    }
    result.output.append(blocks);
}

SpannedEncoder::SpannedEncoder(std::unique_ptr<ChunkConverter> records, std::size_t blockSize)
    : m_records(std::move(records)), m_blockSize(blockSize) {}

void SpannedEncoder::addSegment(framing::Segment segment, const char *data, std::size_t length) {
    // The block's length is not known yet, so four zero bytes hold the place of its word until
    // endBlock fills them in. The caller must have checked room() first, as nothing here limits
    // the length.
    if (!m_blockOpen) {
        m_blockStart = m_blocks.size();
        m_blocks.append(kDescriptorBytes, '\0');
        m_blockOpen = true;
    }
    char word[kDescriptorBytes];
    framing::putSegmentWord(word, length + kDescriptorBytes, segment);
    m_blocks.append(word, kDescriptorBytes);
    m_blocks.append(data, length);
}

std::size_t SpannedEncoder::room() const {
    // A block not yet open counts as having spent its word already. The result includes the
    // segment's own word, so callers take off four more bytes to get the data that fits.
    return m_blockSize - (m_blockOpen ? m_blocks.size() - m_blockStart : kDescriptorBytes);
}

void SpannedEncoder::endBlock() {
    // The length includes the block's word. With no block open this does nothing, so it may be
    // called freely.
    if (m_blockOpen)
        framing::putWord(m_blocks.data() + m_blockStart, m_blocks.size() - m_blockStart);
    m_blockOpen = false;
}

void SpannedEncoder::convert(const Chunk &chunk, ChunkResult &result) {
    encodeRecords(*m_records, chunk, m_part, result);
    m_blocks.clear();
    m_blockOpen = false;
    // The most a segment holds: a block of it alone, and no more than its word can give.
    const std::size_t most =
        std::min(m_blockSize - 2 * kDescriptorBytes, framing::kMostRecordBytes);
    const std::string_view records(m_part.output.data(), m_part.output.size());
    for (std::size_t at = 0; at < records.size();) {
        const auto *word = reinterpret_cast<const unsigned char *>(records.data() + at);
        // This length is four bytes wide and leaves itself out, unlike a descriptor word's: 00 00
        // 01 2C is 300 bytes of data, and the next record starts 304 bytes on.
        std::size_t left = std::size_t(word[0]) << 24 | std::size_t(word[1]) << 16 |
                           std::size_t(word[2]) << 8 | word[3];
        const char *data = records.data() + at + kDescriptorBytes;
        at += kDescriptorBytes + left;
        // A segment needs a byte of data beside its word.
        if (room() <= kDescriptorBytes)
            endBlock();
        // The check above also keeps room() - kDescriptorBytes from wrapping round. An empty
        // record always passes here, as a whole segment without data.
        if (left <= std::min(room() - kDescriptorBytes, most)) {
            addSegment(framing::Segment::Whole, data, left);
            continue;
        }
        // With blocks of 100, a record of 150 in a new block gives a first segment of 92 bytes
        // and, in the next block, a last one of 58. That block stays open at 66 bytes for the next
        // record. The first pass cannot yield Last, since a record that fits was handled above.
        for (framing::Segment segment = framing::Segment::First; left != 0;) {
            const std::size_t part = std::min({left, room() - kDescriptorBytes, most});
            if (part == left)
                segment = framing::Segment::Last;
            addSegment(segment, data, part);
            data += part;
            left -= part;
            segment = framing::Segment::Middle;
            // Closing the block whenever data is left over keeps two segments of one record out of
            // the same block, even when most and not the room cut the segment.
            if (left != 0)
                endBlock();
        }
    }
    endBlock();
    result.output.append(m_blocks);
}

} // namespace converter
