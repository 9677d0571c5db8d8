// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/options.h"

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// Variable blocked files (--records vb): blocks each led by a block descriptor word, two
// bytes of big-endian length (the word itself included) and two of zero, holding records led
// by record descriptor words. The chunks read a block as one record; these converters go
// between blocks and the records of a converter of records led by descriptor words.
namespace converter {

// The largest block written: what a mainframe's variable blocked file holds at most.
inline constexpr std::size_t kMaxBlockBytes = 32760;

// The spans of the records of a block's bytes, after its own descriptor word; an empty
// string, or why they are not records.
QString recordsOfBlock(std::string_view block, std::vector<Span> &spans);

// Blocks to what the records' converter makes of their records. A record of a block is named
// "FILE: block N: record M at byte OFFSET", its offset in the file.
class BlockDecoder final : public ChunkConverter {
public:
    BlockDecoder(std::unique_ptr<ChunkConverter> records, ErrorPolicy policy);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    std::unique_ptr<ChunkConverter> m_records;
    ErrorPolicy m_policy;
};

// Lines to the records the encoder makes, led by descriptor words, gathered into blocks of
// at most kMaxBlockBytes.
class BlockEncoder final : public ChunkConverter {
public:
    explicit BlockEncoder(std::unique_ptr<ChunkConverter> records);
    void convert(const Chunk &chunk, ChunkResult &result) override;

private:
    std::unique_ptr<ChunkConverter> m_records;
    ChunkResult m_part;
};

} // namespace converter
