// SPDX-License-Identifier: MIT
#include "record_window/field_condition.h"

#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

namespace {

// A number in one spelling: "-12.5" for "-012.50", "0" for "-0", "0.07" for ".07"; nullopt
// for what is no decimal number.
std::optional<std::string> canonicalNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // With no point, substr() up to npos takes the whole text. A second point, as in "1.2.3",
    // lands in the fraction and fails the test for digits.
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == text.npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == part.npos;
    };
    // One part may be empty, so "5." and ".5" are numbers; "", "+" and "." have neither part and
    // are refused.
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction))
        return std::nullopt;
    // Zeros that carry no value go from the outer ends only: "-012.50" becomes 12 and 5, then
    // "-12.5". A whole part of nothing but zeros empties and is written as "0" below.
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string number = whole.empty() ? std::string("0") : std::string(whole);
    if (!fraction.empty())
        number += '.' + std::string(fraction);
    // The sign is put back last, when it is known whether anything but zero is left, so "-0.00"
    // ends as "0".
    if (negative && number != "0")
        number.insert(0, 1, '-');
    return number;
}

// Compares two numbers as canonicalNumber() writes them, exactly, digit by digit.
int compareCanonical(std::string_view a, std::string_view b) {
    // Relies on the canonical form: never empty, and no "-0", which would sort below "0".
    const bool negativeA = a.front() == '-';
    const bool negativeB = b.front() == '-';
    if (negativeA != negativeB)
        return negativeA ? -1 : 1;
    if (negativeA) {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // Without leading zeros the longer whole part is the larger number: 100 is above 99, though as
    // text it would sort below.
    const std::string_view wholeA = a.substr(0, a.find('.'));
    const std::string_view wholeB = b.substr(0, b.find('.'));
    int order = wholeA.size() != wholeB.size() ? (wholeA.size() < wholeB.size() ? -1 : 1) : 0;
    if (order == 0) {
        // Equal whole parts of equal length: the rest compares as text, a shorter fraction
        // being one padded with zeros.
        const int text = a.compare(b);
        order = text < 0 ? -1 : text > 0 ? 1 : 0;
    }
    // The order so far is that of the magnitudes, which turns round below zero: 3 is above 2, so
    // -3 is below -2.
    return negativeA ? -order : order;
}

// Floating point reads with an exponent, or as infinity or not a number: compared as doubles.
int compareNumbers(const std::string &value, const std::string &given) {
    // These letters occur in exponents, infinities and not-a-number. Plain decimals stay out of
    // double, which cannot tell all numbers of 18 digits apart.
    if (value.find_first_of("eEnNiI") == std::string::npos) {
        if (const std::optional<std::string> canonical = canonicalNumber(value))
            return compareCanonical(*canonical, given);
    }
    const double a = std::strtod(value.c_str(), nullptr);
    const double b = std::strtod(given.c_str(), nullptr);
    return a < b ? -1 : a > b ? 1 : 0;
}

// An empty needle rules nothing out, which leaves the decision to decoding.
bool holds(const char *bytes, int length, const QByteArray &needle) {
    return needle.isEmpty() ||
           memmem(bytes, std::size_t(length), needle.constData(), std::size_t(needle.size()));
}

} // namespace

std::optional<FieldReading> FieldCondition::field(const FieldLayout &layout, const QString &name,
                                                  QString *error) {
    const QString wanted = name.trimmed().toUpper();
    std::optional<FieldReading> found;
    int named = 0;
    const copybook::Record *record = layout.record();
    for (const FieldReading &reading : layout.occurrences()) {
        // Groups and fillers cannot be named, so they do not make a name ambiguous either.
        if (reading.isGroup || record->items[size_t(reading.item)].isFiller())
            continue;
        // A full path, or one below the record, settles it at once, even if the same name has
        // already turned up in another group.
        if (reading.path == wanted || reading.field == wanted)
            return reading;
        // Keeps the first field of that name but counts them all: it is the answer if it stays
        // alone, and the example in the message if it does not.
        if (reading.name == wanted && named++ == 0)
            found = reading;
    }
    if (named == 1)
        return found;
    *error = named == 0 ? QStringLiteral("there is no field %1").arg(name.trimmed())
                        : QStringLiteral("%1 names %2 fields; give its group too, as in %3")
                              .arg(name.trimmed())
                              .arg(named)
                              .arg(found->field);
    return std::nullopt;
}

