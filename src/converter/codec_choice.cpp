// SPDX-License-Identifier: MIT
#include "codec_choice.h"

#include "converter/failure.h"

#include <algorithm>
#include <cstdio>

namespace converter {

// Turns the options into the copybook, dialect, record and segment views to work with, and throws
// UsageFailure with the reason when they do not fit. readCopybook gets the dialect from dialectOf
// before it parses, as reading depends on it. chooseRecord then picks a record from the book,
// chooseCommAreaRecord adds a check of its size, and segmentsOf looks up paths within the record
// chosen. Records are handed back by reference, so the copybook must outlive them.
copybook::Copybook readCopybook(const QString &path, const codec_options::CodecSettings &settings) {
    copybook::ReadOptions readOptions;
    readOptions.dialect = dialectOf(settings);
    if (settings.freeFormat)
        readOptions.format = copybook::SourceFormat::Free;
    copybook::Copybook book;
    try {
        book = copybook::readFile(path, readOptions);
    } catch (const copybook::CopybookError &error) {
        throw UsageFailure(error.text());
    }
    for (const QString &warning : book.warnings)
        std::fputs(qUtf8Printable(QStringLiteral("commarea: %1\n").arg(warning)), stderr);
    return book;
}

const copybook::Record &chooseRecord(const copybook::Copybook &book, const QString &name) {
    QStringList names;
    for (const copybook::Record &record : book.records)
        names << record.name();
    if (!name.isEmpty()) {
        if (const copybook::Record *record = book.record(name))
            return *record;
        throw UsageFailure(QStringLiteral("--record: %1 holds no record %2; it holds %3")
                               .arg(book.fileName, name, names.join(QStringLiteral(", "))));
    }
    // Without a name the choice must be plain: no records at all is refused as well as several,
    // which also keeps front() valid.
    if (book.records.size() != 1) {
        throw UsageFailure(QStringLiteral("%1 holds %2 records (%3); choose one with --record")
                               .arg(book.fileName)
                               .arg(book.records.size())
                               .arg(names.join(QStringLiteral(", "))));
    }
    return book.records.front();
}

const copybook::Record &chooseCommAreaRecord(const copybook::Copybook &book, const QString &name) {
    const copybook::Record &record = chooseRecord(book, name);
    if (record.maxLength() <= 0)
        throw UsageFailure(
            QStringLiteral("%1: the record %2 holds no bytes").arg(book.fileName, record.name()));
    return record;
}

copybook::Dialect dialectOf(const codec_options::CodecSettings &settings) {
    const std::optional<copybook::Dialect> dialect = copybook::Dialect::chosen(
        settings.compiler, settings.codePage, settings.fullBinary, settings.binarySizes);
    if (!dialect) {
        throw UsageFailure(
            QStringLiteral("--codepage: '%1' is not one of %2")
                .arg(settings.codePage, copybook::CodePage::names().join(QStringLiteral(", "))));
    }
    copybook::Dialect chosen = *dialect;
    // An order from the options is laid over the dialect's own, which stays when none was given.
    if (settings.binaryOrder)
        chosen.setBinaryOrder(*settings.binaryOrder);
    return chosen;
}

Segments segmentsOf(const Options &options, const copybook::Record &record) {
    Segments segments;
    if (options.segments.empty())
        return segments;
    // Paths are given below the record, so KEY in a record CUSTOMER is looked up as CUSTOMER.KEY.
    const auto find = [&](const QString &path) {
        return record.find(record.name() + QLatin1Char('.') + path);
    };
    const auto item = [&](int index) -> const copybook::Item & {
        return record.items[std::size_t(index)];
    };
    segments.field = find(options.segmentField);
    // The test for kNone has to come first, because item() uses the index unchecked. A group, or a
    // field with table dimensions, has no single value to choose by.
    if (segments.field == copybook::kNone || !item(segments.field).children.empty() ||
        record.dimensions(segments.field) != 0)
        throw UsageFailure(
            QStringLiteral("--segment-field: %1 is not a field of %2 outside a table")
                .arg(options.segmentField, record.name()));
    for (const auto &[value, name] : options.segments) {
        const int view = find(name);
        // A view may be the redefining item or the one redefined. If B redefines A, naming B gives
        // the base A through redefines, and naming A gives A because another item points to it.
        int base = view == copybook::kNone ? copybook::kNone : item(view).redefines;
        if (view != copybook::kNone && base == copybook::kNone &&
            std::any_of(record.items.begin(), record.items.end(),
                        [&](const copybook::Item &other) { return other.redefines == view; }))
            base = view;
        // Both a name that was not found and an item that takes no part in a REDEFINES arrive here
        // without a base.
        if (base == copybook::kNone)
            throw UsageFailure(
                QStringLiteral("--segment %1=%2: %2 is not a view of REDEFINES").arg(value, name));
        // The first segment sets the base, and every later one must share it, since one field
        // chooses among views of the same bytes.
        if (segments.base != copybook::kNone && base != segments.base)
            throw UsageFailure(QStringLiteral("--segment %1=%2: %2 is not a view of %3")
                                   .arg(value, name, item(segments.base).name));
        segments.base = base;
        // Only values must be unique; two values may lead to the same view.
        for (const auto &[known, chosen] : segments.views)
            if (known == value.toStdString())
                throw UsageFailure(QStringLiteral("--segment %1 is given twice").arg(value));
        segments.views.emplace_back(value.toStdString(), view);
    }
    // The field is read before the views, so it comes before them and is none of them.
    if (segments.field > segments.base)
        throw UsageFailure(QStringLiteral("--segment-field: %1 comes after the views it chooses")
                               .arg(options.segmentField));
    return segments;
}

} // namespace converter
