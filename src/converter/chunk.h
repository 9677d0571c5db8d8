// SPDX-License-Identifier: MIT
#pragma once

#include "converter/output_buffer.h"
#include "framing/descriptor_word.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// A piece of the input that can be converted on its own: whole records, or whole lines,
// of one file, and what came of converting it.
namespace converter {

using framing::kDescriptorBytes;

struct Span {
    std::uint32_t offset; // in Chunk::bytes
    std::uint32_t length;
};

struct Chunk {
    QString fileName;        // as errors name it
    std::int64_t firstUnit;  // the number, from 1, of its first record or line in the file
    std::int64_t fileOffset; // of bytes[0] in the file
    OutputBuffer bytes;
    // Records led by a descriptor word: where each one's data is. Empty for fixed-length
    // records (each recordLength bytes) and for lines.
    std::vector<Span> spans;
    // Fixed-length records of a regular file are read by the thread that converts them:
    // deferredBytes from readOffset of the file open as readHandle, into bytes.
    int readHandle = -1;
    std::int64_t readOffset = 0;
    std::size_t deferredBytes = 0;
    // Where each span's record begins in the file, when its bytes are not the file's own
    // (spanned records joined) or no descriptor word leads it; empty otherwise.
    std::vector<std::int64_t> recordOffsets;
    // The framing's own complaint about what follows these bytes (bytes left over, a bad
    // descriptor word); reported after them, and the input ends there.
    std::string trailingError;
};

struct ChunkResult {
    OutputBuffer output;
    std::string diagnostics; // lines for standard error, in order
    bool failed = false;     // bad data in this chunk
    bool stopped = false;    // the run ends after this chunk
    std::int64_t units = 0;  // records or lines converted

    // Bad data found after the chunk's last whole record or line; it ends the run when it
    // stops at the first bad record.
    void addTrailingError(const std::string &error, bool stopAtBadData) {
        if (error.empty())
            return;
        diagnostics += error;
        diagnostics += '\n';
        failed = true;
        stopped = stopAtBadData;
    }
};

// Reads a chunk's deferred bytes; false with the reason when the file gives fewer.
bool loadDeferredBytes(Chunk &chunk, std::string &error);

// Turns chunks into output; each thread has its own, with its own scratch buffers.
class ChunkConverter {
public:
    virtual ~ChunkConverter() = default;
    virtual void convert(const Chunk &chunk, ChunkResult &result) = 0;
};

} // namespace converter
