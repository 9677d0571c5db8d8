// SPDX-License-Identifier: MIT
#pragma once

#include <converter/chunk_reader.h>
#include <converter/options.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The records of one file, one at a time, in chunks of bounded size: fixed-length records,
// records led by descriptor words, those of variable blocks, spanned records joined, or
// records as long as a field of theirs says. Throws DataFailure, naming the
// file and the record, where the file's framing breaks.
namespace diff {

struct StreamRecord {
    std::string_view bytes;  // valid until the next record is asked for
    std::int64_t number = 0; // from 1 in the file
    std::int64_t offset = 0; // of its first byte in the file
};

class RecordStream {
public:
    // Opens the file now; throws UsageFailure when it cannot be read. "-" is standard input.
    // With lengthField, each record is as long as its field says.
    RecordStream(const QString &path, converter::Framing framing, int recordLength,
                 std::optional<converter::LengthFromField> lengthField = std::nullopt);

    std::optional<StreamRecord> next();
    // "FILE: record N at byte OFFSET: " for the record next() gave last.
    QString prefix() const;

private:
    bool nextChunk();
    void splitBlocks();

    converter::Framing m_framing;
    std::size_t m_recordLength;
    converter::ChunkReader m_reader;
    converter::Chunk m_chunk;
    std::vector<converter::Span> m_spans; // of the records in the chunk
    std::size_t m_next = 0;               // in m_spans
    QString m_pendingError;               // of the framing, after the chunk's records
    bool m_ended = false;
    StreamRecord m_record;
};

} // namespace diff
