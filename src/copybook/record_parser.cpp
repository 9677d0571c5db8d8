// SPDX-License-Identifier: MIT
#include "copybook/record_parser.h"

#include "copybook/cobol_words.h"
#include "copybook/picture.h"
#include "copybook/reader.h"
#include "copybook/record_layout.h"

#include <cstdint>
#include <optional>

namespace copybook::detail {

namespace {

// Turns the tokens of a COBOL copybook into records: one for each level-01 or level-77 item, or a
// single one made up for items with no 01 above them. Each entry takes its place in the item tree
// by its level number, then its clauses are gathered in whatever order they come, and at the
// period they are checked together and written to the item. When the next record starts or the
// tokens end, items without a PICTURE get their lengths and the record is laid out. Items refer to
// each other by index, and the first error ends the parse.
constexpr int kMaxBinaryDigits = 18;
// The largest number of nine digits, so a count that passes integer() also fits the int that
// occurs() casts it to.
constexpr qint64 kMaxOccurs = 999'999'999;

// What one data description entry says beyond the Item it becomes.
struct Clauses {
    // Set together with pictureToken: describe tests this one and then reads the token with no
    // test of its own.
    std::optional<Picture> picture;
    std::optional<Token> pictureToken;
    std::optional<Usage> usage;
    std::optional<SignPosition> sign; // for a signed item
    std::optional<Token> signToken;
    // This token, like blankToken and occursToken, both marks that the clause was given and keeps
    // the place to report if the item turns out not to take it, which is known only once the whole
    // entry is read.
    std::optional<Token> justifiedToken;
    std::optional<Token> blankToken;
    std::optional<Token> occursToken;
    std::optional<Token> redefines;
    std::optional<Token> dependingOn;
    // In the order written, from the inner group to the outer; isQualifiedBy climbs the tree in
    // that same order.
    std::vector<Token> dependingQualifiers;
    std::optional<QString> value;
    std::optional<bool> unsignedBinary; // BINARY-CHAR ... BINARY-DOUBLE UNSIGNED or SIGNED
};

// The decimal digits of the largest number that bytes hold, signed or not.
int digitsOfBytes(int bytes, bool isSigned) {
    // Eight bytes take the type's own limits, because shifting a 64-bit one by 64 places is
    // undefined. Two signed bytes give (1 << 15) - 1 = 32767, so 5 digits; eight bytes give 19
    // digits signed and 20 unsigned.
    const std::uint64_t largest = bytes >= 8
                                      ? (isSigned ? std::uint64_t(INT64_MAX) : UINT64_MAX)
                                      : (std::uint64_t(1) << (8 * bytes - (isSigned ? 1 : 0))) - 1;
    int digits = 0;
    for (std::uint64_t rest = largest; rest != 0; rest /= 10)
        ++digits;
    return digits;
}

// Looks one token ahead: peek decides, next consumes. What is known of the record under
// construction is spread over m_record, m_open, m_inherited, m_last and m_dependingTable, whose
// indexes mean something only within that record, so finishRecord clears them together. An object
// serves for one parse, since parse moves its records out.
class Parser {
public:
    Parser(Tokenizer &tokens, const QString &fileName, const QString &recordName,
           const Dialect &dialect, QStringList &warnings)
        : m_tokens(tokens), m_fileName(fileName), m_recordName(recordName), m_dialect(dialect),
          m_warnings(warnings) {}

    // A record is closed by the 01 or 77 that follows it; the last one has none, hence the
    // finishRecord after the loop. Input with no entries at all is an error, reported at no line
    // or column.
    std::vector<Record> parse() {
        while (m_tokens.peek().kind != Token::Kind::End)
            entry();
        finishRecord();
        if (m_records.empty())
            throw CopybookError(m_fileName, 0, 0,
                                QStringLiteral("the copybook describes no record"));
        return std::move(m_records);
    }

private:
    // A step on the path from the record down to the item read last. Levels rise strictly from
    // front to back, because openItem pops every step of an equal or higher level before it pushes
    // the new one.
    struct Open {
        int index;
        int level; // 0 for the record made for items with no 01 above them
    };

    // Inherited from groups: their usage and sign apply to the items under them.
    struct Inherited {
        std::optional<Usage> usage;
        std::optional<SignPosition> sign;
        std::optional<bool> unsignedBinary;
    };

    // Never returns, and callers count on it: they go on to use the value just checked, and
    // pictureLength ends some of its cases here instead of with a length.
    [[noreturn]] void fail(const Token &token, const QString &message) const {
        m_tokens.fail(token, message);
    }

    QString found(const Token &token) const {
        switch (token.kind) {
        case Token::Kind::End:
            return QStringLiteral("the end of the copybook");
        case Token::Kind::Period:
            return QStringLiteral("a period");
        case Token::Kind::Literal:
            return QStringLiteral("the literal %1").arg(token.text);
        case Token::Kind::Word:
            break;
        }
        return token.text.toString();
    }

    Token expectWord(const QString &what) {
        const Token token = m_tokens.next();
        if (token.kind != Token::Kind::Word)
            fail(token, QStringLiteral("expected %1, found %2").arg(what, found(token)));
        return token;
    }

    // Consumes the next token only when it is this word. For noise words such as IS or TIMES the
    // result is ignored, which makes them optional.
    bool accept(const char *word) {
        if (!m_tokens.peek().is(QLatin1StringView(word)))
            return false;
        m_tokens.next();
        return true;
    }

