#include "platform/automation.h"
#include "platform/date_conversions.h"
#include "platform/locale_date_conventions.h"
#include "text_fuzzing.h"

// Whatever text passes isDate converts, and the day it names, written again in numbers, reads
// back as the same day.
namespace {

// Day first where the locale reads it so; elsewhere "03/04/1996" could be read as the third
// month, so the year goes first, which every locale reads in one way only.
QStringView unambiguousPattern(const QLocale &locale) {
    return conversions::shortDateOrder(locale) == conversions::kDayMonthYear ? u"dd/mm/yyyy"
                                                                             : u"yyyy/mm/dd";
}

void check(const QString &text, const QLocale &locale) {
    if (!conversions::isDate(text, locale))
        return;
    QDateTime date;
    try {
        date = conversions::toDate(text, locale);
    } catch (const automation::Error &) {
        fail(locale, text, "isDate holds but toDate refuses");
    }
    try {
        automation::requireKind(date, QMetaType::fromType<QDateTime>(), QStringLiteral("date"));
    } catch (const automation::Error &) {
        fail(locale, text, "the date is outside the date kind");
    }
    const QString written = conversions::formatDate(date, unambiguousPattern(locale), locale);
    const std::optional<QDateTime> reread = conversions::parseDate(written, locale);
    if (!reread || reread->date() != date.date() || reread->time() != QTime(0, 0))
        fail(locale, written, "the date written in numbers reads back as another day");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return checkInEveryLocale(data, size, check);
}
