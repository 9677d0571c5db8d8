// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The locale defaults to QLocale(): the user's, unless the program has set another default.
namespace conversions {

// A date as the user types it: day, month and year as numbers in the locale's order (or
// day-month-year, or month-day-year, where that order gives no date), a four-digit year first,
// with a month name, or in the locale's long or short format, with or without the weekday; then
// optionally a time of day. Digits may be ASCII or the locale's own. The result is in UTC, at
// midnight when the text has no time of day, with a year from 100 to 9999.
std::optional<QDateTime> parseDate(const QString &text, const QLocale &locale = QLocale());
bool isDate(const QString &text, const QLocale &locale = QLocale());

// Throws automation::Error on text that is not a date.
QDateTime toDate(const QString &text, const QLocale &locale = QLocale());

// Writes the date, never its time of day, with the codes "dd", "mm", "mmm" (the locale's
// abbreviated month name), "yy", "yyyy" and "/" (the locale's date separator); any other
// character, such as a blank, is copied. Numbers are in the locale's own digits.
QString formatDate(const QDateTime &date, QStringView pattern, const QLocale &locale = QLocale());

} // namespace conversions
