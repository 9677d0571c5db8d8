// SPDX-License-Identifier: MIT
#include "copybook/initial_record.h"

#include "copybook/field_codec.h"
#include "copybook/record_walk.h"

#include <QChar>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace copybook {
namespace {

// A VALUE as bytes to lay into its item: the literal's own, padded with spaces, or a pattern
// repeated over the whole item (ALL and the figurative constants).
struct ValueBytes {
    std::string bytes;
    // Only layText reads this; an empty pattern is padded with spaces there even when this is set.
    bool repeated = false;
};

// The byte that a figurative constant fills an item with.
std::optional<char> figurativeByte(QStringView word, const CodePage &page) {
    // The whole word has to match, in upper case, so a quoted literal or a longer text that merely
    // contains one of these names gives nullopt and the caller reads it another way.
    const auto is = [&](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(),
                           [&](const char *name) { return word == QLatin1StringView(name); });
    };
    if (is({"ZERO", "ZEROS", "ZEROES"}))
        return page.zero();
    if (is({"SPACE", "SPACES"}))
        return page.space();
    // This constant and LOW-VALUE are fixed bytes, the same under every code page, while zero,
    // space and quote are asked of the page.
    if (is({"HIGH-VALUE", "HIGH-VALUES"}))
        return '\xFF';
    if (is({"LOW-VALUE", "LOW-VALUES", "NULL", "NULLS"}))
        return '\0';
    if (is({"QUOTE", "QUOTES"}))
        return char(page.fromUnicode(U'"'));
    return std::nullopt;
}

// The bytes of one literal as the tokenizer keeps it: 'text' or "text" with its quotes
// doubled inside, or X"hex". Returns the index just after its closing quote.
qsizetype literalBytes(const QString &text, qsizetype from, const Dialect &dialect,
                       std::string &out) {
    // The caller passes an index inside the text, at the opening quote or at the X before it.
    const bool hex = text.at(from).toUpper() == QLatin1Char('X');
    const qsizetype open = hex ? from + 1 : from;
    const QChar quote = text.at(open);
    QString content;
    qsizetype at = open + 1;
    for (; at < text.size(); ++at) {
        if (text.at(at) == quote) {
            // A doubled quote stands for one: 'IT''S' gives IT'S. Stepping over the second quote
            // keeps it from being taken for the closing one.
            if (at + 1 < text.size() && text.at(at + 1) == quote) {
                content += quote;
                ++at;
                continue;
            }
            break;
        }
        content += text.at(at);
    }
    // Hex digits are the stored bytes themselves and bypass the code page: X"C1" gives the single
    // byte C1 under any dialect.
    if (hex) {
        out += QByteArray::fromHex(content.toLatin1()).toStdString();
    } else {
        // The buffer starts with two bytes for each character and is then cut to the count that
        // encode returns, so no spare zero bytes reach the item.
        std::string bytes(std::size_t(content.size()) * 2, '\0');
        bytes.resize(std::size_t(dialect.codePage->encode(
            QStringView(content), bytes.data(), qsizetype(bytes.size()), dialect.substitute)));
        out += bytes;
    }
    // When the text ends without a closing quote this is one past its size, which still ends the
    // caller's loop.
    return at + 1;
}

// The value as bytes for an item that holds text (a group among them); a number is its text.
ValueBytes textValue(const QString &value, const Dialect &dialect) {
    ValueBytes result;
    QString rest = value;
    // ALL only sets the repetition; what follows it is read like any other value, so ALL "AB"
    // keeps the bytes of AB and layText repeats them.
    if (rest.startsWith(QLatin1StringView("ALL "))) {
        result.repeated = true;
        rest = rest.mid(4);
    }
    if (const std::optional<char> byte = figurativeByte(rest, *dialect.codePage)) {
        result.bytes.assign(1, *byte);
        result.repeated = true;
        return result;
    }
    // An empty value gives a null QChar here, takes the unquoted branch below and ends as no
    // bytes, which layText turns into spaces.
    const QChar first = rest.isEmpty() ? QChar() : rest.front();
    // Text without quotes is encoded as it stands. A numeric VALUE on a text item comes this way,
    // and so does the zero that editedZero builds.
    if (first != QLatin1Char('"') && first != QLatin1Char('\'') && first.toUpper() != u'X') {
        std::string bytes(std::size_t(rest.size()), '\0');
        dialect.codePage->encode(QStringView(rest), bytes.data(), rest.size(), dialect.substitute);
        result.bytes = bytes;
        return result;
    }
    // Literals joined by " & " are one.
    for (qsizetype at = 0; at < rest.size();) {
        // Each call appends to the same bytes, so "AB" & X"00" becomes three bytes, and each
        // literal may be of either form.
        at = literalBytes(rest, at, dialect, result.bytes);
        while (at < rest.size() && (rest.at(at) == u' ' || rest.at(at) == u'&'))
            ++at;
    }
    return result;
}

