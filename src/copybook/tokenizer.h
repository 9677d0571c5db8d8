// SPDX-License-Identifier: MIT
#pragma once

#include "copybook/source_code.h"

#include <QString>
#include <QStringView>

// The second stage of reading a copybook: its code as words, literals and periods.
namespace copybook::detail {

struct Token {
    enum class Kind {
        Word,    // a COBOL word, a number or a picture string, as written
        Literal, // "text", 'text', X"hex" and the like, continued and joined
        Period,  // the end of an entry
        End,
    };
    Kind kind = Kind::End;
    QStringView text; // as written, quotes and prefix included
    qsizetype start = 0;
    // A literal's parts joined into one literal in its first part's quotes, with its prefix:
    // 'AB'- 'CD' is 'ABCD'.
    QString literal;

    bool is(QLatin1StringView word) const {
        return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
    }
};

class Tokenizer {
public:
    Tokenizer(const SourceCode &source, const QString &fileName);

    const Token &peek() const { return m_next; }
    Token next();
    Position position(const Token &token) const { return m_source.at(token.start); }

    [[noreturn]] void fail(const Token &token, const QString &message) const;
    [[noreturn]] void failAt(qsizetype index, const QString &message) const;

private:
    Token scan();
    Token scanLiteral(qsizetype start, qsizetype quoteAt);

    const SourceCode &m_source;
    const QString &m_fileName;
    qsizetype m_at = 0;
    Token m_next;
};

} // namespace copybook::detail
