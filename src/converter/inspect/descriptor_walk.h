// SPDX-License-Identifier: MIT
#pragma once

#include <converter/chunk.h>

#include <string_view>
#include <vector>

// Walks the descriptor words that lead records, blocks or segments: two bytes of length, the
// word included, in either byte order, then two bytes of flags. It finds where the framing
// holds; whether the records are ones the converter reads is for the converter's own framing
// to say.
namespace inspect {

enum class ByteOrder { Big, Little };

enum class Flags {
    Zero,         // both flag bytes zero: a record or a block
    SegmentCodes, // the first flag byte a segment's place in its record (0 to 3), the second zero
};

struct DescriptorWalk {
    std::vector<converter::Span> units; // the bytes after each whole unit's word
    std::vector<unsigned char> codes;   // each unit's first flag byte
    std::size_t end = 0;                // the bytes of the whole units
    bool broken = false;                // a word that is none, or bytes that end in a unit
};

// cut: the bytes stop before the file does, so that a last unit longer than they hold is cut
// by them rather than broken.
DescriptorWalk walkDescriptors(std::string_view bytes, ByteOrder order, Flags flags, bool cut);

// Whether segment codes follow each other as a spanned record's do: a first (1), middles (3)
// and a last (2), or a whole record (0). logicalRecords counts those complete; a record still
// open at the end is broken unless cut.
bool segmentsFollow(const std::vector<unsigned char> &codes, bool &open,
                    std::size_t &logicalRecords);

} // namespace inspect
