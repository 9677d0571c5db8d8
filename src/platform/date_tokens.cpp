// SPDX-License-Identifier: MIT
#include "platform/date_tokens.h"

#include "platform/locale_date_conventions.h"
#include "platform/locale_digits.h"

namespace conversions {
namespace {

qsizetype runLength(QStringView text, auto belongs) {
    qsizetype length = 0;
    while (length < text.size() && belongs(text[length]))
        ++length;
    return length;
}

} // namespace

// The tokens hold views into the text, not copies, so the text must outlive the list. Only ASCII
// digits make a number, so the locale's own have to be converted beforehand. An empty text gives
// an empty list, not nullopt. In German, "15. März" becomes the number "15", the separator ". "
// and month 3.
std::optional<QList<DateToken>> tokenizeDate(QStringView text, const QLocale &locale) {
    const QString localeSeparator = dateSeparator(locale);
    const MonthNames monthNames(locale);
    const auto isSeparator = [&](QChar c) {
        return c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',' ||
               localeSeparator.contains(c);
    };
    QList<DateToken> tokens;
    for (QStringView rest = text; !rest.isEmpty();) {
        // Month names go first: in some languages they begin with a digit ("1月").
        DateToken token{DateToken::Kind::Number, {}};
        if (const std::optional<MonthNameMatch> month = monthNames.matchAtStart(rest))
            token = {DateToken::Kind::MonthName, rest.first(month->length), month->month};
        else if (const qsizetype digits = runLength(rest, isAsciiDigit))
            token = {DateToken::Kind::Number, rest.first(digits)};
        else if (const qsizetype separators = runLength(rest, isSeparator))
            token = {DateToken::Kind::Separator, rest.first(separators)};
        else
            return std::nullopt;
        tokens.append(token);
        // Each branch takes at least one character, as month names are never empty and a run of
        // length zero fails its test, so the loop ends.
        rest = rest.sliced(token.text.size());
    }
    return tokens;
}

} // namespace conversions
