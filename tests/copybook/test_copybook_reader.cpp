// SPDX-License-Identifier: MIT
#include "copybook/reader.h"
#include "copybook/record_walk.h"

#include <QDir>
#include <QTest>

#include <vector>

using copybook::Category;
using copybook::Copybook;
using copybook::CopybookError;
using copybook::Item;
using copybook::kNone;
using copybook::Record;
using copybook::SignPosition;
using copybook::Usage;

namespace {

// Fixed format: the sequence area blank, code from column 8.
QString fixed(const QStringList &lines) {
    // Seven blanks fill columns 1 to 7, so a character at index i of a line lands in column i + 8.
    // The expected columns in malformed_data() follow from this: in "    05  A PIC X." the X is at
    // index 14, hence column 22. Changing the prefix shifts those columns and would move code into
    // the sequence or indicator area.
    QString text;
    for (const QString &line : lines)
        text += QStringLiteral("       ") + line + QLatin1Char('\n');
    return text;
}

// Searches the records in order and returns the first item with this full path, as a reference
// into the book. The book must therefore outlive the result, so callers keep it in a named
// variable instead of passing a temporary.
const Item &itemAt(const Copybook &book, const QString &path) {
    for (const Record &record : book.records) {
        const int index = record.find(path);
        if (index != kNone)
            return record.items[static_cast<size_t>(index)];
    }
    // A path that is not there is a mistake in the test itself, and there is no item to return a
    // reference to. qFatal ends the whole run here, so later tests do not run either.
    qFatal("no item %s", qPrintable(path));
}

// Reads a copybook that must be read; an error is reported as the failure of the test.
bool readInto(Copybook &book, const QString &text, const copybook::ReadOptions &options = {}) {
    // The exception is turned into a bool so that the caller can wrap the call in QVERIFY, which
    // returns from the test function on failure. When read() throws, the assignment does not
    // happen and the book stays as the caller passed it, so it must not be examined after a false.
    try {
        book = copybook::read(text, QStringLiteral("t.cpy"), options);
        return true;
    } catch (const CopybookError &error) {
        // QVERIFY reports no more than that readInto was false. This line puts the reader's own
        // message, with its file, line and column, into the test log.
        qWarning("%s", error.what());
        return false;
    }
}

// Whether the item or a group above it redefines another.
bool isRedefinition(const Record &record, int item) {
    // Climbs from the item through the parent indices until kNone, checking each level. An item
    // inside a redefining group has no REDEFINES of its own, yet it still lies over bytes that
    // another item describes, so looking at the item alone would miss it.
    for (int at = item; at != kNone; at = record.items[static_cast<size_t>(at)].parent)
        if (record.items[static_cast<size_t>(at)].redefines != kNone)
            return true;
    return false;
}

// Reads one of the sample copybooks from the directory that the build passes in as
// COPYBOOK_CORPUS. Errors are not caught here: a CopybookError leaves the calling test as an
// exception.
Copybook corpus(const char *file) {
    return copybook::readFile(
        QDir(QStringLiteral(COPYBOOK_CORPUS)).filePath(QLatin1StringView(file)));
}

} // namespace