    // One entry, up to its period; as with GnuCOBOL, the last entry needs its period too.
    void entry() {
        const Token levelToken = m_tokens.next();
        if (levelToken.is(QLatin1StringView("COPY")) || levelToken.is(QLatin1StringView("REPLACE")))
            fail(levelToken, QStringLiteral("%1 is not supported in a copybook")
                                 .arg(levelToken.text.toString().toUpper()));
        // At most two digits, so the conversion below cannot overflow; a level written as 001 is
        // refused here too.
        if (levelToken.kind != Token::Kind::Word || !isDigits(levelToken.text) ||
            levelToken.text.size() > 2)
            fail(levelToken,
                 QStringLiteral("expected a level number, found %1").arg(found(levelToken)));
        const int level = levelToken.text.toInt();
        if (level == 66)
            fail(levelToken, QStringLiteral("level 66 (RENAMES) is not supported"));
        if (level == 88) {
            // A condition is no item and takes no place in the tree. It reads its own period, so
            // nothing is left to do for this entry.
            condition(levelToken);
            return;
        }
        if (level < 1 || (level > 49 && level != 77))
            fail(levelToken, QStringLiteral("level %1 is not a level number: 01-49, 77 or 88")
                                 .arg(levelToken.text));
        // The item must exist before its clauses are read, because occurs() writes its counts
        // straight into the current item. The other clauses wait for describe, since they may come
        // in any order: SIGN can stand before the PICTURE that it is checked against.
        const int index = openItem(level, levelToken);
        Clauses clauses;
        while (m_tokens.peek().kind != Token::Kind::Period) {
            if (m_tokens.peek().kind == Token::Kind::End)
                fail(m_tokens.peek(), QStringLiteral("expected a period at the end of the entry"));
            clause(clauses);
        }
        m_tokens.next();
        describe(index, level, clauses);
    }

    // Places a new item in the record under construction, by its level number.
    int openItem(int level, const Token &levelToken) {
        if (level == 1 || level == 77) {
            // Closes the record before this one, if there is one, before its state is replaced.
            // The new item then finds m_open empty, so it gets no parent and becomes item 0 of its
            // record.
            finishRecord();
            m_record.emplace();
            m_open.clear();
        } else {
            // What is left at the back is the parent. With 01, 05 and 10 open, a new 05 pops the
            // 10 and the old 05 and goes under the 01; a new 15 pops nothing and goes under the
            // 10.
            while (!m_open.empty() && m_open.back().level >= level)
                m_open.pop_back();
            if (m_open.empty()) {
                if (m_record || !m_records.empty())
                    fail(levelToken,
                         QStringLiteral("no previous item of level %1").arg(levelToken.text));
                // A copybook with no 01: its top items form one record, named after the file.
                m_record.emplace();
                // Stands in for the missing 01 as item 0. Its step in m_open has level 0, below
                // any real level, so the loop above never pops it and all top items become its
                // children. It has no entry of its own, so the empty Inherited added here stays
                // empty.
                Item record;
                record.level = 1;
                record.name = m_recordName;
                record.path = m_recordName;
                m_record->items.push_back(std::move(record));
                m_inherited.emplace_back();
                m_open.push_back(Open{0, 0});
            }
        }
        Item item;
        item.level = level;
        const Token &next = m_tokens.peek();
        // A clause word or a period right after the level number means that the item has no name,
        // and the token is left for the clause loop.
        if (next.kind == Token::Kind::Word && !isClauseWord(next.text)) {
            const Token name = m_tokens.next();
            if (!isName(name.text))
                fail(name, QStringLiteral("%1 is not a valid name").arg(name.text));
            item.name = name.text.toString().toUpper();
        } else {
            item.name = QStringLiteral("FILLER");
        }
        const Position at = m_tokens.position(levelToken);
        item.line = at.line;
        item.column = at.column;
        const int index = static_cast<int>(m_record->items.size());
        if (!m_open.empty()) {
            const Open parent = m_open.back();
            Item &group = m_record->items[static_cast<size_t>(parent.index)];
            // Items of one group must share one level. After 05 A and 10 B, a 07 pops B and lands
            // under A, whose first child is a 10, so it is refused instead of being taken for a
            // sibling of B.
            if (!group.children.empty() &&
                m_record->items[static_cast<size_t>(group.children.front())].level != level)
                fail(levelToken,
                     QStringLiteral("no previous item of level %1").arg(levelToken.text));
            if (group.level == 77)
                fail(levelToken, QStringLiteral("%1 is a level-77 item, so no item can be under it")
                                     .arg(group.name));
            if (!group.picture.isEmpty())
                fail(levelToken,
                     QStringLiteral("%1 is an elementary item, so no item can be under it")
                         .arg(group.name));
            // Bytes after a table of varying length would have no fixed offset, so once describe
            // has recorded such a table only items inside it may follow in this record. The test
            // is on the parent, as the new item is not in the tree yet.
            if (m_dependingTable != kNone && !isWithin(parent.index, m_dependingTable))
                fail(levelToken,
                     QStringLiteral("%1 cannot follow %2, a table with DEPENDING ON, "
                                    "which must end the record")
                         .arg(item.name,
                              m_record->items[static_cast<size_t>(m_dependingTable)].name));
            item.parent = parent.index;
            item.path = group.path + QLatin1Char('.') + item.name;
            // The child is entered before its clauses are read; redefine relies on this when it
            // takes the last child to be the item itself.
            group.children.push_back(index);
        } else {
            item.path = item.name;
        }
        // May move the whole vector, so no reference to an item, such as group above, may be used
        // after this line.
        m_record->items.push_back(std::move(item));
        // Keeps one entry for each item. The new one stays empty until describe fills it at the
        // end of the entry, which comes before any child can ask for it.
        m_inherited.resize(m_record->items.size());
        // A 77 stands as high as a 01, so that an item after it is refused as under it.
        m_open.push_back(Open{index, level == 77 ? 1 : level});
        m_last = index;
        return index;
    }

