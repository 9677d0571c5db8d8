// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"

#include <QByteArray>

#include <optional>
#include <vector>

// Two records of one layout side by side, field by field: each elementary field of either,
// A's beside B's of the same path, and whether they differ, as the copybook library compares
// them. Bytes that differ in no compared field are a row of their own. Either record may be
// missing, as one that only one file holds: then nothing is said to differ field by field.
class RecordPair {
public:
    enum class Side { A, B };

    struct Field {
        QString name; // below the record, as errors name it; empty for bytes in no field
        std::optional<FieldReading> a;
        std::optional<FieldReading> b;
        bool differs = false;
        bool bytesOnly = false; // the values read alike, or the field is FILLER
        // Of bytes in no compared field: from the first that differs to the last.
        int offset = 0;
        int length = 0;

        const std::optional<FieldReading> &reading(Side side) const {
            return side == Side::A ? a : b;
        }
    };

    RecordPair() = default;
    static RecordPair of(const FieldLayout &layout, const std::optional<QByteArray> &a,
                         const std::optional<QByteArray> &b);

    const std::vector<Field> &fields() const { return m_fields; }
    bool holds(Side side) const { return bool(record(side)); }
    const std::optional<QByteArray> &record(Side side) const { return side == Side::A ? m_a : m_b; }
    int differing() const { return m_differing; }
    // The row of the first differing field after row (from -1 for the first), or before it
    // (from the row count for the last); -1 when there is none.
    int nextDifference(int row) const;
    int previousDifference(int row) const;

private:
    std::optional<QByteArray> m_a;
    std::optional<QByteArray> m_b;
    std::vector<Field> m_fields;
    int m_differing = 0;
};