// Qt Test calls each private slot as a test. Where a slot has a twin ending in _data, the twin
// runs first and fills a table, and the slot then runs once for each row. The column names are
// matched as strings at run time, so a renamed column must also be renamed in its QFETCH or QTEST.
class TestCopybookReader : public QObject {
    Q_OBJECT

private slots:
    // One elementary item each: what its picture, usage and sign clauses make of it.
    void elementaryItems_data() {
        // The columns must be declared before the first row, and each row streams its values in
        // this same order. Qt checks the types but not the meaning, so two int columns swapped by
        // mistake would pass as wrong expectations.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Category>("category");
        QTest::addColumn<Usage>("usage");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("scalingPositions");
        QTest::addColumn<int>("scale");
        QTest::addColumn<SignPosition>("sign");

        // Keeps the parameters in column order after the entry. The four ints are length in bytes,
        // digits, scaling positions and scale; they are easy to swap in a new row because nothing
        // tells them apart by type.
        const auto row = [](const char *name, const char *entry, Category category, Usage usage,
                            int length, int digits, int scaling, int scale, SignPosition sign) {
            QTest::newRow(name) << QString::fromLatin1(entry) << category << usage << length
                                << digits << scaling << scale << sign;
        };
        using C = Category;
        using U = Usage;
        using S = SignPosition;
        // Items that are not numeric report 0 digits, 0 scale and no sign, whatever their picture,
        // so here the length carries the test.
        row("text", "PIC X(30)", C::Alphanumeric, U::Display, 30, 0, 0, 0, S::None);
        row("text, PICTURE IS", "PICTURE IS XXX", C::Alphanumeric, U::Display, 3, 0, 0, 0, S::None);
        row("alphabetic", "PIC A(4)", C::Alphabetic, U::Display, 4, 0, 0, 0, S::None);
        row("mixed", "PIC X9A", C::Alphanumeric, U::Display, 3, 0, 0, 0, S::None);
        // The insertion symbols B, 0 and / each take a byte: five places of X and B in XXBXX, then
        // 0, X, / and X make 9. They do not make a picture with X numeric-edited.
        row("text with insertions", "PIC XXBXX0X/X", C::Alphanumeric, U::Display, 9, 0, 0, 0,
            S::None);
        // Picture symbols and words are read in either case. Five digits and a sign half-byte make
        // six half-bytes, so 3 bytes. A signed item without a SIGN clause reports a trailing
        // overpunch even when its usage is not DISPLAY.
        row("lower case", "pic s9(3)v99 comp-3", C::Numeric, U::Packed, 3, 5, 0, 2,
            S::TrailingOverpunch);
        row("zoned", "PIC 9(5)", C::Numeric, U::Display, 5, 5, 0, 0, S::None);
        // Neither S nor V takes a byte: 5 digits before the point and 2 after it make 7 bytes, and
        // the sign shares the last one.
        row("zoned signed", "PIC S9(5)V99", C::Numeric, U::Display, 7, 7, 0, 2,
            S::TrailingOverpunch);
        // Repeat counts add up across the picture, with or without parentheses: 2 + 2 + 1 + 1
        // gives 6 digits, of which the two after V are the scale.
        row("repeat counts mixed", "PIC S9(2)9(2)V9(1)9", C::Numeric, U::Display, 6, 6, 0, 2,
            S::TrailingOverpunch);
        row("fraction only", "PIC V999", C::Numeric, U::Display, 3, 3, 0, 3, S::None);
        // Each P counts as a digit and moves the decimal point but takes no storage. The stored
        // 123 means 0.000123, so there are 6 digits and a scale of 6 in 3 bytes.
        row("leading scaling", "PIC PPP999", C::Numeric, U::Display, 3, 6, 3, 6, S::None);
        // Shows that the size comes from the stored digits and not from the digit count. Two 9s
        // and a sign fit in 2 packed bytes; counting the two Ps as stored would give 3.
        row("leading scaling after V", "PIC SVPP99 COMP-3", C::Numeric, U::Packed, 2, 4, 2, 4,
            S::TrailingOverpunch);
        // Ps after the 9s make the scale negative: the stored 123 means 12300, so the scale is -2
        // while the digits are 5.
        row("trailing scaling", "PIC 999PP", C::Numeric, U::Display, 3, 5, 2, -2, S::None);
        // The item has 7 digits but stores 4, so it stays in a two-byte binary. Choosing the size
        // by all 7 would give 4 bytes.
        row("trailing scaling binary", "PIC S9(4)P(3) COMP", C::Numeric, U::Binary, 2, 7, 3, -3,
            S::TrailingOverpunch);
        row("sign trailing", "PIC S9(3) SIGN TRAILING", C::Numeric, U::Display, 3, 3, 0, 0,
            S::TrailingOverpunch);
        row("sign leading", "PIC S9(3) SIGN IS LEADING", C::Numeric, U::Display, 3, 3, 0, 0,
            S::LeadingOverpunch);
        row("sign leading, no SIGN word", "PIC S9(3) LEADING", C::Numeric, U::Display, 3, 3, 0, 0,
            S::LeadingOverpunch);
        // SEPARATE gives the sign a byte of its own: 3 digits plus 1 is 4. The word CHARACTER
        // after it, as in the next row, is optional.
        row("sign trailing separate", "PIC S9(3) SIGN TRAILING SEPARATE", C::Numeric, U::Display, 4,
            3, 0, 0, S::TrailingSeparate);
        row("sign leading separate character", "PIC S9V9 SIGN IS LEADING SEPARATE CHARACTER",
            C::Numeric, U::Display, 3, 2, 0, 1, S::LeadingSeparate);
        // The binary rows stand on the edges of the size classes with the default options: 1 to 4
        // digits take 2 bytes, 5 to 9 take 4, and 10 to 18 take 8. The synonyms COMP,
        // COMPUTATIONAL, COMP-4 and BINARY all give the same usage.
        row("binary 1 digit", "PIC 9 COMP", C::Numeric, U::Binary, 2, 1, 0, 0, S::None);
        row("binary 4 digits", "PIC S9(4) COMPUTATIONAL", C::Numeric, U::Binary, 2, 4, 0, 0,
            S::TrailingOverpunch);
        row("binary 5 digits", "PIC 9(5) COMP-4", C::Numeric, U::Binary, 4, 5, 0, 0, S::None);
        // Decimals count towards the size like other digits: 7 + 2 is 9, the largest number that
        // still fits in 4 bytes.
        row("binary 9 digits", "PIC S9(7)V99 BINARY", C::Numeric, U::Binary, 4, 9, 0, 2,
            S::TrailingOverpunch);
        row("binary 10 digits", "PIC 9(10) USAGE IS COMPUTATIONAL-4", C::Numeric, U::Binary, 8, 10,
            0, 0, S::None);
        row("binary 18 digits", "PIC S9(18) USAGE BINARY", C::Numeric, U::Binary, 8, 18, 0, 0,
            S::TrailingOverpunch);
        // IBM gives every binary usage the same sizes; GnuCOBOL keeps one byte for a COMP-5
        // of one or two digits.
        row("native binary 1 digit", "PIC 9 COMP-5", C::Numeric, U::NativeBinary, 2, 1, 0, 0,
            S::None);
        row("native binary 5 digits", "PIC S9(5) COMPUTATIONAL-5", C::Numeric, U::NativeBinary, 4,
            5, 0, 0, S::TrailingOverpunch);
        row("native binary 18 digits", "PIC 9(18) COMP-5", C::Numeric, U::NativeBinary, 8, 18, 0, 0,
            S::None);
        // A packed item holds two digits a byte and keeps the last half-byte for the sign, signed
        // or not. The length is digits / 2 + 1, rounded down: 1 digit takes 1 byte, 2 take 2, 8
        // take 5, 18 take 10 and 38 take 20.
        row("packed 1 digit", "PIC 9 COMP-3", C::Numeric, U::Packed, 1, 1, 0, 0, S::None);
        row("packed 2 digits", "PIC S99 PACKED-DECIMAL", C::Numeric, U::Packed, 2, 2, 0, 0,
            S::TrailingOverpunch);
        row("packed 8 digits", "PIC 9(8) COMP-3", C::Numeric, U::Packed, 5, 8, 0, 0, S::None);
        row("packed 18 digits", "PIC S9(18) COMPUTATIONAL-3", C::Numeric, U::Packed, 10, 18, 0, 0,
            S::TrailingOverpunch);
        row("packed 38 digits", "PIC S9(20)V9(18) COMP-3", C::Numeric, U::Packed, 20, 38, 0, 18,
            S::TrailingOverpunch);
        row("zoned 38 digits", "PIC 9(38)", C::Numeric, U::Display, 38, 38, 0, 0, S::None);
        // Floating-point usages fix the length by themselves and have no picture, so digits and
        // scale stay 0.
        row("float", "COMP-1", C::FloatingPoint, U::Float, 4, 0, 0, 0, S::None);
        row("double", "USAGE IS COMPUTATIONAL-2", C::FloatingPoint, U::Double, 8, 0, 0, 0, S::None);
        // Every symbol that prints takes a byte, and CR takes two: ZZ,ZZ9 is 6, .99 is 3 and CR is
        // 2, together 11. Edited items report no digits, scale or sign, even though they show a
        // number.
        row("edited credit", "PIC ZZ,ZZ9.99CR", C::NumericEdited, U::Display, 11, 0, 0, 0, S::None);
        row("edited debit, currency", "PIC $$,$$9.99DB", C::NumericEdited, U::Display, 11, 0, 0, 0,
            S::None);
        row("edited floating plus", "PIC +++9", C::NumericEdited, U::Display, 4, 0, 0, 0, S::None);
        row("edited stars", "PIC ***,**9", C::NumericEdited, U::Display, 7, 0, 0, 0, S::None);
        // V prints nothing, so it adds no byte: 5 + 2 is 7. Compare the last edited row, where a
        // real point does count: the minus, three 9s, the point and two 9s are also 7.
        row("edited with V", "PIC Z(5)V99", C::NumericEdited, U::Display, 7, 0, 0, 0, S::None);
        // A picture of 9s alone would be numeric; the slashes are what make it edited. Eight
        // digits and two slashes take 10 bytes.
        row("edited date", "PIC 99/99/9999", C::NumericEdited, U::Display, 10, 0, 0, 0, S::None);
        row("edited blanks and zeros", "PIC 9(3)B0", C::NumericEdited, U::Display, 5, 0, 0, 0,
            S::None);
        row("edited minus and point", "PIC -9(3).99", C::NumericEdited, U::Display, 7, 0, 0, 0,
            S::None);
        // The usages beyond IBM's classic ones; those of no picture have the digits of their
        // bytes' range.
        row("binary-char", "BINARY-CHAR", C::Numeric, U::BinaryChar, 1, 3, 0, 0,
            S::TrailingOverpunch);
        // UNSIGNED changes the sign and not the digit count. One byte reaches 255, three digits;
        // two bytes reach 65535, five; four reach 4294967295, ten.
        row("binary-char unsigned", "BINARY-CHAR UNSIGNED", C::Numeric, U::BinaryChar, 1, 3, 0, 0,
            S::None);
        row("binary-short signed", "USAGE BINARY-SHORT SIGNED", C::Numeric, U::BinaryShort, 2, 5, 0,
            0, S::TrailingOverpunch);
        row("binary-long", "BINARY-LONG", C::Numeric, U::BinaryLong, 4, 10, 0, 0,
            S::TrailingOverpunch);
        // Eight unsigned bytes reach 18446744073709551615, which has 20 digits. That is over the
        // limit of 18 that applies to a binary item with a picture, so the two must not share one
        // check.
        row("binary-double unsigned", "USAGE IS BINARY-DOUBLE UNSIGNED", C::Numeric,
            U::BinaryDouble, 8, 20, 0, 0, S::None);
        // COMP-6 has no sign half-byte, so the length is the digits halved and rounded up. Five
        // digits take 3 bytes, and so do the six of the next row, where COMP-3 would need 4.
        row("comp-6 odd digits", "PIC 9(5) COMP-6", C::Numeric, U::UnsignedPacked, 3, 5, 0, 0,
            S::None);
        row("comp-6 even digits", "PIC 9(4)V99 COMPUTATIONAL-6", C::Numeric, U::UnsignedPacked, 3,
            6, 0, 2, S::None);
        // With a picture of X the count gives the bytes, and the digits come from their range:
        // three bytes reach 16777215, which has 8 digits.
        row("comp-x of bytes", "PIC X(3) COMP-X", C::Numeric, U::ByteBinary, 3, 8, 0, 0, S::None);
        // With a picture of 9s it works the other way round: the item gets the fewest bytes that
        // hold its largest value. 9999999 is below 2 to the 24th, so 3 bytes are enough, a size
        // that the 2, 4 and 8 classes of COMP do not have.
        row("comp-x of 7 digits", "PIC 9(7) COMP-X", C::Numeric, U::ByteBinary, 3, 7, 0, 0,
            S::None);
        row("comp-x signed", "PIC S9(3) COMP-X", C::Numeric, U::ByteBinary, 2, 3, 0, 0,
            S::TrailingOverpunch);
        // Seven bytes reach about 7.2 times 10 to the 16th, which is less than seventeen 9s, so
        // the item needs the eighth byte.
        row("comp-x of 17 digits", "PIC 9(17) COMPUTATIONAL-X", C::Numeric, U::ByteBinary, 8, 17, 0,
            0, S::None);
        row("float-short", "FLOAT-SHORT", C::FloatingPoint, U::FloatShort, 4, 0, 0, 0, S::None);
        row("float-long", "USAGE FLOAT-LONG", C::FloatingPoint, U::FloatLong, 8, 0, 0, 0, S::None);
        // Four bytes is the size with the default options; binarySizes_data() has the dialect in
        // which a pointer takes 8.
        row("pointer", "USAGE IS POINTER", C::Numeric, U::Pointer, 4, 10, 0, 0, S::None);
        row("index", "INDEX", C::Numeric, U::Index, 4, 10, 0, 0, S::TrailingOverpunch);
        // N and G stand for two bytes a position, so N(5) is 10 bytes long. The length is in bytes
        // throughout, not in characters.
        row("national", "PIC N(5)", C::National, U::National, 10, 0, 0, 0, S::None);
        row("national usage", "PIC N(2) USAGE NATIONAL", C::National, U::National, 4, 0, 0, 0,
            S::None);
        row("double bytes", "PIC G(3)", C::Dbcs, U::Dbcs, 6, 0, 0, 0, S::None);
        // The usage decides the category for N: DISPLAY-1 makes it double-byte, while NATIONAL or
        // no usage makes it national.
        row("double bytes of N", "PIC NNN USAGE DISPLAY-1", C::Dbcs, U::Dbcs, 6, 0, 0, 0, S::None);
    }

    // Puts the entry into a record of its own as the one field F, adding the level, the name and
    // the period. Since F is alone, the record must be exactly as long as the item, which the last
    // check uses to catch a length that does not reach the record.
    void elementaryItems() {
        QFETCH(QString, entry);
        Copybook book;
        QVERIFY(readInto(book, fixed({QStringLiteral("01  R."),
                                      QStringLiteral("    05  F ") + entry + QLatin1Char('.')})));
        const Item &item = itemAt(book, QStringLiteral("R.F"));
        QTEST(item.category, "category");
        QTEST(item.usage, "usage");
        QTEST(item.length, "length");
        QTEST(item.digits, "digits");
        QTEST(item.scalingPositions, "scalingPositions");
        QTEST(item.scale, "scale");
        QTEST(item.sign, "sign");
        QCOMPARE(book.records.front().maxLength(), item.length);
    }

