// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QStringView>
#include <QTime>

#include <optional>

namespace conversions {

struct DateAndTimeText {
    QStringView date;
    std::optional<QTime> time;
};

// Separates a trailing time of day ("13:45", "13:45:30", "1:45 PM") from the date before it.
// Nullopt when the text ends in something shaped like a time that is no time of day.
std::optional<DateAndTimeText> splitTimeOfDay(QStringView text, const QLocale &locale);

} // namespace conversions
