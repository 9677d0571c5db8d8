// SPDX-License-Identifier: MIT
#include "platform/date_conversions.h"

#include "platform/automation.h"
#include "platform/date_tokens.h"
#include "platform/locale_date_conventions.h"
#include "platform/locale_digits.h"
#include "platform/time_of_day.h"

#include <QCalendar>

#include <algorithm>
#include <array>
#include <utility>

namespace conversions {
namespace {

using Kind = DateToken::Kind;

// Two-digit years below this are in the 2000s, the others in the 1900s.
constexpr int kCenturyPivot = 30;

// The year that a two-digit year stands for.
int withCentury(int twoDigitYear) {
    return twoDigitYear < kCenturyPivot ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

bool inYearRange(const QDate &date) {
    return date.year() >= automation::kFirstYear && date.year() <= automation::kLastYear;
}

std::optional<int> yearOf(const DateToken &token) {
    const int value = token.text.toInt();
    if (token.text.size() == 2)
        return withCentury(value);
    if (token.text.size() == 4)
        return value;
    return std::nullopt;
}

std::optional<int> dayOrMonthOf(const DateToken &token) {
    if (token.text.size() > 2)
        return std::nullopt;
    return token.text.toInt();
}

std::optional<QDate> makeDate(const DateToken &yearToken, std::optional<int> month,
                              const DateToken &dayToken) {
    const std::optional<int> year = yearOf(yearToken);
    const std::optional<int> day = dayOrMonthOf(dayToken);
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    return date.isValid() && inYearRange(date) ? std::optional(date) : std::nullopt;
}

std::optional<QDate> readInOrder(const std::array<DateToken, 3> &fields, DateOrder order) {
    const DateToken *day = nullptr;
    const DateToken *month = nullptr;
    const DateToken *year = nullptr;
    for (size_t i = 0; i < fields.size(); ++i) {
        switch (order[i]) {
        case DateField::Day:
            day = &fields[i];
            break;
        case DateField::Month:
            month = &fields[i];
            break;
        case DateField::Year:
            year = &fields[i];
            break;
        }
    }
    return makeDate(*year, dayOrMonthOf(*month), *day);
}

// The separator of a date written in numbers, blanks removed, where it is one that such a
// date may use.
std::optional<QString> numericSeparator(const DateToken &token, const QString &localeSeparator) {
    QString separator = token.text.toString();
    separator.removeIf([](QChar c) { return c.isSpace(); });
    if (separator == u"/" || separator == u"-" || separator == u"." || separator == localeSeparator)
        return separator;
    return std::nullopt;
}

std::optional<QDate> readNumericDate(const QList<DateToken> &tokens, const QLocale &locale) {
    const QString localeSeparator = dateSeparator(locale);
    const std::optional<QString> first = numericSeparator(tokens[1], localeSeparator);
    if (!first || first != numericSeparator(tokens[3], localeSeparator))
        return std::nullopt;
    const std::array<DateToken, 3> fields{tokens[0], tokens[2], tokens[4]};
    QList<DateOrder> orders{shortDateOrder(locale), kDayMonthYear, kMonthDayYear};
    if (fields[0].text.size() == 4)
        orders.append(kYearMonthDay);
    for (const DateOrder &order : orders) {
        if (const std::optional<QDate> date = readInOrder(fields, order))
            return date;
    }
    return std::nullopt;
}

// Three fields with a separator between each two: "1/1/96", "1 Jan 1996", "Jan 1, 1996".
std::optional<QDate> readDate(const QList<DateToken> &tokens, const QLocale &locale) {
    if (tokens.size() != 5 || tokens[1].kind != Kind::Separator ||
        tokens[3].kind != Kind::Separator)
        return std::nullopt;
    const DateToken &first = tokens[0];
    const DateToken &second = tokens[2];
    const DateToken &third = tokens[4];
    if (third.kind != Kind::Number)
        return std::nullopt;
    if (first.kind == Kind::Number && second.kind == Kind::Number)
        return readNumericDate(tokens, locale);
    if (first.kind == Kind::MonthName && second.kind == Kind::Number)
        return makeDate(third, first.month, second);
    if (first.kind == Kind::Number && second.kind == Kind::MonthName)
        return first.text.size() == 4 ? makeDate(first, second.month, third)
                                      : makeDate(third, second.month, first);
    return std::nullopt;
}

// A date as the locale writes it in full or in short ("1985年3月15日金曜日", "15.03.85").
std::optional<QDate> readLocaleFormat(const QString &text, const QLocale &locale) {
    // Qt reads a two-digit year as 19yy, and so refuses 29 February 00, which 2000 had. The Julian
    // calendar has a leap day in every fourth year, 1900 too, so it reads the fields of any such
    // date; they are then put in the century of the pivot.
    static const QCalendar julian(QCalendar::System::Julian);
    for (const DateFormat &format : localeDateFormats(locale)) {
        QDate date;
        if (format.twoDigitYear) {
            const QCalendar::YearMonthDay fields =
                julian.partsFromDate(locale.toDate(text, format.format, julian));
            if (fields.isValid())
                date = QDate(withCentury(fields.year % 100), fields.month, fields.day);
        } else {
            date = locale.toDate(text, format.format);
        }
        if (date.isValid() && inYearRange(date))
            return date;
    }
    return std::nullopt;
}

// Replaces the codes of a date pattern by the fields of a Qt date format; any other text is
// quoted, so that it is copied as it stands.
QString qtDateFormat(QStringView pattern, const QLocale &locale) {
    static constexpr std::array<std::pair<QStringView, QStringView>, 5> kCodes{{
        {u"yyyy", u"yyyy"},
        {u"yy", u"yy"},
        {u"mmm", u"MMM"},
        {u"mm", u"MM"},
        {u"dd", u"dd"},
    }};
    QString format;
    QString literal;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty())
            format +=
                u'\'' + std::exchange(literal, {}).replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    for (qsizetype pos = 0; pos < pattern.size();) {
        const QStringView rest = pattern.sliced(pos);
        const auto code = std::find_if(kCodes.begin(), kCodes.end(), [&](const auto &entry) {
            return rest.startsWith(entry.first);
        });
        if (code != kCodes.end()) {
            flushLiteral();
            format += code->second;
            pos += code->first.size();
            continue;
        }
        literal += rest.front() == u'/' ? dateSeparator(locale) : rest.front();
        ++pos;
    }
    flushLiteral();
    return format;
}

} // namespace

std::optional<QDateTime> parseDate(const QString &text, const QLocale &locale) {
    const QString digits = withAsciiDigits(text.trimmed(), locale);
    const std::optional<DateAndTimeText> parts = splitTimeOfDay(digits, locale);
    if (!parts)
        return std::nullopt;
    const std::optional<QList<DateToken>> tokens = tokenizeDate(parts->date, locale);
    std::optional<QDate> date = tokens ? readDate(*tokens, locale) : std::nullopt;
    if (!date)
        date = readLocaleFormat(parts->date.toString(), locale);
    if (!date)
        return std::nullopt;
    return QDateTime(*date, parts->time.value_or(QTime(0, 0)), Qt::UTC);
}

bool isDate(const QString &text, const QLocale &locale) {
    return parseDate(text, locale).has_value();
}

QDateTime toDate(const QString &text, const QLocale &locale) {
    const std::optional<QDateTime> date = parseDate(text, locale);
    if (!date)
        throw automation::Error(QStringLiteral("Type mismatch: '%1' is not a date").arg(text));
    return *date;
}

QString formatDate(const QDateTime &date, QStringView pattern, const QLocale &locale) {
    return locale.toString(date.date(), qtDateFormat(pattern, locale));
}

} // namespace conversions