    // Where items land: groups, tables, redefinitions, inherited usage and sign.
    void offsets_data() {
        // The offset counts from 0 at the start of the record. The length is that of one
        // occurrence, and recordLength is that of the whole record with its tables at their
        // largest.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("recordLength");

        // A takes bytes 0 to 2. G starts at 3 with G1 in 2 bytes, G21 in 1 at offset 5 and G22 in
        // 3 packed bytes at 6, so G is 6 long. Z follows at 9 and the record has 10 bytes.
        const QString nested = fixed({
            QStringLiteral("01  R."),
            QStringLiteral("    05  A PIC X(3)."),
            QStringLiteral("    05  G."),
            QStringLiteral("        10  G1 PIC S9(4) COMP."),
            QStringLiteral("        10  G2."),
            QStringLiteral("            15  G21 PIC X."),
            QStringLiteral("            15  G22 PIC 9(5) COMP-3."),
            QStringLiteral("    05  Z PIC X."),
        });
        QTest::newRow("group") << nested << "R.G" << 3 << 6 << 10;
        QTest::newRow("nested group item") << nested << "R.G.G2.G22" << 6 << 3 << 10;
        QTest::newRow("after the groups") << nested << "R.Z" << 9 << 1 << 10;

        // One T is T1 with 1 byte and four U of 2, so 9 bytes; three of them take 27. H fills
        // bytes 0 and 1, so Z stands at 2 + 27 = 29. An item in a table gets the offset of its
        // first occurrence, as U does with 3. The INDEXED BY and KEY phrases take no space.
        const QString tables = fixed({
            QStringLiteral("01  R."),
            QStringLiteral("    05  H PIC X(2)."),
            QStringLiteral("    05  T OCCURS 3 TIMES INDEXED BY T-IX."),
            QStringLiteral("        10  T1 PIC X."),
            QStringLiteral("        10  U OCCURS 4 ASCENDING KEY IS U1."),
            QStringLiteral("            15  U1 PIC 9(3) COMP."),
            QStringLiteral("    05  Z PIC X."),
        });
        QTest::newRow("table: one occurrence") << tables << "R.T" << 2 << 9 << 30;
        QTest::newRow("table in a table") << tables << "R.T.U" << 3 << 2 << 30;
        QTest::newRow("item of a table in a table") << tables << "R.T.U.U1" << 3 << 2 << 30;
        QTest::newRow("after the tables") << tables << "R.Z" << 29 << 1 << 30;

        // B starts at 2, and both C and D go back to that offset without moving what follows: Z
        // stands at 8, after the 6 bytes of B. D may still name B with C in between, because C is
        // itself a redefinition. D is shorter than B, which leaves the layout alone.
        const QString redefined = fixed({
            QStringLiteral("01  R."),
            QStringLiteral("    05  A PIC X(2)."),
            QStringLiteral("    05  B PIC X(6)."),
            QStringLiteral("    05  C REDEFINES B."),
            QStringLiteral("        10  C1 PIC 9(4) COMP."),
            QStringLiteral("        10  C2 PIC X(4)."),
            QStringLiteral("    05  D REDEFINES B PIC X(3)."),
            QStringLiteral("    05  Z PIC X."),
        });
        QTest::newRow("redefining group") << redefined << "R.C" << 2 << 6 << 9;
        QTest::newRow("in a redefining group") << redefined << "R.C.C2" << 4 << 4 << 9;
        QTest::newRow("second redefinition") << redefined << "R.D" << 2 << 3 << 9;
        QTest::newRow("after redefinitions") << redefined << "R.Z" << 8 << 1 << 9;

        // P takes COMP-3 from the record and fills 3 bytes; B sets its own COMP over it. N and T
        // have to say DISPLAY again, or they would be packed too. N has 3 digits and the separate
        // sign of G, so 4 bytes from 5. F1 and F2 need no picture because COMP-2 comes from F:
        // they lie at 11 and 19, and the record ends at 27.
        const QString inherited = fixed({
            QStringLiteral("01  R COMP-3."),
            QStringLiteral("    05  P PIC S9(5)."),
            QStringLiteral("    05  B PIC 9(4) COMP."),
            QStringLiteral("    05  G SIGN LEADING SEPARATE."),
            QStringLiteral("        10  N PIC S9(3) DISPLAY."),
            QStringLiteral("        10  T PIC X(2) DISPLAY."),
            QStringLiteral("    05  F USAGE COMP-2."),
            QStringLiteral("        10  F1."),
            QStringLiteral("        10  F2."),
        });
        QTest::newRow("usage of the group") << inherited << "R.P" << 0 << 3 << 27;
        QTest::newRow("own usage over the group's") << inherited << "R.B" << 3 << 2 << 27;
        QTest::newRow("sign of the group") << inherited << "R.G.N" << 5 << 4 << 27;
        QTest::newRow("floats from the group") << inherited << "R.F.F2" << 19 << 8 << 27;

        // A variable table is laid out at its most occurrences: 20 times 3 bytes is 60, after the
        // 2 bytes of the counter. The least count may be 0, and the counter may be qualified by
        // the name of the record.
        const QString depending = fixed({
            QStringLiteral("01  R."),
            QStringLiteral("    05  N PIC S9(4) COMP."),
            QStringLiteral("    05  G."),
            QStringLiteral("        10  T OCCURS 0 TO 20 DEPENDING ON N OF R."),
            QStringLiteral("            15  T1 PIC X(3)."),
        });
        QTest::newRow("table with DEPENDING ON, at its largest")
            << depending << "R.G" << 2 << 60 << 62;

        const QString levels = fixed({
            QStringLiteral("1   R."),
            QStringLiteral("    5   A PIC X."),
            QStringLiteral("    5   B PIC X."),
        });
        QTest::newRow("one-digit levels") << levels << "R.B" << 1 << 1 << 2;

        // Values do not change the layout: 8, 4, 2 and 2 bytes put E at 16. What is tested is that
        // they can be read at all, above all that the point within 1.5E+3 or -.5 is not taken for
        // the period that ends the entry.
        const QString values = fixed({
            QStringLiteral("01  R VALUE ALL SPACES."),
            QStringLiteral("    05  A COMP-2 VALUE 1.5E+3."),
            QStringLiteral("    05  B COMP-1 VALUE -2.0e-1."),
            QStringLiteral("    05  C PIC S9V9 VALUE -.5."),
            QStringLiteral("    05  D PIC X(2) VALUE X'C1C2'."),
            QStringLiteral("    05  E PIC X(4) VALUE 'AB' & \"CD\"."),
        });
        QTest::newRow("values of every kind") << values << "R.E" << 16 << 4 << 20;
    }

    // Rows of one copybook share the same text, but each row reads it anew, so a failure names the
    // one item that landed wrong.
    void offsets() {
        QFETCH(QString, text);
        QFETCH(QString, path);
        Copybook book;
        QVERIFY(readInto(book, text));
        const Item &item = itemAt(book, path);
        QTEST(item.offset, "offset");
        QTEST(item.length, "length");
        QTEST(book.records.front().maxLength(), "recordLength");
    }

    // What IBM's compiler takes though the standard does not: a table with DEPENDING ON and
    // no least count, and a redefinition below 01 longer than what it redefines, which makes
    // its group longer with a warning.
    void whatIbmTakes() {
        Copybook book;
        QVERIFY(readInto(book, fixed({
                                   QStringLiteral("01  R."),
                                   QStringLiteral("    05  G."),
                                   QStringLiteral("        10  A PIC X(4)."),
                                   QStringLiteral("        10  B REDEFINES A PIC X(9)."),
                                   QStringLiteral("        10  C PIC X(2)."),
                                   QStringLiteral("    05  N PIC 99."),
                                   QStringLiteral("    05  T PIC X OCCURS 80 DEPENDING ON N."),
                               })));
        // B takes 9 bytes over the 4 of A, so C moves to offset 9 and G becomes 11 long. The
        // record is then 11 for G, 2 for N and 80 for T, which is the 93 checked at the end.
        QCOMPARE(itemAt(book, QStringLiteral("R.G")).length, 11);
        QCOMPARE(itemAt(book, QStringLiteral("R.G.C")).offset, 9);
        // The position in the warning is that of the level number of B: eight blanks of the line
        // plus seven of the fixed prefix put it in column 16. A warning does not stop the read, so
        // the book is filled as well.
        QCOMPARE(book.warnings,
                 QStringList{QStringLiteral("t.cpy:4:16: warning: B takes 9 bytes, more than the 4 "
                                            "of A, which it redefines; G grows to hold it")});
        const Item &table = itemAt(book, QStringLiteral("R.T"));
        // OCCURS 80 DEPENDING ON with no TO gives 80 as the most and leaves out the least, which
        // becomes 1 and not 0.
        QCOMPARE(table.occursMin, 1);
        QCOMPARE(table.occursMax, 80);
        QCOMPARE(book.records.front().maxLength(), 93);
    }

    // The bytes of a binary item by its digits (P not among them) in each compiler's sizes.
    void binarySizes_data() {
        // The three size columns are named after the dialects in binarySizes(), which looks each
        // of them up by that name.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("ibm");
        QTest::addColumn<int>("gnucobol");
        QTest::addColumn<int>("gnucobol248");
        QTest::newRow("one digit COMP") << "PIC 9 COMP" << 2 << 1 << 2;
        QTest::newRow("two digits BINARY") << "PIC S99 BINARY" << 2 << 1 << 2;
        // Under the third dialect COMP and COMP-5 part ways: one digit of COMP takes 2 bytes,
        // while COMP-5 of one or two digits stays at 1.
        QTest::newRow("two digits COMP-5") << "PIC S99 COMP-5" << 2 << 1 << 1;
        // The Ps are not stored, so this is an item of one digit. Counted as three digits it would
        // take 2 bytes in the GnuCOBOL dialects.
        QTest::newRow("one digit COMP-5 scaled") << "PIC 9PP COMP-5" << 2 << 1 << 1;
        QTest::newRow("three digits COMP-5") << "PIC 999 COMP-5" << 2 << 2 << 2;
        QTest::newRow("four digits COMP-4") << "PIC S9(4) COMP-4" << 2 << 2 << 2;
        QTest::newRow("five digits") << "PIC 9(5) COMP" << 4 << 4 << 4;
        QTest::newRow("nine digits COMP-5") << "PIC S9(9) COMP-5" << 4 << 4 << 4;
        QTest::newRow("ten digits") << "PIC 9(10) COMP" << 8 << 8 << 8;
        // GnuCOBOL's pointers are a 64-bit PC's; the sizes of the other usages are their own.
        QTest::newRow("pointer") << "POINTER" << 4 << 8 << 8;
        QTest::newRow("comp-x") << "PIC 9(5) COMP-X" << 3 << 3 << 3;
        QTest::newRow("binary-short") << "BINARY-SHORT" << 2 << 2 << 2;
    }