    // Whether item is ancestor or one of its descendants.
    bool isWithin(int item, int ancestor) const {
        for (int at = item; at != kNone; at = m_record->items[static_cast<size_t>(at)].parent)
            if (at == ancestor)
                return true;
        return false;
    }

    // Reads one clause, mostly just storing it with the token to blame. Only what can be judged
    // from the clause alone is refused here, such as a clause given twice or a word it cannot
    // take; whether it suits the item is for describe to say.
    void clause(Clauses &clauses) {
        const Token token = m_tokens.next();
        if (token.kind != Token::Kind::Word)
            fail(token,
                 QStringLiteral("expected a clause or a period, found %1").arg(found(token)));
        if (token.is(QLatin1StringView("PIC")) || token.is(QLatin1StringView("PICTURE"))) {
            if (clauses.picture)
                fail(token, QStringLiteral("PICTURE is given twice"));
            accept("IS");
            const Token picture = m_tokens.next();
            if (picture.kind != Token::Kind::Word)
                fail(picture, QStringLiteral("expected a PICTURE string after %1, found %2")
                                  .arg(token.text.toString().toUpper(), found(picture)));
            // The error counts from the start of the picture string, so adding the token's start
            // gives its place in the whole text: index 3 in a picture that starts at 40 is
            // reported at 43.
            try {
                clauses.picture = analyzePicture(picture.text);
            } catch (const PictureError &error) {
                m_tokens.failAt(picture.start + error.index, error.message);
            }
            clauses.pictureToken = picture;
        } else if (token.is(QLatin1StringView("USAGE"))) {
            accept("IS");
            const Token word = expectWord(QStringLiteral("a usage after USAGE"));
            usage(clauses, word);
        } else if (usageOf(token.text) || isOtherUsage(token.text)) {
            // A usage may stand without the word USAGE. Usages that are known but not supported
            // come here as well, so that usage() can refuse them by name instead of as an unknown
            // clause.
            usage(clauses, token);
        } else if (token.is(QLatin1StringView("SIGN"))) {
            accept("IS");
            const Token where = m_tokens.next();
            if (!where.is(QLatin1StringView("LEADING")) && !where.is(QLatin1StringView("TRAILING")))
                fail(where, QStringLiteral("expected LEADING or TRAILING after SIGN, found %1")
                                .arg(found(where)));
            sign(clauses, token, where);
        } else if (token.is(QLatin1StringView("LEADING")) ||
                   token.is(QLatin1StringView("TRAILING"))) {
            sign(clauses, token, token);
        } else if (token.is(QLatin1StringView("OCCURS"))) {
            occurs(clauses, token);
        } else if (token.is(QLatin1StringView("REDEFINES"))) {
            if (clauses.redefines)
                fail(token, QStringLiteral("REDEFINES is given twice"));
            clauses.redefines = expectWord(QStringLiteral("the name of an item after REDEFINES"));
        } else if (token.is(QLatin1StringView("VALUE"))) {
            if (clauses.value)
                fail(token, QStringLiteral("VALUE is given twice"));
            accept("IS");
            clauses.value = value(token);
            // Catches a second value here, where the message can say why it is refused; left
            // alone, it would reach clause() as an unexpected token.
            if (m_tokens.peek().kind != Token::Kind::Period && isValueStart(m_tokens.peek()))
                fail(m_tokens.peek(),
                     QStringLiteral("only a level-88 entry has more than one value"));
        } else if (token.is(QLatin1StringView("VALUES"))) {
            fail(token, QStringLiteral("only a level-88 entry has VALUES"));
        } else if (token.is(QLatin1StringView("JUST")) ||
                   token.is(QLatin1StringView("JUSTIFIED"))) {
            accept("RIGHT");
            clauses.justifiedToken = token;
        } else if (token.is(QLatin1StringView("BLANK"))) {
            accept("WHEN");
            const Token zero = m_tokens.next();
            if (!zero.is(QLatin1StringView("ZERO")) && !zero.is(QLatin1StringView("ZEROS")) &&
                !zero.is(QLatin1StringView("ZEROES")))
                fail(zero,
                     QStringLiteral("expected ZERO after BLANK WHEN, found %1").arg(found(zero)));
            clauses.blankToken = token;
        } else if (token.is(QLatin1StringView("INDEXED"))) {
            // The phrase directly after OCCURS is consumed by occurs(); this branch takes one that
            // another clause separates from it.
            accept("BY");
            names(QStringLiteral("an index name after INDEXED BY"));
        } else if (token.is(QLatin1StringView("SYNC")) ||
                   token.is(QLatin1StringView("SYNCHRONIZED")) ||
                   token.is(QLatin1StringView("SYNCHRONISED"))) {
            fail(token, QStringLiteral("SYNCHRONIZED is not supported"));
        } else if (isOtherClause(token.text)) {
            fail(token, QStringLiteral("%1 is not supported").arg(token.text.toString().toUpper()));
        } else {
            fail(token,
                 QStringLiteral("expected a clause or a period, found %1").arg(found(token)));
        }
    }

