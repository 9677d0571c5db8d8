// SPDX-License-Identifier: MIT
#include "platform/number_conversions.h"

#include "platform/automation.h"
#include "platform/locale_digits.h"

#include <cmath>
#include <limits>

namespace conversions {
namespace {

bool isBlankGroupSeparator(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Reads the notation of one locale and writes the number in the C locale's notation.
class NumberReader {
public:
    NumberReader(QStringView text, const QLocale &locale)
        : m_text(text), m_decimalPoint(locale.decimalPoint()),
          m_groupSeparator(locale.groupSeparator()), m_negativeSign(locale.negativeSign()),
          m_positiveSign(locale.positiveSign()) {}

    std::optional<QString> toCanonical() {
        readSign();
        if (!readIntegerPart())
            return std::nullopt;
        if (skip(m_decimalPoint)) {
            m_canonical += u'.';
            if (readDigits() == 0)
                return std::nullopt;
        }
        if (!atEnd() && (peek() == u'e' || peek() == u'E')) {
            ++m_pos;
            m_canonical += u'e';
            readSign();
            if (readDigits() == 0)
                return std::nullopt;
        }
        if (!atEnd())
            return std::nullopt;
        return m_canonical;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text[m_pos]; }

    bool skip(QStringView token) {
        if (token.isEmpty() || !m_text.sliced(m_pos).startsWith(token))
            return false;
        m_pos += token.size();
        return true;
    }

    void readSign() {
        if (skip(u"-") || skip(m_negativeSign))
            m_canonical += u'-';
        else if (!skip(u"+"))
            skip(m_positiveSign);
    }

    qsizetype readDigits() {
        const qsizetype start = m_pos;
        while (!atEnd() && isAsciiDigit(peek()))
            m_canonical += m_text[m_pos++];
        return m_pos - start;
    }

    // A blank separator in the locale stands for any of the blanks people type for it.
    bool skipGroupSeparator() {
        if (m_groupSeparator.size() == 1 && isBlankGroupSeparator(m_groupSeparator[0])) {
            if (atEnd() || !isBlankGroupSeparator(peek()))
                return false;
            ++m_pos;
            return true;
        }
        return skip(m_groupSeparator);
    }

    // Digits, where a group separator may only be followed by exactly three digits.
    bool readIntegerPart() {
        const qsizetype leading = readDigits();
        if (leading == 0)
            return false;
        if (leading > 3)
            return true;
        for (;;) {
            if (!skipGroupSeparator())
                return true;
            if (readDigits() != 3)
                return false;
        }
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    QString m_decimalPoint;
    QString m_groupSeparator;
    QString m_negativeSign;
    QString m_positiveSign;
    QString m_canonical;
};

} // namespace

std::optional<double> parseNumber(const QString &text, const QLocale &locale) {
    const QString digits = withAsciiDigits(text.trimmed(), locale);
    const std::optional<QString> canonical = NumberReader(digits, locale).toCanonical();
    if (!canonical)
        return std::nullopt;
    // The syntax is already checked, so the C locale's only refusals are overflow, which
    // yields infinity, and underflow, which yields zero: the values wanted either way.
    return QLocale::c().toDouble(*canonical);
}

bool isNumeric(const QString &text, const QLocale &locale) {
    return parseNumber(text, locale).has_value();
}

std::optional<qint16> roundToInt16(double value) {
    // The default rounding mode rounds to nearest with ties to even.
    const double nearest = std::nearbyint(value);
    constexpr double lowest = std::numeric_limits<qint16>::min();
    constexpr double highest = std::numeric_limits<qint16>::max();
    // Written so that NaN fails the test too; only an in-range value may be converted.
    if (!(nearest >= lowest && nearest <= highest))
        return std::nullopt;
    return static_cast<qint16>(nearest);
}

qint16 toInt16(const QString &text, const QLocale &locale) {
    const std::optional<double> number = parseNumber(text, locale);
    if (!number)
        throw automation::Error(QStringLiteral("Type mismatch: '%1' is not numeric").arg(text));
    const std::optional<qint16> integer = roundToInt16(*number);
    if (!integer)
        throw automation::Error(
            QStringLiteral("Overflow: '%1' is outside -32768 to 32767").arg(text));
    return *integer;
}

QString formatInteger(qint16 value, const QLocale &locale) {
    QLocale ungrouped = locale;
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    return ungrouped.toString(value);
}

} // namespace conversions