    // Reads one and the same text once for each dialect, with a fresh book each time, and compares
    // the length of F with the column of that dialect.
    void binarySizes() {
        QFETCH(QString, picture);
        const QString text = fixed(
            {QStringLiteral("01  R."), QStringLiteral("    05  F ") + picture + QLatin1Char('.')});
        // Starts from the GnuCOBOL dialect and replaces the binary sizes alone, so the rest, such
        // as the 8-byte pointer, stays as it was.
        copybook::Dialect gnucobol248 = copybook::Dialect::gnucobol();
        gnucobol248.binarySizes = copybook::BinarySizes::TwoFourEight;
        const std::pair<const char *, copybook::Dialect> dialects[] = {
            {"ibm", copybook::Dialect::ibm()},
            {"gnucobol", copybook::Dialect::gnucobol()},
            {"gnucobol248", gnucobol248}};
        for (const auto &[column, dialect] : dialects) {
            Copybook book;
            QVERIFY(readInto(book, text, {copybook::SourceFormat::Fixed, dialect}));
            // QFETCH and QTEST take a column name that is fixed in the source. Here the name comes
            // from the loop, so the value is fetched through qData, which checks the type id and
            // returns an untyped pointer. The cast must agree with the int of addColumn.
            QCOMPARE(itemAt(book, QStringLiteral("R.F")).length,
                     *static_cast<const int *>(QTest::qData(column, qMetaTypeId<int>())));
        }
    }

