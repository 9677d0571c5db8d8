// SPDX-License-Identifier: MIT
// Text of more than single bytes (national, double-byte, mixed with shift-out and shift-in)
// against the bytes ICU's own converters write, and the usages beyond IBM's classic ones
// against the bytes of their layouts, in both byte orders.
#include "copybook/field_codec.h"
#include "copybook/reader.h"

#include <QTest>

#include <unicode/ucnv.h>

#include <memory>

using namespace copybook;

namespace {

// A record of one elementary item, read from its entry as a copybook declares it.
Record recordOf(const QString &entry, const Dialect &dialect) {
    ReadOptions options;
    // Free format lets the entries start in any column, without the leading blanks that fixed
    // format needs.
    options.format = SourceFormat::Free;
    options.dialect = dialect;
    // The group R is items[0] and the item F is items[1], the index that Field relies on. The
    // record is copied out before the temporary copybook goes.
    return read(QStringLiteral("01 R.\n 05 F %1.\n").arg(entry), QStringLiteral("field.cpy"),
                options)
        .records.front();
}

// Any compiler name other than "gnucobol" gives the IBM dialect. The code page must be one that
// find() knows, as its result is dereferenced.
Dialect dialectOf(const QString &codePage, const QString &compiler = QStringLiteral("ibm")) {
    const CodePage *page = CodePage::find(codePage);
    return compiler == u"gnucobol" ? Dialect::gnucobol(*page) : Dialect::ibm(*page);
}

// The bytes that ICU's converter of the page writes for the text: mixed text, from and back
// to the single-byte state.
QByteArray icuBytes(const CodePage &page, const QString &text) {
    // ICU calls do nothing once the status holds a failure, so the single check after the
    // conversion also covers a converter that did not open.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter *)> converter(
        ucnv_open(page.icuName().toLatin1().constData(), &status), ucnv_close);
    // Four bytes for each UTF-16 unit cover the worst case, a double-byte character alone between
    // shifts: 0E, two bytes, 0F.
    QByteArray bytes(4 * text.size() + 8, '\0');
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
                                           reinterpret_cast<const UChar *>(text.utf16()),
                                           int32_t(text.size()), &status);
    // The empty result makes the callers' checks for shift bytes fail, so a failed conversion
    // cannot pass as a match.
    if (U_FAILURE(status))
        return {};
    bytes.truncate(length);
    return bytes;
}

// One item with the dialect and options to code it under. The tests build a second Field from the
// same record to try other options, and the codec is made afresh for each call.
struct Field {
    Record record;
    Dialect dialect;
    CodecOptions options;

    FieldCodec codec() const { return FieldCodec(record.items[1], dialect, options); }
    // The 1 is the same index that codec() uses, so errors name F.
    Location where() const { return {record, 1, 0}; }
    QByteArray encode(const QString &value) const {
        const FieldCodec field = codec();
        // The buffer starts as 0x55, which is neither zero nor a blank in ASCII or EBCDIC, so
        // padding that the codec failed to write would show in the comparison.
        QByteArray bytes(field.length(), '\x55');
        field.encode(value.toStdString(), bytes.data(), where());
        return bytes;
    }
    QString decode(const QByteArray &bytes) const {
        std::string value;
        codec().decode(bytes.constData(), value, where());
        // As it is: Qt's conversions from UTF drop a leading byte order mark.
        const std::u16string text = CodePage::utf16(value);
        // The length is passed explicitly, so a zero character inside the text does not end it,
        // and the characters are copied before the local string goes.
        return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    }
    // The reason of the error that writing the value gives, or of reading the bytes.
    QString refusal(const QString &value) const {
        // An empty result means that the value was accepted, so a row that expects a message fails
        // if nothing is thrown.
        try {
            encode(value);
        } catch (const FieldError &error) {
            return error.message();
        }
        return {};
    }
    QString readingRefusal(const QByteArray &bytes) const {
        // As in refusal(), an empty result means that no FieldError came; the decoded text itself
        // is dropped.
        try {
            decode(bytes);
        } catch (const FieldError &error) {
            return error.message();
        }
        return {};
    }
};

