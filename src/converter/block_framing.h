// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/options.h"
#include "framing/descriptor_word.h"

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// Variable blocked files (--records vb): blocks each led by a block descriptor word, two
// bytes of big-endian length (the word itself included) and two of zero, holding records led
// by record descriptor words. The chunks read a block as one record; these converters go
// between blocks and the records of a converter of records led by descriptor words.
namespace converter {

using framing::kMaxBlockBytes;

// The spans of the sound records of a block's bytes, after its own descriptor word; an empty
// string, or why the bytes from *brokenAt of the block on are not records.
QString recordsOfBlock(std::string_view block, std::vector<Span> &spans,
                       std::size_t *brokenAt = nullptr);

// Blocks to what the records' converter makes of their records. A record of a block is named
// "FILE: block N: record M at byte OFFSET", its offset in the file. A record descriptor word
// that cannot be one spoils the rest of its block only: the records before it are converted,
// and the next block is read by its own word.
class BlockDecoder final : public ChunkConverter {
public:
    BlockDecoder(std::unique_ptr<ChunkConverter> records, ErrorPolicy policy);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    // Converts the block's sound records into result; false when the run stops.
    bool convertBlock(const Chunk &chunk, std::int64_t number, const Span &span,
                      ChunkResult &result);

    std::unique_ptr<ChunkConverter> m_records;
    ErrorPolicy m_policy;
    Chunk m_block;
    ChunkResult m_part;
};

// Lines to the records the encoder makes, led by descriptor words, gathered into blocks of
// at most blockSize bytes.
class BlockEncoder final : public ChunkConverter {
public:
    BlockEncoder(std::unique_ptr<ChunkConverter> records, std::size_t blockSize);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    std::unique_ptr<ChunkConverter> m_records;
    std::size_t m_blockSize;
    ChunkResult m_part;
};

// Lines to spanned records (--records vbs) in blocks of at most blockSize bytes: a record
// that fits in what is left of its block is a whole segment there; any other fills the
// block with its first segment, and goes on in the next blocks, in middle segments and a
// last. The records' converter leads each with four bytes of its big-endian length.
class SpannedEncoder final : public ChunkConverter {
public:
    SpannedEncoder(std::unique_ptr<ChunkConverter> records, std::size_t blockSize);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    void addSegment(framing::Segment segment, const char *data, std::size_t length);
    void endBlock();
    // What the open block, or a new one, has left for segments.
    std::size_t room() const;

    std::unique_ptr<ChunkConverter> m_records;
    std::size_t m_blockSize;
    ChunkResult m_part;
    std::string m_blocks;
    std::size_t m_blockStart = 0; // of the open block's word in m_blocks
    bool m_blockOpen = false;
};

} // namespace converter
