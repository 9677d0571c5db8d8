// SPDX-License-Identifier: MIT
#include "record_plan.h"

#include "converter/record_error.h"
#include "converter/text_escaping.h"

namespace converter {
namespace {

// Works out from a record's layout what converting each record needs, so the decisions on names,
// visibility and views are made once. The constructor fills the items in three passes whose order
// matters: up from the last item for named fields and views, down from the first for hiding, then
// up again for variable lengths and columns, which depend on hiding. The header writer here
// recurses over the finished items and ends each path with a comma, leaving the last for csvHeader
// to remove. segmentOf is instead called per record and picks a view from the bytes a walk is on.
void appendHeader(const RecordPlan &plan, int index, const std::string &prefix, std::string &out) {
    const copybook::Item &item = plan.item(index);
    const PlanItem &shown = plan.plan(index);
    if (shown.hidden)
        return;
    if (shown.transparent) {
        // The prefix is passed on unchanged, so a FILLER group leaves no trace in the paths of its
        // fields.
        for (const int child : item.children)
            appendHeader(plan, child, prefix, out);
        return;
    }
    // A table gets columns for its largest number of occurrences, even if its length varies. For T
    // with fields A and B occurring twice, the paths are T(1).A, T(1).B, T(2).A and T(2).B.
    for (int occurrence = 1; occurrence <= item.occursMax; ++occurrence) {
        std::string path = prefix;
        if (!path.empty())
            path += '.';
        path += shown.name;
        if (item.isTable())
            path += '(' + std::to_string(occurrence) + ')';
        if (item.children.empty()) {
            appendCsvField(out, path);
            out += ',';
        }
        for (const int child : item.children)
            appendHeader(plan, child, path, out);
    }
}

} // namespace

// The code page is kept as a pointer, so it must outlive the plan.
RecordPlan::RecordPlan(const copybook::Record &record, const copybook::Dialect &dialect,
                       const copybook::CodecOptions &options, Segments segments)
    : m_codec(record, dialect, options), m_items(record.items.size()),
      m_segments(std::move(segments)), m_codePage(dialect.codePage),
      m_space(dialect.codePage->space()), m_keepBlanks(options.keepTrailingBlanks),
      m_jsonText(*dialect.codePage) {
    // Children come after their parents, so a walk from the end sees every child first.
    for (std::size_t i = record.items.size(); i-- > 0;) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        // The flag may already be set by a child, as children are visited first; an elementary
        // item sets it for itself.
        plan.namedField = plan.namedField || (item.children.empty() && !item.isFiller());
        if (item.parent != copybook::kNone)
            m_items[std::size_t(item.parent)].namedField =
                m_items[std::size_t(item.parent)].namedField || plan.namedField;
        // The views that redefine an item come after it, so they are seen first.
        if (item.redefines != copybook::kNone) {
            // Gathers on the redefined item whether any of its views has a named field. That item
            // is reached last and adds its own fields in the branch below.
            PlanItem &base = m_items[std::size_t(item.redefines)];
            base.view = true;
            base.namedView = base.namedView || plan.namedField;
        } else if (plan.view) {
            plan.namedView = plan.namedView || plan.namedField;
        }
    }
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        plan.name = item.name.toStdString();
        plan.jsonKey.clear();
        appendJsonString(plan.jsonKey, plan.name);
        plan.jsonKey += ':';
        // Parents come first in this pass, so hiding spreads down through all levels.
        const bool parentHidden =
            item.parent != copybook::kNone && m_items[std::size_t(item.parent)].hidden;
        // The record itself, item 0, is never hidden or transparent, whatever its name. A FILLER
        // table or redefinition is not transparent either and keeps its own key: one needs an
        // array, the other must be able to be null.
        plan.hidden = i != 0 && ((item.isFiller() && !plan.namedField) || parentHidden);
        plan.transparent = i != 0 && !plan.hidden && item.isFiller() && !item.isTable() &&
                           item.redefines == copybook::kNone;
        // A code page with bytes of no character takes the codec's way, which refuses them.
        plan.plainText = item.children.empty() && dialect.codePage->definesEveryByte() &&
                         (item.category == copybook::Category::Alphanumeric ||
                          item.category == copybook::Category::Alphabetic ||
                          item.category == copybook::Category::NumericEdited);
        // The redefined item gets itself as viewBase. If items 6 and 7 redefine item 5, all three
        // hold 5, so comparing viewBase finds the whole set.
        if (item.redefines != copybook::kNone) {
            plan.view = true;
            plan.viewBase = item.redefines;
            PlanItem &base = m_items[std::size_t(item.redefines)];
            base.view = true;
            base.viewBase = item.redefines;
        }
    }
    for (std::size_t i = record.items.size(); i-- > 0;) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        plan.variable = plan.variable || item.dependingOn != copybook::kNone;
        // Hidden items count for no columns, matching the header, which skips them.
        if (item.children.empty())
            plan.columns = plan.hidden ? 0 : 1;
        for (const int child : item.children) {
            const PlanItem &inner = m_items[std::size_t(child)];
            plan.variable = plan.variable || inner.variable;
            // Columns are per occurrence, so the parent multiplies. A group with one field and a
            // table of 3 occurrences of 2 fields has 1 + 2 * 3 = 7.
            plan.columns += inner.columns * record.items[std::size_t(child)].occursMax;
        }
    }
}

// The walk must have passed the segment field already, since its offset is taken from there. The
// length is checked before decoding, so a short record is not read past its end.
int RecordPlan::segmentOf(const copybook::RecordWalk &walk, std::string &scratch) const {
    const int field = m_segments.field;
    const int offset = walk.startOf(field);
    walk.require(field, offset, this->field(field).length());
    scratch.clear();
    this->field(field).decode(walk.bytes().data() + offset, scratch, walk.location(field, offset));
    // The decoded text must equal a listed value exactly, and the first match wins.
    for (const auto &[value, view] : m_segments.views)
        if (value == scratch)
            return view;
    throw RecordError(
        QStringLiteral("%1 is \"%2\", which no --segment names")
            .arg(walk.location(field, offset).name(), QString::fromStdString(scratch)));
}

std::string RecordPlan::csvHeader() const {
    std::string header;
    // Starts below the record with an empty prefix, so the record's own name is in no path.
    for (const int child : item(0).children)
        appendHeader(*this, child, std::string(), header);
    // Removes the comma after the last path. If no item shows, there is none to remove and the
    // header is a bare line end.
    if (!header.empty())
        header.pop_back();
    header += "\r\n";
    return header;
}

} // namespace converter