    void usage(Clauses &clauses, const Token &word) {
        const std::optional<Usage> usage = usageOf(word.text);
        if (!usage)
            fail(word,
                 QStringLiteral("USAGE %1 is not supported").arg(word.text.toString().toUpper()));
        if (clauses.usage)
            fail(word, QStringLiteral("USAGE is given twice"));
        clauses.usage = usage;
        // Relies on the order of the Usage enumeration: BinaryChar to BinaryDouble must stay next
        // to each other. SIGNED and UNSIGNED are taken only after one of these; neither word
        // leaves unsignedBinary empty, so that a group's choice can apply.
        if (*usage >= Usage::BinaryChar && *usage <= Usage::BinaryDouble) {
            if (accept("UNSIGNED"))
                clauses.unsignedBinary = true;
            else if (accept("SIGNED"))
                clauses.unsignedBinary = false;
        }
    }

    void sign(Clauses &clauses, const Token &clause, const Token &where) {
        if (clauses.sign)
            fail(clause, QStringLiteral("SIGN is given twice"));
        const bool leading = where.is(QLatin1StringView("LEADING"));
        bool separate = false;
        if (accept("SEPARATE")) {
            separate = true;
            accept("CHARACTER");
        }
        clauses.sign =
            separate ? (leading ? SignPosition::LeadingSeparate : SignPosition::TrailingSeparate)
                     : (leading ? SignPosition::LeadingOverpunch : SignPosition::TrailingOverpunch);
        clauses.signToken = clause;
    }

    qint64 integer(const QString &what) {
        const Token token = m_tokens.next();
        if (token.kind != Token::Kind::Word || !isDigits(token.text))
            fail(token, QStringLiteral("expected %1, found %2").arg(what, found(token)));
        // The length is tested first, so that the conversion to a number never sees more than nine
        // digits.
        if (token.text.size() > 9 || token.text.toLongLong() > kMaxOccurs)
            fail(token, QStringLiteral("%1 is too large a number of occurrences").arg(token.text));
        return token.text.toLongLong();
    }

    // OCCURS n [TIMES], or OCCURS [m TO] n [TIMES] DEPENDING [ON] name, then any KEY and
    // INDEXED BY phrases, which say nothing of the layout.
    void occurs(Clauses &clauses, const Token &token) {
        if (clauses.occursToken)
            fail(token, QStringLiteral("OCCURS is given twice"));
        clauses.occursToken = token;
        Item &item = current();
        qint64 low = integer(QStringLiteral("a number of occurrences after OCCURS"));
        // Without TO the count is fixed, so the least and the most are the same unless DEPENDING
        // ON lowers the least.
        qint64 high = low;
        const bool range = accept("TO");
        if (range)
            high = integer(QStringLiteral("the largest number of occurrences after TO"));
        accept("TIMES");
        if (m_tokens.peek().is(QLatin1StringView("DEPENDING"))) {
            m_tokens.next();
            // OCCURS n DEPENDING ON, with no TO, is OCCURS 1 TO n, as IBM's compiler takes it.
            if (!range)
                low = 1;
            accept("ON");
            clauses.dependingOn =
                expectWord(QStringLiteral("the name of the counter after DEPENDING ON"));
            while (m_tokens.peek().is(QLatin1StringView("OF")) ||
                   m_tokens.peek().is(QLatin1StringView("IN"))) {
                m_tokens.next();
                clauses.dependingQualifiers.push_back(
                    expectWord(QStringLiteral("a name after OF")));
            }
        } else if (range) {
            fail(m_tokens.peek(),
                 QStringLiteral("OCCURS %1 TO %2 needs DEPENDING ON").arg(low).arg(high));
        }
        // Zero is allowed only as the least of a range: OCCURS 0 TO 5 DEPENDING ON passes, while
        // OCCURS 0 is refused.
        if (high < 1)
            fail(token, QStringLiteral("a table occurs at least once"));
        if (low > high)
            fail(token, QStringLiteral("OCCURS %1 TO %2: the least is more than the most")
                            .arg(low)
                            .arg(high));
        // OCCURS 5 gives 5 and 5, OCCURS 5 DEPENDING ON N gives 1 and 5, and OCCURS 2 TO 5
        // DEPENDING ON N gives 2 and 5.
        item.occursMin = static_cast<int>(low);
        item.occursMax = static_cast<int>(high);
        // The phrases may repeat and mix in any order; the names in them are checked for form and
        // dropped.
        for (;;) {
            if (accept("ASCENDING") || accept("DESCENDING")) {
                accept("KEY");
                accept("IS");
                names(QStringLiteral("the name of a key"));
            } else if (accept("INDEXED")) {
                accept("BY");
                names(QStringLiteral("an index name after INDEXED BY"));
            } else {
                break;
            }
        }
    }

    // One name or more, up to a clause word or the period.
    void names(const QString &what) {
        // The first name is required, and the rest are taken as long as they look like names.
        // Stopping at a clause word leaves that word for clause(), so a PIC after INDEXED BY is
        // not swallowed as another index.
        const Token first = expectWord(what);
        if (isClauseWord(first.text) || !isName(first.text))
            fail(first, QStringLiteral("expected %1, found %2").arg(what, found(first)));
        while (m_tokens.peek().kind == Token::Kind::Word && !isClauseWord(m_tokens.peek().text) &&
               isName(m_tokens.peek().text))
            m_tokens.next();
    }

    // Also decides where a list of values ends, so it must accept exactly what value() can begin
    // with; value() tests its first token with it.
    bool isValueStart(const Token &token) const {
        return token.kind == Token::Kind::Literal ||
               (token.kind == Token::Kind::Word &&
                (isNumericLiteral(token.text) || isFigurativeConstant(token.text) ||
                 token.is(QLatin1StringView("ALL"))));
    }

