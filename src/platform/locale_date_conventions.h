// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What a locale says about writing dates, as read from Qt's locale data.
namespace conversions {

enum class DateField { Day, Month, Year };
using DateOrder = std::array<DateField, 3>;

inline constexpr DateOrder kDayMonthYear{DateField::Day, DateField::Month, DateField::Year};
inline constexpr DateOrder kMonthDayYear{DateField::Month, DateField::Day, DateField::Year};
inline constexpr DateOrder kYearMonthDay{DateField::Year, DateField::Month, DateField::Day};

// The order of day, month and year in the locale's short date format.
DateOrder shortDateOrder(const QLocale &locale);

// What stands between the first two numeric fields of the short date format, blanks removed;
// "/" where nothing, or something other than punctuation, does.
QString dateSeparator(const QLocale &locale);

struct DateFormat {
    QString format; // as QLocale::toDate reads it
    bool twoDigitYear;
};

// The locale's long and short date formats, and each again without its weekday where it has one
// ("Freitag, 15. März 1985" and "15. März 1985").
QList<DateFormat> localeDateFormats(const QLocale &locale);

struct MonthNameMatch {
    int month;
    qsizetype length;
};

// The month names, short and long, of the locale's language and of English.
class MonthNames {
public:
    explicit MonthNames(const QLocale &locale);

    // A month name at the start of the text: in any case and with an optional trailing ".".
    std::optional<MonthNameMatch> matchAtStart(QStringView text) const;

private:
    struct Name {
        QString text;
        int month;
    };
    QList<Name> m_names;
};

} // namespace conversions