// Upper case, to agree with the expected strings that are written out by hand.
QString hexOf(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Text each page serves, single and double bytes mixed.
struct PageText {
    const char *page;
    const char16_t *text;
};
// The second word of each text must consist of double-byte characters alone, because the
// double-byte test takes that word by itself. At three characters or fewer, two copies and a blank
// between them fit in the eight positions of its items.
constexpr PageText kPageTexts[] = {
    {"930", u"ｺｰﾄﾞ 日本語 123"}, {"939", u"Code 日本語 abc"},    {"1390", u"ｺｰﾄﾞ 東京 €"},
    {"1399", u"Tokyo 東京 €5"},  {"933", u"Seoul 서울 1"},       {"1364", u"Seoul 서울 €"},
    {"935", u"Beijing 北京 2"},  {"1388", u"Beijing 北京市 GB"}, {"937", u"Taipei 臺北 3"},
    {"1371", u"Taipei 臺北 €"},
};

} // namespace

// Most tests here come as a pair: a _data slot fills a table, and Qt Test calls the slot of the
// same name once for each row. The rows build a Field, then check its encoding, its decoding or
// the exact text of its error. The expected bytes come from ICU for the mixed and double-byte
// round trips, and are written out in hex elsewhere.
class TestWideValues : public QObject {
    Q_OBJECT

private slots:
    void mixedTextRoundTripsAsIcuWritesIt_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        for (const PageText &row : kPageTexts)
            QTest::newRow(row.page)
                << QString::fromLatin1(row.page) << QString::fromUtf16(row.text);
    }
    // ICU's bytes of the text, in an item with room to spare, read as the text and written
    // back as the same bytes padded with single-byte blanks.
    void mixedTextRoundTripsAsIcuWritesIt() {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const Dialect dialect = dialectOf(page);
        const QByteArray icu = icuBytes(*dialect.codePage, text);
        // Both shift bytes must be present, or the text would not exercise the change between
        // single and double bytes. An empty result from icuBytes fails here too.
        QVERIFY(icu.contains('\x0E') && icu.contains('\x0F'));
        const QByteArray bytes = icu + QByteArray(4, dialect.codePage->space());
        // The item is sized to the bytes, so the four blanks are exactly the padding that encoding
        // has to supply.
        const Field field{
            recordOf(QStringLiteral("PIC X(%1)").arg(bytes.size()), dialect), dialect, {}};
        // By default the trailing blanks are dropped on reading, so the text comes back without
        // the four that were added.
        QCOMPARE(field.decode(bytes), text);
        QCOMPARE(hexOf(field.encode(text)), hexOf(bytes));
        // The blanks after the text are its own with --keep-blanks.
        const Field kept{field.record, dialect, {.keepTrailingBlanks = true}};
        // The same bytes with the blanks kept: the four come back as part of the text.
        QCOMPARE(kept.decode(bytes), text + QStringLiteral("    "));
    }

    void doubleBytesRoundTripAsIcuWritesThem_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        for (const PageText &row : kPageTexts) {
            // The double-byte run of each text, with a double-byte blank inside.
            const QString text = QString::fromUtf16(row.text).section(u' ', 1, 1);
            QTest::addRow("%s PIC G", row.page)
                << QString::fromLatin1(row.page) << QStringLiteral("PIC G(8)") << text;
            // Two copies of the word with the ideographic blank U+3000 between them, which shows
            // that a double-byte blank inside the text survives while those after it are dropped.
            QTest::addRow("%s DISPLAY-1", row.page)
                << QString::fromLatin1(row.page) << QStringLiteral("PIC N(8) DISPLAY-1")
                << text + QStringLiteral("\u3000") + text;
        }
        // One pair that reads as a letter and its combining accent.
        for (const char *entry : {"PIC G(8)", "PIC N(8) DISPLAY-1"})
            QTest::addRow("1390 %s, a pair of two characters", entry)
                << QStringLiteral("1390") << QString::fromLatin1(entry)
                << QStringLiteral("\u025A\u0300\u3000\u025A\u0300");
    }
    // The double bytes between ICU's shift-out and shift-in, read without shift bytes and
    // written back so, padded with double-byte blanks.
    void doubleBytesRoundTripAsIcuWritesThem() {
        QFETCH(QString, page);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        const Dialect dialect = dialectOf(page);
        const QByteArray icu = icuBytes(*dialect.codePage, text);
        // The text must be one unbroken double-byte run. A single-byte character in its middle
        // would leave shift bytes inside the pairs taken below.
        QVERIFY(icu.startsWith('\x0E') && icu.endsWith('\x0F'));
        // Items of PIC G and DISPLAY-1 hold the pairs without shift bytes, so ICU's first and last
        // byte are taken off.
        const QByteArray pairs = icu.mid(1, icu.size() - 2);
        const Field field{recordOf(entry, dialect), dialect, {}};
        // Eight double-byte positions are 16 bytes, and 40 40 is one blank. A word of three
        // characters takes 6 bytes and leaves 10, five blanks.
        const QByteArray bytes = pairs + QByteArray(16 - pairs.size(), '\x40');
        QCOMPARE(field.codec().length(), 16);
        QCOMPARE(field.decode(bytes), text);
        QCOMPARE(hexOf(field.encode(text)), hexOf(bytes));
    }

    void nationalIsUtf16BigEndian_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // JUSTIFIED RIGHT puts the blank 0020 in front of the three characters; the next row has
        // the same text with the blank behind it.
        QTest::newRow("justified") << "PIC N(4) JUSTIFIED RIGHT" << QStringLiteral("Zoë")
                                   << QByteArray::fromHex("0020005A006F00EB");
        QTest::newRow("latin") << "PIC N(4)" << QStringLiteral("Zoë")
                               << QByteArray::fromHex("005A006F00EB0020");
        // A character outside the basic plane takes two of the four positions, D83D and DE00, so
        // there is room for two blanks and not three.
        QTest::newRow("pair") << "PIC N(4)" << QStringLiteral("😀")
                              << QByteArray::fromHex("D83DDE0000200020");
        // A byte order mark is a character of the text, not a mark to drop.
        QTest::newRow("byte order mark")
            << "PIC N(4)" << QStringLiteral("\uFEFFA") << QByteArray::fromHex("FEFF004100200020");
        // Empty text is written as four blanks, and an item of nothing but blanks reads back as
        // empty text.
        QTest::newRow("blank") << "PIC N(4)" << QString()
                               << QByteArray::fromHex("0020002000200020");
    }
    void nationalIsUtf16BigEndian() {
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const Dialect dialect = Dialect::ibm();
        const Field field{recordOf(entry, dialect), dialect, {}};
        // PIC N without a USAGE clause must come out as national under the IBM dialect; otherwise
        // the bytes below would be tested for the wrong usage.
        QCOMPARE(field.record.items[1].usage, Usage::National);
        QCOMPARE(hexOf(field.encode(text)), hexOf(bytes));
        QCOMPARE(field.decode(bytes), text);
    }

    // GnuCOBOL holds national text as its code page's bytes, two a character.
    void gnucobolNationalIsTextOfTwoBytesACharacter() {
        const Dialect dialect = Dialect::gnucobol();
        const Field field{
            recordOf(QStringLiteral("PIC N(3) USAGE NATIONAL"), dialect), dialect, {}};
        QCOMPARE(field.codec().length(), 6);
        // Each of the two characters takes one byte here, 41 and E9, and the other four of the six
        // bytes are blanks.
        QCOMPARE(hexOf(field.encode(QStringLiteral("Aé"))), QStringLiteral("41 E9 20 20 20 20"));
        // The literal has to fill all six bytes, since decoding gets a bare pointer and reads the
        // item's length.
        QCOMPARE(field.decode("AB    "), QStringLiteral("AB"));
    }

    void textThatDoesNotFitIsRefusedOrCutWhole_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QByteArray>("cut"); // written with cutLongText
        // One double-byte character needs 0E, two bytes and 0F, which is 4 bytes in 3. Cutting
        // leaves no character at all, and the item becomes three blanks.
        QTest::newRow("no room for the shift pair")
            << "930"
            << "PIC X(3)" << QStringLiteral("日")
            << "F (PIC X(3)): 4 bytes, shift-out and shift-in included, do not fit in 3 bytes"
            << QByteArray::fromHex("404040");
        // Two letters, a shift-out, two pairs and a shift-in make 8 bytes. Dropping the last pair
        // makes 6, with the shift-in kept, and one blank fills the seventh.
        QTest::newRow("a character past the end")
            << "939"
            << "PIC X(7)" << QStringLiteral("AB日本")
            << "F (PIC X(7)): 8 bytes, shift-out and shift-in included, do not fit in 7 bytes"
            << QByteArray::fromHex("C1C20E45620F40");
        // Without shifts the count is plain: three pairs are 6 bytes, and the first two fill the
        // item exactly.
        QTest::newRow("double bytes")
            << "1390"
            << "PIC G(2)" << QStringLiteral("日本語")
            << "F (PIC G(2) DISPLAY-1): 6 bytes of characters do not fit in 4 bytes"
            << QByteArray::fromHex("45624566");
        // After the A there is room for the first half of the surrogate pair. Half a character is
        // not written, so a blank takes its place.
        QTest::newRow("half a surrogate pair")
            << "037"
            << "PIC N(2)" << QStringLiteral("A😀")
            << "F (PIC N(2) NATIONAL): 6 bytes of characters do not fit in 4 bytes"
            << QByteArray::fromHex("00410020");
        // The empty last column marks a row with no cut form: the trouble is the character, not
        // the length. The next row does the same for a page without double bytes.
        QTest::newRow("single bytes in double bytes")
            << "930"
            << "PIC G(2)" << QStringLiteral("A")
            << "F (PIC G(2) DISPLAY-1): 'A' has no double-byte form in code page 930"
            << QByteArray();
        QTest::newRow("no double bytes in the page")
            << "037"
            << "PIC G(2)" << QStringLiteral("日")
            << "F (PIC G(2) DISPLAY-1): code page 037 has no double-byte characters"
            << QByteArray();
    }
    // Never half a character: refused by name, or with cutting allowed, whole characters.
    void textThatDoesNotFitIsRefusedOrCutWhole() {
        QFETCH(QString, page);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        QFETCH(QByteArray, cut);
        const Dialect dialect = dialectOf(page);
        const Field field{recordOf(entry, dialect), dialect, {}};
        QTEST(field.refusal(text), "refusal");
        // Rows without a cut form end here, as only their refusal is compared.
        if (cut.isEmpty())
            return;
        const Field cutting{field.record, dialect, {.cutLongText = true}};
        QCOMPARE(hexOf(cutting.encode(text)), hexOf(cut));
    }

    void badWideBytesAreNamed_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        // The shifts are in order, but the pair 41 FF stands for no character in this page. The
        // message quotes the whole item and not just the pair.
        QTest::newRow("mixed, a pair of no character")
            << "930"
            << "PIC X(4)" << QByteArray::fromHex("0E41FF0F")
            << "F at offset 0: not mixed text of code page 930: 0E 41 FF 0F";
        // The item ends while still in the double-byte state. This has a message of its own, apart
        // from that for unknown pairs.
        QTest::newRow("mixed, no shift-in")
            << "1399"
            << "PIC X(4)" << QByteArray::fromHex("C10E4562")
            << "F at offset 0: a shift-out without its shift-in: C1 0E 45 62";
        // Shift bytes have no meaning in a PIC G item, so 0E 45 is taken as a pair and refused.
        QTest::newRow("double bytes, a shift byte")
            << "939"
            << "PIC G(2)" << QByteArray::fromHex("0E45620F")
            << "F at offset 0: not double-byte characters of code page 939: 0E 45 62 0F";
        // D83D is the first half of a surrogate pair, and 0041 is not a second half.
        QTest::newRow("national, half a pair") << "037"
                                               << "PIC N(2)" << QByteArray::fromHex("D83D0041")
                                               << "F at offset 0: not UTF-16 text: D8 3D 00 41";
        // Pairs that read as a character which writes back as other bytes.
        QTest::newRow("display-1, a pair read one way")
            << "1390"
            << "PIC N(2) DISPLAY-1" << QByteArray::fromHex("42E14040")
            << "F at offset 0: not double-byte characters of code page 1390: 42 E1 40 40";
        // The first pair, 40 40, is a good blank; the refusal comes from 45 4A, which would be
        // written back as a different pair.
        QTest::newRow("double bytes, a pair read one way")
            << "937"
            << "PIC G(2)" << QByteArray::fromHex("4040454A")
            << "F at offset 0: not double-byte characters of code page 937: 40 40 45 4A";
        // Accepting 42 E1 would let a plain read and write change the record, since its character
        // is written back as a single byte.
        QTest::newRow("mixed, a pair read as a single byte's character")
            << "1399"
            << "PIC X(5)" << QByteArray::fromHex("C10E42E10F")
            << "F at offset 0: not mixed text of code page 1399: C1 0E 42 E1 0F";
        QTest::newRow("mixed, a pair read as another pair's character")
            << "1371"
            << "PIC X(6)" << QByteArray::fromHex("0E4562454A0F")
            << "F at offset 0: not mixed text of code page 1371: 0E 45 62 45 4A 0F";
        QTest::newRow("double bytes in a single-byte page")
            << "037"
            << "PIC G(1)" << QByteArray::fromHex("4562")
            << "F at offset 0: code page 037 has no double-byte characters: 45 62";
    }
    void badWideBytesAreNamed() {
        QFETCH(QString, page);
        QFETCH(QString, entry);
        QFETCH(QByteArray, bytes);
        const Dialect dialect = dialectOf(page);
        const Field field{recordOf(entry, dialect), dialect, {}};
        QTEST(field.readingRefusal(bytes), "refusal");
        // With invalidAsNull the same bytes must give a null value and throw nothing, so each row
        // checks both ways of handling bad data.
        const Field asNull{field.record, dialect, {.invalidAsNull = true}};
        std::string value;
        QCOMPARE(asNull.codec().decode(bytes.constData(), value, field.where()), ValueKind::Null);
    }

    void redundantShiftsStillRead_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        // The pair 0E 0F encloses nothing, so the text is AB. Writing it back leaves the shifts
        // out, and the two bytes gained become blanks.
        QTest::newRow("an empty shift pair") << "939" << QByteArray::fromHex("C10E0FC2") << "AB"
                                             << QByteArray::fromHex("C1C2404040");
        // Two runs of one character each are 8 bytes. Written as a single run they take 6, and two
        // blanks follow.
        QTest::newRow("a run split in two")
            << "930" << QByteArray::fromHex("0E45620F0E45660F") << QStringLiteral("日本")
            << QByteArray::fromHex("0E456245660F4040");
    }
    // Shift bytes that change no character read as the text, and write as ICU writes it.
    void redundantShiftsStillRead() {
        QFETCH(QString, page);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        const Dialect dialect = dialectOf(page);
        // The item gets the length of the written form, which must not be shorter than the bytes
        // read; the difference is filled with blanks below.
        const Field field{
            recordOf(QStringLiteral("PIC X(%1)").arg(written.size()), dialect), dialect, {}};
        const QByteArray padded = bytes + QByteArray(written.size() - bytes.size(), '\x40');
        QCOMPARE(field.decode(padded), text);
        QCOMPARE(hexOf(field.encode(text)), hexOf(written));
    }

    void usagesAndTheirBytes_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QString>("order"); // empty: the dialect's own
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("bytes");
        // Takes plain strings so that a row fits on a line or two: the value is decimal text, and
        // the bytes are hex in storage order.
        const auto row = [](const char *name, const char *entry, const char *compiler,
                            const char *order, const char *value, const char *hex) {
            QTest::newRow(name) << QString::fromLatin1(entry) << QString::fromLatin1(compiler)
                                << QString::fromLatin1(order) << QByteArray(value)
                                << QByteArray::fromHex(hex);
        };
        row("binary-char", "BINARY-CHAR", "gnucobol", "", "-128", "80");
        row("binary-char unsigned", "BINARY-CHAR UNSIGNED", "gnucobol", "", "255", "FF");
        // -300 is FED4 in two's complement and is stored low byte first; the row after it asks for
        // big-endian order and gets FE D4.
        row("binary-short", "BINARY-SHORT SIGNED", "gnucobol", "", "-300", "D4FE");
        row("binary-short big", "BINARY-SHORT", "gnucobol", "big", "-300", "FED4");
        row("binary-long on ibm", "BINARY-LONG", "ibm", "", "-70000", "FFFEEE90");
        row("binary-double", "BINARY-DOUBLE", "gnucobol", "", "-9223372036854775808",
            "0000000000000080");
        row("binary-double unsigned", "BINARY-DOUBLE UNSIGNED", "gnucobol", "",
            "18446744073709551615", "FFFFFFFFFFFFFFFF");
        // COMP-6 packs two digits a byte with no sign nibble, so five digits take three bytes and
        // the first nibble is a spare zero.
        row("comp-6", "PIC 9(5) COMP-6", "gnucobol", "", "12345", "012345");
        // The decimal point is not stored: 12.5 under 9(3)V9 is the digits 0125.
        row("comp-6 scaled", "PIC 9(3)V9 COMP-6", "ibm", "", "12.5", "0125");
        // For PIC X the size is the number of bytes, so X(3) holds binary values up to 16777215,
        // which is 2 to the 24th less 1.
        row("comp-x of bytes", "PIC X(3) COMP-X", "gnucobol", "", "16777215", "FFFFFF");
        // Seven digits reach 9999999, which fits in three bytes. COMP-X is stored high byte first
        // here, although the binary types above are low byte first in the same dialect.
        row("comp-x of digits", "PIC 9(7) COMP-X", "gnucobol", "", "1234567", "12D687");
        row("comp-x signed", "PIC S9(3) COMP-X", "gnucobol", "", "-5", "FFFB");
        row("comp-x little", "PIC 9(7) COMP-X", "gnucobol", "little", "1234567", "87D612");
        row("comp little", "PIC S9(4) COMP", "gnucobol", "little", "-2", "FEFF");
        // 258 is 0102 in hex, so its two low bytes differ and show the order; COMP-5 follows the
        // chosen order as well.
        row("comp-5 big", "PIC 9(8) COMP-5", "gnucobol", "big", "258", "00000102");
        // 1.5 is 3FC00000 as an IEEE single, stored here low byte first.
        row("float-short", "FLOAT-SHORT", "gnucobol", "", "1.5", "0000C03F");
        row("float-long", "FLOAT-LONG", "gnucobol", "", "-2.25", "00000000000002C0");
        // A pointer is eight bytes, low byte first, under GnuCOBOL, and four bytes, high byte
        // first, in the IBM row below. Both read as a plain decimal number.
        row("pointer", "USAGE POINTER", "gnucobol", "", "94354451006176", "E002899BD0550000");
        row("pointer on ibm", "POINTER", "ibm", "", "4096", "00001000");
        row("index", "INDEX", "gnucobol", "", "7", "07000000");
        // An index is a signed number of four bytes, so -1 sets every bit.
        row("index on ibm", "USAGE IS INDEX", "ibm", "", "-1", "FFFFFFFF");
    }
    // Each value written as its bytes and read back as itself, in the byte order chosen.
    void usagesAndTheirBytes() {
        QFETCH(QString, entry);
        QFETCH(QString, compiler);
        QFETCH(QString, order);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, bytes);
        Dialect dialect = compiler == u"gnucobol" ? Dialect::gnucobol() : Dialect::ibm();
        // The order has to be set before the Field is built, because the record is read with this
        // dialect and the Field keeps its own copy.
        if (!order.isEmpty())
            dialect.setBinaryOrder(*byteOrderNamed(order));
        const Field field{recordOf(entry, dialect), dialect, {}};
        // The length is checked first, so that a wrong size is reported as such and decoding stays
        // within the bytes of the row.
        QCOMPARE(field.codec().length(), bytes.size());
        QCOMPARE(hexOf(field.encode(QString::fromLatin1(value))), hexOf(bytes));
        QCOMPARE(field.decode(bytes), QString::fromLatin1(value));
    }

    void usagesRefuseWhatTheyCannotHold_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        // A signed byte ends at 127, so 128 is the first value past it. With no picture to count
        // digits by, the message speaks of bytes.
        QTest::newRow("binary-char too large") << "BINARY-CHAR"
                                               << "128"
                                               << "F (BINARY-CHAR): does not fit in 1 bytes";
        QTest::newRow("unsigned negative")
            << "BINARY-SHORT UNSIGNED"
            << "-1"
            << "F (BINARY-SHORT UNSIGNED): -1 is negative and the picture "
               "is unsigned";
        QTest::newRow("comp-6 negative")
            << "PIC 9(3) COMP-6"
            << "-1"
            << "F (PIC 9(3) COMP-6): -1 is negative and the picture is unsigned";
        // The item's two bytes have four nibbles, so 1000 would fit in the storage; it is the
        // three digits of the picture that set the limit.
        QTest::newRow("comp-6 too many digits")
            << "PIC 9(3) COMP-6"
            << "1000"
            << "F (PIC 9(3) COMP-6): 1000 has more digits than the picture holds";
        // Pointer values are given in decimal, and the hex notation is refused instead of being
        // read as 0 or 16.
        QTest::newRow("pointer not a number") << "POINTER"
                                              << "0x10"
                                              << "F (POINTER): \"0x10\" is not a number";
    }
    void usagesRefuseWhatTheyCannotHold() {
        QFETCH(QString, entry);
        QFETCH(QString, value);
        const Dialect dialect = Dialect::gnucobol();
        const Field field{recordOf(entry, dialect), dialect, {}};
        // The whole message is compared, including the description of the item in brackets, so a
        // change of wording has to be made in these rows too.
        QTEST(field.refusal(value), "refusal");
    }

    // COMP-6's spare nibble of an odd number of digits must be zero, as no picture digit is
    // there.
    void unsignedPackedNamesBadNibbles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        // In COMP-3 the bytes 01 2C would be +12. COMP-6 has no sign, so the last nibble must be a
        // digit and C is refused.
        QTest::newRow("a sign nibble")
            << QByteArray::fromHex("012C")
            << "F at offset 0: not an unsigned packed decimal digit: 01 2C";
        // Four good digits, but the picture has three, so the 1 sits in the spare first nibble.
        QTest::newRow("a digit past the picture")
            << QByteArray::fromHex("1234")
            << "F at offset 0: more digits than the picture holds: "
               "12 34";
    }
    void unsignedPackedNamesBadNibbles() {
        QFETCH(QByteArray, bytes);
        const Dialect dialect = Dialect::gnucobol();
        const Field field{recordOf(QStringLiteral("PIC 9(3) COMP-6"), dialect), dialect, {}};
        QTEST(field.readingRefusal(bytes), "refusal");
    }
};

QTEST_APPLESS_MAIN(TestWideValues)
#include "test_wide_values.moc"
