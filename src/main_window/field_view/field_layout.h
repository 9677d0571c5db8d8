// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"
#include "copybook/record_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One occurrence of an item of the record, group or elementary, and what a CommArea's bytes
// read in it.
struct FieldReading {
    int item = copybook::kNone; // index in Record::items
    int parent = -1;            // index of the group's reading; -1 for the record itself
    int depth = 0;              // 0 for the record itself
    QString name;               // the item's name, with its subscript in a table: "ROW(2)"
    QString path;               // from the record down: "SAMPLE-COMMAREA.SAMPLE-NAME"
    QString field;              // below the record, as errors name it: "SAMPLE-NAME"
    int offset = 0;
    int length = 0;
    QByteArray bytes; // what the CommArea holds of them: fewer than length when it ends first
    QString value;    // what an elementary item's bytes read; text in quotes
    QString error;    // why they do not read, in place of the value
    bool isGroup = false;

    bool isBad() const { return !error.isEmpty(); }
    // The bytes as two upper-case hexadecimal digits each, one blank between: "01 99 60".
    QString hex() const { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }
};

// The layout that a copybook gives a CommArea, and the CommArea read field by field in it, in
// the dialect its program writes (the mainframe's, unless it says). A field that does not read
// carries its error; the others still read.
class FieldLayout {
public:
    // The first record of the copybook's text in the dialect described ("ibm binary=full");
    // a copybook or dialect that cannot be read gives a layout with no record and the error.
    static std::shared_ptr<const FieldLayout>
    fromCopybook(const QString &text, const QString &fileName, const QString &dialect = {});
    static std::shared_ptr<const FieldLayout> unavailable(const QString &reason);

    const copybook::Record *record() const { return m_codec ? &m_codec->record() : nullptr; }
    // Why there is no record; empty when there is one.
    const QString &error() const { return m_error; }

    // Every occurrence of every item, in the order of the layout: a group before its items.
    std::vector<FieldReading> read(QByteArrayView commArea) const;
    // The same with no CommArea to read: neither bytes nor values.
    std::vector<FieldReading> occurrences() const;
    // The elementary fields one a line: name, offset, length, picture, bytes, what they read.
    QString toolTip(QByteArrayView commArea) const;

    // "X(30)", "9(8) COMP-3", "S9(4) COMP"; empty for a group.
    static QString pictureAndUsage(const copybook::Item &item);

private:
    FieldLayout() = default;
    std::vector<FieldReading> occurrences(QByteArrayView commArea, bool withValues) const;

    copybook::Copybook m_copybook;
    std::optional<copybook::RecordCodec> m_codec;
    QString m_error;
};
