// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FieldLayout;
class QMimeData;

// Records on the clipboard: their bytes in a type of this program's own, with a fingerprint
// of the layout that reads them, so that they are pasted only where the same layout reads
// them; and as JSON lines, as text, for any other program.
namespace record_clipboard {

inline constexpr const char *kMimeType = "application/x-commarea-records";

// Every item's path, offset, length, picture and usage, and the code page and dialect.
QByteArray layoutKey(const FieldLayout &layout);
QMimeData *mimeData(const FieldLayout &layout, const QList<QByteArray> &records,
                    const QByteArray &jsonLines);
// The records of the clipboard's data for that layout; none, with why in *error, when it
// holds none or holds those of another layout.
QList<QByteArray> records(const QMimeData *data, const FieldLayout &layout, QString *error);

} // namespace record_clipboard
