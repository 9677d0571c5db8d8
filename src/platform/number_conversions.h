// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

// The locale defaults to QLocale(): the user's, unless the program has set another default.
namespace conversions {

// A number in the locale's notation: optional sign, digits grouped by threes or not, an optional
// fraction and an optional exponent ("-1.234,5e3" in German), in ASCII digits or the locale's own.
// Surrounding blanks are ignored.
// A value too large for a double is infinite, so it still counts as numeric.
std::optional<double> parseNumber(const QString &text, const QLocale &locale = QLocale());
bool isNumeric(const QString &text, const QLocale &locale = QLocale());

// The nearest integer, exactly one half going to the even neighbour; nullopt when the result
// lies outside -32768..32767 (also for infinities and NaN).
std::optional<qint16> roundToInt16(double value);

// Throws automation::Error on text that is not numeric or whose value does not fit.
qint16 toInt16(const QString &text, const QLocale &locale = QLocale());

// Decimal digits with a leading minus for a negative value, in the locale's own digits and
// minus sign, as dates are written; no grouping, no padding. toInt16 reads it back.
QString formatInteger(qint16 value, const QLocale &locale = QLocale());

} // namespace conversions
