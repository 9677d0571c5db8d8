// SPDX-License-Identifier: MIT
#include "record_plan.h"

#include "converter/record_error.h"
#include "converter/text_escaping.h"

#include <algorithm>

namespace converter {
namespace {

// Works out once, for a record layout, what each item shows in JSON and CSV, so that converting a
// record only has to look it up. The constructor runs four passes over the items, each relying on
// flags the ones before it set. Passes from the end carry facts up from children to parents, and
// passes from the start carry them down. segmentOf and extentOf answer what depends on the bytes
// of a record, reading them through a walk. The header is spelled by recursion over the same flags
// that countColumns uses, so the two must be changed together.
void appendHeader(const RecordPlan &plan, int index, const std::string &prefix, std::string &out) {
    const copybook::Item &item = plan.item(index);
    const PlanItem &shown = plan.plan(index);
    if (shown.hidden)
        return;
    // A kept FILLER is one column even when it is a table, so it gets no occurrence number.
    if (shown.fillerBytes) {
        appendCsvField(out, prefix.empty() ? shown.name : prefix + '.' + shown.name);
        out += ',';
        return;
    }
    // The prefix is passed on unchanged, as the fields of a FILLER group appear as its parent's.
    if (shown.transparent) {
        for (const int child : item.children)
            appendHeader(plan, child, prefix, out);
        return;
    }
    // Runs to the largest count, not to a record's own, so that every row can share the header.
    // NAME occurring twice in ADDR gives ADDR.NAME(1) and ADDR.NAME(2).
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

// Each flag in m_fillerWarned starts false, since make_unique value-initialises the array.
RecordPlan::RecordPlan(const copybook::Record &record, const copybook::Dialect &dialect,
                       const copybook::CodecOptions &options, Segments segments, bool keepFiller)
    : m_codec(record, dialect, options), m_items(record.items.size()),
      m_fillerWarned(std::make_unique<std::atomic<bool>[]>(record.items.size())),
      m_segments(std::move(segments)), m_codePage(dialect.codePage),
      m_space(dialect.codePage->space()), m_keepBlanks(options.keepTrailingBlanks),
      m_jsonText(*dialect.codePage) {
    // The order is fixed: markShown needs namedField, and the names and columns need to know what
    // is hidden, transparent or kept.
    markFields();
    markShown(dialect, keepFiller);
    nameMembers();
    countColumns();
}

// Which items hold named fields, and which are views of the same bytes.
void RecordPlan::markFields() {
    const copybook::Record &record = this->record();
    // Children come after their parents, so a walk from the end sees every child first.
    for (std::size_t i = record.items.size(); i-- > 0;) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        // The value already there may come from a child, seen earlier in this backward pass, so it
        // is added to and not replaced.
        plan.namedField = plan.namedField || (item.children.empty() && !item.isFiller());
        if (item.parent != copybook::kNone)
            m_items[std::size_t(item.parent)].namedField =
                m_items[std::size_t(item.parent)].namedField || plan.namedField;
        // The views that redefine an item come after it, so they are seen first.
        if (item.redefines != copybook::kNone) {
            // The redefined item gathers the flags for the whole set of views. It is reached after
            // them, finds view set, and adds its own named fields below.
            PlanItem &base = m_items[std::size_t(item.redefines)];
            base.view = true;
            base.namedView = base.namedView || plan.namedField;
        } else if (plan.view) {
            plan.namedView = plan.namedView || plan.namedField;
        }
    }
}

// What each item shows: left out, a FILLER group's members in its parent's place, a kept
// FILLER's bytes, or itself.
void RecordPlan::markShown(const copybook::Dialect &dialect, bool keepFiller) {
    const copybook::Record &record = this->record();
    // Whether an item is a view or lies anywhere under one, handed down from parent to child.
    std::vector<char> inView(record.items.size());
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        const bool hasParent = item.parent != copybook::kNone;
        const PlanItem *parent = hasParent ? &m_items[std::size_t(item.parent)] : nullptr;
        const bool parentHidden = parent && parent->hidden;
        // The record itself is never hidden. A FILLER is hidden when no named field lies under it,
        // and then so is everything below it.
        plan.hidden = i != 0 && ((item.isFiller() && !plan.namedField) || parentHidden);
        // Only a FILLER group with named fields gets this far. A table needs a key for its array
        // and a redefining group needs one for its view, so neither can be merged into the parent.
        plan.transparent = i != 0 && !plan.hidden && item.isFiller() && !item.isTable() &&
                           item.redefines == copybook::kNone;
        // A code page with bytes of no character takes the codec's way, which refuses them.
        plan.plainText = item.children.empty() && dialect.codePage->definesEveryByte() &&
                         (item.category == copybook::Category::Alphanumeric ||
                          item.category == copybook::Category::Alphabetic ||
                          item.category == copybook::Category::NumericEdited);
        if (item.redefines != copybook::kNone) {
            plan.view = true;
            plan.viewBase = item.redefines;
            // The redefined item is its own base, so that it and its views share one slot wherever
            // state is kept by viewBase.
            PlanItem &base = m_items[std::size_t(item.redefines)];
            base.view = true;
            base.viewBase = item.redefines;
        }
        // markFields has already set view on redefined items, so this is right for them although
        // their views come later.
        inView[i] = plan.view || (hasParent && inView[std::size_t(item.parent)]);
        // True for the topmost hidden item alone, so a FILLER group is kept or watched as a whole
        // and not again for each item in it.
        const bool firstHidden = plan.hidden && !parentHidden;
        plan.fillerBytes = firstHidden && keepFiller;
        // FILLER under a view is not watched, because another view may rightly hold data in the
        // same bytes.
        plan.watched = firstHidden && !keepFiller && !inView[i];
    }
    // A kept FILLER shows; what is under it stays hidden, walked for its length alone.
    for (PlanItem &plan : m_items)
        plan.hidden = plan.hidden && !plan.fillerBytes;
    // Passes upwards whether an item has anything to write: a kept FILLER or a shown named field.
    // The encoder ignores a view that has neither.
    for (std::size_t i = record.items.size(); i-- > 0;) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        plan.writesBytes = plan.writesBytes || plan.fillerBytes ||
                           (item.children.empty() && !item.isFiller() && !plan.hidden);
        if (item.parent != copybook::kNone)
            m_items[std::size_t(item.parent)].writesBytes =
                m_items[std::size_t(item.parent)].writesBytes || plan.writesBytes;
    }
}

