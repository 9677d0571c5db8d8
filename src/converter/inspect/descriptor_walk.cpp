// SPDX-License-Identifier: MIT
#include "descriptor_walk.h"

#include <framing/descriptor_word.h>

namespace inspect {
namespace {

// kMiddle is the highest code, which stepAt relies on when it tests a flag byte with a single
// comparison.
enum SegmentCode : unsigned char { kWhole = 0, kFirst = 1, kLast = 2, kMiddle = 3 };

// The framing's own rules for the big-endian words of records and blocks; the same shape for
// words of the other byte order and for the segments of spanned records.
framing::Step stepAt(const unsigned char *word, std::size_t available, ByteOrder order,
                     Flags flags) {
    if (order == ByteOrder::Big && flags == Flags::Zero)
        return framing::step(word, available);
    // This has to come before word[0] to word[3] are read, as the bytes may end inside the word.
    if (available < converter::kDescriptorBytes)
        return {framing::Status::Cut, 0};
    // The bytes 00 54 read as 84 big-endian, and 54 00 as 84 little-endian.
    const std::size_t length = order == ByteOrder::Big ? std::size_t(word[0]) << 8 | word[1]
                                                       : std::size_t(word[1]) << 8 | word[0];
    const bool flagsHold =
        word[3] == 0 && (flags == Flags::Zero ? word[2] == 0 : word[2] <= kMiddle);
    // The length counts the word itself, so a smaller one cannot be real. Letting it through would
    // wrap the subtraction in walkDescriptors, and a length of 0 would keep the walk in place for
    // ever.
    if (length < converter::kDescriptorBytes || !flagsHold)
        return {framing::Status::Bad, length};
    return {length <= available ? framing::Status::Whole : framing::Status::Cut, length};
}

} // namespace

DescriptorWalk walkDescriptors(std::string_view bytes, ByteOrder order, Flags flags, bool cut) {
    DescriptorWalk walk;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const framing::Step step = stepAt(data + at, bytes.size() - at, order, flags);
        if (step.status != framing::Status::Whole) {
            // A bad word always breaks the walk; a unit cut short breaks it only when the bytes
            // run to the end of the file.
            walk.broken = step.status == framing::Status::Bad || !cut;
            break;
        }
        // The span leaves out the word: one at 100 with length 84 gives 80 bytes from 104.
        walk.units.push_back({std::uint32_t(at + converter::kDescriptorBytes),
                              std::uint32_t(step.length - converter::kDescriptorBytes)});
        // One code is added for each unit, so both vectors share their indexes.
        walk.codes.push_back(data[at + 2]);
        at += step.length;
    }
    // After a stop this is where the first unit not taken begins; otherwise it is the size of the
    // bytes.
    walk.end = at;
    return walk;
}

// Both references carry on from what the caller passes, so a record may run on from one list of
// codes to the next. Starting closed, the codes 0, 1, 3, 2 add two records and leave open false.
bool segmentsFollow(const std::vector<unsigned char> &codes, bool &open,
                    std::size_t &logicalRecords) {
    for (const unsigned char code : codes) {
        const bool starts = code == kWhole || code == kFirst;
        // One comparison catches both errors: a start while a record is open, and a middle or last
        // while none is.
        if (starts == open)
            return false;
        open = code == kFirst || code == kMiddle;
        logicalRecords += open ? 0 : 1;
    }
    return true;
}

} // namespace inspect