    // A literal, a number or a figurative constant, as written; literals joined by & are one.
    QString value(const Token &after) {
        const Token token = m_tokens.next();
        if (!isValueStart(token))
            fail(token, QStringLiteral("expected a literal after %1, found %2")
                            .arg(after.text.toString().toUpper(), found(token)));
        // ALL must be followed by a literal or a figurative constant; a plain number after it is
        // refused. The word is kept in the text, so ALL ZEROS stays distinct from ZEROS.
        if (token.is(QLatin1StringView("ALL"))) {
            const Token what = m_tokens.next();
            if (what.kind != Token::Kind::Literal && !isFigurativeConstant(what.text))
                fail(what,
                     QStringLiteral("expected a literal after ALL, found %1").arg(found(what)));
            return QStringLiteral("ALL ") + (what.kind == Token::Kind::Literal
                                                 ? what.literal
                                                 : what.text.toString().toUpper());
        }
        if (token.kind == Token::Kind::Word)
            return token.text.toString().toUpper();
        QString text = token.literal;
        // The parts are kept apart by an ampersand in the text rather than merged into one
        // literal. Each ampersand must have a literal after it.
        while (m_tokens.peek().is(QLatin1StringView("&"))) {
            m_tokens.next();
            const Token part = m_tokens.next();
            if (part.kind != Token::Kind::Literal)
                fail(part, QStringLiteral("expected a literal after &, found %1").arg(found(part)));
            text += QLatin1StringView(" & ");
            text += part.literal;
        }
        return text;
    }

    // 88 name VALUE[S] [IS|ARE] value [THRU|THROUGH value] [, value [THRU value]]...
    void condition(const Token &levelToken) {
        // Conditions belong to the item read last, whatever its level. m_last is empty until the
        // copybook's first item is opened, so a leading 88 is refused.
        if (m_last == kNone)
            fail(levelToken, QStringLiteral("a level-88 entry needs an item before it"));
        const Token name = expectWord(QStringLiteral("the name of a condition"));
        if (!isName(name.text) || isClauseWord(name.text))
            fail(name,
                 QStringLiteral("expected the name of a condition, found %1").arg(found(name)));
        const Token keyword = m_tokens.next();
        if (!keyword.is(QLatin1StringView("VALUE")) && !keyword.is(QLatin1StringView("VALUES")))
            fail(keyword, QStringLiteral("expected VALUE after the name of a condition, found %1")
                              .arg(found(keyword)));
        if (!accept("IS"))
            accept("ARE");
        Condition condition;
        condition.name = name.text.toString().toUpper();
        // VALUES 1 THRU 5 9 gives two entries: low 1 with high 5, then low 9 with no high. At
        // least one value is read, since the test comes after the first.
        do {
            ConditionValue range;
            range.low = value(keyword);
            if (m_tokens.peek().is(QLatin1StringView("THRU")) ||
                m_tokens.peek().is(QLatin1StringView("THROUGH")))
                range.high = value(m_tokens.next());
            condition.values.push_back(std::move(range));
        } while (m_tokens.peek().kind != Token::Kind::Period && isValueStart(m_tokens.peek()));
        // Consumed here because entry() returns straight after a condition, without reaching its
        // own step over the period.
        const Token end = m_tokens.next();
        if (end.kind != Token::Kind::Period)
            fail(end, QStringLiteral("expected a period at the end of the entry, found %1")
                          .arg(found(end)));
        current(m_last).conditions.push_back(std::move(condition));
    }

    // With no index, the item read last. The reference is good only until openItem adds another
    // item.
    Item &current(int index = kNone) {
        return m_record->items[static_cast<size_t>(index == kNone ? m_last : index)];
    }

