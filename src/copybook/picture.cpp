// SPDX-License-Identifier: MIT
#include "copybook/picture.h"

#include <algorithm>
#include <vector>

namespace copybook::detail {

namespace {

// Turns a PICTURE string into a category, a length and, for numbers, digits and scale. Text passes
// first through readSymbols, which folds case and repeat counts into Symbols; analyzePicture then
// picks the category from the symbols present and hands plain numbers to numeric and N or G to
// doubleByte. Later steps rely on readSymbols having refused empty text, unknown symbols and zero
// counts. The first broken rule throws a PictureError, whose index points into the text as it was
// passed in.
struct Symbol {
    char16_t symbol; // upper case; 'C' for CR and 'D' for DB
    qint64 count;
    // Where the symbol starts in the text, so that a rule checked after the counts are folded can
    // still point at the character.
    qsizetype index;
};

// Symbols that make a picture numeric-edited and may not stand beside X or A. C and D here are the
// folded CR and DB; a plain B is an insertion.
bool isEditing(char16_t symbol) {
    switch (symbol) {
    case u'Z':
    case u'*':
    case u',':
    case u'.':
    case u'+':
    case u'-':
    case u'$':
    case u'C':
    case u'D':
        return true;
    default:
        return false;
    }
}

// Kept apart from isEditing because these may also stand in a text picture: X(3)/X(2) is valid,
// X(3),X(2) is not.
bool isInsertion(char16_t symbol) {
    return symbol == u'B' || symbol == u'0' || symbol == u'/';
}

// The picture's symbols with their repeat counts: X(30) is one X counted 30 times.
std::vector<Symbol> readSymbols(QStringView text) {
    if (text.isEmpty())
        throw PictureError{0, QStringLiteral("expected a PICTURE string")};
    // The index reported is that of the first character past the limit. The limit also bounds how
    // many repeat counts a picture can hold, which keeps the int sums further on from overflowing.
    if (text.size() > kMaxPictureLength)
        throw PictureError{
            kMaxPictureLength,
            QStringLiteral("a PICTURE string has at most %1 characters").arg(kMaxPictureLength)};
    std::vector<Symbol> symbols;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype index = at;
        char16_t symbol = text[at].toUpper().unicode();
        ++at;
        // Gives a zero character at the end of the text, so the tests that look ahead need no
        // bounds check of their own.
        const auto next = [&]() { return at < text.size() ? text[at].toUpper().unicode() : u'\0'; };
        // CR and DB are taken whole, before the switch, which knows neither C nor D; a C or D
        // without its partner is therefore refused there. The pair takes no repeat count: in CR(2)
        // the parenthesis is read as a symbol of its own and refused.
        if ((symbol == u'C' && next() == u'R') || (symbol == u'D' && next() == u'B')) {
            ++at;
            symbols.push_back(Symbol{symbol, 1, index});
            continue;
        }
        switch (symbol) {
        case u'9':
        case u'X':
        case u'A':
        case u'S':
        case u'V':
        case u'P':
        case u'Z':
        case u'*':
        case u',':
        case u'.':
        case u'+':
        case u'-':
        case u'$':
        case u'B':
        case u'0':
        case u'/':
        case u'N':
        case u'G':
            break;
        default:
            throw PictureError{index,
                               QStringLiteral("'%1' is not a PICTURE symbol").arg(text[index])};
        }
        qint64 count = 1;
        if (next() == u'(') {
            const qsizetype open = at;
            ++at;
            count = 0;
            // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
            // wrong number, hence the ASCII test.
            while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
                count = count * 10 + (text[at].unicode() - u'0');
                // Tested after each digit, so the count cannot overflow however many digits
                // follow.
                if (count > kMaxRecordLength)
                    throw PictureError{open + 1,
                                       QStringLiteral("a repeat count larger than a record can be "
                                                      "(%1 bytes)")
                                           .arg(kMaxRecordLength)};
                ++at;
            }
            // Covers "X()", "X(12" and "X(1A)". The end of the text is tested before text[at] is
            // read.
            if (at == open + 1 || at == text.size() || text[at] != QLatin1Char(')'))
                throw PictureError{open, QStringLiteral("expected a repeat count in parentheses")};
            if (count == 0)
                throw PictureError{open + 1, QStringLiteral("a repeat count is at least 1")};
            ++at;
        }
        symbols.push_back(Symbol{symbol, count, index});
    }
    return symbols;
}

