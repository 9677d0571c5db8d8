// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QLocale>
#include <QStringView>

#include <optional>

namespace conversions {

struct DateToken {
    enum class Kind { Number, MonthName, Separator };
    Kind kind;
    QStringView text;
    int month = 0; // of a month name
};

// Splits the date part of a text into runs of digits, month names and separators (blanks and
// punctuation). Nullopt when anything else is met.
std::optional<QList<DateToken>> tokenizeDate(QStringView text, const QLocale &locale);

} // namespace conversions