    // Gives the item what its clauses, and its groups' clauses, say.
    void describe(int index, int level, const Clauses &clauses) {
        // The steps below depend on each other: the usage must be settled before the length, the
        // length and category before the clauses that test them, and the inherited values come
        // last, for the children to read.
        Item &item = current(index);
        Inherited inherited =
            item.parent == kNone ? Inherited{} : m_inherited[static_cast<size_t>(item.parent)];
        // The item's own clause wins, then the nearest group that has one, then DISPLAY. An
        // explicit DISPLAY under a COMP-3 group is therefore DISPLAY.
        const Usage usage = clauses.usage.value_or(inherited.usage.value_or(Usage::Display));
        item.usage = usage;
        item.value = clauses.value.value_or(QString());
        // BINARY-CHAR to BINARY-DOUBLE are signed unless UNSIGNED; finishRecord lays them out.
        if (usage >= Usage::BinaryChar && usage <= Usage::BinaryDouble)
            item.sign = clauses.unsignedBinary.value_or(inherited.unsignedBinary.value_or(false))
                            ? SignPosition::None
                            : SignPosition::TrailingOverpunch;
        if (clauses.picture) {
            const Token &at = *clauses.pictureToken;
            const Picture &picture = *clauses.picture;
            item.picture = clauses.pictureToken->text.toString().toUpper();
            item.category = picture.category;
            item.digits = picture.digits;
            item.scalingPositions = picture.scalingPositions;
            item.scale = picture.scale;
            // Must follow the lines above, as it reads the item's usage, category and picture. It
            // may also rewrite usage, category and digits, for double-byte and COMP-X items, so
            // setting those fields after it would undo its work.
            item.length = pictureLength(item, picture, at);
            if (picture.isSigned) {
                // SIGN clauses, own or inherited, count only for DISPLAY items. In other usages
                // TrailingOverpunch merely says that the item is signed, and no byte is added for
                // it.
                const std::optional<SignPosition> sign =
                    usage == Usage::Display ? (clauses.sign ? clauses.sign : inherited.sign)
                                            : std::nullopt;
                item.sign = sign.value_or(SignPosition::TrailingOverpunch);
                // A separate sign is a character of its own, beyond the picture's length: four
                // digits with a separate sign take 5 bytes.
                if (item.sign == SignPosition::LeadingSeparate ||
                    item.sign == SignPosition::TrailingSeparate)
                    ++item.length;
            }
        }
        // Only the item's own SIGN is checked. One inherited from a group passes silently over
        // unsigned or binary items, since the group's clause is meant for those of its items that
        // it suits. On a group itself the clause is just handed down.
        if (clauses.sign && !item.isGroup()) {
            if (usage != Usage::Display || item.category != Category::Numeric)
                fail(*clauses.signToken, QStringLiteral("SIGN is for numeric DISPLAY items"));
            if (!clauses.picture->isSigned)
                fail(*clauses.signToken, QStringLiteral("SIGN needs an S in the PICTURE"));
        }
        if (clauses.justifiedToken) {
            if (item.category != Category::Alphanumeric && item.category != Category::Alphabetic &&
                item.category != Category::National && item.category != Category::Dbcs)
                fail(*clauses.justifiedToken,
                     QStringLiteral("JUSTIFIED is for alphanumeric and alphabetic items"));
            item.justifiedRight = true;
        }
        if (clauses.blankToken) {
            if (usage != Usage::Display ||
                (item.category != Category::Numeric && item.category != Category::NumericEdited))
                fail(*clauses.blankToken,
                     QStringLiteral(
                         "BLANK WHEN ZERO is for numeric DISPLAY and numeric-edited items"));
            item.blankWhenZero = true;
        }
        if (clauses.occursToken) {
            if (level == 1 || level == 77)
                fail(*clauses.occursToken, QStringLiteral("a level-%1 item cannot have OCCURS")
                                               .arg(level, 2, 10, QLatin1Char('0')));
        }
        // These two look at other items in the record, and the item is already among them:
        // redefine needs its place among its siblings, dependOn the items before it.
        if (clauses.redefines)
            redefine(index, *clauses.redefines);
        if (clauses.dependingOn)
            dependOn(index, clauses);
        // Keeps what was said, not what was settled: the default DISPLAY is not stored, so a child
        // can still tell a group that names a usage from one that is silent. As each item copies
        // from its parent, one look at the parent covers all the groups above.
        m_inherited[static_cast<size_t>(index)] =
            Inherited{clauses.usage ? clauses.usage : inherited.usage,
                      clauses.sign ? clauses.sign : inherited.sign,
                      clauses.unsignedBinary ? clauses.unsignedBinary : inherited.unsignedBinary};
    }

    // The bytes of an item of a picture in its usage; a usage that takes no picture, or not
    // this one, is refused.
    int pictureLength(Item &item, const Picture &picture, const Token &at) {
        // Scaling positions count as digits of the number but take no storage: with 5 digits of
        // which 2 are scaling positions, 3 are stored, and the lengths below follow from those 3.
        const int stored = picture.digits - picture.scalingPositions;
        // Taken before the switch, because for these pictures the category decides the usage and
        // not the other way round. The National and Dbcs cases below are thus reached only with a
        // picture of another kind, and always fail.
        if (picture.category == Category::National || picture.category == Category::Dbcs)
            return doubleByteLength(item, picture, at);
        switch (item.usage) {
        case Usage::Display:
            return picture.length;
        case Usage::Binary:
        case Usage::NativeBinary:
            requireNumeric(item, at);
            requireBinaryDigits(stored, at);
            return m_dialect.binaryLength(item.usage == Usage::NativeBinary, stored);
        case Usage::Packed:
            requireNumeric(item, at);
            // Two digits to a byte, with half a byte for the sign: 5 digits take 3 bytes, and so
            // do 4, with half a byte to spare.
            return stored / 2 + 1;
        case Usage::UnsignedPacked:
            requireNumeric(item, at);
            if (picture.isSigned)
                fail(at, QStringLiteral("a COMP-6 item is unsigned; its PICTURE takes no S"));
            // No half byte for a sign here, so the digits are just rounded up to whole bytes: 4
            // digits take 2 bytes and 5 take 3.
            return (stored + 1) / 2;
        case Usage::ByteBinary:
            return byteBinaryLength(item, picture, at);
        case Usage::National:
        case Usage::Dbcs:
            fail(at, QStringLiteral("a %1 item needs a PICTURE of %2, not %3")
                         .arg(usageName(item.usage),
                              item.usage == Usage::National ? QStringLiteral("N")
                                                            : QStringLiteral("G or N"),
                              item.picture));
        default:
            // Floating point, BINARY-CHAR to BINARY-DOUBLE, pointers and indexes have a size fixed
            // by their usage; layOutWithoutPicture gives it when the record is finished.
            fail(at, QStringLiteral("a %1 item has no PICTURE").arg(usageName(item.usage)));
        }
    }

