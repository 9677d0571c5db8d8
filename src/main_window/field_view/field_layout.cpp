// SPDX-License-Identifier: MIT
#include "field_view/field_layout.h"

#include "copybook/reader.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

using copybook::Item;

namespace {

// Builds the layout of one record of a copybook and uses it to read, write and describe that
// record's bytes. Each factory ends in a layout object that is never null: either build() sets
// m_codec at its last step, or m_error says why there is no record, and then the reading and
// writing methods return empty results or a reason. A read runs in stages: occurrences() lists the
// items where the layout puts them, readValues() corrects their offsets and fills in values from
// the codec, and keepOccurrencesRead() drops the table occurrences the counters leave out. The
// bytes are cut out last, since the offsets are final only then.
QString signClause(copybook::SignPosition sign) {
    switch (sign) {
    case copybook::SignPosition::None:
    // A trailing overpunch is what COBOL assumes for a signed item with no SIGN clause, so it is
    // shown like no sign at all.
    case copybook::SignPosition::TrailingOverpunch:
        return {};
    case copybook::SignPosition::LeadingOverpunch:
        return QStringLiteral("SIGN LEADING");
    case copybook::SignPosition::TrailingSeparate:
        return QStringLiteral("SIGN TRAILING SEPARATE");
    case copybook::SignPosition::LeadingSeparate:
        return QStringLiteral("SIGN LEADING SEPARATE");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// The path below the record, as the codec names a field in its errors; the record's own name
// for the record.
QString fieldName(const QString &path, const copybook::Record &record) {
    // The dot belongs to the prefix, so the record's own path, which has none after its name,
    // comes back unchanged. The result must match the codec's names exactly, because readValues()
    // finds its rows by it.
    const QString prefix = record.name() + QLatin1Char('.');
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

// The quotes show where text ends, so trailing blanks can be seen. Quotes inside the value are not
// escaped: this form is for display, and the plain value is kept apart in FieldReading::text.
QString shownValue(const copybook::FieldText &text) {
    if (text.kind == copybook::ValueKind::Text)
        return QLatin1Char('"') + text.value + QLatin1Char('"');
    return text.value;
}

} // namespace

std::shared_ptr<const FieldLayout>
FieldLayout::fromCopybook(const QString &text, const QString &fileName, const QString &dialect) {
    std::shared_ptr<FieldLayout> layout(new FieldLayout);
    const std::optional<copybook::Dialect> described =
        dialect.isEmpty() ? copybook::Dialect::ibm()
                          : copybook::Dialect::fromDescription(dialect, &layout->m_error);
    if (!described)
        return layout;
    try {
        layout->m_copybook =
            copybook::read(text, fileName, {copybook::SourceFormat::Fixed, *described});
    } catch (const copybook::CopybookError &error) {
        layout->m_error = error.text();
        return layout;
    }
    if (layout->m_copybook.records.empty()) {
        layout->m_error = QStringLiteral("%1 declares no record").arg(fileName);
        return layout;
    }
    layout->m_codec.emplace(layout->m_copybook.records.front(), *described);
    return layout;
}

// Gives a caller with no copybook a real object to hold, so code such as FieldModel can call it
// without testing for null.
std::shared_ptr<const FieldLayout> FieldLayout::unavailable(const QString &reason) {
    std::shared_ptr<FieldLayout> layout(new FieldLayout);
    layout->m_error = reason;
    return layout;
}

QString FieldLayout::pictureAndUsage(const Item &item) {
    if (item.isGroup())
        return {};
    QStringList clauses;
    if (!item.picture.isEmpty())
        clauses << item.picture;
    // DISPLAY is COBOL's default usage and is left out.
    if (item.usage != copybook::Usage::Display)
        clauses << copybook::usageName(item.usage);
    clauses << signClause(item.sign);
    // An item with no sign clause to show added an empty string, which would leave a blank at the
    // end: "9(8) COMP-3 " in place of "9(8) COMP-3".
    clauses.removeAll(QString());
    return clauses.join(QLatin1Char(' '));
}

std::vector<FieldReading> FieldLayout::read(QByteArrayView commArea) const {
    return occurrences(commArea, true);
}

std::vector<FieldReading> FieldLayout::occurrences() const {
    return occurrences({}, false);
}

std::vector<FieldReading> FieldLayout::occurrences(QByteArrayView commArea, bool withValues) const {
    std::vector<FieldReading> readings;
    const copybook::Record *layout = record();
    if (!layout)
        return readings;
    const QByteArray bytes = commArea.toByteArray();
    // The latest reading of each item: in the layout's order a group's occurrence comes
    // right before everything under it.
    std::vector<int> latest(layout->items.size(), -1);
    layout->forEachOccurrence([&](int index, std::span<const int> subscripts, int offset) {
        const Item &item = layout->items[static_cast<size_t>(index)];
        FieldReading reading;
        reading.item = index;
        reading.parent = item.parent == copybook::kNone ? -1 : latest[size_t(item.parent)];
        reading.depth = reading.parent < 0 ? 0 : readings[size_t(reading.parent)].depth + 1;
        reading.name = item.name;
        if (item.isTable() && !subscripts.empty())
            reading.name += QStringLiteral("(%1)").arg(subscripts.back());
        reading.path = layout->path(index, subscripts);
        reading.field = fieldName(reading.path, *layout);
        reading.offset = offset;
        reading.length = item.length;
        reading.isGroup = item.isGroup();
        const qsizetype start = std::min<qsizetype>(offset, bytes.size());
        reading.bytes = bytes.sliced(start, std::min<qsizetype>(item.length, bytes.size() - start));
        latest[size_t(index)] = static_cast<int>(readings.size());
        readings.push_back(std::move(reading));
    });

    if (!withValues)
        return readings;
    // The codec names each field it reads; a record that ends too early ends its list with
    // the field it cuts.
    QHash<std::pair<QString, int>, qsizetype> elementary;
    for (qsizetype at = 0; at < qsizetype(readings.size()); ++at)
        if (!readings[size_t(at)].isGroup)
            elementary.insert({readings[size_t(at)].field, readings[size_t(at)].offset}, at);
    for (const copybook::FieldText &text : copybook::fieldTexts(*m_codec, commArea)) {
        const auto found = elementary.constFind({text.name, text.offset});
        if (found == elementary.constEnd())
            continue;
        FieldReading &reading = readings[size_t(*found)];
        if (text.error.isEmpty())
            reading.value = shownValue(text);
        else
            reading.error = text.error;
    }
    // Past the bytes there are, a field has nothing to read; the codec names the first.
    for (FieldReading &reading : readings)
        if (!reading.isGroup && reading.value.isEmpty() && reading.error.isEmpty() &&
            reading.offset + reading.length > bytes.size())
            reading.error = QStringLiteral("past the end of the CommArea, which has %1 bytes")
                                .arg(bytes.size());
    return readings;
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
        const QString picture = item.picture.isEmpty()
                                    ? pictureAndUsage(item)
                                    : QStringLiteral("PIC ") + pictureAndUsage(item);
        // The last three texts go in through one arg() call, which does not look for place markers
        // in what it inserts. With separate calls, a value holding "%6" could be replaced in its
        // turn.
        lines << QStringLiteral("%1, offset %2, length %3, %4: %5 → %6")
                     .arg(reading.field)
                     .arg(reading.offset)
                     .arg(reading.length)
                     .arg(picture, reading.hex(), reading.isBad() ? reading.error : reading.value);
    }
    return lines.join(QLatin1Char('\n'));
}
