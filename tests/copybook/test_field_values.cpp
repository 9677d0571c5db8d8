// SPDX-License-Identifier: MIT
#include "copybook/codepage.h"
#include "copybook/field_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace copybook;

namespace {

// An elementary item as a record of its own, with what the codec reads of it.
struct Field {
    // Empty in the rows for COMP-1 and COMP-2 items. Otherwise recordOf searches it for X or A to
    // tell text from numbers, and the picture text is quoted in the messages for refused values.
    QString picture;
    Usage usage = Usage::Display;
    // Bytes in the record, not digits: five packed digits take 3, and S9(3) with a separate sign
    // takes 4.
    int length = 0;
    // Counts the P positions as well as the stored digits, so 9(3)PP has 5 digits in 3 bytes.
    int digits = 0;
    // Digits to the right of the decimal point, negative when P positions stand on the right. At
    // -2 the bytes F1F2F3 read as 12300; at 4, with PP99, F1F2 reads as 0.0012.
    int scale = 0;
    // None makes a numeric item unsigned, so negative values are refused. The signed packed and
    // binary rows also use TrailingOverpunch, although their sign does not sit in a zoned digit.
    SignPosition sign = SignPosition::None;
    bool justifiedRight = false;
    // How many of the digits are P positions and take no storage: 5 digits less 2 leaves the three
    // bytes of 9(3)PP.
    int scalingPositions = 0;
    bool blankWhenZero = false;
};

// Builds the smallest record a codec can work on: one level 1 item with no parent or neighbours.
// The category is derived here, so a row need not state it.
Record recordOf(const Field &field) {
    Item item;
    item.level = 1;
    // This name begins the expected text of the error messages below, and changing it breaks those
    // rows.
    item.name = QStringLiteral("AMOUNT");
    item.path = item.name;
    item.picture = field.picture;
    item.usage = field.usage;
    item.length = field.length;
    item.digits = field.digits;
    item.scale = field.scale;
    item.sign = field.sign;
    item.justifiedRight = field.justifiedRight;
    item.scalingPositions = field.scalingPositions;
    item.blankWhenZero = field.blankWhenZero;
    // Usage decides before the picture does: a floating-point item has no picture, and looking for
    // letters in it would class the item as Numeric.
    const bool isFloat = field.usage == Usage::Float || field.usage == Usage::Double;
    const bool isText = field.picture.contains(u'X') || field.picture.contains(u'A');
    item.category = isFloat  ? Category::FloatingPoint
                    : isText ? Category::Alphanumeric
                             : Category::Numeric;
    Record record;
    record.items.push_back(item);
    return record;
}

// Turns the dialect column of a data table into a Dialect. Names that are not one of the three
// special ones are taken as code pages for the ibm dialect, so "273" or "ascii" changes how
// characters and zoned digits are coded while the rest stays as in ibm.
Dialect dialectNamed(const QString &name) {
    if (name == u"gnucobol")
        return Dialect::gnucobol();
    if (name == u"ieee-big") {
        // Differs from ibm in the float format alone, which lets a row test big-endian IEEE
        // numbers apart from the other gnucobol settings.
        Dialect dialect = Dialect::ibm();
        dialect.floatFormat = FloatFormat::IeeeBigEndian;
        return dialect;
    }
    if (name == u"ibm")
        return Dialect::ibm();
    // The result of find is dereferenced at once, so a row must use a name that find knows.
    return Dialect::ibm(*CodePage::find(name));
}

// Reads the record's one item from the bytes. A FieldError passes through to the caller, which the
// bad-bytes test relies on. decode gets a bare pointer without a size, so a row's bytes must cover
// the whole field.
std::string decoded(const Record &record, const Dialect &dialect, const QByteArray &bytes,
                    const CodecOptions &options = {}) {
    const FieldCodec codec(record.items.front(), dialect, options);
    std::string value;
    codec.decode(bytes.constData(), value, {record, 0, 0});
    return value;
}

QByteArray encoded(const Record &record, const Dialect &dialect, const QByteArray &value,
                   const CodecOptions &options = {}) {
    const FieldCodec codec(record.items.front(), dialect, options);
    // The buffer starts as 55 in each byte, a value that no row expects. A position that encode
    // leaves unwritten then shows up in the comparison, where a zero or a blank might have matched
    // by chance.
    QByteArray bytes(codec.length(), '\x55');
    codec.encode(value.toStdString(), bytes.data(), {record, 0, 0});
    return bytes;
}

// Spaced upper-case hex, such as "F0 F0 C1", keeps failed comparisons readable. The bad-bytes rows
// build their expected messages with it too, so its format has to match the one the codec puts in
// FieldError.
QString hexOf(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The sign shares the last digit's byte: -321 is F0 F0 F3 F2 D1, where D means minus and 1 is the
// digit. A positive value has C in place of D.
const Field kSigned5{QStringLiteral("S9(5)"),        Usage::Display, 5, 5, 0,
                     SignPosition::TrailingOverpunch};
// The V takes no byte, so -123.45 is the five digits 12345 with the sign in the last one:
// F1F2F3F4D5.
const Field kMoney{QStringLiteral("S9(3)V99"),     Usage::Display, 5, 5, 2,
                   SignPosition::TrailingOverpunch};
const Field kUnsigned3{QStringLiteral("9(3)"), Usage::Display, 3, 3, 0};
// Two digits to a byte and the sign in the last nibble: five digits and a sign make six nibbles,
// hence 3 bytes. -12345 is 12345D.
const Field kPacked5{QStringLiteral("S9(5)"),        Usage::Packed, 3, 5, 0,
                     SignPosition::TrailingOverpunch};
// Eight digits and a sign are nine nibbles, so the first nibble of the five bytes is spare. It
// must be 0: 019960101F is read, 119960101F is refused. The sign nibble F marks an unsigned
// number.
const Field kDate{QStringLiteral("9(8)"), Usage::Packed, 5, 8, 0};
// Two bytes could hold up to 32767, but the picture stops at 9999. The gap lets the tests tell a
// limit set by the picture from one set by the storage.
const Field kHalfword{QStringLiteral("S9(4)"),        Usage::Binary, 2, 4, 0,
                      SignPosition::TrailingOverpunch};
const Field kName{QStringLiteral("X(6)"), Usage::Display, 6};

} // namespace

// Lets a Field be a column of a data table and be fetched from it. The macro has to stand outside
// the namespaces and before the first addColumn<Field>.
Q_DECLARE_METATYPE(Field)

class TestFieldValues : public QObject {
    Q_OBJECT

private slots:
    // Each code page's 256 bytes decode as ICU decodes them from its single-byte state, and
    // every character that ICU writes back as the same byte encodes to it. The shift bytes of
    // a page with double bytes are no character of their own.
    void codePagesHoldTheirBytesAsIcuMapsThem_data() {
        // Qt Test calls a function ending in _data first, then runs the function without that
        // ending once for each row, where QFETCH picks up the columns by name.
        QTest::addColumn<QString>("name");
        // The rows come from the list of pages itself, so a page added there is compared with ICU
        // without a change here.
        for (const QString &name : CodePage::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void codePagesHoldTheirBytesAsIcuMapsThem() {
        QFETCH(QString, name);
        const CodePage *page = CodePage::find(name);
        QVERIFY(page);
        const QByteArray icuName = page->icuName().toLatin1();
        // Qt knows these converter names through ICU. Where it cannot find one, the test stops
        // here with a clear cause instead of failing on the first byte.
        QVERIFY(QStringDecoder(icuName.constData()).isValid());
        for (int byte = 0; byte < 256; ++byte) {
            const char raw = static_cast<char>(byte);
            // Converters keep state between calls, such as a shift into double bytes. New ones for
            // each byte prevent one byte from changing how the next is read.
            QStringDecoder decoder(icuName.constData());
            QStringEncoder encoder(icuName.constData());
            const QString icu = decoder(QByteArrayView(&raw, 1));
            // Bytes 0E and 0F switch a mixed page into and out of double bytes, so ICU returns no
            // text for them. They have to be dealt with before the check below that one byte gives
            // one character.
            if (page->hasDoubleBytes() && (byte == 0x0E || byte == 0x0F)) {
                QCOMPARE(icu, QString());
                QVERIFY(!page->defines(static_cast<unsigned char>(byte)));
                continue;
            }
            QCOMPARE(icu.size(), 1);
            // ICU's substitution for a byte that is no character.
            if (icu == QStringLiteral("\u001A") && encoder(icu) != QByteArray(1, raw)) {
                // U+001A alone does not prove a byte unassigned, since it is also a character: in
                // 037 it belongs to byte 3F. That byte encodes back to itself and so goes on to
                // the comparisons below.
                QVERIFY(!page->defines(static_cast<unsigned char>(byte)));
                continue;
            }
            const QString mine(QChar(page->toUnicode(static_cast<unsigned char>(byte))));
            QCOMPARE(mine, icu);
            const std::string_view utf8 = page->utf8(static_cast<unsigned char>(byte));
            QCOMPARE(QByteArray(utf8.data(), qsizetype(utf8.size())), icu.toUtf8());
            const bool roundTrips = encoder(icu) == QByteArray(1, raw);
            // Two bytes of a page may decode to the same character, but encoding can pick only
            // one. For a byte that ICU does not write back, the page must return something other
            // than ICU's byte by saying -1.
            QCOMPARE(page->fromUnicode(icu.front().unicode()), roundTrips ? byte : -1);
        }
    }

    void codePagesAreFoundByTheirNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // A null string stands for "not found"; the test turns a null pointer from find into the
        // same value.
        const QString none;
        // Prefixes, letter case and zero padding do not matter to the lookup, and the result is
        // the page's own short name: both "37" and "IBM037" give 037, while "IBM01140" loses its
        // zero and gives 1140.
        QTest::newRow("short") << "037"
                               << "037";
        QTest::newRow("without a zero") << "37"
                                        << "037";
        QTest::newRow("ICU") << "IBM037"
                             << "037";
        QTest::newRow("cp") << "cp037"
                            << "037";
        QTest::newRow("hyphen") << "ibm-1140"
                                << "1140";
        QTest::newRow("five digits") << "IBM01140"
                                     << "1140";
        QTest::newRow("CCSID") << "CCSID1047"
                               << "1047";
        QTest::newRow("German") << "273"
                                << "273";
        QTest::newRow("ascii") << "ASCII"
                               << "ascii";
        QTest::newRow("US-ASCII") << "US-ASCII"
                                  << "ascii";
        QTest::newRow("latin1") << "latin1"
                                << "latin1";
        QTest::newRow("ISO-8859-1") << "iso-8859-1"
                                    << "latin1";
        QTest::newRow("not supported") << "IBM290" << none;
        QTest::newRow("double bytes") << "IBM930"
                                      << "930";
        // ICU's full name, with its suffix after the number, leads to the same page as the number
        // alone.
        QTest::newRow("double bytes by ICU's name") << "ibm-1390_P110-2003"
                                                    << "1390";
        QTest::newRow("not a name") << "x" << none;
        QTest::newRow("empty") << "" << none;
    }
    void codePagesAreFoundByTheirNames() {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const CodePage *page = CodePage::find(name);
        QCOMPARE(page ? page->name() : QString(), found);
    }

    // A character the code page lacks is the substitution byte, once per character, counted.
    void lackingCharactersAreSubstitutedAndCounted_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("substituted");
        // 037 has no euro sign, so the middle byte is the 6F passed in and one loss is counted.
        // 1140 has the sign at 9F and loses nothing.
        QTest::newRow("euro in 037") << "037"
                                     << "a€b" << QByteArray::fromHex("816F82") << 1;
        QTest::newRow("euro in 1140") << "1140"
                                      << "a€b" << QByteArray::fromHex("819F82") << 0;
        // The emoji is two UTF-16 units or four UTF-8 bytes, yet both forms must give a single 6F
        // and a count of 1.
        QTest::newRow("emoji is one") << "037"
                                      << "😀" << QByteArray::fromHex("6F") << 1;
        QTest::newRow("é in ascii") << "ascii"
                                    << "é!" << QByteArray::fromHex("6F21") << 1;
        QTest::newRow("é in latin1") << "latin1"
                                     << "é!" << QByteArray::fromHex("E921") << 0;
        QTest::newRow("Ä in 273") << "273"
                                  << "Ä[" << QByteArray::fromHex("4A63") << 0;
    }
    void lackingCharactersAreSubstitutedAndCounted() {
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, substituted);
        const CodePage &page = *CodePage::find(codePage);
        // Runs the row through both overloads, UTF-16 and UTF-8, which must agree on bytes and
        // count.
        for (const bool utf8 : {false, true}) {
            // The four spare bytes leave room for surplus output. If a character were substituted
            // once per unit, the extra bytes would be written and seen in the comparison.
            QByteArray out(bytes.size() + 4, '\0');
            // encode adds to the count it is handed, so each pass needs a fresh zero.
            int lost = 0;
            const QByteArray textUtf8 = text.toUtf8();
            const qsizetype written =
                utf8 ? page.encode(std::string_view(textUtf8.constData(), size_t(textUtf8.size())),
                                   out.data(), out.size(), '\x6F', &lost)
                     : page.encode(QStringView(text), out.data(), out.size(), '\x6F', &lost);
            QCOMPARE(out.left(written).toHex(' '), bytes.toHex(' '));
            QCOMPARE(lost, substituted);
        }
    }

