// SPDX-License-Identifier: MIT
#include "record_window/record_filter.h"

#include <QStringList>

namespace {

// Cuts typed text into tokens, builds a list of field conditions from them and tests records
// against that list. parse() reads the tokens in fours (field, operator, value, joining word), so
// A = 1 and B > 2 makes seven tokens, with conditions starting at 0 and 4. Each token remembers
// whether it was quoted, because a quoted word can be neither an operator nor the joining and. The
// first error ends the parse with why in *error, and no half-built filter is returned.
struct Token {
    QString text;
    bool quoted = false;
    bool isOperator = false;
};

bool operatorCharacter(QChar character) {
    return QStringView(u"=<>!≠").contains(character);
}

// Words, operators and quoted values; nullopt, with why, for a quote left open.
std::optional<std::vector<Token>> tokens(const QString &text, QString *error) {
    std::vector<Token> found;
    // The loop has no step of its own: each branch moves at past what it took. The last branch
    // gets only characters that are no blank, quote or operator, so it takes at least one and the
    // loop ends.
    for (qsizetype at = 0; at < text.size();) {
        const QChar character = text[at];
        if (character.isSpace()) {
            ++at;
            continue;
        }
        Token token;
        if (character == u'"') {
            token.quoted = true;
            for (++at;; ++at) {
                if (at >= text.size()) {
                    *error = QStringLiteral("a quote is not closed");
                    return std::nullopt;
                }
                // A quote closes the value unless another follows it; a doubled one is kept as
                // one, so "a""b" gives a"b.
                if (text[at] == u'"' && (at + 1 >= text.size() || text[at + 1] != u'"'))
                    break;
                if (text[at] == u'"')
                    ++at;
                token.text += text[at];
            }
            ++at;
        } else if (operatorCharacter(character)) {
            token.isOperator = true;
            // Operator characters next to each other make one token, so A>=1 gives >=, which
            // opOf() then refuses.
            while (at < text.size() && operatorCharacter(text[at]))
                token.text += text[at++];
        } else {
            while (at < text.size() && !text[at].isSpace() && !operatorCharacter(text[at]) &&
                   text[at] != u'"')
                token.text += text[at++];
        }
        found.push_back(token);
    }
    return found;
}

std::optional<FieldCondition::Op> opOf(const Token &token) {
    using Op = FieldCondition::Op;
    if (token.quoted)
        return std::nullopt;
    // Lower case lets CONTAINS pass as well as contains.
    const QString text = token.text.toLower();
    if (text == u"=" || text == u"==")
        return Op::Equal;
    if (text == u"≠" || text == u"!=" || text == u"<>")
        return Op::NotEqual;
    if (text == u"<")
        return Op::Less;
    if (text == u">")
        return Op::Greater;
    if (text == u"contains")
        return Op::Contains;
    return std::nullopt;
}

} // namespace

std::optional<RecordFilter> RecordFilter::parse(std::shared_ptr<const FieldLayout> layout,
                                                const QString &text, QString *error) {
    const std::optional<std::vector<Token>> found = tokens(text, error);
    if (!found)
        return std::nullopt;
    // Past this check there is at least one token, so the loop runs at least once and a filter
    // returned holds at least one condition.
    if (!layout->record() || found->empty()) {
        *error = layout->record() ? QStringLiteral("type a condition, as in NAME = VALUE")
                                  : QStringLiteral("there is no layout to filter by");
        return std::nullopt;
    }
    RecordFilter filter;
    const std::vector<Token> &words = *found;
    for (std::size_t at = 0; at < words.size(); at += 4) {
        const std::optional<FieldReading> field =
            FieldCondition::field(*layout, words[at].text, error);
        if (!field)
            return std::nullopt;
        const std::optional<FieldCondition::Op> op =
            at + 1 < words.size() ? opOf(words[at + 1]) : std::nullopt;
        if (!op) {
            *error =
                QStringLiteral("after %1 comes one of =, ≠, <, >, contains").arg(words[at].text);
            return std::nullopt;
        }
        if (at + 2 >= words.size()) {
            *error =
                QStringLiteral("after %1 %2 comes a value").arg(words[at].text, words[at + 1].text);
            return std::nullopt;
        }
        std::optional<FieldCondition> condition =
            FieldCondition::make(layout, *field, *op, words[at + 2].text, error);
        if (!condition)
            return std::nullopt;
        filter.m_conditions.push_back(std::move(*condition));
        if (at + 3 < words.size() &&
            (words[at + 3].quoted || words[at + 3].text.toLower() != u"and")) {
            *error =
                QStringLiteral("conditions are joined by and, not by %1").arg(words[at + 3].text);
            return std::nullopt;
        }
        // An and that is the last token, as in A = 1 and, would otherwise be accepted: the loop
        // would end at 4 with no condition read after it.
        if (at + 3 == words.size() - 1) {
            *error = QStringLiteral("after and comes another condition");
            return std::nullopt;
        }
    }
    return filter;
}

// Stops at the first condition that fails.
bool RecordFilter::matches(QByteArrayView record) const {
    for (const FieldCondition &condition : m_conditions)
        if (!condition.passes(record))
            return false;
    return true;
}