void layText(const ValueBytes &value, char *bytes, int length, char space) {
    // The check for empty bytes also keeps the remainder below from dividing by zero. AB over five
    // bytes gives ABABA.
    if (value.repeated && !value.bytes.empty()) {
        for (int i = 0; i < length; ++i)
            bytes[i] = value.bytes[std::size_t(i) % value.bytes.size()];
        return;
    }
    // A value longer than its item is cut without an error, and a shorter one is padded on the
    // right: in three bytes ABCDE leaves ABC, in five AB is followed by three spaces.
    const int used = std::min(length, int(value.bytes.size()));
    std::copy_n(value.bytes.data(), used, bytes);
    std::fill(bytes + used, bytes + length, space);
}

// A numeric literal as the codec reads a number: no plus sign, a digit before any point.
std::string numberText(QString literal) {
    // The sign comes off first, so that the test for a leading point sees the point: "+.5" becomes
    // "0.5", "-.5" becomes "-0.5" and "5." becomes "5".
    if (literal.startsWith(u'+'))
        literal.remove(0, 1);
    const bool negative = literal.startsWith(u'-');
    if (negative)
        literal.remove(0, 1);
    if (literal.startsWith(u'.'))
        literal.prepend(u'0');
    if (literal.endsWith(u'.'))
        literal.chop(1);
    return ((negative ? QStringLiteral("-") : QString()) + literal).toStdString();
}

bool isWideText(Category category) {
    return category == Category::National || category == Category::Dbcs;
}

// Numeric-edited items are not numbers here: their bytes are characters, so their VALUE is laid as
// text and their zero comes from editedZero.
bool isNumber(Category category) {
    return category == Category::Numeric || category == Category::FloatingPoint;
}

// The picture with each repetition written out: 9(3) is 999.
QString expandedPicture(const QString &picture) {
    QString out;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (picture.at(i) != u'(') {
            out += picture.at(i);
            continue;
        }
        const qsizetype close = picture.indexOf(u')', i);
        const int count = picture.mid(i + 1, close - i - 1).toInt();
        // The repeated character was already written once before its parenthesis, so only count -
        // 1 more are added: for 9(3) that is two. A count of 0 or 1 adds none.
        out += QString(std::max(0, count - 1), out.isEmpty() ? QChar() : out.back());
        i = close;
    }
    return out;
}

// Zero as a numeric-edited picture shows it, in ASCII: ZZ9.99 is "  0.00", -(4)9 is "    0",
// $$$9.99 is "  $0.00"; a picture with no 9 shows zero as spaces (or asterisks).
std::string editedZero(const QString &picture) {
    const QString expanded = expandedPicture(picture);
    std::string out;
    const bool anyNine = expanded.contains(u'9');
    const bool stars = expanded.contains(u'*');
    QChar floating;
    // A sign or currency character floats only when it occurs more than once; a single one is a
    // fixed insertion and leaves floating null.
    for (const QChar c : expanded) {
        if ((c == u'+' || c == u'-' || c == u'$') && expanded.count(c) > 1) {
            floating = c;
            break;
        }
    }
    // Leading positions stay suppressed until the first 9, or until the decimal point of a picture
    // that has a 9 somewhere.
    bool suppressing = true;
    int lastFloating = -1;
    for (qsizetype i = 0; i < expanded.size(); ++i) {
        const char c = char(expanded.at(i).toUpper().toLatin1());
        // In a picture of asterisks without any 9 the insertion characters stay visible, so ***.**
        // shows zero as "***.**".
        const bool suppressed = suppressing && (anyNine || !stars);
        if (c == '9' || (c == '.' && anyNine)) {
            // The floating character lands in the last floating place passed, just before the
            // first shown character: $$.99 gives " $.00". A floating minus stays blank, because
            // zero is not negative.
            if (suppressing && lastFloating >= 0 && floating != u'-')
                out[std::size_t(lastFloating)] = char(floating.toLatin1());
            suppressing = false;
            out += c == '9' ? '0' : '.';
        } else if (QChar(c) == floating) {
            lastFloating = suppressing ? int(out.size()) : lastFloating;
            out += suppressing ? ' ' : '0';
        } else if (c == 'Z' || c == '*') {
            out += suppressing ? (c == '*' ? '*' : ' ') : '0';
        } else if (c == ',' || c == 'B' || c == '0' || c == '/' || c == '.') {
            // While zeros are suppressed, an insertion character is replaced by the fill too:
            // Z,ZZ9 gives four spaces and a 0.
            out += suppressed ? (stars ? '*' : ' ') : (c == 'B' ? ' ' : c);
        } else if (c == '+') {
            out += '+';
        } else if (c == 'C' || c == 'D' || c == 'R' || c == '-') {
            // These belong to CR, DB and the minus sign, which show only for negative values; they
            // still take up their places.
            out += ' ';
        } else if (c != 'V' && c != 'P') {
            // V and P take no place in the item, so they add nothing; anything else, such as a
            // single $, is copied.
            out += c;
        }
    }
    if (!anyNine && !stars)
        std::fill(out.begin(), out.end(), ' ');
    return out;
}

