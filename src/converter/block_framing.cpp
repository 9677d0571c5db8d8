// SPDX-License-Identifier: MIT
#include "block_framing.h"

#include <QString>

namespace converter {
namespace {

std::size_t descriptorLength(const char *word) {
    return std::size_t(static_cast<unsigned char>(word[0])) << 8 |
           static_cast<unsigned char>(word[1]);
}

void appendDescriptor(std::string &out, std::size_t length) {
    const char word[kDescriptorBytes] = {char(length >> 8), char(length & 0xFF), 0, 0};
    out.append(word, kDescriptorBytes);
}

} // namespace

QString recordsOfBlock(std::string_view block, std::vector<Span> &spans) {
    spans.clear();
    for (std::size_t at = 0; at < block.size();) {
        if (block.size() - at < kDescriptorBytes)
            return QStringLiteral("%1 bytes at byte %2 of the block, too few for a record "
                                  "descriptor word")
                .arg(block.size() - at)
                .arg(at);
        const std::size_t length = descriptorLength(block.data() + at);
        if (length < kDescriptorBytes || block[at + 2] != 0 || block[at + 3] != 0)
            return QStringLiteral("not a record descriptor word at byte %1 of the block: %2")
                .arg(at)
                .arg(QString::fromLatin1(
                    QByteArray(block.data() + at, kDescriptorBytes).toHex(' ').toUpper()));
        if (length > block.size() - at)
            return QStringLiteral("a record descriptor word at byte %1 gives %2 bytes, the block "
                                  "has %3 left")
                .arg(at)
                .arg(length)
                .arg(block.size() - at);
        spans.push_back(
            {std::uint32_t(at + kDescriptorBytes), std::uint32_t(length - kDescriptorBytes)});
        at += length;
    }
    return {};
}

BlockDecoder::BlockDecoder(std::unique_ptr<ChunkConverter> records, ErrorPolicy policy)
    : m_records(std::move(records)), m_policy(policy) {}

void BlockDecoder::convert(const Chunk &chunk, ChunkResult &result) {
    result.output.clear();
    result.diagnostics.clear();
    result.failed = false;
    result.stopped = false;
    result.units = 0;
    ChunkResult part;
    for (std::size_t i = 0; i < chunk.spans.size(); ++i) {
        const Span &span = chunk.spans[i];
        const std::int64_t blockNumber = chunk.firstUnit + std::int64_t(i);
        Chunk block;
        block.fileName = QStringLiteral("%1: block %2").arg(chunk.fileName).arg(blockNumber);
        block.firstUnit = 1;
        block.fileOffset = chunk.fileOffset + span.offset;
        block.bytes.append(chunk.bytes.view().substr(span.offset, span.length));
        const QString error = recordsOfBlock(block.bytes.view(), block.spans);
        if (!error.isEmpty()) {
            result.diagnostics += QStringLiteral("%1: block %2 at byte %3: %4\n")
                                      .arg(chunk.fileName)
                                      .arg(blockNumber)
                                      .arg(block.fileOffset - std::int64_t(kDescriptorBytes))
                                      .arg(error)
                                      .toStdString();
            result.failed = true;
            if (m_policy == ErrorPolicy::Stop) {
                result.stopped = true;
                return;
            }
            continue;
        }
        m_records->convert(block, part);
        result.output.append(part.output.data(), part.output.size());
        result.diagnostics += part.diagnostics;
        result.failed = result.failed || part.failed;
        result.units += part.units;
        if (part.stopped) {
            result.stopped = true;
            return;
        }
    }
    result.addTrailingError(chunk.trailingError, m_policy == ErrorPolicy::Stop);
}

BlockEncoder::BlockEncoder(std::unique_ptr<ChunkConverter> records)
    : m_records(std::move(records)) {}

void BlockEncoder::convert(const Chunk &chunk, ChunkResult &result) {
    m_records->convert(chunk, m_part);
    result.output.clear();
    result.diagnostics = std::move(m_part.diagnostics);
    result.failed = m_part.failed;
    result.stopped = m_part.stopped;
    result.units = m_part.units;
    // The records as they come, each led by its descriptor word, into blocks that hold as
    // many as fit.
    const std::string_view records(m_part.output.data(), m_part.output.size());
    std::string blocks;
    std::size_t blockStart = 0;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t length = descriptorLength(records.data() + at);
        if (length + kDescriptorBytes > kMaxBlockBytes) {
            // No block holds it: the run ends before it, as at bad data.
            result.diagnostics += QStringLiteral("%1: a record of %2 bytes is longer than a block "
                                                 "of at most %3 bytes holds\n")
                                      .arg(chunk.fileName)
                                      .arg(length - kDescriptorBytes)
                                      .arg(kMaxBlockBytes)
                                      .toStdString();
            result.failed = true;
            result.stopped = true;
            break;
        }
        if (at + length - blockStart + kDescriptorBytes > kMaxBlockBytes && at != blockStart) {
            appendDescriptor(blocks, at - blockStart + kDescriptorBytes);
            blocks.append(records.substr(blockStart, at - blockStart));
            blockStart = at;
        }
        at += length;
    }
    if (blockStart < records.size() && !result.stopped) {
        appendDescriptor(blocks, records.size() - blockStart + kDescriptorBytes);
        blocks.append(records.substr(blockStart));
    }
    result.output.append(blocks);
}

} // namespace converter
