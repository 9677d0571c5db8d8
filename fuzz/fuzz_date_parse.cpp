#include "locales.h"
#include "platform/automation.h"
#include "platform/date_conversions.h"
#include "platform/locale_date_conventions.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Whatever text passes isDate converts, and the day it names, written again in numbers, reads
// back as the same day.
namespace {

[[noreturn]] void fail(const QLocale &locale, const QString &text, const char *what) {
    std::fprintf(stderr, "%s: \"%s\" in %s\n", what, qPrintable(text), qPrintable(locale.name()));
    std::abort();
}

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
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QLocale &locale : fuzzedLocales())
        check(text, locale);
    return 0;
}
