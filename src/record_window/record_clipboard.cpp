// SPDX-License-Identifier: MIT
#include "record_window/record_clipboard.h"

#include "record_window/field_layout.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace record_clipboard {
namespace {

// Puts records on the clipboard and takes them back only under the same layout. mimeData writes a
// header of magic, version, layout key and count, then each record; records reads them in that
// same order. A change to what is written needs a new version, or older data would be misread.
// Whatever fails a check on the way back yields an empty list and a reason, never part of the
// records.
constexpr quint32 kMagic = 0x43524543; // "CREC"
constexpr quint16 kVersion = 1;
// More than a paste could mean; a count above it is no clipboard of ours.
constexpr quint32 kMostRecords = 1u << 24;

} // namespace

// Each item adds a line that starts with a line break, so neighbouring items cannot run together.
// An item moved from offset 8 to 9 changes the key.
QByteArray layoutKey(const FieldLayout &layout) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(layout.choice().describe().toUtf8());
    const copybook::Record *record = layout.record();
    for (const FieldReading &reading : layout.occurrences()) {
        const QString line =
            QStringLiteral("\n%1 %2 %3 %4")
                .arg(reading.path)
                .arg(reading.offset)
                .arg(reading.length)
                .arg(FieldLayout::pictureAndUsage(record->items[size_t(reading.item)]));
        hash.addData(line.toUtf8());
    }
    return hash.result();
}

QMimeData *mimeData(const FieldLayout &layout, const QList<QByteArray> &records,
                    const QByteArray &jsonLines) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMagic << kVersion << layoutKey(layout) << quint32(records.size());
    for (const QByteArray &record : records)
        out << record;
    // The object has no parent; QClipboard::setMimeData takes it over.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), bytes);
    data->setText(QString::fromUtf8(jsonLines));
    return data;
}

QList<QByteArray> records(const QMimeData *data, const FieldLayout &layout, QString *error) {
    const QString type = QString::fromLatin1(kMimeType);
    if (!data || !data->hasFormat(type)) {
        *error = QStringLiteral("The clipboard holds no records.");
        return {};
    }
    QDataStream in(data->data(type));
    quint32 magic = 0;
    quint16 version = 0;
    QByteArray key;
    quint32 count = 0;
    in >> magic >> version >> key >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion ||
        count > kMostRecords) {
        *error = QStringLiteral("The records on the clipboard cannot be read.");
        return {};
    }
    if (key != layoutKey(layout)) {
        *error = QStringLiteral("The records on the clipboard are of another layout than %1's.")
                     .arg(layout.record() ? layout.record()->name() : QString());
        return {};
    }
    QList<QByteArray> records;
    // The loop ends at the first failed read, so a count larger than the data does not run on.
    for (quint32 at = 0; at < count && in.status() == QDataStream::Ok; ++at) {
        QByteArray record;
        in >> record;
        records << record;
    }
    // Bytes left over after the last record refuse the whole, as do too few.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        *error = QStringLiteral("The records on the clipboard cannot be read.");
        return {};
    }
    return records;
}

} // namespace record_clipboard