    // A dialect as a program publishes it: read back to the same description, or refused
    // with the word that is not one of its parts.
    void dialectDescriptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description"); // empty: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("ibm") << "ibm"
                             << "ibm"
                             << "";
        QTest::newRow("gnucobol") << "gnucobol"
                                  << "gnucobol"
                                  << "";
        // The two blanks after ibm are deliberate input: parts may be separated by more than one,
        // and the description is written back with single blanks.
        QTest::newRow("every part") << "ibm  codepage=1140 binary-size=1-2-4-8 binary=full"
                                    << "ibm codepage=1140 binary-size=1-2-4-8 binary=full"
                                    << "";
        // Parts that equal the default of the compiler named first are left out of the
        // description, so two texts for the same dialect come back as the same words.
        QTest::newRow("a default given") << "gnucobol codepage=latin1 binary=picture"
                                         << "gnucobol"
                                         << "";
        QTest::newRow("gnucobol's sizes of IBM") << "gnucobol binary-size=2-4-8"
                                                 << "gnucobol binary-size=2-4-8"
                                                 << "";
        QTest::newRow("every binary item big-endian") << "gnucobol binary-order=big"
                                                      << "gnucobol binary-order=big"
                                                      << "";
        // The same part can be a default for one compiler and not for the other: big-endian is
        // dropped after ibm but kept after gnucobol in the earlier row, and little is kept after
        // ibm.
        QTest::newRow("ibm's own order") << "ibm binary-order=big"
                                         << "ibm"
                                         << "";
        QTest::newRow("little-endian mainframe records") << "ibm binary-order=little"
                                                         << "ibm binary-order=little"
                                                         << "";
        QTest::newRow("no compiler") << "codepage=037"
                                     << ""
                                     << "a dialect starts with ibm or gnucobol, not 'codepage=037'";
        QTest::newRow("empty") << ""
                               << ""
                               << "a dialect starts with ibm or gnucobol, not ''";
        // The message quotes the whole part, name and value, even when just the value is unknown.
        QTest::newRow("unknown code page")
            << "ibm codepage=999"
            << ""
            << "'codepage=999' is not a part of a dialect: codepage=NAME, binary-size=2-4-8 or "
               "1-2-4-8, binary=full, binary-order=big or little";
        QTest::newRow("unknown part")
            << "ibm sync"
            << ""
            << "'sync' is not a part of a dialect: codepage=NAME, binary-size=2-4-8 or 1-2-4-8, "
               "binary=full, binary-order=big or little";
    }

    // A refused text gives no dialect, which is compared as an empty string with the empty
    // description of the row. On success the error must still be empty, so each row checks both
    // results.
    void dialectDescriptions() {
        QFETCH(QString, text);
        QFETCH(QString, description);
        QString error;
        const std::optional<copybook::Dialect> dialect =
            copybook::Dialect::fromDescription(text, &error);
        QCOMPARE(dialect ? dialect->description() : QString(), description);
        QTEST(error, "error");
    }

    // The clause of T runs over two source lines and leaves out the word ON, both of which the
    // reader takes. The lengths are 2 for N, 4 for A and 5 for T at its most, so 11; B adds
    // nothing.
    void tablesAndRedefinitions() {
        const Copybook book = copybook::read(fixed({
                                                 QStringLiteral("01  R."),
                                                 QStringLiteral("    05  N PIC 99."),
                                                 QStringLiteral("    05  A PIC X(4)."),
                                                 QStringLiteral("    05  B REDEFINES A PIC 9(4)."),
                                                 QStringLiteral("    05  T OCCURS 2 TO 5"),
                                                 QStringLiteral("          DEPENDING N PIC X."),
                                             }),
                                             QStringLiteral("t.cpy"));
        const Record &record = book.records.front();
        QVERIFY(record.isVariable());
        const Item &table = record.items[static_cast<size_t>(record.find(u"R.T"))];
        QCOMPARE(table.occursMin, 2);
        QCOMPARE(table.occursMax, 5);
        // dependingOn and redefines hold indices into the items of the same record, as find()
        // returns them, and not names. Code that reorders or removes items must therefore renumber
        // them.
        QCOMPARE(table.dependingOn, record.find(u"R.N"));
        QCOMPARE(record.items[static_cast<size_t>(record.find(u"R.B"))].redefines,
                 record.find(u"R.A"));
        QCOMPARE(record.maxLength(), 11);
        QVERIFY(!corpus("table_in_table.cpy").records.front().isVariable());
    }

    void recordsOfACopybook() {
        const Copybook several = corpus("several_records.cpy");
        QStringList names;
        for (const Record &record : several.records)
            names << record.name();
        QCOMPARE(names, (QStringList{"RECORD-COUNT", "FILE-HEADER", "FILE-DETAIL", "FILE-TRAILER",
                                     "LAST-ERROR", "FILE-FLAG"}));
        // The lookup ignores case and returns a pointer into the book's own list, so the pointer
        // lives no longer than the book. It compares whole names: FILE is the beginning of three
        // records here and still matches none.
        QVERIFY(several.record(QStringLiteral("file-detail")) == &several.records[2]);
        QVERIFY(several.record(QStringLiteral("FILE")) == nullptr);
        QCOMPARE(several.records[0].maxLength(), 4);
        // A record may be an elementary item with nothing below it. It then has one entry in
        // items, the record itself.
        QCOMPARE(several.records[5].items.size(), size_t(1));

        // No 01: the top items form one record, named after the file.
        const Copybook top = corpus("no_level_01.cpy");
        QCOMPARE(top.records.size(), size_t(1));
        QCOMPARE(top.records.front().name(), QStringLiteral("NO_LEVEL_01"));
        QCOMPARE(top.records.front().items.front().line, 0);
        QCOMPARE(itemAt(top, QStringLiteral("NO_LEVEL_01.REQUEST-KEY.KEY-ACCOUNT")).offset, 15);
        QCOMPARE(top.records.front().maxLength(), 29);

        const Copybook redefined = corpus("redefines.cpy");
        QCOMPARE(redefined.records.size(), size_t(2));
        QCOMPARE(redefined.records[1].maxLength(), 60);
    }

    // Several items may be called FILLER, so a path with that name need not be unique, and find()
    // cannot be relied on to reach a particular one. The loop goes through items directly and
    // expects the fillers in the order of the copybook.
    void namesAndFillers() {
        const Copybook book = corpus("nested_groups.cpy");
        const Record &record = book.records.front();
        QStringList fillers;
        for (const Item &item : record.items)
            if (item.isFiller())
                fillers << item.path;
        QCOMPARE(fillers,
                 (QStringList{"CUSTOMER-RECORD.CUST-ADDRESS.CUST-STREET.FILLER",
                              "CUSTOMER-RECORD.CUST-ADDRESS.FILLER", "CUSTOMER-RECORD.FILLER"}));
        const Item &street =
            itemAt(book, QStringLiteral("CUSTOMER-RECORD.CUST-ADDRESS.CUST-STREET"));
        // Children include fillers: one of the three here is a FILLER. Line and column count from
        // 1 and point at the item's entry in the source, and parent is an index into the items of
        // the record.
        QCOMPARE(street.children.size(), size_t(3));
        QCOMPARE(street.line, 10);
        QCOMPARE(street.column, 16);
        QCOMPARE(record.items[static_cast<size_t>(street.parent)].name,
                 QStringLiteral("CUST-ADDRESS"));
    }

    void conditionNames() {
        const Copybook book = corpus("conditions.cpy");
        // Writes the values of one level-88 entry as text, with THRU between the ends of a range.
        // An empty high marks a single value. The condition is chosen by position, and at() throws
        // when the item has fewer, instead of reading past the list.
        const auto values = [&](const char *path, int condition) {
            QStringList out;
            for (const copybook::ConditionValue &value :
                 itemAt(book, QString::fromLatin1(path)).conditions.at(size_t(condition)).values)
                out << (value.high.isEmpty() ? value.low : value.low + " THRU " + value.high);
            return out;
        };
        const Item &type = itemAt(book, QStringLiteral("ACCOUNT-STATUS.ACCOUNT-TYPE"));
        QCOMPARE(type.conditions.size(), size_t(3));
        QCOMPARE(type.conditions[1].name, QStringLiteral("ACCOUNT-BUSINESS"));
        // Literals keep their quotes and numbers their written form, so 'B' and the bare word
        // SPACE can be told apart. Whoever compares these values with data has to interpret the
        // text first.
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-TYPE", 1), (QStringList{"'B'", "'C'", "'G'"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-TYPE", 2), (QStringList{"'A' THRU 'Z'"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-BALANCE", 0),
                 (QStringList{"-9999999.99 THRU -0.01"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-BALANCE", 2),
                 (QStringList{"0.01 THRU 99.99", "100 THRU 999.99"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-NOTE", 0), (QStringList{"SPACE", "LOW-VALUE"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-FLAGS", 0), (QStringList{"ALL '0'"}));
        QCOMPARE(values("ACCOUNT-STATUS.ACCOUNT-HEX", 0), (QStringList{"X'FFFF'"}));
        QVERIFY(itemAt(book, QStringLiteral("ACCOUNT-STATUS.ACCOUNT-QUOTE")).conditions.empty());
    }

    // The same record written every way the reader takes it.
    void sourceForms_data() {
        // Each row must give the same three items. The column free tells which format the caller
        // asks for, and a directive in the text may change it while reading.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("free");

        const QString expected = fixed({
            QStringLiteral("01  R."),
            QStringLiteral("    05  A PIC X(4) VALUE 'AB''C'."),
            QStringLiteral("    05  B PIC S9(5) COMP-3."),
        });
        QTest::newRow("plain") << expected << false;
        QTest::newRow("crlf") << QString(expected).replace("\n", "\r\n") << false;
        // The words at the right end of the lines lie in the identification area, past column 72.
        // They are chosen to look like code: if X(99). or PIC X(9) were read, the entry would be
        // broken. The last entry also runs over two lines without a continuation mark, which is
        // allowed between words.
        QTest::newRow("sequence and identification areas")
            << QStringLiteral("000100 01  R.                                                       "
                              "     IDENT001\n"
                              "000200     05  A PIC X(4) VALUE 'AB''C'.                            "
                              "     X(99).\n"
                              "000300     05  B PIC S9(5)                                          "
                              "     PIC X(9)\n"
                              "000400                COMP-3.\n")
            << false;
        // The comment and the two debugging lines hold complete entries. If one of them were read,
        // the record would have more than three items. The debugging indicator is tested in both
        // cases, D and d.
        QTest::newRow("comment, page, debugging and blank lines")
            << QStringLiteral("      * a comment: 05 X PIC X.\n"
                              "       01  R.\n"
                              "      / a new page\n"
                              "\n"
                              "      D    05  DEBUG-ONLY PIC X(9).\n"
                              "                   \n"
                              "           05  A PIC X(4) VALUE 'AB''C'. *> floating comment\n"
                              "      d    05  DEBUG-ONLY PIC X(9).\n"
                              "           05  B PIC S9(5) COMP-3.\n")
            << false;
        // A tab goes on to the next of columns 9, 17, 25 and so on. A tab at the start of a line
        // puts the code in column 9, and so does one after seven blanks, where it is worth a
        // single column.
        QTest::newRow("tabs to every eighth column")
            << QStringLiteral("\t01  R.\n\t    05  A\tPIC X(4) VALUE 'AB''C'.\n"
                              "       \t05  B\tPIC S9(5) COMP-3.\n")
            << false;
        // The doubled quote at the end of the line stands for a quote inside the literal, so the
        // literal is still open there. The hyphen in column 7 and a fresh quote go on with it, and
        // a comment line between the two does not break the link.
        QTest::newRow("continued literal")
            << QStringLiteral("       01  R.\n"
                              "           05  A PIC X(4) VALUE 'AB''\n"
                              "      * a comment between\n"
                              "      -        'C'.\n"
                              "           05  B PIC S9(5) COMP-3.\n")
            << false;
        // CO and MP-3 must join without a blank, although the first line has many unused columns
        // after CO. Literals follow another rule, which continuedLiteralKeepsItsBlanks() tests.
        QTest::newRow("continued word")
            << QStringLiteral("       01  R.\n"
                              "           05  A PIC X(4) VALUE 'AB''C'.\n"
                              "           05  B PIC S9(5) CO\n"
                              "      -        MP-3.\n")
            << false;
        // The directive line itself is still read as fixed, so the word in its identification area
        // is dropped. From the next line on column 72 means nothing: the entry of B starts beyond
        // it, on the same line as A, and must be found.
        QTest::newRow("free format by directive")
            << QStringLiteral(
                   "      >>SOURCE FORMAT IS FREE                                          "
                   "    IDENT001\n"
                   "01 R. *> the record\n"
                   "*> a comment line\n"
                   "05 A PIC X(4) VALUE 'AB''C'.                                               "
                   "   05 B PIC S9(5) COMP-3.\n")
            << false;
        // In free format a hyphen right after the closing quote joins the literal with the one on
        // the next line. That one may use the other kind of quote, so the apostrophe needs no
        // doubling in it.
        const QString free = QStringLiteral(
            "01 R.\n  05 A PIC X(4)\n VALUE 'AB'-\n  \"'C\".\n05 B PIC S9(5) COMP-3.\n");
        QTest::newRow("free format by the caller") << free << true;
        // The mark must be skipped before the first level number, yet it stays in book.text, which
        // sourceForms() compares with the whole input.
        QTest::newRow("byte order mark") << QChar(0xFEFF) + free << true;
        // The reader starts out free and the text changes the format three times. Each directive
        // takes effect on the line after it and holds until the next one.
        QTest::newRow("back to fixed")
            << QStringLiteral(">>SOURCE FIXED\n       01  R.\n       >>SOURCE FREE\n"
                              "05 A PIC X(4) VALUE 'AB' & \"'C\".\n  >>SOURCE FORMAT FIXED\n"
                              "           05  B PIC S9(5) COMP-3.\n")
            << true;
        // EJECT and SKIP1 to SKIP3 control the printed listing and describe no data. They are
        // ignored in either case, with or without a period, and even between the entries of one
        // group.
        QTest::newRow("listing control lines")
            << fixed({QStringLiteral("EJECT"), QStringLiteral("01  R."), QStringLiteral("SKIP1"),
                      QStringLiteral("    05  A PIC X(4) VALUE 'AB''C'."),
                      QStringLiteral("    skip2."), QStringLiteral("SKIP3"),
                      QStringLiteral("    05  B PIC S9(5) COMP-3."), QStringLiteral("EJECT.")})
            << false;
        QTest::newRow("listing control lines, free format")
            << QStringLiteral("EJECT\n01 R.\n  SKIP2\n05 A PIC X(4) VALUE 'AB''C'.\n"
                              "05 B PIC S9(5) COMP-3.\n")
            << true;
        QTest::newRow("commas, semicolons and spelled-out words")
            << fixed({QStringLiteral("01  R."),
                      QStringLiteral("    05  A, PICTURE IS X(4); VALUE IS 'AB''C'."),
                      QStringLiteral("    05  B PIC S9(5), USAGE IS PACKED-DECIMAL.")})
            << false;
    }

    // The items come in source order with the record itself first, so A is item 1 and B item 2.
    // Neither the value of A nor the digits of B are compared, so a mistake in joining a literal
    // would go unnoticed here unless it broke the entry.
    void sourceForms() {
        QFETCH(QString, text);
        QFETCH(bool, free);
        copybook::ReadOptions options;
        options.format = free ? copybook::SourceFormat::Free : copybook::SourceFormat::Fixed;
        Copybook book;
        QVERIFY(readInto(book, text, options));
        QCOMPARE(book.records.size(), size_t(1));
        const Record &record = book.records.front();
        QCOMPARE(record.items.size(), size_t(3));
        QCOMPARE(record.items[1].path, QStringLiteral("R.A"));
        QCOMPARE(record.items[1].length, 4);
        QCOMPARE(record.items[2].path, QStringLiteral("R.B"));
        QCOMPARE(record.items[2].usage, Usage::Packed);
        QCOMPARE(record.items[2].length, 3);
        // The book keeps the text exactly as it was given, with its carriage returns, tabs and
        // directives, not the cleaned-up form that was parsed.
        QCOMPARE(book.text, text);
    }

    // A literal that runs to column 72 goes on, blanks included, on the continuation line.
    void continuedLiteralKeepsItsBlanks() {
        const Copybook book =
            copybook::read(QStringLiteral("       01  R.\n"
                                          "           05  A PIC X.\n"
                                          "               88  LONG VALUE 'AB\n"
                                          "      -    'CD'.\n"
                                          "           05  B PIC X.\n"
                                          "               88  SHORT VALUE \"AB\"-\n"
                                          "                   \"CD\".\n"),
                           QStringLiteral("t.cpy"));
        const QString longValue = itemAt(book, "R.A").conditions.front().values.front().low;
        // The quote stands in column 31 and AB in 32 and 33, so columns 34 to 72 add 72 - 33 = 39
        // blanks before CD. The blanks are not in the input line, which ends after AB; the reader
        // has to fill the line up to column 72.
        QCOMPARE(longValue, QStringLiteral("'AB") + QString(72 - 33, QLatin1Char(' ')) +
                                QStringLiteral("CD'"));
        // Here the first literal is closed and followed by a hyphen, so the parts join with
        // nothing between them, in fixed format too.
        QCOMPARE(itemAt(book, "R.B").conditions.front().values.front().low,
                 QStringLiteral("\"ABCD\""));
    }

    // Broken copybooks: each with its message and where it points.
    void malformed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");

        // The lines go through fixed(), so the expected column is the index in the string plus 8.
        // Cases that depend on the first seven columns, or on free format, add their rows directly
        // instead.
        const auto row = [](const char *name, const QStringList &lines, const char *message,
                            int line, int column) {
            QTest::newRow(name) << fixed(lines) << QString::fromUtf8(message) << line << column;
        };
        const QString r = QStringLiteral("01  R.");
        row("no PICTURE string", {r, "    05  A PIC."},
            "expected a PICTURE string after PIC, found a period", 2, 21);
        row("two S", {r, "    05  A PIC SS99."}, "a PICTURE has one S at most", 2, 23);
        row("S not first", {r, "    05  A PIC 9S9."},
            "S must be the first symbol of a PICTURE, and only once", 2, 23);
        row("two V", {r, "    05  A PIC 9V9V9."}, "a PICTURE has one V at most", 2, 25);
        // The error is at the second 9, in column 24. A P after a 9 is still valid, and the
        // picture becomes wrong with the digit that follows it.
        row("P between 9s", {r, "    05  A PIC 9P9."}, "P must stand before or after all the 9s", 2,
            24);
        row("no digits", {r, "    05  A PIC SV."}, "a numeric PICTURE needs at least one 9", 2, 22);
        row("P on both sides", {r, "    05  A PIC P9P."},
            "P stands on one side of the 9s, not both", 2, 24);
        row("P after V and 9s", {r, "    05  A PIC V99PP."},
            "a P after the 9s stands before the V, not after it", 2, 25);
        row("P after a fraction digit", {r, "    05  A PIC 9V9P."},
            "a P after the 9s stands before the V, not after it", 2, 25);
        row("V between leading Ps and 9s", {r, "    05  A PIC PPV99."},
            "V stands before the Ps that lead the 9s", 2, 24);
        row("unknown symbol", {r, "    05  A PIC 9(3)Q."}, "'Q' is not a PICTURE symbol", 2, 26);
        // An unclosed count is reported at the parenthesis, while a bad number inside a closed
        // one, as in the next two rows, is reported at the number.
        row("unclosed repeat", {r, "    05  A PIC X(30."}, "expected a repeat count in parentheses",
            2, 23);
        row("zero repeat", {r, "    05  A PIC X(0)."}, "a repeat count is at least 1", 2, 24);
        // The count is larger than a 32-bit int can hold, so it must be refused while the digits
        // are read, before anything is multiplied by it.
        row("huge repeat", {r, "    05  A PIC X(99999999999)."},
            "a repeat count larger than a record can be (16777216 bytes)", 2, 24);
        row("text and numbers", {r, "    05  A PIC X(3)V9."},
            "'V' cannot stand in a PICTURE with X or A", 2, 26);
        row("edited with S", {r, "    05  A PIC SZZ9."},
            "an edited PICTURE takes no S; its sign is +, -, CR or DB", 2, 22);
        row("39 digits", {r, "    05  A PIC 9(39)."},
            "a numeric item has at most 38 digits, not 39", 2, 22);
        row("binary of 19 digits", {r, "    05  A PIC S9(19) COMP."},
            "a binary item has at most 18 digits, not 19", 2, 22);
        // The message names the usage as COMP although the source says BINARY, because the
        // synonyms have become one usage by then.
        row("binary text", {r, "    05  A PIC X(4) BINARY."},
            "a COMP item needs a numeric PICTURE, not X(4)", 2, 22);
        row("packed edited", {r, "    05  A PIC ZZ9 COMP-3."},
            "a COMP-3 item needs a numeric PICTURE, not ZZ9", 2, 22);
        row("float with a picture", {r, "    05  A PIC 9(4) COMP-2."},
            "a COMP-2 item has no PICTURE", 2, 22);
        row("no picture", {r, "    05  A."}, "A needs a PICTURE, or items under it", 2, 12);
        row("empty record", {"01  R."}, "R needs a PICTURE, or items under it", 1, 8);
        row("item under an elementary item", {r, "    05  A PIC X.", "        10  B PIC X."},
            "A is an elementary item, so no item can be under it", 3, 16);
        row("item under a 77", {"77  C PIC X.", "    05  B PIC X."},
            "C is a level-77 item, so no item can be under it", 2, 12);
        // Level 07 closes the group of level 10, but the open group A holds items of level 10 and
        // none of 07. Items below one group have to share one level number.
        row("level between levels",
            {r, "    05  A.", "        10  A1 PIC X.", "      07  B PIC X."},
            "no previous item of level 07", 4, 14);
        row("level above the first", {"    05  A PIC X.", "  03  B PIC X."},
            "no previous item of level 03", 2, 10);
        row("level 50", {r, "    50  A PIC X."}, "level 50 is not a level number: 01-49, 77 or 88",
            2, 12);
        row("level 66", {r, "    05  A PIC X.", "66  B RENAMES A."},
            "level 66 (RENAMES) is not supported", 3, 8);
        row("condition named like a clause", {r, "    05  A PIC X.", "        88  VALUE 'Y'."},
            "expected the name of a condition, found VALUE", 3, 20);
        row("VALUES on an item", {r, "    05  A PIC X VALUES 'A' 'B'."},
            "only a level-88 entry has VALUES", 2, 24);
        row("usage twice", {r, "    05  A PIC 9 COMP USAGE COMP-3."}, "USAGE is given twice", 2,
            35);
        // An N does exist before the table, but under G and not under H. A qualifier that does not
        // fit makes the name not found; it is not dropped.
        row("qualified counter not found",
            {r, "    05  G.", "        10  N PIC 9.",
             "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N OF H."},
            "DEPENDING ON N: no item of that name comes before the table", 4, 51);
        QTest::newRow("free format columns")
            << QStringLiteral("      >>SOURCE FREE\n01 R.\n 05 A PIC Q.\n")
            << QStringLiteral("'Q' is not a PICTURE symbol") << 3 << 11;
        // The text starts in fixed format, where columns 1 to 6 are skipped. Those hold >>SOUR, so
        // column 7 has the C of SOURCE, which is not a valid indicator. The directive has to start
        // in column 7 or later.
        QTest::newRow("directive in the sequence area")
            << QStringLiteral(">>SOURCE FREE\n01 R.\n 05 A PIC X.\n")
            << QStringLiteral("invalid indicator 'C' in column 7") << 1 << 7;
        // The column is counted after the tab is expanded: 05 stands in 9 and Q in 18, although Q
        // is only the eleventh character of the line.
        QTest::newRow("columns after a tab")
            << QStringLiteral("       01  R.\n\t05 A PIC Q.\n")
            << QStringLiteral("'Q' is not a PICTURE symbol") << 2 << 18;
        row("copy inside", {r, "    COPY OTHER."}, "COPY is not supported in a copybook", 2, 12);
        row("no level number", {r, "    A PIC X."}, "expected a level number, found A", 2, 12);
        row("88 first", {"88  YES VALUE 'Y'."}, "a level-88 entry needs an item before it", 1, 8);
        row("88 with no value", {r, "    05  A PIC X.", "        88  YES."},
            "expected VALUE after the name of a condition, found a period", 3, 23);
        row("THRU with nothing", {r, "    05  A PIC 9.", "        88  LOW VALUE 1 THRU."},
            "expected a literal after THRU, found a period", 3, 36);
        // A floating-point literal needs a decimal point before its exponent. The valid forms are
        // 1.5E+3 and -2.0e-1 in offsets_data().
        row("exponent without a point", {r, "    05  A COMP-2 VALUE 15E3."},
            "expected a literal after VALUE, found 15E3", 2, 31);
        row("two values", {r, "    05  A PIC X VALUE 'A' 'B'."},
            "only a level-88 entry has more than one value", 2, 34);
        // The text ends without a period, so the error points just past the last word: X is in
        // column 22 and the error in 23.
        row("missing period", {r, "    05  A PIC X"}, "expected a period at the end of the entry",
            2, 23);
        row("missing period before the next entry", {r, "    05  A PIC X", "    05  B PIC X."},
            "expected a clause or a period, found 05", 3, 12);
        row("unknown clause", {r, "    05  A PIC X GLORIOUS."},
            "expected a clause or a period, found GLORIOUS", 2, 24);
        row("unknown usage", {r, "    05  A USAGE IS BIG."}, "USAGE BIG is not supported", 2, 27);
        row("program pointer", {r, "    05  A PROGRAM-POINTER."},
            "USAGE PROGRAM-POINTER is not supported", 2, 18);
        row("signed comp-6", {r, "    05  A PIC S9(3) COMP-6."},
            "a COMP-6 item is unsigned; its PICTURE takes no S", 2, 22);
        row("binary-long with a picture", {r, "    05  A PIC S9(9) BINARY-LONG."},
            "a BINARY-LONG item has no PICTURE", 2, 22);
        row("pointer with a picture", {r, "    05  A PIC 9(8) POINTER."},
            "a POINTER item has no PICTURE", 2, 22);
        row("comp-x of 9 bytes", {r, "    05  A PIC X(9) COMP-X."},
            "a COMP-X item needs a numeric PICTURE or one of X(1) to X(8), not X(9)", 2, 22);
        row("comp-x of 19 digits", {r, "    05  A PIC 9(19) COMP-X."},
            "a binary item has at most 18 digits, not 19", 2, 22);
        row("national of X", {r, "    05  A PIC X(4) NATIONAL."},
            "a NATIONAL item needs a PICTURE of N, not X(4)", 2, 22);
        row("national binary", {r, "    05  A PIC N(4) COMP."},
            "PIC N(4) takes USAGE NATIONAL or DISPLAY-1, not COMP", 2, 22);
        row("national of G", {r, "    05  A PIC G(4) NATIONAL."},
            "PIC G(4) takes USAGE DISPLAY-1, not NATIONAL", 2, 22);
        row("N among X", {r, "    05  A PIC XN."}, "'X' cannot stand in a PICTURE with N", 2, 22);
        row("9 after N", {r, "    05  A PIC N(2)9."}, "'9' cannot stand in a PICTURE with N", 2,
            26);
        row("synchronized", {r, "    05  A PIC S9(4) COMP SYNC."}, "SYNCHRONIZED is not supported",
            2, 33);
        row("external", {"01  R EXTERNAL.", "    05  A PIC X."}, "EXTERNAL is not supported", 1,
            14);
        row("clause twice", {r, "    05  A PIC X PIC X."}, "PICTURE is given twice", 2, 24);
        row("sign on text", {r, "    05  A PIC X SIGN LEADING."},
            "SIGN is for numeric DISPLAY items", 2, 24);
        row("sign without S", {r, "    05  A PIC 9(3) LEADING."}, "SIGN needs an S in the PICTURE",
            2, 27);
        row("sign on binary", {r, "    05  A PIC S9(3) COMP SIGN LEADING."},
            "SIGN is for numeric DISPLAY items", 2, 33);
        row("sign with no position", {r, "    05  A PIC S9 SIGN IS SEPARATE."},
            "expected LEADING or TRAILING after SIGN, found SEPARATE", 2, 33);
        row("justified number", {r, "    05  A PIC 9(3) JUST RIGHT."},
            "JUSTIFIED is for alphanumeric and alphabetic items", 2, 27);
        row("blank when zero on text", {r, "    05  A PIC X BLANK WHEN ZERO."},
            "BLANK WHEN ZERO is for numeric DISPLAY and numeric-edited items", 2, 24);
        row("blank when what", {r, "    05  A PIC 9 BLANK WHEN SPACE."},
            "expected ZERO after BLANK WHEN, found SPACE", 2, 35);
        row("occurs without a count", {r, "    05  A PIC X OCCURS TIMES."},
            "expected a number of occurrences after OCCURS, found TIMES", 2, 31);
        // Zero is reported at the word OCCURS, because the number was read well and breaks a rule
        // for tables. A number too large to hold, in the next row, is reported at the number
        // itself.
        row("occurs zero", {r, "    05  A PIC X OCCURS 0."}, "a table occurs at least once", 2, 24);
        row("occurs too many", {r, "    05  A PIC X OCCURS 9999999999."},
            "9999999999 is too large a number of occurrences", 2, 31);
        row("occurs backwards",
            {r, "    05  N PIC 9.", "    05  A PIC X OCCURS 5 TO 2 DEPENDING ON N."},
            "OCCURS 5 TO 2: the least is more than the most", 3, 24);
        // The range is complete here, so the error points at the period, where DEPENDING ON should
        // have stood.
        row("range without DEPENDING", {r, "    05  A PIC X OCCURS 1 TO 5."},
            "OCCURS 1 TO 5 needs DEPENDING ON", 2, 37);
        row("occurs on a record", {"01  R OCCURS 2.", "    05  A PIC X."},
            "a level-01 item cannot have OCCURS", 1, 14);
        row("counter after the table",
            {r, "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N.", "    05  N PIC 9."},
            "DEPENDING ON N: no item of that name comes before the table", 2, 51);
        row("counter not an integer",
            {r, "    05  N PIC 9V9.", "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "DEPENDING ON N: the counter must be an integer item", 3, 51);
        // 9P has no decimals, yet it is refused: its stored 3 means 30, so it counts in tens. A
        // counter needs a scale of exactly 0.
        row("counter scaled by P",
            {r, "    05  N PIC 9P.", "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "DEPENDING ON N: the counter must be an integer item", 3, 51);
        row("counter is text",
            {r, "    05  N PIC X.", "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "DEPENDING ON N: the counter must be an integer item", 3, 51);
        row("counter in a table",
            {r, "    05  G OCCURS 2.", "        10  N PIC 9.",
             "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "DEPENDING ON N: the counter cannot be in a table", 4, 51);
        row("counter ambiguous",
            {r, "    05  G.", "        10  N PIC 9.", "    05  H.", "        10  N PIC 9.",
             "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "N names more than one item; qualify it with OF", 6, 51);
        row("table with DEPENDING in a table",
            {r, "    05  N PIC 9.", "    05  G OCCURS 2.",
             "        10  A PIC X OCCURS 1 TO 5 DEPENDING ON N."},
            "a table with DEPENDING ON cannot be inside another table", 4, 28);
        row("item after a table with DEPENDING",
            {r, "    05  N PIC 9.", "    05  A PIC X OCCURS 1 TO 5 DEPENDING ON N.",
             "    05  Z PIC X."},
            "Z cannot follow A, a table with DEPENDING ON, which must end the record", 4, 12);
        // The item to redefine must be the latest one at the same level that is not itself a
        // redefinition. That is B here, and in the next row A, because B redefines.
        row("redefines what is not before it",
            {r, "    05  A PIC X.", "    05  B PIC X.", "    05  C REDEFINES A PIC X."},
            "REDEFINES A: only B, the item before it at its level, can be redefined here", 4, 28);
        row("redefines a redefinition",
            {r, "    05  A PIC X(4).", "    05  B REDEFINES A PIC X(2).",
             "    05  C REDEFINES B PIC X."},
            "REDEFINES B: only A, the item before it at its level, can be redefined here", 4, 28);
        row("redefines at a lower level",
            {r, "    05  A PIC X(4).", "    05  G.", "        10  B REDEFINES A PIC X."},
            "there is no item before B at its level for it to redefine", 4, 32);
        row("redefines with no record before", {"01  R REDEFINES S.", "    05  A PIC X."},
            "there is no record before this one to redefine", 1, 24);
        // A alone takes the full 16777216 bytes and is accepted; the one byte of B goes over. The
        // limit itself is therefore a valid length, and the error names the item that crosses it.
        row("record over 16 MiB", {r, "    05  A PIC X(16777216).", "    05  B PIC X."},
            "the record would be longer than 16777216 bytes at B", 3, 12);
        // The sum is 100 times 99999999, which does not fit in 32 bits. The exact figure in the
        // message shows that the size is computed in a wider type before it is compared.
        row("table over 16 MiB", {r, "    05  A PIC X(100) OCCURS 99999999."},
            "A would take 9999999900 bytes; a record holds at most 16777216", 2, 12);
        // C fills the limit and B repeats it 99999 times. The error must come at B, before A
        // multiplies the result again, so that the product stays within what the wider type can
        // hold.
        row("nested tables over 16 MiB",
            {r, "    05  A OCCURS 99999.", "        10  B OCCURS 99999.",
             "            15  C PIC X(16777216)."},
            "B would take 1677704822784 bytes; a record holds at most 16777216", 3, 16);
        row("bad name", {r, "    05  -A PIC X."}, "-A is not a valid name", 2, 16);
        row("literal not closed", {r, "    05  A PIC X VALUE 'A."},
            "a literal is not closed before the end of its line", 2, 30);

        row("unknown directive", {">>DEFINE X 1"}, "the directive >>DEFINE is not supported", 1, 8);
        row("directive without format", {">>SOURCE FORMAT IS WIDE"},
            "expected FREE or FIXED in >>SOURCE FORMAT, found WIDE", 1, 8);
        // No single place is at fault, so line and column are 0, and malformed() then expects a
        // text without a position.
        row("empty copybook", {"*> nothing"}, "the copybook describes no record", 0, 0);
        QTest::newRow("invalid indicator")
            << QStringLiteral("       01  R.\n      X    05  A PIC X.\n")
            << QStringLiteral("invalid indicator 'X' in column 7") << 2 << 7;
        QTest::newRow("continuation first")
            << QStringLiteral("      -    01  R.\n")
            << QStringLiteral("a continuation line with no line before it") << 1 << 7;
        // A continued literal must open with the same quote again. The error points at B in column
        // 13, the first character that is not blank after the hyphen.
        QTest::newRow("continuation with no quote")
            << QStringLiteral(
                   "       01  R.\n           05  A PIC X(80) VALUE 'A\n      -     B'.\n")
            << QStringLiteral("expected ' to go on with the continued literal") << 3 << 13;
        // Padding to 67 characters puts PIC in columns 68 to 70, X in 72 and the period in 73. The
        // period falls into the identification area and is dropped, so the entry has no end.
        QTest::newRow("period past column 72")
            << QStringLiteral("       01  R.\n") +
                   QStringLiteral("           05  A").leftJustified(67) + QStringLiteral("PIC X.\n")
            << QStringLiteral("expected a period at the end of the entry") << 2 << 73;
        // X stands in column 22 and the seven tabs lead to 25, 33, 41, 49, 57, 65 and 73, so the
        // period is dropped although the line has few characters. Column 72 has to be applied
        // after the tabs are expanded.
        QTest::newRow("tab pushes the period past column 72")
            << QStringLiteral("       01  R.\n\t   05  A PIC X\t\t\t\t\t\t\t.\n")
            << QStringLiteral("expected a period at the end of the entry") << 2 << 23;
    }

    // Checks the parts of the error one by one and then the text put together from them. The text
    // is file:line:column: message, or file: message when the line is 0, and what() must give the
    // same in UTF-8.
    void malformed() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(int, column);
        try {
            copybook::read(text, QStringLiteral("bad.cpy"));
            // QFAIL marks the test as failed and returns, so a copybook that is accepted by
            // mistake is reported here and does not pass in silence.
            QFAIL("the copybook was read");
        } catch (const CopybookError &error) {
            QCOMPARE(error.message(), message);
            QCOMPARE(error.line(), line);
            QCOMPARE(error.column(), column);
            QCOMPARE(error.fileName(), QStringLiteral("bad.cpy"));
            const QString where = line == 0
                                      ? QStringLiteral("bad.cpy: ")
                                      : QStringLiteral("bad.cpy:%1:%2: ").arg(line).arg(column);
            QCOMPARE(error.text(), where + message);
            QCOMPARE(QString::fromUtf8(error.what()), error.text());
        }
    }

    void fileThatCannotBeRead() {
        const QString path = QDir(QStringLiteral(COPYBOOK_CORPUS)).filePath("no_such_file.cpy");
        try {
            copybook::readFile(path);
            QFAIL("a missing file was read");
        } catch (const CopybookError &error) {
            QCOMPARE(error.fileName(), path);
            QCOMPARE(error.line(), 0);
            // What follows the prefix is left unchecked, since the reason for a file that cannot
            // be opened depends on the system.
            QVERIFY2(error.message().startsWith("cannot be read: "), qPrintable(error.message()));
        }
    }

    // Subscripted paths and offsets of one occurrence, and every occurrence in turn.
    void occurrences_data() {
        // Subscripts are given from the outermost table inwards and count from 1. The expected
        // offsets are written as sums to show their parts.
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::vector<int>>("subscripts");
        QTest::addColumn<QString>("named");
        QTest::addColumn<int>("offset");

        // A region is 330 bytes: code 3, twelve months of 27 (number 2, total 5, five weeks
        // of 4), three flags.
        QTest::newRow("record") << "SALES-SUMMARY" << std::vector<int>{} << "SALES-SUMMARY" << 0;
        QTest::newRow("first region") << "SALES-SUMMARY.SALES-REGION" << std::vector<int>{1}
                                      << "SALES-SUMMARY.SALES-REGION(1)" << 4;
        QTest::newRow("last region") << "SALES-SUMMARY.SALES-REGION" << std::vector<int>{4}
                                     << "SALES-SUMMARY.SALES-REGION(4)" << 4 + 3 * 330;
        // SALES-REGION starts at 4. One whole region of 330 and its code of 3 come first, then two
        // months of 27, the 7 bytes before the weeks and three weeks of 4, which is 410.
        QTest::newRow("a week") << "SALES-SUMMARY.SALES-REGION.REGION-MONTH.MONTH-WEEK"
                                << std::vector<int>{2, 3, 4}
                                << "SALES-SUMMARY.SALES-REGION(2).REGION-MONTH(3).MONTH-WEEK(4)"
                                << 4 + 330 + 3 + 2 * 27 + 7 + 3 * 4;
        QTest::newRow("an item of a month")
            << "SALES-SUMMARY.SALES-REGION.REGION-MONTH.MONTH-TOTAL" << std::vector<int>{4, 12}
            << "SALES-SUMMARY.SALES-REGION(4).REGION-MONTH(12).MONTH-TOTAL"
            << 4 + 3 * 330 + 3 + 11 * 27 + 2;
        QTest::newRow("after the table") << "SALES-SUMMARY.SALES-GRAND-TOTAL" << std::vector<int>{}
                                         << "SALES-SUMMARY.SALES-GRAND-TOTAL" << 1324;
        // An offset exists just for subscripts that fit the tables above the item in number and
        // range; otherwise it is kNone. The path is still written with the bad subscript, so a
        // message can show it.
        QTest::newRow("subscript past the table")
            << "SALES-SUMMARY.SALES-REGION.REGION-CODE" << std::vector<int>{5}
            << "SALES-SUMMARY.SALES-REGION(5).REGION-CODE" << kNone;
        QTest::newRow("subscript zero") << "SALES-SUMMARY.SALES-REGION" << std::vector<int>{0}
                                        << "SALES-SUMMARY.SALES-REGION(0)" << kNone;
        // The two functions differ on a wrong number of subscripts. offsetOf() gives kNone, while
        // path() writes the ones it has, leaves the inner table bare when one is lacking and
        // ignores one too many.
        QTest::newRow("a subscript short")
            << "SALES-SUMMARY.SALES-REGION.REGION-MONTH" << std::vector<int>{1}
            << "SALES-SUMMARY.SALES-REGION(1).REGION-MONTH" << kNone;
        QTest::newRow("a subscript too many") << "SALES-SUMMARY.SALES-YEAR" << std::vector<int>{1}
                                              << "SALES-SUMMARY.SALES-YEAR" << kNone;
    }

    void occurrences() {
        QFETCH(QString, path);
        QFETCH(std::vector<int>, subscripts);
        const Copybook book = corpus("table_in_table.cpy");
        const Record &record = book.records.front();
        const int item = record.find(path);
        // kNone must not go on as an index, so the test stops here if the path in the row is
        // wrong.
        QVERIFY(item != kNone);
        QTEST(record.offsetOf(item, subscripts), "offset");
        QTEST(record.path(item, subscripts), "named");
        // The string starts with some text to prove that appendPath() adds to it and does not
        // replace it. What it adds must equal the result of path().
        QString appended = QStringLiteral("> ");
        record.appendPath(appended, item, subscripts);
        QCOMPARE(appended, QStringLiteral("> ") + record.path(item, subscripts));
    }

    // Every occurrence of every elementary item, in order: in a record without redefinitions
    // they tile its bytes, and each agrees with offsetOf for its subscripts.
    void everyOccurrence_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("tables in tables") << "table_in_table.cpy";
        QTest::newRow("wide record") << "wide_record.cpy";
        QTest::newRow("table with DEPENDING ON") << "occurs_depending.cpy";
        QTest::newRow("redefinitions in and over tables") << "combinations.cpy";
    }

    void everyOccurrence() {
        QFETCH(QString, file);
        // The temporary byte array lives until corpus() returns, so the pointer into it is valid
        // for the whole call.
        const Copybook book = corpus(file.toLatin1().constData());
        const Record &record = book.records.front();
        int end = 0;
        int weeks = 0;
        bool agree = true;
        // The path exists in one of the four files. In the others find() gives kNone, and the
        // count of weeks is not checked.
        const int week = record.find(u"SALES-SUMMARY.SALES-REGION.REGION-MONTH.MONTH-WEEK");
        // Inside the callback a failing QCOMPARE returns from the lambda alone, and the walk goes
        // on with the failure recorded. The comparison with offsetOf() is gathered in agree and
        // checked once after the walk.
        record.forEachOccurrence([&](int item, std::span<const int> subscripts, int offset) {
            agree = agree && record.offsetOf(item, subscripts) == offset;
            weeks += item == week ? 1 : 0;
            const Item &entry = record.items[static_cast<size_t>(item)];
            // Groups are skipped because their items cover the same bytes, and redefinitions
            // because those bytes were already counted for the item they redefine. What is left
            // must follow without gap or overlap: each offset equals the end of the one before.
            if (entry.isGroup() || isRedefinition(record, item))
                return;
            QCOMPARE(offset, end);
            end = offset + entry.length;
        });
        QVERIFY(agree);
        // Reaching the full length proves that nothing is missing at the end. For the table with
        // DEPENDING ON it also means that the walk visits the largest number of occurrences.
        QCOMPARE(end, record.maxLength());
        // Four regions of twelve months with five weeks each make 240 visits.
        if (week != kNone)
            QCOMPARE(weeks, 4 * 12 * 5);
    }

    // Reads the copybook that SAMPLE_COPYBOOK names and pins its layout. The date takes 5 bytes
    // from 30, so the years of service start at 35, and the length of 37 leaves them 2 bytes of
    // binary.
    void sampleCopybook() {
        const Copybook book = copybook::readFile(QStringLiteral(SAMPLE_COPYBOOK));
        const Record &record = book.records.front();
        QCOMPARE(record.name(), QStringLiteral("SAMPLE-COMMAREA"));
        QCOMPARE(record.maxLength(), 37);
        QCOMPARE(itemAt(book, "SAMPLE-COMMAREA.SAMPLE-DATE-OF-BIRTH").offset, 30);
        QCOMPARE(itemAt(book, "SAMPLE-COMMAREA.SAMPLE-DATE-OF-BIRTH").length, 5);
        QCOMPARE(itemAt(book, "SAMPLE-COMMAREA.SAMPLE-YEARS-SERVICE").offset, 35);
        QCOMPARE(itemAt(book, "SAMPLE-COMMAREA.SAMPLE-YEARS-SERVICE").usage, Usage::Binary);
    }
};

// Makes a main() that needs no display. The include after it brings in the code that moc generates
// for Q_OBJECT, which is needed here because the class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCopybookReader)
#include "test_copybook_reader.moc"
