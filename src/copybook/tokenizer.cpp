// SPDX-License-Identifier: MIT
#include "copybook/tokenizer.h"

namespace copybook::detail {

namespace {

bool isQuote(QChar ch) {
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'');
}

bool isSpace(QChar ch) {
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\n');
}

// A period, comma or semicolon ends a word when a blank or the end of the text follows it.
bool isSeparator(const QString &code, qsizetype at) {
    const QChar ch = code[at];
    if (ch != QLatin1Char('.') && ch != QLatin1Char(',') && ch != QLatin1Char(';'))
        return false;
    return at + 1 == code.size() || isSpace(code[at + 1]);
}

// The letters that may stand before a literal's opening quote: X"FF", Z"text", N"text",
// H"FF" and B"01" among them.
bool isLiteralPrefix(QChar ch) {
    switch (ch.toUpper().unicode()) {
    case 'X':
    case 'Z':
    case 'N':
    case 'H':
    case 'B':
        return true;
    default:
        return false;
    }
}

} // namespace

Tokenizer::Tokenizer(const SourceCode &source, const QString &fileName)
    : m_source(source), m_fileName(fileName) {
    m_next = scan();
}

Token Tokenizer::next() {
    Token token = m_next;
    m_next = scan();
    return token;
}

void Tokenizer::fail(const Token &token, const QString &message) const {
    failAt(token.start, message);
}

void Tokenizer::failAt(qsizetype index, const QString &message) const {
    const Position at = m_source.at(index);
    throw CopybookError(m_fileName, at.line, at.column, message);
}

Token Tokenizer::scan() {
    const QString &code = m_source.code;
    while (m_at < code.size() &&
           (isSpace(code[m_at]) || (code[m_at] != QLatin1Char('.') && isSeparator(code, m_at))))
        ++m_at;
    const qsizetype start = m_at;
    if (start == code.size())
        return Token{Token::Kind::End, QStringView(), start, {}};
    if (isSeparator(code, start)) {
        ++m_at;
        return Token{Token::Kind::Period, QStringView(code).sliced(start, 1), start, {}};
    }
    if (isQuote(code[start]))
        return scanLiteral(start, start);
    if (start + 1 < code.size() && isLiteralPrefix(code[start]) && isQuote(code[start + 1]))
        return scanLiteral(start, start + 1);
    while (m_at < code.size() && !isSpace(code[m_at]) && !isQuote(code[m_at]) &&
           !isSeparator(code, m_at))
        ++m_at;
    return Token{Token::Kind::Word, QStringView(code).sliced(start, m_at - start), start, {}};
}

// A quote inside a literal is written twice. "part"- followed by "part" or 'part' on the
// next line is one literal, as a continuation in free format is written.
Token Tokenizer::scanLiteral(qsizetype start, qsizetype quoteAt) {
    const QString &code = m_source.code;
    const QChar outer = code[quoteAt];
    QString literal = QStringView(code).sliced(start, quoteAt - start + 1).toString();
    qsizetype at = quoteAt;
    for (;;) {
        const QChar quote = code[at];
        ++at;
        for (;;) {
            if (at == code.size() || code[at] == QLatin1Char('\n'))
                failAt(start, QStringLiteral("a literal is not closed before the end of its line"));
            if (code[at] == quote && !(at + 1 < code.size() && code[at + 1] == quote)) {
                ++at;
                break;
            }
            literal += code[at];
            if (code[at] == outer)
                literal += outer;
            at += code[at] == quote ? 2 : 1;
        }
        if (at < code.size() && code[at] == QLatin1Char('-')) {
            qsizetype after = at + 1;
            while (after < code.size() && isSpace(code[after]))
                ++after;
            if (after < code.size() && isQuote(code[after])) {
                at = after;
                continue;
            }
        }
        break;
    }
    m_at = at;
    literal += outer;
    return Token{Token::Kind::Literal, QStringView(code).sliced(start, at - start), start,
                 std::move(literal)};
}

} // namespace copybook::detail
