// SPDX-License-Identifier: MIT
#include "case_fields.h"

namespace suite {

// Ties the field paths that a case is written with to places in the record. fieldPlaces walks the
// occurrences, passes over groups, FILLER and hidden items, and files each of the rest under the
// path that decodedPath makes of its Location::name().
QString decodedPath(const QString &locationName) {
#include "copybook/record_walk.h"
    QString path = locationName;
    static const QLatin1StringView kFillerGroup("FILLER.");
    // "FILLER." is a group's name only at the start or after a dot, so MYFILLER.X stays whole.
    // After a removal the search resumes at the same position, so FILLER.FILLER.A loses both and
    // becomes A.
    for (qsizetype at = path.indexOf(kFillerGroup); at >= 0; at = path.indexOf(kFillerGroup, at)) {
        if (at == 0 || path.at(at - 1) == u'.')
            path.remove(at, kFillerGroup.size());
        else
            at += kFillerGroup.size();
    }
    return path;
}

QHash<QString, FieldPlace> fieldPlaces(const converter::RecordPlan &plan) {
    QHash<QString, FieldPlace> places;
    const copybook::Record &record = plan.record();
    record.forEachOccurrence([&](int item, std::span<const int> subscripts, int offset) {
        const copybook::Item &entry = record.items[std::size_t(item)];
        if (!entry.children.empty() || entry.isFiller() || plan.plan(item).hidden)
            return;
        const copybook::Location where{record, item, offset, subscripts};
        places.insert(decodedPath(where.name()),
                      FieldPlace{item, offset, {subscripts.begin(), subscripts.end()}});
    });
    return places;
}

} // namespace suite
