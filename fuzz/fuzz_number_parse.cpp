// SPDX-License-Identifier: MIT
#include "platform/automation.h"
#include "platform/number_conversions.h"
#include "text_fuzzing.h"

#include <cmath>

// Whatever text Qt's own reader takes as a number of the locale, parseNumber reads as the same
// value or refuses; a numeric text becomes the nearest 16-bit integer or is reported out of range,
// never a type mismatch or a crash.
namespace {

// The message toInt16 throws, or a null text when it returns the integer expected.
QString toInt16Failure(const QString &text, const QLocale &locale, std::optional<qint16> expected) {
    try {
        if (conversions::toInt16(text, locale) != expected)
            return QStringLiteral("another integer");
    } catch (const automation::Error &error) {
        return error.message();
    }
    return {};
}

void check(const QString &text, const QLocale &locale) {
    const std::optional<double> number = conversions::parseNumber(text, locale);
    if (!number) {
        if (!toInt16Failure(text, locale, std::nullopt).startsWith(u"Type mismatch"))
            fail(locale, text, "toInt16 does not refuse a text that is not numeric");
        return;
    }
    bool qtRead = false;
    const double qtValue = locale.toDouble(text.trimmed(), &qtRead);
    if (qtRead && qtValue != *number)
        fail(locale, text, "the number is not the value Qt reads");
    if (std::isnan(*number))
        fail(locale, text, "a numeric text reads as NaN");
    const std::optional<qint16> integer = conversions::roundToInt16(*number);
    if (integer && !(std::abs(*number - *integer) <= 0.5))
        fail(locale, text, "the integer is not the nearest one");
    if (!integer && std::abs(*number) < 32767.5)
        fail(locale, text, "a number within the 16-bit range is reported out of range");
    const QString failure = toInt16Failure(text, locale, integer);
    if (integer ? !failure.isNull() : !failure.startsWith(u"Overflow"))
        fail(locale, text,
             "toInt16 refuses a number that rounds into range, or takes one that does not");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return checkInEveryLocale(data, size, check);
}
