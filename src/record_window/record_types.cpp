// SPDX-License-Identifier: MIT
#include "record_window/record_types.h"

#include "record_window/field_layout.h"

#include <algorithm>

using copybook::kNone;

// Turns the choice into tables with one entry for each item, built once so that keepOwnView() only
// has to look things up for each record. check() resolves the names first and fills m_field,
// m_base and m_views; the walk below compares against m_base, so it runs only when check() found
// no error. *error is written on success too, as an empty string, so the pointer must not be null.
std::optional<RecordTypes> RecordTypes::of(const copybook::Copybook &book,
                                           const copybook::Record &record,
                                           const LayoutChoice &choice, QString *error) {
    RecordTypes types;
    *error = check(book, record, types, choice);
    if (!error->isEmpty())
        return std::nullopt;
    const std::size_t count = record.items.size();
    // An item links only to the one it redefines, so this marks the other end: items that some
    // later item redefines.
    std::vector<bool> redefined(count, false);
    for (const copybook::Item &item : record.items)
        if (item.redefines != kNone)
            redefined[std::size_t(item.redefines)] = true;
    types.m_viewOf.assign(count, kNone);
    types.m_ownView.assign(count, false);
    for (std::size_t at = 0; at < count; ++at) {
        bool nested = false;
        // Climbs through the parents until it meets the base or an item that redefines it. Say B
        // redefines the base A, and inside B an item Y redefines X. From a child of Y the climb
        // passes Y, which sets nested, and ends at B: the view is B, but the child is still a view
        // within it. The loop stops before testing B itself, which would otherwise make every
        // field of a view nested. Items outside the views climb to the top and keep kNone.
        for (int up = int(at); up != kNone; up = record.items[std::size_t(up)].parent) {
            const copybook::Item &item = record.items[std::size_t(up)];
            if (up == types.m_base || item.redefines == types.m_base) {
                types.m_viewOf[at] = up;
                break;
            }
            nested = nested || item.redefines != kNone || redefined[std::size_t(up)];
        }
        types.m_ownView[at] = types.m_viewOf[at] != kNone && !nested;
    }
    return types;
}

QString RecordTypes::check(const copybook::Copybook &book, const copybook::Record &record,
                           RecordTypes &types, const LayoutChoice &choice) {
    // Names are given below the record and in any case: "type" in record CUST is looked up as
    // CUST.TYPE.
    const auto find = [&](const QString &path) {
        return record.find(record.name() + QLatin1Char('.') + path.toUpper());
    };
    if (choice.segmentField.isEmpty() || choice.segments.empty())
        return QStringLiteral("record types: the field that tells them and the types it names "
                              "go together");
    types.m_field = find(choice.segmentField);
    // The kNone test must come first, as the others use m_field as an index.
    if (types.m_field == kNone || record.items[std::size_t(types.m_field)].isGroup() ||
        record.dimensions(types.m_field) != 0)
        return QStringLiteral("record types: %1 is not a field of %2 outside a table")
            .arg(choice.segmentField, record.name());
    for (const auto &[value, name] : choice.segments) {
        const int view = find(name);
        if (view == kNone && book.record(name.toUpper()))
            return QStringLiteral("record types: %1=%2: %2 is an 01 record; the window shows "
                                  "the types that are views of REDEFINES in %3")
                .arg(value, name, record.name());
        // The first item of the group redefines nothing itself, yet counts as a view when another
        // item redefines it. With B and C both redefining A, the names A, B and C all lead to base
        // A.
        int base = view == kNone ? kNone : record.items[std::size_t(view)].redefines;
        if (view != kNone && base == kNone &&
            std::any_of(record.items.begin(), record.items.end(),
                        [&](const copybook::Item &other) { return other.redefines == view; }))
            base = view;
        if (base == kNone)
            return QStringLiteral("record types: %1=%2: %2 is not a view of REDEFINES")
                .arg(value, name);
        // The first type sets the base and the later ones must agree with it.
        if (types.m_base != kNone && base != types.m_base)
            return QStringLiteral("record types: %1=%2: %2 is not a view of %3")
                .arg(value, name, record.items[std::size_t(types.m_base)].name);
        types.m_base = base;
        // Only the value must be unique; two values may name the same view.
        for (const auto &[known, chosen] : types.m_views)
            if (known == value)
                return QStringLiteral("record types: %1 is given twice").arg(value);
        types.m_views.emplace_back(value, view);
    }
    // The field is read before the views, so it comes before them and is none of them.
    if (types.m_field > types.m_base)
        return QStringLiteral("record types: %1 comes after the views it chooses")
            .arg(choice.segmentField);
    return {};
}

void RecordTypes::keepOwnView(std::vector<FieldReading> &readings) const {
    const auto field = std::find_if(readings.begin(), readings.end(),
                                    [&](const FieldReading &each) { return each.item == m_field; });
    // Without a readable type field no view can be chosen, so the readings stay as they are.
    if (field == readings.end() || field->isBad())
        return;
    // The value must equal the field's decoded text exactly, case included.
    const auto named = std::find_if(m_views.begin(), m_views.end(),
                                    [&](const auto &view) { return view.first == field->text; });
    if (named == m_views.end()) {
        field->error = QStringLiteral("%1 is \"%2\", which names no record type")
                           .arg(field->field, field->text);
        return;
    }
    std::vector<int> kept(readings.size(), -1);
    std::vector<FieldReading> own;
    for (std::size_t at = 0; at < readings.size(); ++at) {
        FieldReading &reading = readings[at];
        const int view = m_viewOf[std::size_t(reading.item)];
        if (view != kNone && view != named->second)
            continue;
        kept[at] = int(own.size());
        // Parents are positions in the old list and must be renumbered. Take record 0, type 1, A
        // 2, A1 3, B 4 and B1 5, with B chosen: A and A1 go, B moves to 2, and the parent of B1
        // changes from 4 to 2. This relies on a parent coming before its children.
        reading.parent = reading.parent < 0 ? -1 : kept[std::size_t(reading.parent)];
        // Fields of the chosen view stop counting as a view, so a bad one becomes the record's
        // problem in the table; those nested in a further REDEFINES still count as one.
        if (view != kNone)
            reading.isView = !m_ownView[std::size_t(reading.item)];
        own.push_back(std::move(reading));
    }
    readings = std::move(own);
}
