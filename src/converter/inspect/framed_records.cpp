// SPDX-License-Identifier: MIT
#include "framed_records.h"

#include <converter/block_framing.h>

namespace inspect {
namespace {

// Cuts the first records out of a file's first bytes by a framing already guessed. Variable
// framings share one walk over descriptor words, nested once more where records lie in blocks, and
// spanned segments are then joined by their codes. Other framings are sliced at a given length.
std::string_view unitBytes(std::string_view bytes, const converter::Span &span) {
    return bytes.substr(span.offset, span.length);
}

// The units after the words of the bytes, or of each block's bytes.
std::vector<std::string_view> unitsOf(std::string_view start, ByteOrder order, Flags flags,
                                      bool blocked) {
    // Views into start, not copies: joinedSegments steps back from a unit's data into its word.
    std::vector<std::string_view> units;
    // The words of blocks are walked with zero flags; the caller's flags then go to the words
    // inside.
    const DescriptorWalk outer = walkDescriptors(start, order, blocked ? Flags::Zero : flags, true);
    for (const converter::Span &span : outer.units) {
        if (!blocked) {
            units.push_back(unitBytes(start, span));
            continue;
        }
        const std::string_view block = unitBytes(start, span);
        for (const converter::Span &inner : walkDescriptors(block, order, flags, false).units)
            units.push_back(unitBytes(block, inner));
    }
    return units;
}

std::vector<std::string> joinedSegments(std::string_view start, const FramingGuess &framing,
                                        std::size_t count) {
    std::vector<std::string> records;
    std::string record;
    for (const std::string_view segment :
         unitsOf(start, ByteOrder::Big, Flags::SegmentCodes, framing.blocked)) {
        // A segment's code is its word's third byte, two before its data.
        const auto code = static_cast<unsigned char>(*(segment.data() - 2));
        record.append(segment);
        // Codes 0 and 2 end a record, so segments coded 1, 3, 2 make one. A record still open at
        // the end of the bytes is dropped.
        if ((code == 0 || code == 2) && records.size() < count) {
            records.push_back(std::move(record));
            record.clear();
        }
    }
    return records;
}

} // namespace

std::vector<std::string> firstRecords(std::string_view start, const FramingGuess &framing,
                                      int recordLength, std::size_t count) {
    std::vector<std::string> records;
    switch (framing.kind) {
    case Framing::Vbs:
        return joinedSegments(start, framing, count);
    case Framing::Rdw:
    // A vb guess leaves its blocked member false, so the kind tells whether to walk blocks.
    case Framing::Vb:
        for (const std::string_view record :
             unitsOf(start, framing.order, Flags::Zero, framing.kind == Framing::Vb)) {
            if (records.size() == count)
                break;
            records.emplace_back(record);
        }
        return records;
    case Framing::Fixed:
    case Framing::Unknown:
        break;
    }
    // At least 1, or the loop would never move on. With 200 bytes and a length of 80, records
    // start at 0 and 80 and the last 40 bytes are left out.
    const auto length = std::size_t(std::max(1, recordLength));
    for (std::size_t at = 0; at + length <= start.size() && records.size() < count; at += length)
        records.emplace_back(start.substr(at, length));
    return records;
}

} // namespace inspect
