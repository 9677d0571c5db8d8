// SPDX-License-Identifier: MIT
#include "framing/field_length.h"

#include "framing/framing_fault.h"

namespace framing {

std::size_t FieldLength::lengthOf(long long value, QString *fault) const {
    // Kept in range before adding, so that no value of the field overflows.
    constexpr long long kBound = 1LL << 40;
    const long long length = value > kBound ? kBound : value < -kBound ? -kBound : value + adjust;
    if (length < 0 || std::size_t(length) < fieldEnd) {
        *fault = lengthUnderField(lengthGives(field, value, adjust), fieldEnd);
        return 0;
    }
    if (std::size_t(length) > longest) {
        *fault = lengthOverLayout(lengthGives(field, value, adjust), longest);
        return 0;
    }
    return std::size_t(length);
}

} // namespace framing