    // PIC N is national unless DISPLAY-1 makes it double-byte; PIC G is double-byte.
    int doubleByteLength(Item &item, const Picture &picture, const Token &at) {
        const bool national = picture.category == Category::National;
        // DISPLAY here may be the mere default, so it is replaced by the usage that the picture
        // implies. Afterwards only PIC N with NATIONAL, or either picture with DISPLAY-1, gets
        // through; a binary or packed usage, even one inherited from a group, is refused.
        if (item.usage == Usage::Display)
            item.usage = national ? Usage::National : Usage::Dbcs;
        if (item.usage == Usage::Dbcs)
            item.category = Category::Dbcs;
        else if (item.usage != Usage::National || !national)
            fail(at, QStringLiteral("PIC %1 takes USAGE %2, not %3")
                         .arg(item.picture,
                              national ? QStringLiteral("NATIONAL or DISPLAY-1")
                                       : QStringLiteral("DISPLAY-1"),
                              usageName(item.usage)));
        // Each position of the picture is a character of two bytes, so PIC N(10) takes 20.
        return 2 * picture.length;
    }

    // COMP-X: a numeric picture's digits in the fewest bytes, or PIC X(n) in n bytes of an
    // unsigned number.
    int byteBinaryLength(Item &item, const Picture &picture, const Token &at) {
        if (item.category == Category::Numeric) {
            requireBinaryDigits(picture.digits - picture.scalingPositions, at);
            return Dialect::byteBinaryLength(picture.digits - picture.scalingPositions);
        }
        // The picture is searched for a 9 because one that mixes X and 9 is alphanumeric as well,
        // yet does not give a plain count of bytes. Eight bytes is the most that digitsOfBytes can
        // work out.
        if (item.category != Category::Alphanumeric || item.picture.contains(u'9') ||
            picture.length > 8)
            fail(at, QStringLiteral("a COMP-X item needs a numeric PICTURE or one of X(1) to X(8), "
                                    "not %1")
                         .arg(item.picture));
        // From here on the item counts as a number, whatever its picture says: PIC X(2) holds up
        // to 65535, so it gets 5 digits and a length of 2.
        item.category = Category::Numeric;
        item.digits = digitsOfBytes(picture.length, false);
        return picture.length;
    }

    void requireBinaryDigits(int stored, const Token &at) {
        if (stored > kMaxBinaryDigits)
            fail(at, QStringLiteral("a binary item has at most %1 digits, not %2")
                         .arg(kMaxBinaryDigits)
                         .arg(stored));
    }

    void requireNumeric(const Item &item, const Token &at) {
        if (item.category != Category::Numeric)
            fail(at, QStringLiteral("a %1 item needs a numeric PICTURE, not %2")
                         .arg(usageName(item.usage), item.picture));
    }

    // Only the item right before at the same level, or the item that it redefines, may be
    // redefined; a level-01 record may redefine the record before it.
    void redefine(int index, const Token &name) {
        Item &item = current(index);
        const QString wanted = name.text.toString().toUpper();
        // Records are siblings with no parent to list them, so the only trace of the one before is
        // its name. A record that itself redefines is skipped over: after 01 A and 01 B REDEFINES
        // A, a third record may redefine A but not B.
        if (item.parent == kNone) {
            if (m_lastRecordName.isEmpty() || m_lastRecordName != wanted)
                fail(name, m_lastRecordName.isEmpty()
                               ? QStringLiteral("there is no record before this one to redefine")
                               : QStringLiteral("REDEFINES %1: only %2, the record before this "
                                                "one, can be redefined here")
                                     .arg(wanted, m_lastRecordName));
            // Tells finishRecord to leave m_lastRecordName alone, so that the original stays the
            // one to redefine.
            m_recordRedefines = true;
            m_record->redefinesRecord = wanted;
            return;
        }
        const Item &parent = current(item.parent);
        // The item itself is the last child.
        if (parent.children.size() < 2)
            fail(name, QStringLiteral("there is no item before %1 at its level for it to redefine")
                           .arg(item.name));
        const int before = parent.children[parent.children.size() - 2];
        const Item &previous = current(before);
        // Keeps chains flat: with B redefining A, the next item must name A, and its redefines
        // holds A's index too. A redefinition therefore never points to another redefinition.
        const int original = previous.redefines != kNone ? previous.redefines : before;
        const Item &target = current(original);
        // FILLER is the name given to items that have none, so a matching name is not enough; such
        // an item cannot be redefined.
        if (target.name != wanted || target.isFiller())
            fail(
                name,
                QStringLiteral(
                    "REDEFINES %1: only %2, the item before it at its level, can be redefined here")
                    .arg(wanted, target.name));
        item.redefines = original;
    }

    void dependOn(int index, const Clauses &clauses) {
        const Token &name = *clauses.dependingOn;
        const QString wanted = name.text.toString().toUpper();
        int counter = kNone;
        // Only items before the table are candidates, its own groups among them. The search does
        // not stop at the first match, because a second one makes the name ambiguous and must be
        // reported.
        for (int at = 0; at < index; ++at) {
            const Item &candidate = current(at);
            if (candidate.name != wanted || !isQualifiedBy(at, clauses.dependingQualifiers))
                continue;
            if (counter != kNone)
                fail(name,
                     QStringLiteral("%1 names more than one item; qualify it with OF").arg(wanted));
            counter = at;
        }
        if (counter == kNone)
            fail(name,
                 QStringLiteral("DEPENDING ON %1: no item of that name comes before the table")
                     .arg(wanted));
        const Item &count = current(counter);
        if (count.category != Category::Numeric || count.scale != 0)
            fail(
                name,
                QStringLiteral("DEPENDING ON %1: the counter must be an integer item").arg(wanted));
        // Starts at the counter itself, then goes through its groups: a counter that repeats would
        // not give one single count.
        for (int at = counter; at != kNone; at = current(at).parent)
            if (current(at).isTable())
                fail(name, QStringLiteral("DEPENDING ON %1: the counter cannot be in a table")
                               .arg(wanted));
        // Starts at the parent, since the item itself is a table here. Within another table, each
        // entry of the outer one would vary in length.
        for (int at = current(index).parent; at != kNone; at = current(at).parent)
            if (current(at).isTable())
                fail(*clauses.occursToken,
                     QStringLiteral("a table with DEPENDING ON cannot be inside another table"));
        // Recorded only after every check has passed; from now on openItem refuses items outside
        // this table.
        current(index).dependingOn = counter;
        m_dependingTable = index;
    }

