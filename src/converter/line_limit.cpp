// SPDX-License-Identifier: MIT
#include "line_limit.h"

namespace converter {
namespace {

// A number's text at its widest: eighteen digits or a float's seventeen, a sign, a point
// and an exponent, with room to spare.
constexpr std::size_t kLongestNumber = 64;
// A text byte as "\u00XX".
constexpr std::size_t kLongestTextByte = 6;

std::size_t longestOccurrence(const RecordPlan &plan, int index) {
    const copybook::Item &entry = plan.item(index);
    if (entry.children.empty()) {
        const copybook::FieldCodec &codec = plan.field(index);
        return codec.isNumeric() ? kLongestNumber
                                 : 2 + kLongestTextByte * std::size_t(codec.length());
    }
    std::size_t length = 2; // the braces
    for (const int child : entry.children) {
        if (plan.plan(child).hidden)
            continue;
        const copybook::Item &inner = plan.item(child);
        // ", " before it, the key with ": ", and brackets with ", " between occurrences.
        length += 2 + plan.plan(child).jsonKey.size() + 1;
        if (plan.plan(child).fillerBytes) {
            // A kept FILLER: all its occurrences' bytes as one string of hexadecimal digits.
            length += 2 + 2 * std::size_t(inner.length) * std::size_t(inner.occursMax);
            continue;
        }
        const std::size_t one = longestOccurrence(plan, child);
        length += inner.isTable() ? 2 + std::size_t(inner.occursMax) * (one + 2) : one;
    }
    return length;
}

} // namespace

std::size_t longestJsonLine(const RecordPlan &plan) {
    // A carriage return may end the line too.
    return longestOccurrence(plan, 0) + 1;
}

} // namespace converter