// Every member's key, unique in its object: its name; where members of one object share a
// name, those from FILLER groups by their path ("FILLER#2.NAME") and any still alike by
// their place ("NAME#2"); a kept FILLER by its place among its parent's FILLERs.
void RecordPlan::nameMembers() {
    const copybook::Record &record = this->record();
    // Filled in by the parent before the child is reached, as parents come first.
    std::vector<std::string> fillerName(record.items.size()); // "FILLER#2", its parent's too
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const copybook::Item &item = record.items[i];
        int fillers = 0;
        for (const int child : item.children) {
            if (!record.items[std::size_t(child)].isFiller())
                continue;
            std::string &name = fillerName[std::size_t(child)];
            // Under a FILLER group the path is carried along: the second FILLER in FILLER#1
            // becomes FILLER#1.FILLER#2.
            if (m_items[i].transparent)
                name = fillerName[i] + '.';
            name += "FILLER#" + std::to_string(++fillers);
        }
        m_items[i].name = m_items[i].fillerBytes ? fillerName[i] : item.name.toStdString();
    }
    std::vector<int> members;
    // Gathers the members of one JSON object, including those that FILLER groups lend it. The
    // lambda takes itself as an argument because it cannot call itself by name.
    const auto collect = [&](const auto &self, int group) -> void {
        for (const int child : record.items[std::size_t(group)].children) {
            const PlanItem &plan = m_items[std::size_t(child)];
            if (plan.transparent)
                self(self, child);
            else if (!plan.hidden)
                members.push_back(child);
        }
    };
    // The member counts itself, so a result of 1 means that its name is unshared.
    const auto sharing = [&](int member) {
        return std::count_if(members.begin(), members.end(), [&](int other) {
            return m_items[std::size_t(other)].name == m_items[std::size_t(member)].name;
        });
    };
    for (std::size_t group = 0; group < record.items.size(); ++group) {
        const PlanItem &plan = m_items[group];
        // FILLER groups are passed over because their members are named along with those of the
        // group whose object they appear in.
        if (record.items[group].children.empty() || plan.hidden || plan.transparent ||
            plan.fillerBytes)
            continue;
        members.clear();
        collect(collect, int(group));
        // Settled for all members before any is renamed; otherwise renaming the first of two would
        // make the second look unshared.
        std::vector<char> shared(members.size());
        for (std::size_t at = 0; at < members.size(); ++at)
            shared[at] = sharing(members[at]) > 1;
        for (std::size_t at = 0; at < members.size(); ++at) {
            const int member = members[at];
            const copybook::Item &item = record.items[std::size_t(member)];
            if (!shared[at])
                continue;
            // A field NAME in the second FILLER group becomes FILLER#2.NAME. A FILLER shown under
            // its own key, such as a table, takes its numbered name instead.
            if (m_items[std::size_t(item.parent)].transparent)
                m_items[std::size_t(member)].name =
                    fillerName[std::size_t(item.parent)] + '.' + m_items[std::size_t(member)].name;
            else if (item.isFiller())
                m_items[std::size_t(member)].name = fillerName[std::size_t(member)];
        }
        for (std::size_t at = 0; at < members.size(); ++at) {
            int place = 1;
            for (std::size_t before = 0; before < at; ++before)
                place += m_items[std::size_t(members[before])].name ==
                         m_items[std::size_t(members[at])].name;
            if (place > 1)
                m_items[std::size_t(members[at])].name += '#' + std::to_string(place);
        }
    }
    for (PlanItem &plan : m_items) {
        // Escaped here once, with its colon, rather than for each record.
        plan.jsonKey.clear();
        appendJsonString(plan.jsonKey, plan.name);
        plan.jsonKey += ':';
    }
}

