// SPDX-License-Identifier: MIT
#pragma once

#include "converter/chunk.h"
#include "converter/options.h"
#include "framing/descriptor_word.h"
#include "framing/field_length.h"
#include "framing/framing_fault.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Reads the input files, or standard input, in bounded chunks of whole records or lines,
// so that memory stays flat whatever their size.
namespace converter {

enum class Unit {
    FixedRecords, // every record recordLength bytes
    RdwRecords,   // each record led by a 4-byte record descriptor word
    Blocks,       // each block led by a 4-byte block descriptor word, read as one unit
    // Records over segments of blocks, joined: each record's data is a span of its own, led by
    // four bytes that are no descriptor word, and Chunk::recordOffsets say where it began.
    SpannedRecords,
    FieldLengthRecords, // each as long as a field of its own says, a span of the file's bytes
    Lines,              // JSON lines
};

// How the reader splits files of the framing into units; a block of vb is one unit.
Unit unitOf(Framing framing, bool lengthField);

// How a record's own field gives its length.
struct LengthFromField {
    framing::FieldLength length;
    // The field's value from a record's first length.fieldEnd bytes; nullopt, with why, when
    // they hold no whole number.
    std::function<std::optional<long long>(const char *record, QString &why)> value;
};

class ChunkReader {
public:
    // Opens every input now, so that a missing one is found before any output; throws
    // UsageFailure. Empty inputs, or "-", read standard input. A line longer than
    // maxLineBytes is refused, with its number, as soon as that many of its bytes are read.
    // recordLength is the layout's longest record: a spanned record longer is refused. A
    // record of FieldLengthRecords is as long as lengthField says.
    ChunkReader(const QStringList &inputs, Unit unit, int recordLength, std::size_t maxLineBytes,
                std::optional<LengthFromField> lengthField = std::nullopt);
    ~ChunkReader();

    // Fills chunk with the next piece; false at the end of the last input. Throws
    // DataFailure when reading fails.
    bool next(Chunk &chunk);

    // Bytes of the inputs that are regular files, or -1 when one is not.
    std::int64_t totalBytes() const { return m_totalBytes; }
    std::int64_t bytesRead() const { return m_bytesRead; }

private:
    // What one chunk holds at most, records permitting: small enough that every thread's
    // chunks in flight stay a few megabytes, large enough that handing them over costs little.
    static constexpr std::size_t kChunkBytes = 128 * 1024;

    void fill(OutputBuffer &buffer, std::size_t wanted);
    bool openNext();
    void nextFixed(Chunk &chunk);
    // Units led by descriptor words, records or blocks, numbered from unitNumber on; false
    // when their framing breaks.
    bool nextDescribed(Chunk &chunk, framing::Level level, std::int64_t &unitNumber);
    void nextFieldLength(Chunk &chunk);
    // Spanned records: the file's blocks walked segment by segment. A chunk ends at a bad
    // record, whose fault is its trailing error, and the next one goes on after it.
    void nextSpanned(Chunk &chunk);
    bool walkSegment(Chunk &chunk);
    void readBlocks();
    void addJoined(Chunk &chunk, const char *data, std::size_t length, std::int64_t offset);
    // The record being joined is bad for fault: it ends the chunk.
    void failJoined(Chunk &chunk, const QString &fault);
    std::string joinedFault(const Chunk &chunk, const QString &fault) const;
    // The line that names the record being joined, if any, as lost to a broken word.
    std::string dropJoined(const Chunk &chunk);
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
    std::optional<LengthFromField> m_lengthField;
    // Spanned records: the blocks read and not yet walked, and the record being joined.
    struct Spanned {
        enum class State { None, Joining, Orphan };
        Chunk blocks;                 // whole blocks, as nextDescribed reads them
        std::size_t block = 0;        // the next of blocks.spans to walk
        std::size_t at = 0;           // in it, past the segments walked
        std::int64_t segment = 1;     // the number of the next segment in its block
        std::int64_t nextBlock = 1;   // the number of the block after blocks
        std::int64_t nextOffset = 0;  // of the file's bytes after blocks
        bool ended = false;           // no more blocks
        State state = State::None;    // Orphan: joined without its first segment
        framing::Segment begunWith{}; // an orphan's first segment
        std::string joined;           // up to the longest record's bytes
        std::size_t length = 0;       // all of its bytes, kept or not
        std::int64_t offset = 0;      // of its first segment's word
    } m_spanned;
    // Read by the thread that reports progress while another one reads.
    std::atomic<std::int64_t> m_bytesRead = 0;
};

} // namespace converter
