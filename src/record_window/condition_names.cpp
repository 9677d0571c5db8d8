// SPDX-License-Identifier: MIT
#include "record_window/condition_names.h"

#include "record_window/field_layout.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace condition_names {
namespace {

// Finds which condition names a field's value meets, and which of them stand for one value that
// can be typed. met() tries the values of each condition through meets(), which looks for a
// figurative constant first, then compares numbers by value and other fields as text or raw bytes.
// shown() puts the names met beside the value, while choices() uses the same parsing of literals
// to leave out ranges, constants and hexadecimal values. Nothing is kept between calls: the answer
// follows from the item and the reading alone.
bool isNumeric(const copybook::Item &item) {
    return item.category == copybook::Category::Numeric ||
           item.category == copybook::Category::FloatingPoint;
}

// An empty field holds no constant; std::all_of alone would say yes to it.
bool allBytes(const QByteArray &bytes, char byte) {
    return !bytes.isEmpty() &&
           std::all_of(bytes.begin(), bytes.end(), [byte](char each) { return each == byte; });
}

bool allOf(const QString &text, const QString &unit) {
    // An empty unit must be refused before the remainder is taken, which would divide by zero.
    if (unit.isEmpty() || text.isEmpty() || text.size() % unit.size() != 0)
        return false;
    for (qsizetype at = 0; at < text.size(); at += unit.size())
        if (QStringView(text).sliced(at, unit.size()) != unit)
            return false;
    return true;
}

QString rightTrimmed(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// A literal as the copybook writes it, 'IT''S' or "A" or X'FF', as the text or the bytes it
// stands for; a number or a word is itself.
struct Literal {
    QString text;
    QByteArray bytes; // of a hexadecimal literal
    bool isHex = false;
};

Literal unquoted(const QString &written) {
    Literal literal{written, {}, false};
    qsizetype open = 0;
    // A letter before the quote moves the opening quote to index 1; only X marks the digits as
    // bytes, and the text after another letter is kept as text.
    if (written.size() > 2 && written[0].isLetter()) {
        literal.isHex = written[0].toUpper() == u'X';
        open = 1;
    }
    // Both quotes need room: a lone quote would otherwise count as the opening and the closing
    // one.
    if (written.size() < open + 2)
        return literal;
    const QChar quote = written[open];
    if ((quote != u'\'' && quote != u'"') || !written.endsWith(quote))
        return literal;
    // Takes what lies between the quotes and makes each doubled quote one. X'C1' has 5 characters
    // and open is 1, so 2 characters from index 2 are taken: C1. 'IT''S' gives IT'S.
    literal.text =
        written.mid(open + 1, written.size() - open - 2).replace(QString(2, quote), QString(quote));
    if (literal.isHex)
        literal.bytes = QByteArray::fromHex(literal.text.toLatin1());
    return literal;
}

// A figurative constant as the field holds it; nothing for a value that is none.
std::optional<bool> figurative(const QString &value, const FieldReading &field,
                               const copybook::Item &item) {
    static const QRegularExpression word(QStringLiteral("^(SPACE|ZERO|LOW-VALUE|HIGH-VALUE|QUOTE)"
                                                        "(S|ES)?$"));
    // Handled ahead of the pattern, which knows single words only; the literal starts after the 4
    // characters of "ALL ".
    if (value.startsWith(QLatin1StringView("ALL ")))
        return allOf(field.text, unquoted(value.mid(4)).text);
    const QRegularExpressionMatch match = word.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    const QString which = match.captured(1);
    // The text may have lost its blanks by now, so the bytes tell a field of spaces from an empty
    // one.
    if (which == u"SPACE")
        return !field.bytes.isEmpty() && rightTrimmed(field.text).isEmpty();
    // A numeric field is zero by value, so "0.00" counts; a text field must consist of zeros
    // throughout.
    if (which == u"ZERO")
        return isNumeric(item) ? std::optional(field.text.toDouble() == 0.0)
                               : std::optional(allOf(field.text, QStringLiteral("0")));
    if (which == u"LOW-VALUE")
        return allBytes(field.bytes, '\0');
    if (which == u"HIGH-VALUE")
        return allBytes(field.bytes, '\xff');
    return allOf(field.text, QStringLiteral("\""));
}

bool meets(const copybook::ConditionValue &range, const FieldReading &field,
           const copybook::Item &item) {
    // Only a single value can be a constant here; the bounds of a range go on to the comparisons
    // below.
    if (range.high.isEmpty()) {
        if (const std::optional<bool> constant = figurative(range.low, field, item))
            return *constant;
    }
    // A single value is a range whose bounds are equal, so 5 is tested as 5 to 5. A field of 12.50
    // meets 10 to 19; where the field or a bound does not read as a number, nothing is met.
    if (isNumeric(item)) {
        bool read = false;
        const double value = field.text.toDouble(&read);
        bool lowRead = false;
        bool highRead = range.high.isEmpty();
        const double low = range.low.toDouble(&lowRead);
        const double high = range.high.isEmpty() ? low : range.high.toDouble(&highRead);
        return read && lowRead && highRead && low <= value && value <= high;
    }
    // A single hexadecimal literal is compared with the raw bytes, without trimming, so its length
    // must match the field's.
    const Literal low = unquoted(range.low);
    if (low.isHex && range.high.isEmpty())
        return field.bytes == low.bytes;
    // Text compares as COBOL compares it: the shorter padded with spaces.
    const QString text = rightTrimmed(field.text);
    if (range.high.isEmpty())
        return text == rightTrimmed(low.text);
    return rightTrimmed(low.text) <= text && text <= rightTrimmed(unquoted(range.high).text);
}

} // namespace

QStringList met(const copybook::Item &item, const FieldReading &field) {
    QStringList names;
    if (field.isBad() || field.isGroup)
        return names;
    // A condition with several values is named once, however many of them match.
    for (const copybook::Condition &condition : item.conditions)
        if (std::any_of(
                condition.values.begin(), condition.values.end(),
                [&](const copybook::ConditionValue &range) { return meets(range, field, item); }))
            names << condition.name;
    return names;
}

QString shown(const copybook::Item &item, const FieldReading &field) {
    if (field.isBad())
        return field.error;
    const QStringList names = met(item, field);
    return names.isEmpty()
               ? field.value
               : QStringLiteral("%1  (%2)").arg(field.value, names.join(QStringLiteral(", ")));
}

QVariant choicesOf(const copybook::Item &item) {
    QVariantList list;
    for (const auto &[name, value] : choices(item))
        list << QStringList{name, value};
    return list.isEmpty() ? QVariant() : QVariant(list);
}

// Only the first value of a condition is offered: one with the values 'A' and 'B' gives A.
QList<std::pair<QString, QString>> choices(const copybook::Item &item) {
    QList<std::pair<QString, QString>> offered;
    if (item.isGroup())
        return offered;
    for (const copybook::Condition &condition : item.conditions) {
        if (condition.values.empty())
            continue;
        const copybook::ConditionValue &first = condition.values.front();
        // A range or a constant is no one value to type.
        FieldReading none;
        // The empty reading will do, since only whether figurative() recognises a constant counts
        // here, not whether the field holds it.
        if (!first.high.isEmpty() || figurative(first.low, none, item))
            continue;
        const Literal value = unquoted(first.low);
        if (!value.isHex)
            offered.append({condition.name, value.text});
    }
    return offered;
}

} // namespace condition_names
