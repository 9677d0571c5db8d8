// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_condition.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// What a find looks for: text in the text fields (as decoded, case as given), a number in the
// numeric ones (by value), or bytes anywhere; in every field, or in the one of that path.
struct FindQuery {
    enum class Kind { Text, Number, Bytes };
    Kind kind = Kind::Text;
    QString value;
    QString field; // empty for every field
};

// A find made ready for the records of one layout. Const once made: threads may test at once.
class RecordSearch {
public:
    // nullopt, with why in *error, for a value that no field can be compared with.
    static std::optional<RecordSearch> make(std::shared_ptr<const FieldLayout> layout,
                                            const FindQuery &query, QString *error);

    bool matches(QByteArrayView record) const;
    // The path of the first field of the record that holds what is looked for; empty when
    // none does.
    QString fieldIn(QByteArrayView record) const;
    // What the status bar calls it: "text "ABC"", "number 12", "bytes C1 C2".
    QString describe() const;

private:
    RecordSearch() = default;

    std::shared_ptr<const FieldLayout> m_layout;
    FindQuery m_query;
    std::vector<FieldCondition> m_fields; // any one that passes; none: the record's bytes
    QByteArray m_bytes;                   // what every record that matches holds
};
