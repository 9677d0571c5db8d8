// SPDX-License-Identifier: MIT
#include "platform/automation.h"
#include "platform/date_conversions.h"
#include "platform/locale_date_conventions.h"
#include "text_fuzzing.h"

// Whatever text Qt reads as an ISO date, or as an English "1 Jan 1996", within the years a date may
// have, parseDate reads as the same day; any date it reads is of the date kind, and written again
// in numbers reads back as the same day.
namespace {

// Day first where the locale reads it so; elsewhere "03/04/1996" could be read as the third
// month, so the year goes first, which every locale reads in one way only.
QStringView unambiguousPattern(const QLocale &locale) {
    return conversions::shortDateOrder(locale) == conversions::kDayMonthYear ? u"dd/mm/yyyy"
                                                                             : u"yyyy/mm/dd";
}

// The day of a text that Qt writes itself, as an ISO date or as an English "1 Jan 1996", in a form
// that every locale reads; an invalid date for any other text. (Qt's ISO reader alone would also
// take trailing text.)
QDate independentReading(const QString &text) {
    const QString trimmed = text.trimmed();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d MMM yyyy")}) {
        const QDate day = QLocale::c().toDate(trimmed, format);
        if (day.isValid() && day.year() >= automation::kFirstYear &&
            day.year() <= automation::kLastYear &&
            QLocale::c().toString(day, format).compare(trimmed, Qt::CaseInsensitive) == 0)
            return day;
    }
    return {};
}

void check(const QString &text, const QLocale &locale) {
    const std::optional<QDateTime> date = conversions::parseDate(text, locale);
    const QDate expected = independentReading(text);
    if (expected.isValid() && (!date || date->date() != expected))
        fail(locale, text, "a date that Qt reads is not read as the same day");
    if (!date)
        return;
    try {
        automation::requireKind(*date, QMetaType::fromType<QDateTime>(), QStringLiteral("date"));
    } catch (const automation::Error &) {
        fail(locale, text, "the date is outside the date kind");
    }
    const QString written = conversions::formatDate(*date, unambiguousPattern(locale), locale);
    const std::optional<QDateTime> reread = conversions::parseDate(written, locale);
    if (!reread || reread->date() != date->date() || reread->time() != QTime(0, 0))
        fail(locale, written, "the date written in numbers reads back as another day");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return checkInEveryLocale(data, size, check);
}
