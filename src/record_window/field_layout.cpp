// SPDX-License-Identifier: MIT
#include "record_window/field_layout.h"

#include "record_window/record_relayout.h"

#include "copybook/reader.h"
#include "copybook/record_walk.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <limits>

using copybook::Item;

namespace {

// Builds a field layout from a copybook and uses it to read, write and blank records. build() ends
// with either a codec for the chosen record or an error text, and record() being null is how the
// other methods learn that there is no codec. Reading takes two steps: occurrences() walks the
// layout for rows, then readValues() fills in what the codec reads, moves fields to where the
// counters put them and may drop occurrences. Writing works on a copy, so a refusal leaves the
// caller's record unchanged.
QString signClause(copybook::SignPosition sign) {
    switch (sign) {
    case copybook::SignPosition::None:
    case copybook::SignPosition::TrailingOverpunch:
        return {};
    case copybook::SignPosition::LeadingOverpunch:
        return QStringLiteral("SIGN LEADING");
    case copybook::SignPosition::TrailingSeparate:
        return QStringLiteral("SIGN TRAILING SEPARATE");
    case copybook::SignPosition::LeadingSeparate:
        return QStringLiteral("SIGN LEADING SEPARATE");
    }
    return {};
}

// The path below the record, as the codec names a field in its errors; the record's own name
// for the record.
QString fieldName(const QString &path, const copybook::Record &record) {
    // The dot belongs to the prefix, so record "A" turns "A.B(2)" into "B(2)" but leaves a path
    // that starts with "AB." alone. The record's own path, "A", has no dot and comes back whole.
    const QString prefix = record.name() + QLatin1Char('.');
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

// The quotes are for display only; the reading's text member keeps the unquoted form that write()
// can encode again.
QString shownValue(const copybook::FieldText &text) {
    if (text.kind == copybook::ValueKind::Text)
        return QLatin1Char('"') + text.value + QLatin1Char('"');
    return text.value;
}

// With the counters of a record read, only the occurrences they give remain, groups where
// their fields lie.
void keepOccurrencesRead(std::vector<FieldReading> &readings, const std::vector<bool> &read) {
    const size_t count = readings.size();
    // INT_MAX and -1 stand for an empty range: min and max then take over the first child's range
    // unchanged, and an end below zero marks a reading under which nothing was read.
    std::vector<int> start(count, std::numeric_limits<int>::max());
    std::vector<int> end(count, -1);
    // Runs backwards because a group comes before its items, so all of a group's children have
    // widened its range by the time the group is reached. Fields read at offset 4, length 4, and
    // offset 8, length 3, give their group offset 4 and length 7.
    for (size_t at = count; at-- > 0;) {
        FieldReading &reading = readings[at];
        if (!reading.isGroup && read[at]) {
            start[at] = reading.offset;
            end[at] = reading.offset + reading.length;
        }
        if (reading.isGroup && end[at] >= 0) {
            reading.offset = start[at];
            reading.length = end[at] - start[at];
        }
        if (reading.parent >= 0 && end[at] >= 0) {
            start[size_t(reading.parent)] = std::min(start[size_t(reading.parent)], start[at]);
            end[size_t(reading.parent)] = std::max(end[size_t(reading.parent)], end[at]);
        }
    }
    // Parents are indices into the vector, so dropping readings means renumbering them; kept maps
    // old positions to new ones. A parent comes before its children, and a child with a range has
    // given its parent one, so the parent's entry is already filled in. If reading 3 is dropped,
    // reading 4 becomes 3 and its children point to 3.
    std::vector<int> kept(count, -1);
    std::vector<FieldReading> remaining;
    for (size_t at = 0; at < count; ++at) {
        // The first reading, the record itself, stays even when nothing under it was read, so the
        // remaining rows still have their root.
        if (at != 0 && end[at] < 0)
            continue;
        kept[at] = int(remaining.size());
        FieldReading reading = std::move(readings[at]);
        reading.parent = reading.parent < 0 ? -1 : kept[size_t(reading.parent)];
        remaining.push_back(std::move(reading));
    }
    readings = std::move(remaining);
}

} // namespace

std::shared_ptr<const FieldLayout> FieldLayout::fromCopybook(const QString &text,
                                                             const QString &fileName) {
    return fromCopybook(text, fileName, LayoutChoice());
}

std::shared_ptr<const FieldLayout> FieldLayout::fromCopybook(const QString &text,
                                                             const QString &fileName,
                                                             const LayoutChoice &choice) {
    return build(choice, [&](const copybook::ReadOptions &options) {
        return copybook::read(text, fileName, options);
    });
}

std::shared_ptr<const FieldLayout> FieldLayout::fromFile(const QString &path,
                                                         const LayoutChoice &choice) {
    const auto read = [&](const copybook::ReadOptions &options) {
        return copybook::readFile(path, options);
    };
    std::shared_ptr<FieldLayout> layout = build(choice, read);
    // Only a failure in fixed format is worth a second try. The trial layout keeps the chosen
    // record name and is thrown away: the hint appears only if that record is found in free format
    // too, and the caller still gets the fixed-format layout with its error.
    if (layout->record() || choice.format != copybook::SourceFormat::Fixed)
        return layout;
    // Free-format source read as fixed fails on whatever stands in column 7: say what would
    // read it.
    LayoutChoice free = choice;
    free.format = copybook::SourceFormat::Free;
    if (!build(free, read)->record())
        return layout;
    layout->m_error +=
        QStringLiteral("\nIt reads as free-format source: choose the free source format "
                       "(--free).");
    return layout;
}

// The reader comes in as a callable so that text and files share these steps, and because its
// options are complete only once the dialect is known. Each early return hands back a layout
// without a codec, so callers must test record() and not the pointer, which is never null.
template <typename Read>
std::shared_ptr<FieldLayout> FieldLayout::build(const LayoutChoice &choice, Read &&read) {
    std::shared_ptr<FieldLayout> layout(new FieldLayout);
    layout->m_choice = choice;
    const std::optional<copybook::Dialect> dialect = choice.dialectOf(&layout->m_error);
    if (!dialect)
        return layout;
    layout->m_dialect = *dialect;
    copybook::ReadOptions options;
    options.format = choice.format;
    // The items' sizes are the dialect's: a small binary item is a byte under GnuCOBOL's.
    options.dialect = layout->m_dialect;
    try {
        layout->m_copybook = read(options);
    } catch (const copybook::CopybookError &error) {
        layout->m_error = error.text();
        return layout;
    }
    const copybook::Copybook &book = layout->m_copybook;
    if (book.records.empty()) {
        layout->m_error = QStringLiteral("%1 declares no record").arg(book.fileName);
        return layout;
    }
    // An empty choice takes the first record, which relies on the check for an empty book above. A
    // name is upper-cased before the lookup, so "sample" finds SAMPLE.
    const copybook::Record *record =
        choice.record.isEmpty() ? &book.records.front() : book.record(choice.record.toUpper());
    if (!record) {
        layout->m_error = QStringLiteral("%1 holds no record %2; it holds %3")
                              .arg(book.fileName, choice.record,
                                   layout->recordNames().join(QStringLiteral(", ")));
        return layout;
    }
    layout->m_codec.emplace(*record, layout->m_dialect);
    return layout;
}

QStringList FieldLayout::recordNames() const {
    QStringList names;
    for (const copybook::Record &record : m_copybook.records)
        names << record.name();
    return names;
}

// With no codec, record() is null: read() then gives no readings, blankRecord() no bytes, and
// write() a refusal.
std::shared_ptr<const FieldLayout> FieldLayout::unavailable(const QString &reason) {
    std::shared_ptr<FieldLayout> layout(new FieldLayout);
    layout->m_error = reason;
    return layout;
}

QByteArray FieldLayout::blankRecord() const {
    const copybook::Record *layout = record();
    if (!layout)
        return {};
    // The buffer has the record's greatest length, so that the fields of all occurrences have
    // their place. The filler is the code page's own blank, 0x40 in page 037, not the ASCII one.
    QByteArray bytes(layout->maxLength(), codePage().space());
    // Climbs from the item through its groups, since a REDEFINES at any level makes the field a
    // second view of bytes. Writing a zero there would overwrite what the redefined item holds;
    // the redefined item itself is still filled.
    const auto redefining = [&](int item) {
        for (int at = item; at != copybook::kNone; at = layout->items[size_t(at)].parent)
            if (layout->items[size_t(at)].redefines != copybook::kNone)
                return true;
        return false;
    };
    // A DEPENDING ON counter starts at its table's fewest occurrences.
    std::vector<int> fewest(layout->items.size(), 0);
    // The minimum is stored under the counter's index, not the table's: for a table of 2 TO 10
    // occurrences its counter starts at 2, while numbers that count nothing keep 0.
    for (const Item &item : layout->items)
        if (item.dependingOn != copybook::kNone)
            fewest[size_t(item.dependingOn)] = item.occursMin;
    // Field by field, with no check of the whole: a counter later on is not yet written.
    for (const FieldReading &field : occurrences()) {
        if (field.isGroup || !m_codec->field(field.item).isNumeric() || redefining(field.item))
            continue;
        const std::string value = std::to_string(fewest[size_t(field.item)]);
        try {
            m_codec->field(field.item)
                .encode(value, bytes.data() + field.offset,
                        {*layout, field.item, field.offset, field.subscripts});
        } catch (const copybook::FieldError &) {
            // A number its encoder refuses stays blank, and says why it does not read.
        }
    }
    return bytes;
}

QString FieldLayout::write(QByteArray &record, const FieldReading &field, const QString &value,
                           RecordLength rule) const {
    const copybook::Record *layout = this->record();
    // A non-null record also means that m_codec is set, which the uses of it below depend on.
    if (!layout || field.item < 0 || field.item >= int(layout->items.size()))
        return QStringLiteral("there is no field to write");
    const copybook::Location where{*layout, field.item, field.offset, field.subscripts};
    if (field.isGroup)
        return copybook::FieldError::writing(where, QStringLiteral("a group takes no value of its "
                                                                   "own; edit its fields"))
            .message();
    // encode() receives a bare pointer and no buffer size, so the whole field must fit beforehand:
    // offset 10 with length 5 needs a record of at least 15 bytes.
    if (field.offset < 0 || field.offset + field.length > record.size())
        return copybook::FieldError::writing(
                   where,
                   QStringLiteral("the record ends before it, at %1 bytes").arg(record.size()))
            .message();
    // Encoding and relaying change only this copy. The caller's record is assigned after the last
    // possible refusal, even though characters outside the code page are noticed only once the
    // copy has been written.
    QByteArray written = record;
    // Must outlive the encode() call, because the string_view passed there only borrows these
    // bytes.
    const QByteArray utf8 = value.toUtf8();
    try {
        const int lost = m_codec->field(field.item)
                             .encode(std::string_view(utf8.constData(), size_t(utf8.size())),
                                     written.data() + field.offset, where);
        if (lost > 0)
            throw copybook::FieldError::writing(
                where, QStringLiteral("%1 of its characters are not in code page %2")
                           .arg(lost)
                           .arg(codePage().name()));
        // A counter must still give a table its m..n occurrences, within the record's bytes
        // where they are kept.
        if (layout->isVariable()) {
            int needed = 0;
            QByteArray laid =
                record_relayout::relaid(*m_codec, record, written, codePage().space(), &needed);
            // A record of kept length cannot grow, so a count that needs more bytes is refused
            // rather than cutting off occurrences. With FollowsCounts the length may change and
            // this test does not apply.
            if (rule == RecordLength::Kept && needed > record.size())
                throw copybook::FieldError::writing(
                    where, QStringLiteral("the record would need %1 bytes; it has %2")
                               .arg(needed)
                               .arg(record.size()));
            // Kept takes no more than the old length from the new layout and fills any rest from
            // the old record. For a record of 100 bytes, a layout of 80 is followed by old bytes
            // 80 to 99, while a layout of 100 or more adds nothing from the old record.
            if (rule == RecordLength::FollowsCounts)
                laid.truncate(needed);
            else
                laid = laid.left(record.size()) + record.mid(laid.size());
            written = laid;
        }
    } catch (const copybook::FieldError &error) {
        // Named as a write of this field, even where the walk after it read a counter out of
        // its table's range.
        return copybook::FieldError::writing(where, error.reason()).message();
    }
    record = written;
    return {};
}

QString FieldLayout::pictureAndUsage(const Item &item) {
    if (item.isGroup())
        return {};
    QStringList clauses;
    if (!item.picture.isEmpty())
        clauses << item.picture;
    if (item.usage != copybook::Usage::Display)
        clauses << copybook::usageClause(item);
    // signClause() returns an empty string when the sign needs no clause. It has to be removed
    // before the join, or the result would end in a stray blank.
    clauses << signClause(item.sign);
    clauses.removeAll(QString());
    return clauses.join(QLatin1Char(' '));
}

std::vector<FieldReading> FieldLayout::read(QByteArrayView commArea) const {
    return occurrences(commArea, true);
}

std::vector<FieldReading> FieldLayout::occurrences() const {
    return occurrences({}, false);
}

// withValues tells "no CommArea" from an empty one: with an empty one, fields that cannot be read
// get an error, while without one both value and error stay empty.
std::vector<FieldReading> FieldLayout::occurrences(QByteArrayView commArea, bool withValues) const {
    std::vector<FieldReading> readings;
    const copybook::Record *layout = record();
    if (!layout)
        return readings;
    // The latest reading of each item: in the layout's order a group's occurrence comes
    // right before everything under it.
    std::vector<int> latest(layout->items.size(), -1);
    // Takes two passes. The first marks the targets of REDEFINES, which lie ahead of the items
    // that redefine them; the second adds the redefining items and hands the mark down, which
    // needs each group to come before its items.
    std::vector<bool> view(layout->items.size(), false);
    for (const Item &item : layout->items)
        if (item.redefines != copybook::kNone)
            view[size_t(item.redefines)] = true;
    for (size_t at = 0; at < layout->items.size(); ++at) {
        const Item &item = layout->items[at];
        view[at] = view[at] || item.redefines != copybook::kNone ||
                   (item.parent != copybook::kNone && view[size_t(item.parent)]);
    }
    layout->forEachOccurrence([&](int index, std::span<const int> subscripts, int offset) {
        const Item &item = layout->items[static_cast<size_t>(index)];
        FieldReading reading;
        reading.item = index;
        // ROW(2) has replaced ROW(1) in latest by the time the fields of ROW(2) are visited, so
        // each field is tied to its own occurrence of the group.
        reading.parent = item.parent == copybook::kNone ? -1 : latest[size_t(item.parent)];
        reading.depth = reading.parent < 0 ? 0 : readings[size_t(reading.parent)].depth + 1;
        reading.name = item.name;
        // Only the table item itself shows a subscript, and only the innermost one: subscripts 2
        // and 3 add "(3)" to the name. A plain field inside a table keeps its bare name here.
        if (item.isTable() && !subscripts.empty())
            reading.name += QStringLiteral("(%1)").arg(subscripts.back());
        reading.path = layout->path(index, subscripts);
        reading.subscripts.assign(subscripts.begin(), subscripts.end());
        reading.field = fieldName(reading.path, *layout);
        reading.offset = offset;
        reading.length = item.length;
        reading.isGroup = item.isGroup();
        reading.isView = view[size_t(index)];
        latest[size_t(index)] = static_cast<int>(readings.size());
        readings.push_back(std::move(reading));
    });
    // Has to come before the bytes are cut out below, since it can move offsets, change group
    // lengths and drop readings.
    if (withValues)
        readValues(readings, commArea);
    for (FieldReading &reading : readings) {
        // sliced() requires a range within the view, so both ends are clamped. With 12 bytes, a
        // field at offset 10 and length 5 gets 2 bytes, and one at offset 20 gets none.
        // toByteArray() copies them, so a reading does not depend on the caller's buffer.
        const qsizetype start = std::min<qsizetype>(reading.offset, commArea.size());
        reading.bytes =
            commArea.sliced(start, std::min<qsizetype>(reading.length, commArea.size() - start))
                .toByteArray();
    }
    return readings;
}

// The codec names each field it reads, where its counters put it; a record that ends too
// early ends its list with the field it cuts.
void FieldLayout::readValues(std::vector<FieldReading> &readings, QByteArrayView commArea) const {
    // The field name is what links the codec's results to the rows, so fieldName() must keep
    // producing names in the codec's form.
    QHash<QString, qsizetype> elementary;
    for (qsizetype at = 0; at < qsizetype(readings.size()); ++at)
        if (!readings[size_t(at)].isGroup)
            elementary.insert(readings[size_t(at)].field, at);
    std::vector<bool> read(readings.size(), false);
    bool whole = true;
    for (const copybook::FieldText &text : copybook::fieldTexts(*m_codec, commArea)) {
        // An entry that belongs to no item means the record was not read as a whole. A missing
        // field then does not prove that the counters left it out, so no occurrences are dropped
        // at the end.
        whole = whole && text.item != copybook::kNone;
        const auto found = elementary.constFind(text.name);
        if (found == elementary.constEnd())
            continue;
        FieldReading &reading = readings[size_t(*found)];
        read[size_t(*found)] = true;
        // Set ahead of the error test, so that a field that does not read also shows where the
        // counters put it.
        reading.offset = text.offset;
        if (!text.error.isEmpty()) {
            reading.error = text.error;
            continue;
        }
        reading.text = text.value;
        reading.value = shownValue(text);
    }
    // Past the bytes there are, a field has nothing to read; the codec names the first.
    for (size_t at = 0; at < readings.size(); ++at) {
        FieldReading &reading = readings[at];
        if (!reading.isGroup && !read[at] && reading.offset + reading.length > commArea.size())
            reading.error = QStringLiteral("past the end of the CommArea, which has %1 bytes")
                                .arg(commArea.size());
    }
    // Comes last because it renumbers the readings, after which neither elementary nor read would
    // match them. In a record of fixed layout all rows stay, along with their past-the-end errors.
    if (whole && m_codec->record().isVariable())
        keepOccurrencesRead(readings, read);
}

QString FieldLayout::toolTip(QByteArrayView commArea) const {
    const copybook::Record *layout = record();
    if (!layout)
        return {};
    QStringList lines;
    for (const FieldReading &reading : read(commArea)) {
        if (reading.isGroup)
            continue;
        const Item &item = layout->items[size_t(reading.item)];
        // Some items have a usage but no picture, COMP-1 and COMP-2 for example; for them the
        // usage stands without "PIC".
        const QString picture = item.picture.isEmpty()
                                    ? pictureAndUsage(item)
                                    : QStringLiteral("PIC ") + pictureAndUsage(item);
        // Picture, bytes and value go in through one arg() call, which replaces its markers in a
        // single pass. In separate calls, a value containing "%6" could be taken for a marker.
        lines << QStringLiteral("%1, offset %2, length %3, %4: %5 → %6")
                     .arg(reading.field)
                     .arg(reading.offset)
                     .arg(reading.length)
                     .arg(picture, reading.hex(), reading.isBad() ? reading.error : reading.value);
    }
    return lines.join(QLatin1Char('\n'));
}
