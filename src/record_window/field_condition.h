// SPDX-License-Identifier: MIT
#pragma once

#include "record_window/field_layout.h"

#include "copybook/field_codec.h"

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A test of one field of a record: its value against one given, by value for a number and as
// decoded for text (trailing blanks trimmed), or its bytes against bytes given. The bytes are
// looked at first wherever they alone can say no, and the field decoded only when they may
// say yes, so that a test of millions of records decodes few of them. Const and shared by
// nothing: threads may test at once.
class FieldCondition {
public:
    enum class Op { Equal, NotEqual, Less, Greater, Contains, HasBytes };

    // The elementary field named: by its path, by its path below the record, or by its own
    // name (with its subscripts in a table) where no other field has it; nullopt, with why in
    // *error, when there is none or more than one.
    static std::optional<FieldReading> field(const FieldLayout &layout, const QString &name,
                                             QString *error);
    // nullopt, with why in *error, when the value cannot be compared with the field's: a
    // number for a numeric field, text the code page holds, hexadecimal digits for bytes.
    static std::optional<FieldCondition> make(std::shared_ptr<const FieldLayout> layout,
                                              const FieldReading &field, Op op,
                                              const QString &value, QString *error);
    // The bytes of hexadecimal digits ("C1 C2", "c1c2"); nullopt, with why, for any other.
    static std::optional<QByteArray> hexBytes(const QString &text, QString *error);

    // A record too short for the field, or whose field does not read, never passes.
    bool passes(QByteArrayView record) const;
    const QString &path() const { return m_path; }
    bool isNumeric() const { return m_numeric; }

private:
    FieldCondition() = default;
    // Where the field lies in this record; -1 where it has none, or none that reads.
    int offsetIn(QByteArrayView record) const;
    bool valuePasses(const char *bytes, int offset) const;

    std::shared_ptr<const FieldLayout> m_layout;
    copybook::FieldCodec m_codec;
    int m_item = 0;
    int m_offset = 0;
    int m_length = 0;
    std::vector<int> m_subscripts;
    QString m_path;
    bool m_variable = false; // its place follows the record's counts
    bool m_numeric = false;
    Op m_op = Op::Equal;
    std::string m_value; // UTF-8 text, or a number as canonicalNumber() writes it
    // Bytes that a field which passes holds: the text in the code page, the bytes given, or
    // a number as the field alone encodes it (then they are the whole field).
    QByteArray m_bytes;
    bool m_wholeField = false;
};