// Counts the columns of one occurrence of each item; the parent multiplies by the largest count. A
// group of one field and another occurring 5 times has 6 columns, and adds 18 to its parent if it
// occurs 3 times.
void RecordPlan::countColumns() {
    const copybook::Record &record = this->record();
    for (std::size_t i = record.items.size(); i-- > 0;) {
        const copybook::Item &item = record.items[i];
        PlanItem &plan = m_items[i];
        // Set where the item has a counter or anything below it has one, which tells extentOf that
        // the size must be read from the record.
        plan.variable = plan.variable || item.dependingOn != copybook::kNone;
        if (item.children.empty() || plan.fillerBytes)
            plan.columns = plan.hidden ? 0 : 1;
        for (const int child : item.children) {
            const PlanItem &inner = m_items[std::size_t(child)];
            plan.variable = plan.variable || inner.variable;
            // Goes up through FILLER groups alone, since only their keys stand in this item's
            // object. The encoder uses it to decide whether to look for FILLER keys.
            plan.keptFillers =
                plan.keptFillers || inner.fillerBytes || (inner.transparent && inner.keptFillers);
            if (!plan.fillerBytes)
                plan.columns += inner.fillerBytes
                                    ? 1
                                    : inner.columns * record.items[std::size_t(child)].occursMax;
        }
    }
}

// Decodes the segment field of the record under the walk and returns the view its value names. The
// walk must have passed the field already, as its start is taken from there.
int RecordPlan::segmentOf(const copybook::RecordWalk &walk, std::string &scratch) const {
    const int field = m_segments.field;
    const int offset = walk.startOf(field);
    walk.require(field, offset, this->field(field).length());
    // The text is compared whole below, so nothing of an earlier use may remain in the caller's
    // buffer.
    scratch.clear();
    this->field(field).decode(walk.bytes().data() + offset, scratch, walk.location(field, offset));
    for (const auto &[value, view] : m_segments.views)
        if (value == scratch)
            return view;
    throw RecordError(
        QStringLiteral("%1 is \"%2\", which no --segment names")
            .arg(walk.location(field, offset).name(), QString::fromStdString(scratch)));
}

void ViewReads::refuse() const {
    throw RecordError(QStringLiteral("no view of %1 at offset %2 reads: %3")
                          .arg(copybook::Location{*m_record, m_base, m_offset}.name())
                          .arg(m_offset)
                          .arg(*m_failure));
}

// The bytes an item takes with all its occurrences. Fixed items need only a product; for the
// others the walk reads each counter, so counters must already be in the record.
int extentOf(const RecordPlan &plan, copybook::RecordWalk &walk, int item, int start) {
    const copybook::Item &entry = plan.item(item);
    if (!plan.plan(item).variable)
        return entry.length * entry.occursMax;
    return walk.occurrences(item, start, walk.countOf(item), [&](int, int at) {
        return walk.members(item, at,
                            [&](int child, int from) { return extentOf(plan, walk, child, from); });
    });
}

// Appends two capital digits a byte, the form that the encoder's writeFiller reads back.
void appendHex(std::string &out, const char *bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char *cursor = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        // char may be signed, and then a byte such as 0xC1 would shift to a negative index into
        // the digits.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        *cursor++ = kDigits[byte >> 4];
        *cursor++ = kDigits[byte & 0x0F];
    }
}

// Starts from the children of item 0, so the record's own name is not part of any path.
std::string RecordPlan::csvHeader() const {
    std::string header;
    for (const int child : item(0).children)
        appendHeader(*this, child, std::string(), header);
    // Each column adds a comma after it, so the last one is taken off; a layout that shows no
    // columns has none to remove.
    if (!header.empty())
        header.pop_back();
    header += "\r\n";
    return header;
}

} // namespace converter
