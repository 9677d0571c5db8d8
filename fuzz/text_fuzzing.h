// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the text parsers' fuzz targets share: the locales every input is tried in, and how a
// broken property is reported.

// Locales whose conventions differ where the parsers look: the order of day, month and year,
// the date separator, month names, the long and short date formats, the decimal point, the group
// separator, the signs and the digits (one set of them outside the first plane).
inline const QList<QLocale> &fuzzedLocales() {
    static const QList<QLocale> locales{
        QLocale::c(),     QLocale("en_US"), QLocale("en_GB"), QLocale("de_DE"),
        QLocale("fr_FR"), QLocale("ja_JP"), QLocale("hu_HU"), QLocale("nl_NL"),
        QLocale("de_CH"), QLocale("sv_SE"), QLocale("ar_EG"), QLocale("fa_IR"),
        QLocale("he_IL"), QLocale("ko_KR"), QLocale("bn_BD"), QLocale("ff_Adlm_SN"),
    };
    return locales;
}

[[noreturn]] inline void fail(const QLocale &locale, const QString &text, const char *what) {
    std::fprintf(stderr, "%s: \"%s\" in %s\n", what, qPrintable(text), qPrintable(locale.name()));
    std::abort();
}

// Runs the check on the input, read as UTF-8, in every fuzzed locale.
inline int checkInEveryLocale(const uint8_t *data, size_t size,
                              void (*check)(const QString &, const QLocale &)) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QLocale &locale : fuzzedLocales())
        check(text, locale);
    return 0;
}