// Builds the bytes of one record. They begin as all spaces, so initialize only has to write the
// items that start as something else. It keeps references to the record and the dialect, which
// must outlive it.
class InitialRecord {
public:
    InitialRecord(const Record &record, const Dialect &dialect)
        : m_record(record), m_dialect(dialect),
          m_bytes(std::size_t(record.maxLength()), dialect.codePage->space()),
          m_covered(record.items.size()), m_redefining(record.items.size()) {
        // One pass is enough because a parent comes before its children in items, so its two flags
        // are already final when a child reads them.
        for (std::size_t i = 0; i < record.items.size(); ++i) {
            const Item &item = record.items[i];
            const std::size_t parent = std::size_t(item.parent);
            const bool top = item.parent == kNone;
            m_covered[i] = !item.value.isEmpty() || (!top && m_covered[parent]);
            m_redefining[i] = item.redefines != kNone || (!top && m_redefining[parent]);
        }
    }

    // Can be called once only, as it moves the buffer out. Items that redefine another, and those
    // below them, are passed over so that they don't overwrite the bytes of the item they share
    // storage with.
    std::string make() {
        m_record.forEachOccurrence([&](int item, std::span<const int> subscripts, int offset) {
            if (!m_redefining[std::size_t(item)])
                initialize(item, Location{m_record, item, offset, subscripts});
        });
        return std::move(m_bytes);
    }

private:
    // An item's own VALUE is laid even below a group that has one. The other branches require that
    // no group above has a VALUE, since the default would overwrite part of that group's bytes.
    // Whatever matches no branch keeps its spaces.
    void initialize(int index, const Location &where) {
        const Item &item = m_record.items[std::size_t(index)];
        char *bytes = m_bytes.data() + where.offset;
        if (!item.value.isEmpty()) {
            layValue(item, bytes, where);
        } else if (!m_covered[std::size_t(index)] && isNumber(item.category)) {
            FieldCodec(item, m_dialect).encode("0", bytes, where);
        } else if (!m_covered[std::size_t(index)] && isWideText(item.category)) {
            // GnuCOBOL starts national items as low-values; otherwise they are blanks of two
            // bytes.
            if (m_dialect.compiler == Compiler::GnuCobol && item.category == Category::National)
                std::fill(bytes, bytes + item.length, '\0');
            else
                FieldCodec(item, m_dialect).encode("", bytes, where);
        } else if (!m_covered[std::size_t(index)] && item.category == Category::NumericEdited &&
                   !item.blankWhenZero) {
            // The edited zero is built in ASCII, and textValue then converts it to the dialect's
            // code page. Items with BLANK WHEN ZERO don't come here, as spaces are already their
            // zero.
            const QString zero = QString::fromLatin1(editedZero(item.picture));
            layText(textValue(zero, m_dialect), bytes, item.length, m_dialect.codePage->space());
        }
    }

    void layValue(const Item &item, char *bytes, const Location &where) const {
        const QString &value = item.value;
        const CodePage &page = *m_dialect.codePage;
        if (!isNumber(item.category)) {
            layText(textValue(value, m_dialect), bytes, item.length, page.space());
            return;
        }
        const QString rest = value.startsWith(QLatin1StringView("ALL ")) ? value.mid(4) : value;
        const QChar first = value.front();
        // This must come before the test for figurative constants, which knows ZERO as well and
        // would fill the item with zero characters. Encoding "0" gives a valid zero in the item's
        // own usage, such as packed or binary.
        if (rest.startsWith(QLatin1StringView("ZERO"))) {
            FieldCodec(item, m_dialect).encode("0", bytes, where);
        } else if (figurativeByte(rest, page)) {
            // SPACES, HIGH-VALUES and the like fill the number's bytes directly, without the
            // codec, whether or not they form a valid number.
            layText(textValue(value, m_dialect), bytes, item.length, page.space());
        } else if (first.isDigit() || first == u'+' || first == u'-' || first == u'.') {
            // The test looks at the value with any ALL still in front, so a quoted literal and ALL
            // before digits both end in the error below.
            FieldCodec(item, m_dialect).encode(numberText(value), bytes, where);
        } else {
            throw FieldError::writing(where,
                                      QStringLiteral("its VALUE %1 is not a number").arg(value));
        }
    }

    const Record &m_record;
    const Dialect &m_dialect;
    std::string m_bytes;
    std::vector<char> m_covered;    // it or a group above it has a VALUE
    std::vector<char> m_redefining; // it or a group above it REDEFINES another
};

} // namespace

// Throws what the codec or layValue throws, in which case no partly filled record is returned.
std::string initialRecord(const Record &record, const Dialect &dialect) {
    if (record.items.empty())
        return {};
    return InitialRecord(record, dialect).make();
}

} // namespace copybook