    bool isQualifiedBy(int item, const std::vector<Token> &qualifiers) const {
        // Each qualifier is looked for above the one before, and groups in between may be skipped:
        // for N in HDR in REC, both N OF HDR OF REC and N OF REC match, but N OF REC OF HDR does
        // not. With no qualifiers every item matches.
        int at = m_record->items[static_cast<size_t>(item)].parent;
        for (const Token &qualifier : qualifiers) {
            const QString name = qualifier.text.toString().toUpper();
            while (at != kNone && m_record->items[static_cast<size_t>(at)].name != name)
                at = m_record->items[static_cast<size_t>(at)].parent;
            if (at == kNone)
                return false;
            at = m_record->items[static_cast<size_t>(at)].parent;
        }
        return true;
    }

    void finishRecord() {
        // The first 01 or 77 of a copybook arrives here with no record to finish.
        if (!m_record)
            return;
        Record &record = *m_record;
        // An entry with no PICTURE is a group when items follow it, and otherwise must be
        // floating point.
        for (Item &item : record.items) {
            // Left until now because, at an entry's own period, nothing tells yet whether items
            // will follow under it. Groups that have children are passed over; layOutRecord works
            // out their lengths.
            if (!item.isGroup() || !item.children.empty())
                continue;
            if (!layOutWithoutPicture(item))
                throw CopybookError(
                    m_fileName, item.line, item.column,
                    QStringLiteral("%1 needs a PICTURE, or items under it").arg(item.name));
        }
        // Needs the length of every elementary item, so it must come after the loop above.
        layOutRecord(record, m_fileName, m_warnings);
        // Read before the record is moved away. Only a record that redefines none becomes the one
        // that later records may redefine.
        if (!m_recordRedefines)
            m_lastRecordName = record.name();
        m_recordRedefines = false;
        m_records.push_back(std::move(record));
        m_record.reset();
        m_inherited.clear();
        m_open.clear();
        m_last = kNone;
        m_dependingTable = kNone;
    }

    // An elementary item of a usage that takes no picture; false for any other usage.
    bool layOutWithoutPicture(Item &item) const {
        // Runs only for entries with neither a PICTURE nor children. False means that the usage
        // alone gives no size, which the caller reports as a missing PICTURE.
        switch (item.usage) {
        case Usage::Float:
        case Usage::FloatShort:
        case Usage::Double:
        case Usage::FloatLong:
            item.category = Category::FloatingPoint;
            item.length = item.usage == Usage::Float || item.usage == Usage::FloatShort ? 4 : 8;
            item.sign = SignPosition::None;
            return true;
        case Usage::BinaryChar:
        case Usage::BinaryShort:
        case Usage::BinaryLong:
        case Usage::BinaryDouble:
            // Relies on the enumeration listing the four in order of size: CHAR is 1 << 0 = 1
            // byte, SHORT 2, LONG 4 and DOUBLE 1 << 3 = 8. Their sign was already set by describe.
            item.length = 1 << (int(item.usage) - int(Usage::BinaryChar));
            break;
        case Usage::Pointer:
            item.length = m_dialect.pointerLength();
            item.sign = SignPosition::None;
            break;
        case Usage::Index:
            item.length = 4;
            item.sign = SignPosition::TrailingOverpunch;
            break;
        default:
            return false;
        }
        item.category = Category::Numeric;
        // Uses the length and sign set in the switch: a signed BINARY-SHORT of 2 bytes reaches
        // 32767 and gets 5 digits.
        item.digits = digitsOfBytes(item.length, item.sign != SignPosition::None);
        return true;
    }

    Tokenizer &m_tokens;
    // Held by reference, like the tokenizer, the dialect and the warnings, so the caller's objects
    // must outlive the parser.
    const QString &m_fileName;
    const QString &m_recordName;
    const Dialect &m_dialect;
    QStringList &m_warnings;
    std::vector<Record> m_records;
    // Empty before the first item and after finishRecord; current() and the functions that walk
    // the tree need it to be set.
    std::optional<Record> m_record;
    std::vector<Inherited> m_inherited; // one for each item of m_record
    std::vector<Open> m_open;           // the item just read and the groups above it
    // The item that clauses and level-88 entries apply to, as an index into m_record.
    int m_last = kNone;
    // The table with DEPENDING ON in this record. There is at most one, as items after it must be
    // inside it and a table of that kind cannot be inside another.
    int m_dependingTable = kNone;
    QString m_lastRecordName;       // of the last record that redefines none
    bool m_recordRedefines = false; // the record under construction redefines the one before
};

} // namespace

std::vector<Record> parseRecords(Tokenizer &tokens, const QString &fileName,
                                 const QString &recordName, const Dialect &dialect,
                                 QStringList &warnings) {
    // The parser lives only for this expression, so the references it holds cannot outlast the
    // arguments. Records come back in the order of the copybook; an error leaves by exception,
    // with no partial result.
    return Parser(tokens, fileName, recordName, dialect, warnings).parse();
}

} // namespace copybook::detail
