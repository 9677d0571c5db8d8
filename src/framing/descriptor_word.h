// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// Descriptor words: four bytes that lead a record (RDW) or a block of records (BDW), two of
// big-endian length that count the word itself, and two of zero. Inline, so that a reader's
// walk over millions of records costs no call per record.
namespace framing {

enum class Framing { Fixed, Rdw, Vb };

inline constexpr std::size_t kDescriptorBytes = 4;
// The most bytes a descriptor word gives, itself included.
inline constexpr std::size_t kMostDescribed = 0xFFFF;
// The most bytes of a record led by a descriptor word, the word left out.
inline constexpr std::size_t kMostRecordBytes = kMostDescribed - kDescriptorBytes;
// The largest block written: what a mainframe's variable blocked file holds at most.
inline constexpr std::size_t kMaxBlockBytes = 32760;

// What the bytes at a position hold: a whole unit led by its word, a unit the bytes end
// before its end (or before its word's), or four bytes that are no descriptor word.
enum class Status : std::uint8_t { Whole, Cut, Bad };

struct Step {
    Status status;
    std::size_t length; // the word's, itself included; 0 when fewer than a word's bytes are left
};

// A length below the word's own, or bytes 2-3 not zero, is no descriptor word: those bytes
// are where the spanned records' segment codes go, and a reader that took them for a length's
// would walk into the middle of data.
inline Step step(const unsigned char *bytes, std::size_t available) {
    if (available < kDescriptorBytes)
        return {Status::Cut, 0};
    const std::size_t length = std::size_t(bytes[0]) << 8 | bytes[1];
    if (length < kDescriptorBytes || bytes[2] != 0 || bytes[3] != 0)
        return {Status::Bad, length};
    return {length <= available ? Status::Whole : Status::Cut, length};
}

inline Step step(const char *bytes, std::size_t available) {
    return step(reinterpret_cast<const unsigned char *>(bytes), available);
}

// Writes the word that leads length bytes, itself included (at most kMostDescribed).
inline void putWord(char *to, std::size_t length) {
    to[0] = char(length >> 8);
    to[1] = char(length & 0xFF);
    to[2] = 0;
    to[3] = 0;
}

// A segment of a spanned record: its word is a record descriptor word's, but for byte 2, which
// says which part of its record the segment holds.
enum class Segment : std::uint8_t { Whole = 0, First = 1, Last = 2, Middle = 3 };

struct SegmentStep {
    Status status;
    std::size_t length; // the word's, itself included
    Segment segment;
};

// As step(), but byte 2 may hold a segment code; a code above 3 is no segment word.
inline SegmentStep segmentStep(const unsigned char *bytes, std::size_t available) {
    if (available < kDescriptorBytes)
        return {Status::Cut, 0, Segment::Whole};
    const std::size_t length = std::size_t(bytes[0]) << 8 | bytes[1];
    const auto segment = Segment(bytes[2]);
    if (length < kDescriptorBytes || bytes[2] > 3 || bytes[3] != 0)
        return {Status::Bad, length, segment};
    return {length <= available ? Status::Whole : Status::Cut, length, segment};
}

inline SegmentStep segmentStep(const char *bytes, std::size_t available) {
    return segmentStep(reinterpret_cast<const unsigned char *>(bytes), available);
}

inline void putSegmentWord(char *to, std::size_t length, Segment segment) {
    putWord(to, length);
    to[2] = char(segment);
}

// Appends the word to anything with append(const char *, size).
template <typename Out> void appendWord(Out &out, std::size_t length) {
    char word[kDescriptorBytes];
    putWord(word, length);
    out.append(word, kDescriptorBytes);
}

} // namespace framing
