// SPDX-License-Identifier: MIT
#include "platform/locale_date_conventions.h"

#include <algorithm>
#include <utility>

namespace conversions {
namespace {

// A piece of a Qt date format: a field ("dd", "MMM", "yyyy") or the literal text between fields,
// unquoted.
struct FormatPiece {
    QString text;
    bool isField;

    QChar letter() const { return text.front(); }
    qsizetype width() const { return text.size(); }
};

bool isFieldLetter(QChar c) {
    return c == u'd' || c == u'M' || c == u'y';
}

QList<FormatPiece> splitFormat(QStringView format) {
    QList<FormatPiece> pieces;
    QString literal;
    bool quoted = false;
    for (qsizetype pos = 0; pos < format.size();) {
        const QChar c = format[pos];
        if (c == u'\'' && pos + 1 < format.size() && format[pos + 1] == u'\'') {
            literal += c;
            pos += 2;
        } else if (c == u'\'') {
            quoted = !quoted;
            ++pos;
        } else if (!quoted && isFieldLetter(c)) {
            qsizetype width = 1;
            while (pos + width < format.size() && format[pos + width] == c)
                ++width;
            if (!literal.isEmpty())
                pieces.append({std::exchange(literal, {}), false});
            pieces.append({format.sliced(pos, width).toString(), true});
            pos += width;
        } else {
            literal += c;
            ++pos;
        }
    }
    if (!literal.isEmpty())
        pieces.append({literal, false});
    return pieces;
}

QString joinFormat(const QList<FormatPiece> &pieces) {
    QString format;
    for (const FormatPiece &piece : pieces) {
        if (piece.isField)
            format += piece.text;
        else
            format += u'\'' + QString(piece.text).replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return format;
}

bool isWeekday(const FormatPiece &piece) {
    return piece.isField && piece.letter() == u'd' && piece.width() >= 3;
}

// "ddd" is a weekday and "MMM" a month name; only the numbers separate like a date does.
bool isNumericField(const FormatPiece &piece) {
    return piece.isField && (piece.letter() == u'y' || piece.width() <= 2);
}

std::optional<DateField> dateFieldOf(const FormatPiece &piece) {
    if (!piece.isField || isWeekday(piece))
        return std::nullopt;
    if (piece.letter() == u'd')
        return DateField::Day;
    return piece.letter() == u'M' ? DateField::Month : DateField::Year;
}

// The blanks and the one comma or dash that part a trailing weekday from the date before it.
void chopWeekdaySeparator(QString &literal) {
    const auto chopBlanks = [&] {
        while (!literal.isEmpty() && literal.back().isSpace())
            literal.chop(1);
    };
    chopBlanks();
    if (!literal.isEmpty() && QStringView(u",\u060C-").contains(literal.back()))
        literal.chop(1);
    chopBlanks();
}

// The format with its weekday left out, as people write a date: the text that ties a leading
// weekday to the date goes with it ("dddd, d. MMMM yyyy"), as do the blanks and comma before a
// trailing one ("yyyy. MMMM d., dddd"), but not the text of the field before it ("d日dddd").
std::optional<QList<FormatPiece>> withoutWeekday(QList<FormatPiece> pieces) {
    const auto weekday = std::find_if(pieces.begin(), pieces.end(), isWeekday);
    if (weekday == pieces.end())
        return std::nullopt;
    const qsizetype at = weekday - pieces.begin();
    if (at == 0) {
        const qsizetype end = pieces.size() > 1 && !pieces[1].isField ? 2 : 1;
        pieces.remove(0, end);
        return pieces;
    }
    pieces.remove(at);
    if (!pieces[at - 1].isField) {
        chopWeekdaySeparator(pieces[at - 1].text);
        if (pieces[at - 1].text.isEmpty())
            pieces.remove(at - 1);
    }
    return pieces;
}

bool hasTwoDigitYear(const QList<FormatPiece> &pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](const FormatPiece &piece) {
        return piece.isField && piece.letter() == u'y' && piece.width() == 2;
    });
}

} // namespace

DateOrder shortDateOrder(const QLocale &locale) {
    DateOrder order = kDayMonthYear;
    qsizetype found = 0;
    for (const FormatPiece &piece : splitFormat(locale.dateFormat(QLocale::ShortFormat))) {
        const std::optional<DateField> kind = dateFieldOf(piece);
        const auto known = order.begin() + found;
        if (kind && found < 3 && std::find(order.begin(), known, *kind) == known)
            order[found++] = *kind;
    }
    return found == 3 ? order : kDayMonthYear;
}

QString dateSeparator(const QLocale &locale) {
    const QList<FormatPiece> pieces = splitFormat(locale.dateFormat(QLocale::ShortFormat));
    const auto first = std::find_if(pieces.begin(), pieces.end(), isNumericField);
    if (first == pieces.end() || first + 2 >= pieces.end() || (first + 1)->isField ||
        !isNumericField(*(first + 2)))
        return QStringLiteral("/");
    QString separator;
    for (const QChar c : (first + 1)->text) {
        if (c.isLetterOrNumber())
            return QStringLiteral("/");
        if (!c.isSpace())
            separator += c;
    }
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

QList<DateFormat> localeDateFormats(const QLocale &locale) {
    QList<DateFormat> formats;
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QList<FormatPiece> pieces = splitFormat(locale.dateFormat(type));
        formats.append({locale.dateFormat(type), hasTwoDigitYear(pieces)});
        if (const std::optional<QList<FormatPiece>> shorter = withoutWeekday(pieces))
            formats.append({joinFormat(*shorter), hasTwoDigitYear(*shorter)});
    }
    return formats;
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
