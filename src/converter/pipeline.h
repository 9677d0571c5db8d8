// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/chunk_reader.h"

#include <QIODevice>

#include <functional>
#include <memory>

// Converts the chunks of a reader on several threads and writes their output in the
// input's order, so that the bytes are those of one thread. At most a few chunks a thread
// are in flight, whatever the input's size.
namespace converter {

struct PipelineOutcome {
    bool failed = false; // some record or line did not convert
    std::int64_t units = 0;
};

using ConverterFactory = std::function<std::unique_ptr<ChunkConverter>()>;
// Called on the writing thread after each chunk is written, for a progress line.
using ProgressCallback = std::function<void(std::int64_t units)>;

// Writes each chunk's output to out and its diagnostics to standard error; throws
// DataFailure when writing fails.
PipelineOutcome runPipeline(ChunkReader &reader, const ConverterFactory &makeConverter, int threads,
                            QIODevice &out, const ProgressCallback &progress);

} // namespace converter
