// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_condition.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Conditions on fields, every one to be met, as typed:
//
//     WIDE-ID contains ACME and WIDE-VERSION > 3 and WIDE-PARTY-NAME = "JO SMITH"
//
// each a field's name, one of = ≠ (or != and <>) < > contains, and a value, in double quotes
// where it holds blanks (a quote in it doubled). Const once made: threads may test at once.
class RecordFilter {
public:
    // nullopt, with why in *error, for text that is no such conditions.
    static std::optional<RecordFilter> parse(std::shared_ptr<const FieldLayout> layout,
                                             const QString &text, QString *error);

    bool matches(QByteArrayView record) const;

private:
    RecordFilter() = default;

    std::vector<FieldCondition> m_conditions;
};
