// SPDX-License-Identifier: MIT
#include "descriptor_walk.h"

namespace inspect {
namespace {

enum SegmentCode : unsigned char { kWhole = 0, kFirst = 1, kLast = 2, kMiddle = 3 };

std::size_t lengthOf(const unsigned char *word, ByteOrder order) {
    return order == ByteOrder::Big ? std::size_t(word[0]) << 8 | word[1]
                                   : std::size_t(word[1]) << 8 | word[0];
}

bool flagsHold(const unsigned char *word, Flags flags) {
    if (word[3] != 0)
        return false;
    return flags == Flags::Zero ? word[2] == 0 : word[2] <= kMiddle;
}

} // namespace

DescriptorWalk walkDescriptors(std::string_view bytes, ByteOrder order, Flags flags, bool cut) {
    DescriptorWalk walk;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t at = 0;
    while (bytes.size() - at >= converter::kDescriptorBytes) {
        const std::size_t length = lengthOf(data + at, order);
        if (length < converter::kDescriptorBytes || !flagsHold(data + at, flags)) {
            walk.broken = true;
            break;
        }
        if (length > bytes.size() - at) {
            walk.broken = !cut;
            break;
        }
        walk.units.push_back({std::uint32_t(at + converter::kDescriptorBytes),
                              std::uint32_t(length - converter::kDescriptorBytes)});
        walk.codes.push_back(data[at + 2]);
        at += length;
    }
    walk.end = at;
    if (!cut && at != bytes.size() && bytes.size() - at < converter::kDescriptorBytes)
        walk.broken = true;
    return walk;
}

bool segmentsFollow(const std::vector<unsigned char> &codes, bool &open,
                    std::size_t &logicalRecords) {
    for (const unsigned char code : codes) {
        const bool starts = code == kWhole || code == kFirst;
        if (starts == open)
            return false;
        open = code == kFirst || code == kMiddle;
        logicalRecords += open ? 0 : 1;
    }
    return true;
}

} // namespace inspect
