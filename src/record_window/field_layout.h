// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/layout.h"
#include "copybook/record_codec.h"
#include "record_window/layout_choice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One occurrence of an item of the record, group or elementary, and what a CommArea's bytes
// read in it.
struct FieldReading {
    int item = copybook::kNone;  // index in Record::items
    int parent = -1;             // index of the group's reading; -1 for the record itself
    int depth = 0;               // 0 for the record itself
    QString name;                // the item's name, with its subscript in a table: "ROW(2)"
    QString path;                // from the record down: "SAMPLE-COMMAREA.SAMPLE-NAME"
    std::vector<int> subscripts; // of the occurrence, from 1, outermost first
    QString field;               // below the record, as errors name it: "SAMPLE-NAME"
    int offset = 0;
    int length = 0;
    QByteArray bytes; // what the CommArea holds of them: fewer than length when it ends first
    QString value;    // what an elementary item's bytes read; text in quotes
    QString text;     // the same as the encoder takes it back: text without its quotes
    QString error;    // why they do not read, in place of the value
    bool isGroup = false;
    // It, or a group above it, REDEFINES another item or is redefined: one view of bytes that
    // others read too, as the converter has it. A view that does not read is no fault of the
    // record's.
    bool isView = false;

    bool isBad() const { return !error.isEmpty(); }
    // The bytes as two upper-case hexadecimal digits each, one blank between: "01 99 60".
    QString hex() const { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }
};

// The layout that a copybook gives a CommArea, and the CommArea read field by field in it, in
// a chosen code page and dialect (the mainframe's, 037 and big-endian, unless chosen). A field
// that does not read carries its error; the others still read. In a record with OCCURS
// DEPENDING ON, the counters read decide which occurrences there are and where they lie.
class FieldLayout {
public:
    // The first record of the copybook's text; a copybook that cannot be read gives a layout
    // with no record and the reader's error.
    static std::shared_ptr<const FieldLayout> fromCopybook(const QString &text,
                                                           const QString &fileName);
    // The chosen record of a copybook's text or file, in the chosen code page and dialect; a
    // copybook that cannot be read names its file, line and column in the layout's error.
    static std::shared_ptr<const FieldLayout>
    fromCopybook(const QString &text, const QString &fileName, const LayoutChoice &choice);
    static std::shared_ptr<const FieldLayout> fromFile(const QString &path,
                                                       const LayoutChoice &choice);
    static std::shared_ptr<const FieldLayout> unavailable(const QString &reason);

    const copybook::Record *record() const { return m_codec ? &m_codec->record() : nullptr; }
    // Why there is no record; empty when there is one.
    const QString &error() const { return m_error; }
    const QString &fileName() const { return m_copybook.fileName; }
    const LayoutChoice &choice() const { return m_choice; }
    const copybook::CodePage &codePage() const { return *m_dialect.codePage; }
    const copybook::Dialect &dialect() const { return m_dialect; }
    // The names of the copybook's 01 records, for a choice among them.
    QStringList recordNames() const;

    // A new record: blanks, with every number zero but where a REDEFINES views the bytes, and
    // every DEPENDING ON counter at its table's fewest occurrences.
    QByteArray blankRecord() const;
    // What an edit that changes an OCCURS DEPENDING ON count does to the record's length: a
    // record of fixed length keeps it, blank past its last occurrence; one whose length is
    // its own (led by a descriptor word) takes the length its counts give.
    enum class RecordLength { Kept, FollowsCounts };
    // Writes the value into the field's bytes of the record with the field's own encoder;
    // where the layout has a table of variable length, the record is laid out again by its
    // counts, each occurrence's bytes kept. Returns why it cannot be written, naming the
    // field, its picture and the reason, and then leaves the record as it was; empty when
    // written.
    QString write(QByteArray &record, const FieldReading &field, const QString &value,
                  RecordLength length = RecordLength::Kept) const;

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
    template <typename Read>
    static std::shared_ptr<FieldLayout> build(const LayoutChoice &choice, Read &&read);
    std::vector<FieldReading> occurrences(QByteArrayView commArea, bool withValues) const;
    void readValues(std::vector<FieldReading> &readings, QByteArrayView commArea) const;

    copybook::Copybook m_copybook;
    LayoutChoice m_choice;
    copybook::Dialect m_dialect;
    std::optional<copybook::RecordCodec> m_codec;
    QString m_error;
};
