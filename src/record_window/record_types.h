// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/layout_choice.h"

#include "copybook/layout.h"
#include "copybook/reader.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

struct FieldReading;

// A file of several record types in one 01 record: the value of a field before the views of
// REDEFINES tells which one of the views each record holds, as the converter decodes them.
// A record is shown in its own view, the others left out; the fields of its view are its own
// data, so that one of them that does not read is the record's fault.
class RecordTypes {
public:
    // The types the choice names in the record; nullopt, with why in *error, for a field that
    // is no elementary field outside a table, a name that is no view of the one item that
    // the others redefine, a value given twice, or a field that comes after the views.
    static std::optional<RecordTypes> of(const copybook::Copybook &book,
                                         const copybook::Record &record, const LayoutChoice &choice,
                                         QString *error);

    // Leaves out the readings of the views the record's type does not name. A type that
    // names none marks the type's field with why, and every view stays.
    void keepOwnView(std::vector<FieldReading> &readings) const;

private:
    RecordTypes() = default;
    static QString check(const copybook::Copybook &book, const copybook::Record &record,
                         RecordTypes &types, const LayoutChoice &choice);

    int m_field = copybook::kNone;
    int m_base = copybook::kNone;                 // the item that the views redefine
    std::vector<std::pair<QString, int>> m_views; // a value as the field reads, its view
    std::vector<int> m_viewOf;   // of each item: the view of the base it is in, or kNone
    std::vector<bool> m_ownView; // of each item: a view within its view, read or not alike
};