// 9, S, V and P: digits, a sign, a decimal point and scaling positions.
Picture numeric(const std::vector<Symbol> &symbols) {
    // Starts from a fresh Picture, whose length grows with the 9s alone: S, V and P add no bytes,
    // so S9(3)V99 has length 5.
    Picture picture;
    picture.category = Category::Numeric;
    qint64 positions = 0;    // digit positions, 9 and P, left to right
    qint64 point = -1;       // digit positions before the decimal point
    qint64 lastNine = -1;    // the position of the last 9
    bool ninesEnded = false; // a P after a 9
    for (size_t at = 0; at < symbols.size(); ++at) {
        const Symbol &s = symbols[at];
        switch (s.symbol) {
        case u'S':
            if (picture.isSigned)
                throw PictureError{s.index, QStringLiteral("a PICTURE has one S at most")};
            if (at != 0 || s.count != 1)
                throw PictureError{s.index, QStringLiteral("S must be the first symbol of a "
                                                           "PICTURE, and only once")};
            picture.isSigned = true;
            break;
        case u'V':
            if (point >= 0 || s.count != 1)
                throw PictureError{s.index, QStringLiteral("a PICTURE has one V at most")};
            if (picture.scalingPositions > 0 && lastNine < 0)
                throw PictureError{s.index,
                                   QStringLiteral("V stands before the Ps that lead the 9s")};
            // Positions counted so far lie left of the point: 3 for 9(3)V99.
            point = positions;
            break;
        case u'P':
            // The Ps stand for digits between the point and the 9s: on one side of the 9s,
            // with the point beyond them.
            if (lastNine >= 0 && picture.scalingPositions > 0 && !ninesEnded)
                throw PictureError{s.index,
                                   QStringLiteral("P stands on one side of the 9s, not both")};
            if (lastNine >= 0 && point >= 0)
                throw PictureError{s.index, QStringLiteral("a P after the 9s stands before the V, "
                                                           "not after it")};
            // Set only after the leading-P test above, so that the second P of 999PP, a symbol of
            // its own, is not taken for one on the other side of the 9s.
            if (lastNine >= 0)
                ninesEnded = true;
            picture.scalingPositions += static_cast<int>(s.count);
            positions += s.count;
            break;
        case u'9':
            if (ninesEnded)
                throw PictureError{s.index,
                                   QStringLiteral("P must stand before or after all the 9s")};
            positions += s.count;
            lastNine = positions - 1;
            picture.length += static_cast<int>(s.count);
            break;
        }
    }
    if (lastNine < 0)
        throw PictureError{0, QStringLiteral("a numeric PICTURE needs at least one 9")};
    // The Ps count toward the limit too, though they take no storage.
    if (positions > kMaxNumericDigits)
        throw PictureError{0, QStringLiteral("a numeric item has at most %1 digits, not %2")
                                  .arg(kMaxNumericDigits)
                                  .arg(positions)};
    // Without a V, Ps that lead the 9s put the point before them, at 0; otherwise it stands after
    // the last position, trailing Ps included.
    if (point < 0)
        point = picture.scalingPositions > 0 && !ninesEnded ? 0 : positions;
    picture.digits = static_cast<int>(positions);
    // Counts the positions from the point to the last 9. 9(3)V99 has its last 9 at 4 and its point
    // at 3, giving 2; PPP999 gives 5 + 1 - 0 = 6; 999PP gives 2 + 1 - 5 = -2.
    picture.scale = static_cast<int>(lastNine + 1 - point);
    return picture;
}

