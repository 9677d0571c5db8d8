#include "platform/locale_date_conventions.h"

#include <algorithm>

namespace conversions {
namespace {

// One field of a Qt date format ("dd", "MMM", "yyyy") and the literal text before it.
struct FormatField {
    QChar letter;
    qsizetype width;
    QString literalBefore;
};

QList<FormatField> scanFormat(QStringView format) {
    QList<FormatField> fields;
    QString literal;
    bool quoted = false;
    for (qsizetype pos = 0; pos < format.size();) {
        const QChar c = format[pos];
        if (c == u'\'') {
            quoted = !quoted;
            ++pos;
        } else if (!quoted && c.isLetter()) {
            qsizetype width = 1;
            while (pos + width < format.size() && format[pos + width] == c)
                ++width;
            fields.append({c, width, literal});
            literal.clear();
            pos += width;
        } else {
            literal += c;
            ++pos;
        }
    }
    return fields;
}

// "ddd" is a weekday and "MMM" a month name; only the numbers separate like a date does.
bool isNumericField(const FormatField &field) {
    return (field.letter == u'd' && field.width <= 2) ||
           (field.letter == u'M' && field.width <= 2) || field.letter == u'y';
}

std::optional<DateField> dateFieldOf(const FormatField &field) {
    if (field.letter == u'd' && field.width <= 2)
        return DateField::Day;
    if (field.letter == u'M')
        return DateField::Month;
    if (field.letter == u'y')
        return DateField::Year;
    return std::nullopt;
}

} // namespace

DateOrder shortDateOrder(const QLocale &locale) {
    DateOrder order = kDayMonthYear;
    qsizetype found = 0;
    for (const FormatField &field : scanFormat(locale.dateFormat(QLocale::ShortFormat))) {
        const std::optional<DateField> kind = dateFieldOf(field);
        const auto known = order.begin() + found;
        if (kind && found < 3 && std::find(order.begin(), known, *kind) == known)
            order[found++] = *kind;
    }
    return found == 3 ? order : kDayMonthYear;
}

QString dateSeparator(const QLocale &locale) {
    const QList<FormatField> fields = scanFormat(locale.dateFormat(QLocale::ShortFormat));
    const auto first = std::find_if(fields.begin(), fields.end(), isNumericField);
    if (first == fields.end() || first + 1 == fields.end() || !isNumericField(*(first + 1)))
        return QStringLiteral("/");
    QString separator;
    for (const QChar c : (first + 1)->literalBefore) {
        if (c.isLetterOrNumber())
            return QStringLiteral("/");
        if (!c.isSpace())
            separator += c;
    }
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

MonthNames::MonthNames(const QLocale &locale) {
    m_names.reserve(2 * 12 * 4);
    for (const QLocale &source : {locale, QLocale::c()}) {
        for (int month = 1; month <= 12; ++month) {
            for (QString name : {source.monthName(month, QLocale::LongFormat),
                                 source.monthName(month, QLocale::ShortFormat),
                                 source.standaloneMonthName(month, QLocale::LongFormat),
                                 source.standaloneMonthName(month, QLocale::ShortFormat)}) {
                if (name.endsWith(u'.'))
                    name.chop(1);
                if (!name.isEmpty())
                    m_names.append({name, month});
            }
        }
    }
}

// One name may begin another ("Jun" and "June" when German and English names are both read), so
// the longest wins; of names of the same length, the locale's own, which come first.
std::optional<MonthNameMatch> MonthNames::matchAtStart(QStringView text) const {
    std::optional<MonthNameMatch> best;
    for (const Name &candidate : m_names) {
        const qsizetype length = candidate.text.size();
        if ((best && length <= best->length) ||
            !text.startsWith(candidate.text, Qt::CaseInsensitive))
            continue;
        best = MonthNameMatch{candidate.month, length};
    }
    if (best && best->length < text.size() && text[best->length] == u'.')
        ++best->length;
    return best;
}

} // namespace conversions