std::optional<QByteArray> FieldCondition::hexBytes(const QString &text, QString *error) {
    QString digits = text;
    // Blanks may stand anywhere, so "C1 C2" and "C1C2" give the same two bytes.
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    // At least one pair is needed: empty text and an odd number of digits are both refused, so a
    // HasBytes test has at least one byte to look for.
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (!hex.match(digits).hasMatch()) {
        *error = QStringLiteral("'%1' is no bytes in hexadecimal, two digits each").arg(text);
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

std::optional<FieldCondition> FieldCondition::make(std::shared_ptr<const FieldLayout> layout,
                                                   const FieldReading &field, Op op,
                                                   const QString &value, QString *error) {
    const copybook::Record &record = *layout->record();
    const copybook::Item &item = record.items[size_t(field.item)];
    FieldCondition made;
    // With invalidAsNull, bytes that do not read decode as Null, which valuePasses() turns down.
    made.m_codec = copybook::FieldCodec(item, layout->dialect(), {.invalidAsNull = true});
    made.m_item = field.item;
    made.m_offset = field.offset;
    made.m_length = field.length;
    made.m_subscripts = field.subscripts;
    made.m_path = field.path;
    made.m_variable = record.isVariable();
    made.m_numeric = made.m_codec.isNumeric();
    made.m_op = op;
    // Each branch sets what passes() needs: bytes to look for, a value to compare, or both. Where
    // m_bytes stays empty, as for Less, Greater and NotEqual, every record long enough for the
    // field is decoded.
    if (op == Op::HasBytes) {
        const std::optional<QByteArray> bytes = hexBytes(value, error);
        if (!bytes)
            return std::nullopt;
        made.m_bytes = *bytes;
    } else if (made.m_numeric && op != Op::Contains) {
        const std::optional<std::string> number = canonicalNumber(value.trimmed().toStdString());
        if (!number) {
            *error = QStringLiteral("%1 is a number; '%2' is not one").arg(field.field, value);
            return std::nullopt;
        }
        made.m_value = *number;
        // Binary bytes are one value's alone: the bytes the value encodes to say yes or no.
        const bool binary =
            item.usage == copybook::Usage::Binary || item.usage == copybook::Usage::NativeBinary;
        // Equality alone can use the encoded bytes; for an order or an inequality, other bytes
        // pass as well.
        if (op == Op::Equal && binary) {
            QByteArray encoded(field.length, '\0');
            try {
                made.m_codec.encode(made.m_value, encoded.data(),
                                    {record, field.item, field.offset, field.subscripts});
                // Set only once encode() has returned. If it throws, m_bytes stays empty and
                // m_wholeField false, so the bytes rule out nothing and the decoded value decides.
                made.m_bytes = encoded;
                made.m_wholeField = true;
            } catch (const copybook::FieldError &) {
                // A value the field cannot hold is left to decoding to refuse.
            }
        }
    } else {
        QString text = value;
        // Decoded text has no trailing blanks, so a value given with them could never be equal.
        // Contains keeps them, as they may be part of what is sought.
        if (op != Op::Contains)
            while (text.endsWith(u' '))
                text.chop(1);
        made.m_value = text.toStdString();
        QByteArray encoded(text.size() * 2, '\0');
        int lost = 0;
        const qsizetype written = layout->codePage().encode(text, encoded.data(), encoded.size(),
                                                            layout->codePage().substitute(), &lost);
        // A substitute character would make the test look for text other than the text given.
        if (lost > 0) {
            *error = QStringLiteral("'%1' holds characters that code page %2 does not")
                         .arg(value, layout->codePage().name());
            return std::nullopt;
        }
        // Each byte is one character: the text's bytes are in any field that holds the text.
        if (op == Op::Equal || op == Op::Contains)
            made.m_bytes = encoded.left(written);
    }
    // Moved last, because record, item and the code page above are reached through it. The
    // condition then shares the layout, which keeps the record description alive for decoding.
    made.m_layout = std::move(layout);
    return made;
}

int FieldCondition::offsetIn(QByteArrayView record) const {
    // In a record of fixed layout the offset found by make() holds throughout, and only the length
    // needs a check: a field of 4 bytes at offset 10 needs 14 bytes.
    if (!m_variable)
        return m_offset + m_length <= record.size() ? m_offset : -1;
    // The counts in the record can shift the field, so the record is read and the field found
    // again by its path. This costs far more than the fixed case, and a table entry the record
    // does not hold gives -1.
    for (const FieldReading &reading : m_layout->read(record))
        if (reading.path == m_path)
            return reading.isBad() ? -1 : reading.offset;
    return -1;
}

bool FieldCondition::passes(QByteArrayView record) const {
    const int offset = offsetIn(record);
    // Must come before any byte is touched: past this point the field is known to lie within the
    // record.
    if (offset < 0)
        return false;
    const char *bytes = record.data() + offset;
    // The encoded number fills the field, so one byte that differs is a no without decoding.
    if (m_wholeField && std::memcmp(bytes, m_bytes.constData(), std::size_t(m_length)) != 0)
        return false;
    if (!m_wholeField && !holds(bytes, m_length, m_bytes))
        return false;
    // For HasBytes, finding the bytes is the whole answer. Otherwise it is only a maybe: a field
    // of XAB holds the bytes of AB but is not equal to it.
    return m_op == Op::HasBytes || valuePasses(bytes, offset);
}

bool FieldCondition::valuePasses(const char *bytes, int offset) const {
    std::string value;
    const copybook::Record &record = *m_layout->record();
    // Null fails every comparison, NotEqual included: a field without a value is not taken as
    // different from the one given. The offset is the one found in this record, which may not be
    // m_offset.
    if (m_codec.decode(bytes, value, {record, m_item, offset, m_subscripts}) ==
        copybook::ValueKind::Null)
        return false;
    if (m_op == Op::Contains)
        return value.find(m_value) != std::string::npos;
    // Numbers compare by value, so a decoded "007.0" equals a given 7; text compares byte by byte.
    const int order = m_numeric ? compareNumbers(value, m_value) : value.compare(m_value);
    switch (m_op) {
    case Op::Equal:
        return order == 0;
    case Op::NotEqual:
        return order != 0;
    case Op::Less:
        return order < 0;
    case Op::Greater:
        return order > 0;
    // Neither gets this far: Contains has returned above, and passes() answers HasBytes without
    // calling this method.
    case Op::Contains:
    case Op::HasBytes:
        break;
    }
    return false;
}
