// SPDX-License-Identifier: MIT
#include "copybook/cobol_words.h"

#include <algorithm>

namespace copybook::detail {

namespace {

// Classifies single words of a data description, by lookup in constant tables or by testing
// characters, and keeps no state between calls. isClauseWord draws on the usage table and the
// three clause and refusal tables, so a word added to one of them also stops being usable as an
// entry's name. Figurative constants have a table of their own that it does not consult. Numbers
// go from isNumericLiteral through isFixedPoint and withoutSign down to isDigits.
constexpr int kMaxWordLength = 63; // GnuCOBOL's default

struct UsageWord {
    const char *word;
    Usage usage;
};

// A match is on the whole word, so each spelling needs its own row: COMP-3, COMPUTATIONAL-3 and
// PACKED-DECIMAL all give Packed.
constexpr UsageWord kUsages[] = {
    {"DISPLAY", Usage::Display},
    {"COMP", Usage::Binary},
    {"COMPUTATIONAL", Usage::Binary},
    {"COMP-4", Usage::Binary},
    {"COMPUTATIONAL-4", Usage::Binary},
    {"BINARY", Usage::Binary},
    {"COMP-5", Usage::NativeBinary},
    {"COMPUTATIONAL-5", Usage::NativeBinary},
    {"COMP-3", Usage::Packed},
    {"COMPUTATIONAL-3", Usage::Packed},
    {"PACKED-DECIMAL", Usage::Packed},
    {"COMP-1", Usage::Float},
    {"COMPUTATIONAL-1", Usage::Float},
    {"COMP-2", Usage::Double},
    {"COMPUTATIONAL-2", Usage::Double},
    {"COMP-6", Usage::UnsignedPacked},
    {"COMPUTATIONAL-6", Usage::UnsignedPacked},
    {"COMP-X", Usage::ByteBinary},
    {"COMPUTATIONAL-X", Usage::ByteBinary},
    {"BINARY-CHAR", Usage::BinaryChar},
    {"BINARY-SHORT", Usage::BinaryShort},
    {"BINARY-LONG", Usage::BinaryLong},
    {"BINARY-DOUBLE", Usage::BinaryDouble},
    {"FLOAT-SHORT", Usage::FloatShort},
    {"FLOAT-LONG", Usage::FloatLong},
    {"POINTER", Usage::Pointer},
    {"INDEX", Usage::Index},
    {"NATIONAL", Usage::National},
    {"DISPLAY-1", Usage::Dbcs},
};

// Usages COBOL has that the layout does not: refused by name.
constexpr const char *kOtherUsages[] = {
    "COMP-N", "PROGRAM-POINTER", "FUNCTION-POINTER", "PROCEDURE-POINTER", "OBJECT", "UTF-8",
};

// Clauses COBOL has that the layout does not: refused by name.
constexpr const char *kOtherClauses[] = {
    "EXTERNAL", "GLOBAL",      "RENAMES",  "BASED", "TYPEDEF", "CONSTANT", "ANY",
    "DYNAMIC",  "GROUP-USAGE", "PROPERTY", "SAME",  "SELECT",  "VOLATILE", "ALIGNED",
};

constexpr const char *kClauseWords[] = {
    "PIC",       "PICTURE", "USAGE",        "VALUE",        "VALUES",  "OCCURS",
    "REDEFINES", "SIGN",    "LEADING",      "TRAILING",     "JUST",    "JUSTIFIED",
    "BLANK",     "SYNC",    "SYNCHRONIZED", "SYNCHRONISED", "INDEXED",
};

// Taking the table by reference to its array type keeps its length, which the range-for needs; a
// plain pointer would not compile.
bool isOneOf(QStringView word, const auto &words) {
    for (const char *candidate : words)
        if (word.compare(QLatin1StringView(candidate), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

constexpr const char *kFigurativeConstants[] = {
    "ZERO",      "ZEROS",      "ZEROES", "SPACE",  "SPACES", "HIGH-VALUE", "HIGH-VALUES",
    "LOW-VALUE", "LOW-VALUES", "QUOTE",  "QUOTES", "NULL",   "NULLS",
};

} // namespace

std::optional<Usage> usageOf(QStringView word) {
    for (const UsageWord &candidate : kUsages)
        if (word.compare(QLatin1StringView(candidate.word), Qt::CaseInsensitive) == 0)
            return candidate.usage;
    return std::nullopt;
}

// usageOf is tested for holding a value, not for the value itself, so a usage whose enumerator is
// zero counts too.
bool isClauseWord(QStringView word) {
    return isOneOf(word, kClauseWords) || usageOf(word) || isOneOf(word, kOtherUsages) ||
           isOneOf(word, kOtherClauses);
}

// The empty check is needed because all_of is true for an empty range. The explicit range admits
// ASCII digits only, where QChar::isDigit would also take those of other scripts.
bool isDigits(QStringView word) {
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar ch) {
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    });
}

// Emptiness is tested first because front and back need a character. A word of 63 characters
// passes and one of 64 does not.
bool isName(QStringView word) {
    if (word.isEmpty() || word.size() > kMaxWordLength || word.front() == QLatin1Char('-') ||
        word.back() == QLatin1Char('-'))
        return false;
    bool letter = false;
    for (QChar ch : word) {
        const bool isLetter = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                              (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'));
        letter = letter || isLetter;
        if (!isLetter && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) &&
            ch != QLatin1Char('-') && ch != QLatin1Char('_'))
            return false;
    }
    // A digit may come first as long as a letter follows somewhere: "1ST-LINE" is a name, "100" is
    // not.
    return letter;
}

namespace {

// Removes one sign at most, so "+-5" becomes "-5", which isDigits then refuses.
QStringView withoutSign(QStringView word) {
    if (!word.isEmpty() && (word.front() == QLatin1Char('+') || word.front() == QLatin1Char('-')))
        return word.sliced(1);
    return word;
}

// "-12.5" loses its sign and splits into "12" and "5". ".5" passes because the point is at 0, "5."
// fails on its empty fraction, and "1.2.3" fails because the fraction "2.3" holds a point.
bool isFixedPoint(QStringView word) {
    word = withoutSign(word);
    const qsizetype point = word.indexOf(QLatin1Char('.'));
    if (point < 0)
        return isDigits(word);
    const QStringView fraction = word.sliced(point + 1);
    return isDigits(fraction) && (point == 0 || isDigits(word.first(point)));
}

} // namespace

bool isNumericLiteral(QStringView word) {
    // A floating-point literal is a mantissa with a point, E and a whole exponent: 1.5E+3.
    const qsizetype e = word.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return isFixedPoint(word);
    // "1.5E+3" splits into "1.5" and "+3", and both parts pass. "15E3" is refused for want of a
    // point, and "1.5E" because no digits follow the E.
    const QStringView mantissa = word.first(e);
    return mantissa.contains(QLatin1Char('.')) && isFixedPoint(mantissa) &&
           isDigits(withoutSign(word.sliced(e + 1)));
}

bool isOtherUsage(QStringView word) {
    return isOneOf(word, kOtherUsages);
}

bool isOtherClause(QStringView word) {
    return isOneOf(word, kOtherClauses);
}

bool isFigurativeConstant(QStringView word) {
    return isOneOf(word, kFigurativeConstants);
}

} // namespace copybook::detail
