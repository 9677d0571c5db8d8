// SPDX-License-Identifier: MIT
#include "length_field.h"

#include "converter/failure.h"

#include <charconv>

namespace converter {
namespace {

// A decoded number as a whole number, or nullopt for one with a fraction or an exponent.
std::optional<long long> wholeNumber(const std::string &text) {
    // from_chars stops at the first character that does not fit, so "12.5" yields 12 with stop at
    // the point; comparing stop with end turns that down. Empty text and a number too large for
    // long long come back as an error.
    long long value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void checkField(const Options &options, const RecordPlan &plan, int index) {
    const copybook::Record &record = plan.record();
    // Throws, so that each check below can rely on the ones before it.
    const auto refuse = [&](const QString &why) {
        throw UsageFailure(
            QStringLiteral("--record-length-field: %1 %2").arg(options.lengthField, why));
    };
    // Has to come first, as kNone is no index into the items.
    if (index == copybook::kNone)
        refuse(QStringLiteral("is not a field of %1").arg(record.name()));
    const copybook::Item &item = record.items[std::size_t(index)];
    // The group test goes first, so that plan.field is not asked for a group.
    if (item.isGroup() || !plan.field(index).isNumeric())
        refuse(QStringLiteral("is not a numeric field"));
    if (record.dimensions(index) != 0)
        refuse(QStringLiteral("is in a table"));
    // Tables that start at or after the field do not move it: with such a table at offset 4, a
    // field at 2 is accepted and one at 30 is refused.
    for (const copybook::Item &other : record.items)
        if (other.dependingOn != copybook::kNone && other.offset < item.offset)
            refuse(QStringLiteral("comes after %1, a table of variable length, so it has no "
                                  "one place")
                       .arg(other.name));
}

} // namespace

std::optional<LengthFromField> lengthFieldOf(const Options &options, const RecordPlan &plan) {
    if (options.lengthField.isEmpty())
        return std::nullopt;
    const copybook::Record &record = plan.record();
    // The option leaves out the record's own name: LEN in the record REC is looked up as REC.LEN.
    const int index = record.find(record.name() + QLatin1Char('.') + options.lengthField);
    checkField(options, plan, index);
    const copybook::Item &item = plan.item(index);
    LengthFromField field;
    field.length.field = options.lengthField;
    // One past the field's last byte: a field of 2 bytes at offset 4 ends at 6.
    field.length.fieldEnd = std::size_t(item.offset + item.length);
    field.length.adjust = options.lengthAdjust;
    field.length.longest = std::size_t(record.maxLength());
    const copybook::Location where{record, index, item.offset};
    // The function below keeps this pointer, not a copy of the codec, so the codec has to outlive
    // the returned field.
    const copybook::FieldCodec *codec = &plan.field(index);
    const int offset = item.offset;
    // Expects bytes to point at the record's start, as it adds the offset itself. A value that
    // cannot be used is reported through why and nullopt, so a FieldError does not leave it.
    field.value = [codec, where, offset](const char *bytes,
                                         QString &why) -> std::optional<long long> {
        std::string text;
        try {
            codec->decode(bytes + offset, text, where);
        } catch (const copybook::FieldError &error) {
            // The bytes follow the reason in hexadecimal, such as "4B 1F".
            why = QStringLiteral("%1: %2").arg(
                error.reason(), QString::fromLatin1(error.bytes().toHex(' ').toUpper()));
            return std::nullopt;
        }
        const std::optional<long long> value = wholeNumber(text);
        if (!value)
            why = QStringLiteral("it reads %1").arg(QString::fromStdString(text));
        return value;
    };
    return field;
}

} // namespace converter
