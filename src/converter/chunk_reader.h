// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>

// Reads the input files, or standard input, in bounded chunks of whole records or lines,
// so that memory stays flat whatever their size.
namespace converter {

enum class Unit {
    FixedRecords, // every record recordLength bytes
    RdwRecords,   // each record led by a 4-byte record descriptor word
    Blocks,       // each block led by a 4-byte block descriptor word, read as one unit
    Lines,        // JSON lines
};

class ChunkReader {
public:
    // Opens every input now, so that a missing one is found before any output; throws
    // UsageFailure. Empty inputs, or "-", read standard input. A line longer than
    // maxLineBytes is refused, with its number, as soon as that many of its bytes are read.
    ChunkReader(const QStringList &inputs, Unit unit, int recordLength, std::size_t maxLineBytes);
    ~ChunkReader();

    // Fills chunk with the next piece; false at the end of the last input. Throws
    // DataFailure when reading fails.
    bool next(Chunk &chunk);

    // Bytes of the inputs that are regular files, or -1 when one is not.
    std::int64_t totalBytes() const { return m_totalBytes; }
    std::int64_t bytesRead() const { return m_bytesRead; }

private:
    void fill(OutputBuffer &buffer, std::size_t wanted);
    bool openNext();
    void nextFixed(Chunk &chunk);
    // Units led by descriptor words: records, or blocks.
    void nextDescribed(Chunk &chunk);
    void nextLines(Chunk &chunk);
    void refuseLongLine(Chunk &chunk);
    void skipLongLine();

    Unit m_unit;
    int m_recordLength;
    std::size_t m_maxLineBytes;
    std::vector<std::unique_ptr<QFile>> m_files;
    std::vector<QString> m_names;
    std::vector<std::int64_t> m_sizes; // of regular files, read in place; -1 for the others
    std::size_t m_current = 0;
    bool m_open = false;
    bool m_ended = false;        // of the current file
    bool m_abandoned = false;    // framing lost: nothing more is read
    bool m_skippingLine = false; // the rest of a refused line is still to be read past
    OutputBuffer m_carry;        // bytes read beyond the last chunk's whole units
    std::int64_t m_unitNumber = 1;
    std::int64_t m_fileOffset = 0;
    std::int64_t m_totalBytes = 0;
    // Read by the thread that reports progress while another one reads.
    std::atomic<std::int64_t> m_bytesRead = 0;
};

} // namespace converter
