// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstddef>

// Records with no descriptor word, each as long as a field of its own says: the field's value
// plus an adjustment, for the files whose field leaves out a header or counts only the data.
namespace framing {

struct FieldLength {
    QString field;            // as messages name it
    std::size_t fieldEnd = 0; // a record holds at least the field itself
    long long adjust = 0;
    std::size_t longest = 0; // the layout's longest record

    // The record's length for the field's value; 0, with why in *fault, when no record can be
    // that long.
    std::size_t lengthOf(long long value, QString *fault) const;
};

} // namespace framing