    void lonePiecesOfCharactersAreOneSubstitutionEach() {
        const CodePage &page = CodePage::ibm037();
        char out[8] = {};
        int lost = 0;
        // D800 is the first half of a surrogate pair with no second half after it. It costs one
        // substitution and the b that follows is still encoded.
        const char16_t lone[] = {u'a', 0xD800, u'b'};
        QCOMPARE(page.encode(QStringView(lone, 3), out, 8, '\x3F', &lost), 3);
        QCOMPARE(QByteArray(out, 3).toHex(), QByteArray("813f82"));
        // C3 announces a second byte that does not come, and E2 82 is a three-byte sequence cut
        // short by the end. Each of these three bytes becomes its own 3F, and the b between them
        // is not swallowed.
        const char broken[] = {'a', '\xC3', 'b', '\xE2', '\x82'};
        QCOMPARE(page.encode(std::string_view(broken, 5), out, 8, '\x3F', &lost), 5);
        QCOMPARE(QByteArray(out, 5).toHex(), QByteArray("813f823f3f"));
        // One loss from the UTF-16 call plus three from the UTF-8 call, because the count carries
        // over between calls.
        QCOMPARE(lost, 4);
    }

    void substitutionIsIcusUnlessChosen() {
        QCOMPARE(CodePage::ibm037().substitute(), '\x3F');
        QCOMPARE(Dialect::ibm().substitute, '\x3F');
        QCOMPARE(CodePage::ascii().substitute(), '\x1A');
        Dialect sample = Dialect::ibm();
        sample.substitute = '\x6F';
        // The dialect's choice overrides the page's 3F. The one substituted character is followed
        // by five EBCDIC blanks, 40.
        QCOMPARE(encoded(recordOf(kName), sample, "€"), QByteArray::fromHex("6F4040404040"));
    }

