#pragma once

#include <QList>
#include <QLocale>

// Locales whose conventions differ where the parsers look: the order of day, month and year,
// the date separator, month names, the decimal point, the group separator and the signs.
inline const QList<QLocale> &fuzzedLocales() {
    static const QList<QLocale> locales{
        QLocale::c(),     QLocale("en_US"), QLocale("en_GB"), QLocale("de_DE"),
        QLocale("fr_FR"), QLocale("ja_JP"), QLocale("hu_HU"), QLocale("nl_NL"),
        QLocale("de_CH"), QLocale("sv_SE"), QLocale("ar_EG"), QLocale("fa_IR"),
    };
    return locales;
}
