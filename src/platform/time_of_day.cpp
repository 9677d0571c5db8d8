// SPDX-License-Identifier: MIT
#include "platform/time_of_day.h"

#include <QRegularExpression>

namespace conversions {
namespace {

// Cuts a clock time off the end of a date text and checks it. splitTimeOfDay matches the shape,
// halfDayOf sorts the word after the digits, and timeOf builds a QTime or refuses it. A text
// without that shape comes back whole and without a time, while a refused time makes the whole
// result nullopt.
enum class HalfDay { None, Morning, Afternoon, Unknown };

HalfDay halfDayOf(QStringView marker, const QLocale &locale) {
    if (marker.isEmpty())
        return HalfDay::None;
    for (const QLocale &source : {locale, QLocale::c()}) {
        if (marker.compare(source.amText(), Qt::CaseInsensitive) == 0)
            return HalfDay::Morning;
        if (marker.compare(source.pmText(), Qt::CaseInsensitive) == 0)
            return HalfDay::Afternoon;
    }
    return HalfDay::Unknown;
}

std::optional<QTime> timeOf(int hour, int minute, int second, HalfDay halfDay) {
    switch (halfDay) {
    case HalfDay::None:
        break;
    case HalfDay::Unknown:
        return std::nullopt;
    case HalfDay::Morning:
    case HalfDay::Afternoon:
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 % 12 is 0, so 12:30 AM becomes 0:30, 12:30 PM stays 12:30 and 1:45 PM becomes 13:45.
        hour = hour % 12 + (halfDay == HalfDay::Afternoon ? 12 : 0);
        break;
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

std::optional<DateAndTimeText> splitTimeOfDay(QStringView text, const QLocale &locale) {
    // Most dates carry no time; they need not wait for the expression to be compiled.
    if (!text.contains(u':'))
        return DateAndTimeText{text, std::nullopt};
    static const QRegularExpression timeAtEnd(
        QStringLiteral(R"(^(.*\S)\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?(?:\s*(\S+))?$)"));
    const QRegularExpressionMatch match = timeAtEnd.match(text);
    if (!match.hasMatch())
        return DateAndTimeText{text, std::nullopt};
    // Groups that matched nothing are empty and convert to 0, so "13:45" gets second 0 and
    // HalfDay::None.
    const std::optional<QTime> time =
        timeOf(match.capturedView(2).toInt(), match.capturedView(3).toInt(),
               match.capturedView(4).toInt(), halfDayOf(match.capturedView(5), locale));
    if (!time)
        return std::nullopt;
    // The date is a view into the caller's text, which must outlive it.
    return DateAndTimeText{match.capturedView(1), time};
}

} // namespace conversions