    // Both directions: the value writes these bytes and the bytes read as the value.
    void valuesAndTheirBytes_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("bytes");
        // The value is held as UTF-8 while the field's bytes follow the dialect, so their lengths
        // may differ: ë is two bytes in the value and the single byte EB in the gnucobol row.
        const auto row = [](const char *name, const Field &field, const char *dialect,
                            const char *value, const char *hex) {
            QTest::newRow(name) << field << QString::fromLatin1(dialect) << QByteArray(value)
                                << QByteArray::fromHex(hex);
        };
        row("zoned -321", kSigned5, "ibm", "-321", "F0F0F3F2D1");
        row("zoned 321", kSigned5, "ibm", "321", "F0F0F3F2C1");
        row("zoned 0", kSigned5, "ibm", "0", "F0F0F0F0C0");
        row("zoned largest", kSigned5, "ibm", "99999", "F9F9F9F9C9");
        row("zoned unsigned", kUnsigned3, "ibm", "7", "F0F0F7");
        row("zoned fraction", kMoney, "ibm", "-123.45", "F1F2F3F4D5");
        row("zoned hundredths", kMoney, "ibm", "0.07", "F0F0F0F0C7");
        row("zoned tenths", kMoney, "ibm", "1.50", "F0F0F1F5C0");
        // The sign moves to the first digit: -12 fills three digits as 012, and the leading zero
        // with a minus is D0.
        row("zoned leading",
            Field{"S9(3)", Usage::Display, 3, 3, 0, SignPosition::LeadingOverpunch}, "ibm", "-12",
            "D0F1F2");
        // The sign has a byte of its own, 60 for minus and 4E for plus in EBCDIC, so three digits
        // take four bytes.
        row("zoned trailing separate",
            Field{"S9(3)", Usage::Display, 4, 3, 0, SignPosition::TrailingSeparate}, "ibm", "-12",
            "F0F1F260");
        row("zoned leading separate",
            Field{"S9(3)", Usage::Display, 4, 3, 0, SignPosition::LeadingSeparate}, "ibm", "12",
            "4EF0F1F2");
        // The last two digits exist only in the picture: 12300 is stored as 123, and reading puts
        // the two zeros back.
        row("zoned scaled by P",
            Field{"9(3)PP", Usage::Display, 3, 5, -2, SignPosition::None, false, 2}, "ibm", "12300",
            "F1F2F3");
        row("zoned fraction by P",
            Field{"PP99", Usage::Display, 2, 4, 4, SignPosition::None, false, 2}, "ibm", "0.0012",
            "F1F2");
        // Two stored digits and the sign are three nibbles in two bytes, so a zero nibble fills
        // the front: 099D. The P positions supply the two zeros after the decimal point.
        row("packed scaled by P",
            Field{"SPP99", Usage::Packed, 2, 4, 4, SignPosition::TrailingOverpunch, false, 2},
            "ibm", "-0.0099", "099D");
        // Scaling comes before the binary form: -9999000 divided by 1000 is -9999, or D8F1, the
        // same bytes as in the halfword row.
        row("binary scaled by P",
            Field{"S9(4)P(3)", Usage::Binary, 2, 7, -3, SignPosition::TrailingOverpunch, false, 3},
            "ibm", "-9999000", "D8F1");
        // Zero is written as blanks and blanks read back as 0. Without the flag, blanks in a zoned
        // field are an error, as the bad-bytes rows show.
        const Field blankWhenZero{"9(4)", Usage::Display, 4, 4, 0, SignPosition::None, false, 0,
                                  true};
        row("blank when zero", blankWhenZero, "ibm", "0", "40404040");
        row("blank when not zero", blankWhenZero, "ibm", "12", "F0F0F1F2");
        // In this dialect a minus adds 40 hex to the ASCII digit, so 1 goes from 31 to 71, and a
        // positive last digit stays plain.
        row("ascii -321", kSigned5, "gnucobol", "-321", "3030333271");
        row("ascii 321", kSigned5, "gnucobol", "321", "3030333231");
        row("ascii -0.07", kMoney, "gnucobol", "-0.07", "3030303077");
        row("ascii leading",
            Field{"S9(3)", Usage::Display, 3, 3, 0, SignPosition::LeadingOverpunch}, "gnucobol",
            "-12", "703132");
        row("ascii separate",
            Field{"S9(3)", Usage::Display, 4, 3, 0, SignPosition::TrailingSeparate}, "gnucobol",
            "-12", "3031322D");
        row("packed -12345", kPacked5, "ibm", "-12345", "12345D");
        row("packed 0", kPacked5, "ibm", "0", "00000C");
        row("packed date", kDate, "ibm", "19960101", "019960101F");
        row("packed 18 digits",
            Field{"S9(18)", Usage::Packed, 10, 18, 0, SignPosition::TrailingOverpunch}, "ibm",
            "-999999999999999999", "0999999999999999999D");
        // 31 digits and the sign fill 16 bytes exactly. The number is far beyond 64 bits, so it
        // must not pass through an integer of that size.
        row("packed 31 digits",
            Field{"S9(29)V99", Usage::Packed, 16, 31, 2, SignPosition::TrailingOverpunch}, "ibm",
            "12345678901234567890123456789.01", "1234567890123456789012345678901C");
        row("halfword -1", kHalfword, "ibm", "-1", "FFFF");
        row("halfword 9999", kHalfword, "ibm", "9999", "270F");
        row("halfword -9999", kHalfword, "ibm", "-9999", "D8F1");
        row("unsigned halfword", Field{"9(4)", Usage::Binary, 2, 4, 0}, "ibm", "9999", "270F");
        row("fullword", Field{"S9(9)", Usage::Binary, 4, 9, 0, SignPosition::TrailingOverpunch},
            "ibm", "-123456789", "F8A432EB");
        row("doubleword largest",
            Field{"S9(18)", Usage::Binary, 8, 18, 0, SignPosition::TrailingOverpunch}, "ibm",
            "999999999999999999", "0DE0B6B3A763FFFF");
        // The stored integer is the value without its decimal point: 1.50 at scale 2 is 150, which
        // is 0096.
        row("binary fraction",
            Field{"S9(3)V99", Usage::Binary, 2, 5, 2, SignPosition::TrailingOverpunch}, "ibm",
            "1.50", "0096");
        // Native binary is bounded by its bytes and not by its picture: -32768 has five digits
        // under S9(4) and is still accepted.
        row("native big-endian",
            Field{"S9(4)", Usage::NativeBinary, 2, 4, 0, SignPosition::TrailingOverpunch}, "ibm",
            "-32768", "8000");
        // 258 is 0102 in hex, and the gnucobol dialect stores the low byte first.
        row("native little-endian",
            Field{"S9(4)", Usage::NativeBinary, 2, 4, 0, SignPosition::TrailingOverpunch},
            "gnucobol", "258", "0201");
        // The largest unsigned 64-bit value. It does not fit qlonglong, so the test checks it as
        // text only.
        row("native unsigned doubleword", Field{"9(18)", Usage::NativeBinary, 8, 18, 0}, "gnucobol",
            "18446744073709551615", "FFFFFFFFFFFFFFFF");
        row("native signed doubleword least",
            Field{"S9(18)", Usage::NativeBinary, 8, 18, 0, SignPosition::TrailingOverpunch}, "ibm",
            "-9223372036854775808", "8000000000000000");
        // The first byte holds the sign and a power of 16 offset by 40 hex, the rest a hexadecimal
        // fraction. In 41100000 the fraction is 1/16 and the power 1, which gives 1.
        row("hex float 1", Field{"", Usage::Float, 4}, "ibm", "1", "41100000");
        // C2 is a minus with power 2, and the fraction 76A shifted by two hex digits is 76.A, or
        // 118.625.
        row("hex float -118.625", Field{"", Usage::Float, 4}, "ibm", "-118.625", "C276A000");
        row("hex float 0", Field{"", Usage::Float, 4}, "ibm", "0", "00000000");
        row("hex double 0.1", Field{"", Usage::Double, 8}, "ibm", "0.1", "401999999999999A");
        // A fraction of 56 bits holds more than a double: all of it is kept, both ways.
        row("hex double of 56 bits", Field{"", Usage::Double, 8}, "ibm", "15.9999999999999998",
            "41FFFFFFFFFFFFFF");
        row("hex double of 54 bits", Field{"", Usage::Double, 8}, "ibm", "0.004444444444444444",
            "3F123456789ABCDE");
        // Power byte 00 and just the last of the 56 fraction bits: 16 to the power -64 times 2 to
        // the power -56. The fraction has leading zeros and must be neither rounded away nor
        // refused.
        row("hex double least", Field{"", Usage::Double, 8}, "ibm", "1.1985091468012028e-94",
            "0000000000000001");
        row("ieee little single", Field{"", Usage::Float, 4}, "gnucobol", "1.5", "0000C03F");
        row("ieee little single 0.1", Field{"", Usage::Float, 4}, "gnucobol", "0.1", "CDCCCC3D");
        row("ieee big double", Field{"", Usage::Double, 8}, "ieee-big", "-2", "C000000000000000");
        // A mainframe's file transferred as text: ASCII digits, the sign as a letter.
        row("text transfer 1230", kSigned5, "ascii", "1230", "303132337B");
        // The EBCDIC bytes D0 to D9 are the characters } and J to R, and a transfer keeps the
        // character, not the byte. A final minus zero therefore arrives as 7D, a minus one as 4A.
        row("text transfer -1230", kSigned5, "ascii", "-1230", "303132337D");
        row("text transfer 321", kSigned5, "ascii", "321", "3030333241");
        row("text transfer -321", kSigned5, "ascii", "-321", "303033324A");
        row("text transfer fraction", kMoney, "ascii", "-123.45", "313233344E");
        row("text transfer unsigned", kUnsigned3, "latin1", "7", "303037");
        row("text transfer leading",
            Field{"S9(3)", Usage::Display, 3, 3, 0, SignPosition::LeadingOverpunch}, "ascii", "-12",
            "7D3132");
        row("text", kName, "ibm", "Ab 1", "C18240F14040");
        // Right justification puts the blanks in front, and reading takes them off there, so the
        // value comes back as it was given.
        row("text right", Field{"X(6)", Usage::Display, 6, 0, 0, SignPosition::None, true}, "ibm",
            "Ab", "40404040C182");
        row("text ascii", kName, "gnucobol", "Zoë", "5A6FEB202020");
        // The remaining rows show characters whose bytes differ between pages. Byte 4A, for
        // example, is Ä in 273, $ in 285, ° in 297 and Þ in 871.
        row("text 273", kName, "273", "Ä[]", "4A63FC404040");
        row("text 1047", kName, "1047", "[^]", "AD5FBD404040");
        row("text 285", kName, "285", "$£!", "4A5B5A404040");
        row("text 297", kName, "297", "§°", "5A4A40404040");
        row("text 871", kName, "871", "ÞÆ", "4A5A40404040");
        row("text 1140", kName, "1140", "€a", "9F8140404040");
    }
    // Writes the value and reads the expected bytes separately, so an error in one direction
    // cannot be cancelled out by the same error in the other.
    void valuesAndTheirBytes() {
        QFETCH(Field, field);
        QFETCH(QString, dialect);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, bytes);
        const Record record = recordOf(field);
        const Dialect chosen = dialectNamed(dialect);
        QCOMPARE(hexOf(encoded(record, chosen, value)), hexOf(bytes));
        QCOMPARE(QByteArray::fromStdString(decoded(record, chosen, bytes)), value);

        // A whole number that fits 64 bits goes both ways as an integer too.
        bool whole = false;
        // Conversion fails for text, for fractions such as 1.50 and for numbers beyond 64 signed
        // bits; those rows end here with the text checks done.
        const qlonglong integer = value.toLongLong(&whole);
        // Whole numbers can still be unsuited: 12300 in 9(3)PP has scale -2, and the float rows
        // hold values such as 1 without being Numeric.
        if (!whole || field.scale != 0 || record.items.front().category != Category::Numeric)
            return;
        const FieldCodec codec(record.items.front(), chosen);
        QByteArray written(codec.length(), '\x55');
        // The integer path must give the very bytes of the text path, including special cases such
        // as the blanks for zero.
        codec.encodeInteger(integer, written.data(), {record, 0, 0});
        QCOMPARE(hexOf(written), hexOf(bytes));
        QCOMPARE(codec.decodeInteger(bytes.constData(), {record, 0, 0}), integer);
    }

    // Other ways of writing a number give the bytes of its one decimal text.
    void numbersWrittenInOtherForms_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("bytes");
        const auto row = [](const char *name, const Field &field, const char *value,
                            const char *hex) {
            QTest::newRow(name) << field << QByteArray(value) << QByteArray::fromHex(hex);
        };
        // Zeros beyond the scale carry no value and are dropped: -1.500 becomes 150 with a minus,
        // ending in D0. A digit other than zero there would be refused as too fine.
        row("zeros past the scale", kMoney, "-1.500", "F0F0F1F5D0");
        // Zero loses its minus before the sign is checked, so an unsigned field takes -0 and a
        // packed one gets the plus nibble C.
        row("negative zero, unsigned", kUnsigned3, "-0", "F0F0F0");
        row("negative zero, packed", kPacked5, "-0.0", "00000C");
        row("leading zeros", kHalfword, "0009999", "270F");
        // Leading zeros do not count towards the picture's digits; five remain here and fit.
        row("more leading zeros than 64 bits hold", kPacked5, "000000000000000000000012345",
            "12345C");
        row("a plus sign", kPacked5, "+12", "00012C");
        row("a point with no fraction", kHalfword, "-12.", "FFF4");
        row("eighteen digits of scale",
            Field{"SV9(18)", Usage::Packed, 10, 18, 18, SignPosition::TrailingOverpunch},
            "-0.000000000000000001", "0000000000000000001D");
    }
    void numbersWrittenInOtherForms() {
        QFETCH(Field, field);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexOf(encoded(recordOf(field), Dialect::ibm(), value)), hexOf(bytes));
    }

    // Other ways of writing a value read back as its one decimal text.
    void valuesReadInTheirShortestForm_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("value");
        const auto row = [](const char *name, const Field &field, const char *dialect,
                            const char *hex, const char *value) {
            QTest::newRow(name) << field << QString::fromLatin1(dialect) << QByteArray::fromHex(hex)
                                << QByteArray(value);
        };
        // Bytes in these rows differ from what the codec would write for the value, so the test
        // runs in the reading direction only.
        row("unsigned sign F", kSigned5, "ibm", "F0F0F3F2F1", "321");
        row("negative zero", kSigned5, "ibm", "F0F0F0F0D0", "0");
        row("packed sign F", kPacked5, "ibm", "12345F", "12345");
        row("packed negative zero", kPacked5, "ibm", "00000D", "0");
        row("unsigned packed sign C", kDate, "ibm", "019960101C", "19960101");
        row("packed all zeros", kDate, "ibm", "000000000F", "0");
        row("packed leading zero bytes", kPacked5, "ibm", "00012D", "-12");
        row("packed zero with a leading nibble", kPacked5, "ibm", "00001C", "1");
        row("packed of 18 digits",
            Field{"S9(18)", Usage::Packed, 10, 18, 0, SignPosition::TrailingOverpunch}, "ibm",
            "0123456789012345678D", "-123456789012345678");
        row("packed of 18 digits, leading zeros",
            Field{"S9(18)", Usage::Packed, 10, 18, 0, SignPosition::TrailingOverpunch}, "ibm",
            "0000000000000000007C", "7");
        // The scale fixes the number of decimals in the text: 12300 at scale 2 reads as 123.00,
        // and even zero reads as 0.00, with the minus of D0 dropped.
        row("whole money keeps its scale", kMoney, "ibm", "F1F2F3F0C0", "123.00");
        row("money zero keeps its scale", kMoney, "ibm", "F0F0F0F0D0", "0.00");
        row("packed hundredths keep their scale",
            Field{"S9(5)V99", Usage::Packed, 4, 7, 2, SignPosition::TrailingOverpunch}, "ibm",
            "0117250C", "1172.50");
        row("unsigned zoned sign C", kUnsigned3, "ibm", "F0F0C7", "7");
        row("text transfer plain digit", kSigned5, "ascii", "3030333231", "321");
        row("text transfer unsigned letter", kUnsigned3, "ascii", "303047", "7");
        // Power 2 with the fraction 01 is 256 times 1/256, the same 1 that is normally written as
        // 41100000.
        row("hex float not normalised", Field{"", Usage::Float, 4}, "ibm", "42010000", "1");
        // Blanks go from the end alone; the three inside the text belong to the value.
        row("text trailing blanks", kName, "ibm", "C1404040C140", "A   A");
    }
    void valuesReadInTheirShortestForm() {
        QFETCH(Field, field);
        QFETCH(QString, dialect);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, value);
        QCOMPARE(QByteArray::fromStdString(decoded(recordOf(field), dialectNamed(dialect), bytes)),
                 value);
    }

    void writtenTextVariants_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("readKept");
        QTest::newRow("blanks kept on request")
            << kName << QByteArray("ab") << QByteArray::fromHex("818240404040")
            << QByteArray("ab    ");
        QTest::newRow("cut on request")
            << kName << QByteArray("abcdefgh") << QByteArray::fromHex("818283848586")
            << QByteArray("abcdef");
        // The limit is six characters, although é takes two bytes in the UTF-8 value. Cutting by
        // bytes would keep just three of them.
        QTest::newRow("cut counts characters")
            << kName << QByteArray("ééééééé") << QByteArray::fromHex("515151515151")
            << QByteArray("éééééé");
    }
    void writtenTextVariants() {
        QFETCH(Field, field);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, readKept);
        // The two options act in opposite directions: cutLongText when writing, keepTrailingBlanks
        // when reading. One set can therefore serve both halves of the test.
        CodecOptions options;
        options.cutLongText = true;
        options.keepTrailingBlanks = true;
        const Record record = recordOf(field);
        QCOMPARE(hexOf(encoded(record, Dialect::ibm(), value, options)), hexOf(written));
        QCOMPARE(QByteArray::fromStdString(decoded(record, Dialect::ibm(), written, options)),
                 readKept);
    }

    void lowValuesPadTextOnRequest() {
        CodecOptions options;
        const QByteArray bytes = QByteArray::fromHex("C1C200400000");
        // The explicit length of 6 is needed because the expected text contains zero bytes, at
        // which a plain literal would end. By default low-values are kept as characters.
        QCOMPARE(decoded(recordOf(kName), Dialect::ibm(), bytes, options),
                 std::string("AB\0 \0\0", 6));
        options.trimLowValues = true;
        // Trimming works from the end through zeros and blanks mixed together: 00, 00, 40 and 00
        // all go, and AB remains.
        QCOMPARE(decoded(recordOf(kName), Dialect::ibm(), bytes, options), std::string("AB"));
    }

    void badBytesNameTheFieldOffsetAndBytes_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The message repeats the row's bytes in hex after the reason, so a row gives just the
        // reason.
        const auto row = [](const char *name, const Field &field, const char *dialect,
                            const char *hex, const char *reason) {
            QTest::newRow(name) << field << QString::fromLatin1(dialect) << QByteArray::fromHex(hex)
                                << QStringLiteral("AMOUNT at offset 0: %1: %2")
                                       .arg(QString::fromLatin1(reason),
                                            hexOf(QByteArray::fromHex(hex)));
        };
        // C1 is a good last byte, a plus one, but its zone C is not allowed on a digit in the
        // middle.
        row("zoned letter", kSigned5, "ibm", "F0F0C1F2C1", "not a zoned decimal digit");
        row("zoned nibble", kSigned5, "ibm", "F0F0FAF2C1", "not a zoned decimal digit");
        row("zoned sign E", kSigned5, "ibm", "F0F0F3F2E1", "not a zoned decimal sign");
        row("zoned negative unsigned", kUnsigned3, "ibm", "F0F0D7", "not an unsigned zoned number");
        row("zoned spaces", kSigned5, "ibm", "4040404040", "not a zoned decimal digit");
        row("zoned low-values", kSigned5, "ibm", "0000000000", "not a zoned decimal digit");
        row("ascii overpunch not last", kSigned5, "gnucobol", "3071333231",
            "not a zoned decimal digit");
        row("ascii negative unsigned", kUnsigned3, "gnucobol", "303077",
            "not an unsigned zoned number");
        row("ascii spaces", kSigned5, "gnucobol", "2020202020", "not a zoned decimal digit");
        row("separate sign missing",
            Field{"S9(3)", Usage::Display, 4, 3, 0, SignPosition::TrailingSeparate}, "ibm",
            "F0F1F240", "not a sign");
        row("packed nibble", kPacked5, "ibm", "1A345C", "not a packed decimal digit");
        row("packed sign A", kPacked5, "ibm", "12345A", "not a packed decimal sign");
        // All the digit nibbles are valid zeros, so the complaint is about the last nibble: 0 is
        // no sign. Packed spaces, 404040, fail for the same reason.
        row("packed low-values", kPacked5, "ibm", "000000", "not a packed decimal sign");
        row("packed spaces", kPacked5, "ibm", "404040", "not a packed decimal sign");
        row("unsigned packed sign D", kDate, "ibm", "019960101D", "not an unsigned packed number");
        row("packed digit nibble in the sign byte", kPacked5, "ibm", "1234AC",
            "not a packed decimal digit");
        row("packed nibble after zeros", kPacked5, "ibm", "00F01C", "not a packed decimal digit");
        row("packed spare nibble of a date", kDate, "ibm", "119960101F",
            "more digits than the picture holds");
        // 2710 is 10000, which the halfword can hold but four digits cannot. The picture's limit
        // applies to reading as well as to writing.
        row("binary beyond the picture", kHalfword, "ibm", "2710",
            "more digits than the picture holds");
        row("packed spare nibble",
            Field{"S9(4)", Usage::Packed, 3, 4, 0, SignPosition::TrailingOverpunch}, "ibm",
            "10000C", "more digits than the picture holds");
        // The bytes are little-endian, so the number is 7FF8 followed by zeros, an IEEE NaN.
        row("ieee not a number", Field{"", Usage::Double, 8}, "gnucobol", "000000000000F87F",
            "not a finite number");
        row("text transfer letter not last", kSigned5, "ascii", "3041333231",
            "not a zoned decimal digit");
        row("text transfer negative unsigned", kUnsigned3, "ascii", "30304A",
            "not an unsigned zoned number");
        row("text transfer EBCDIC digits", kUnsigned3, "ascii", "F1F2F3",
            "not a zoned decimal digit");
        // Text errors point at the exact byte: 80 is the third one, hence offset 2, while the
        // message still starts with the field's own offset.
        row("a byte of no character", kName, "ascii", "414280202020",
            "the byte 80 at offset 2 has no character in code page ascii");
        row("ieee infinity", Field{"", Usage::Float, 4}, "gnucobol", "0000807F",
            "not a finite number");
    }
    // Tries the same bytes in both modes: by default decode throws a FieldError with the message
    // and the raw bytes, and with invalidAsNull it reports Null.
    void badBytesNameTheFieldOffsetAndBytes() {
        QFETCH(Field, field);
        QFETCH(QString, dialect);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Record record = recordOf(field);
        try {
            decoded(record, dialectNamed(dialect), bytes);
            // Reached only if nothing was thrown; without it a row whose bytes were accepted would
            // pass this half of the test.
            QFAIL("bad bytes were read");
        } catch (const FieldError &error) {
            QCOMPARE(error.message(), message);
            QCOMPARE(error.bytes(), bytes);
        }
        CodecOptions lenient;
        lenient.invalidAsNull = true;
        const FieldCodec codec(record.items.front(), dialectNamed(dialect), lenient);
        // On Null the output string stays as it was, so a caller must look at the returned kind
        // before using the value.
        std::string value = "kept";
        QCOMPARE(codec.decode(bytes.constData(), value, {record, 0, 0}), ValueKind::Null);
        QCOMPARE(value, std::string("kept"));
    }

    void refusedValuesNameTheFieldAndPicture_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("message");
        const auto row = [](const char *name, const Field &field, const char *dialect,
                            const char *value, const char *message) {
            QTest::newRow(name) << field << QString::fromLatin1(dialect) << QByteArray(value)
                                << QString::fromUtf8(message);
        };
        row("too many digits", kSigned5, "ibm", "123456",
            "AMOUNT (PIC S9(5)): 123456 has more digits than the picture holds");
        row("too many integer digits", kMoney, "ibm", "1234.5",
            "AMOUNT (PIC S9(3)V99): 1234.5 has more digits than the picture holds");
        // The 4 in the third decimal would be lost at scale 2. The codec refuses such a value and
        // does not round it.
        row("too fine", kMoney, "ibm", "1.234",
            "AMOUNT (PIC S9(3)V99): 1.234 is finer than the picture's scale");
        row("too fine past zeros", kMoney, "ibm", "1.2301",
            "AMOUNT (PIC S9(3)V99): 1.2301 is finer than the picture's scale");
        // A number too long for 64 bits gets the ordinary message about digits and does not wrap
        // round into a value that fits.
        row("too many digits for 64 bits", kPacked5, "ibm", "123456789012345678901",
            "AMOUNT (PIC S9(5) COMP-3): 123456789012345678901 has more digits than the picture "
            "holds");
        // The last two digits have no storage under PP, so they must be zeros: 12300 is accepted,
        // 12345 is not.
        row("too fine for P",
            Field{"9(3)PP", Usage::Display, 3, 5, -2, SignPosition::None, false, 2}, "ibm", "12345",
            "AMOUNT (PIC 9(3)PP): 12345 is finer than the picture's scale");
        row("negative unsigned", kUnsigned3, "ibm", "-1",
            "AMOUNT (PIC 9(3)): -1 is negative and the picture is unsigned");
        row("text for a number", kPacked5, "ibm", "12a",
            "AMOUNT (PIC S9(5) COMP-3): \"12a\" is not a number");
        row("empty for a number", kPacked5, "ibm", "",
            "AMOUNT (PIC S9(5) COMP-3): \"\" is not a number");
        row("exponent for a number", kPacked5, "ibm", "1e3",
            "AMOUNT (PIC S9(5) COMP-3): \"1e3\" is not a number");
        row("binary beyond the picture", kHalfword, "ibm", "10000",
            "AMOUNT (PIC S9(4) COMP): 10000 has more digits than the picture holds");
        // The bytes set the limit for this usage, and 32768 is one more than two signed bytes
        // hold. The message speaks of bytes and leaves out the value.
        row("native beyond its bytes",
            Field{"S9(4)", Usage::NativeBinary, 2, 4, 0, SignPosition::TrailingOverpunch}, "ibm",
            "32768", "AMOUNT (PIC S9(4) COMP-5): does not fit in 2 bytes");
        row("text too long", kName, "ibm", "abcdefg",
            "AMOUNT (PIC X(6)): 7 characters do not fit in 6 bytes");
        // The largest power is 16 to the 63rd, roughly 7.2e75, so 1e80 is out of range. The IEEE
        // single below ends earlier, at about 3.4e38.
        row("hex float too large", Field{"", Usage::Float, 4}, "ibm", "1e80",
            "AMOUNT (COMP-1): 1e80 is beyond the range of hexadecimal floating point");
        row("ieee single too large", Field{"", Usage::Float, 4}, "gnucobol", "1e39",
            "AMOUNT (COMP-1): 1e39 is beyond the range of the format");
        row("float text", Field{"", Usage::Double, 8}, "gnucobol", "one",
            "AMOUNT (COMP-2): \"one\" is not a number");
    }
    void refusedValuesNameTheFieldAndPicture() {
        QFETCH(Field, field);
        QFETCH(QString, dialect);
        QFETCH(QByteArray, value);
        QFETCH(QString, message);
        try {
            encoded(recordOf(field), dialectNamed(dialect), value);
            QFAIL("a value that does not fit was written");
        } catch (const FieldError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // Without the picture's limit a COMP item holds its whole halfword, as the Sample needs.
    void binaryMayHoldItsWholeRange() {
        Dialect dialect = Dialect::ibm();
        // Lifts the four-digit limit for COMP items, so the range is now that of the two bytes.
        dialect.binaryLimitedToPicture = false;
        const Record record = recordOf(kHalfword);
        QCOMPARE(hexOf(encoded(record, dialect, "-32768")), QStringLiteral("80 00"));
        // The storage still sets a limit: 32768 is refused, not wrapped to -32768.
        QVERIFY_THROWS_EXCEPTION(FieldError, encoded(record, dialect, "32768"));
        const FieldCodec codec(record.items.front(), dialect);
        char bytes[2];
        // The integer path has to follow the dialect's setting too, since 32767 is also more than
        // S9(4) allows. The buffer's two bytes match the item's length.
        codec.encodeInteger(32767, bytes, {record, 0, 0});
        QCOMPARE(codec.decodeInteger(bytes, {record, 0, 0}), 32767);
    }
};

// Supplies main with a core application and no window system. The moc output has to be included
// after the class, which is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFieldValues)
#include "test_field_values.moc"