// N or G alone: characters of two bytes each, the picture's length counting characters.
Picture doubleByte(const std::vector<Symbol> &symbols, QStringView text) {
    const char16_t kind = symbols.front().symbol;
    Picture picture;
    picture.category = kind == u'N' ? Category::National : Category::Dbcs;
    for (const Symbol &s : symbols) {
        if (s.symbol != kind)
            throw PictureError{s.index, QStringLiteral("'%1' cannot stand in a PICTURE with %2")
                                            .arg(text[s.index].toUpper(), QChar(kind))};
        picture.length += static_cast<int>(s.count);
    }
    // The length counts characters, so it is doubled to compare with a limit in bytes, in 64 bits.
    if (2 * qint64(picture.length) > kMaxRecordLength)
        throw PictureError{0, QStringLiteral("a PICTURE larger than a record can be (%1 bytes)")
                                  .arg(kMaxRecordLength)};
    return picture;
}

} // namespace

Picture analyzePicture(QStringView text) {
    const std::vector<Symbol> symbols = readSymbols(text);
    const auto doubleBytes = std::find_if(symbols.begin(), symbols.end(), [](const Symbol &s) {
        return s.symbol == u'N' || s.symbol == u'G';
    });
    if (doubleBytes != symbols.end()) {
        // An N or G further in means that the first symbol is of another kind, and that one is
        // reported. Once the first is N or G, doubleByte refuses whatever differs from it, G
        // beside N included.
        if (doubleBytes != symbols.begin())
            throw PictureError{
                symbols.front().index,
                QStringLiteral("'%1' cannot stand in a PICTURE with %2")
                    .arg(text[symbols.front().index].toUpper(), QChar(doubleBytes->symbol))};
        return doubleByte(symbols, text);
    }
    bool hasText = false; // X or A
    bool hasX = false;    // X, or a 9 beside an A
    bool edited = false;  // editing or insertion symbols
    qint64 length = 0;
    for (const Symbol &s : symbols) {
        hasText = hasText || s.symbol == u'X' || s.symbol == u'A';
        hasX = hasX || s.symbol == u'X' || s.symbol == u'9';
        edited = edited || isEditing(s.symbol) || isInsertion(s.symbol);
        // S, V and P take no byte, while CR and DB take two: Z(5)9.99CR comes to 5 + 1 + 1 + 2 + 2
        // = 11.
        if (s.symbol != u'S' && s.symbol != u'V' && s.symbol != u'P')
            length += s.symbol == u'C' || s.symbol == u'D' ? 2 : s.count;
    }
    if (length > kMaxRecordLength)
        throw PictureError{0, QStringLiteral("a PICTURE larger than a record can be (%1 bytes)")
                                  .arg(kMaxRecordLength)};
    Picture picture;
    picture.length = static_cast<int>(length);
    if (hasText) {
        // X, A and 9, with B, 0 and / inserted: text of its length.
        for (const Symbol &s : symbols)
            if (isEditing(s.symbol) || s.symbol == u'S' || s.symbol == u'V' || s.symbol == u'P')
                throw PictureError{s.index,
                                   QStringLiteral("'%1' cannot stand in a PICTURE with X or A")
                                       .arg(text[s.index].toUpper())};
        // An insertion leaves hasX alone, so A(5)BA(5) stays alphabetic, while A(5)9 becomes
        // alphanumeric.
        picture.category = hasX ? Category::Alphanumeric : Category::Alphabetic;
        return picture;
    }
    if (edited) {
        for (const Symbol &s : symbols)
            if (s.symbol == u'S')
                throw PictureError{s.index,
                                   QStringLiteral("an edited PICTURE takes no S; its sign is "
                                                  "+, -, CR or DB")};
        // V and P are accepted here and add nothing to the length; digits and scale stay 0, as the
        // item is handled as text.
        picture.category = Category::NumericEdited;
        return picture;
    }
    // Only 9, S, V and P can remain at this point, which is why the switch in numeric has no
    // default case.
    return numeric(symbols);
}

} // namespace copybook::detail
