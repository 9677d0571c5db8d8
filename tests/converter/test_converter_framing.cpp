// SPDX-License-Identifier: MIT
// Files of records led by descriptor words, sound and broken: which records a run keeps, and
// how it names what it could not read.
#include "run_commarea.h"
#include "support/descriptor_words.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using descriptor_words::block;
using descriptor_words::segment;
using descriptor_words::word;

// The value is the third byte of a segment's descriptor word: the rows below expect 00 16 04 00
// for code 4 and 00 15 02 01 for Last with a last byte of 1. Codes run from 0 to 3, so 4 is the
// smallest that names no kind of segment.
enum Code { Whole = 0, First = 1, Last = 2, Middle = 3 };

// An order of no lines, its number's last digit given, led by its descriptor word.
QByteArray order(int digit) {
    // The length in the word counts the word itself: 4 bytes of word, 4 of order number and 2 of
    // line count make 10. The digit is added to 0xF0, the EBCDIC zero, so it must stay within 0 to
    // 9.
    return word(10) + QByteArray::fromHex("F0F0F0") + char(0xF0 + digit) +
           QByteArray::fromHex("F0F0");
}

// Builds the expected output for orders made by order(), in the sequence given. Output is compared
// byte for byte, so key order, the lack of spaces and the newline after each object all matter.
QByteArray lines(std::initializer_list<int> digits) {
    QByteArray out;
    for (const int digit : digits)
        out += QByteArray(R"({"ORDER-ID":)") + QByteArray::number(digit) +
               R"(,"ORDER-LINE-COUNT":0,"ORDER-LINES":[]})" + '\n';
    return out;
}

// An order with lines priced 1.00 each, its number the digit: 6 bytes and 6 a line.
QByteArray pricedOrder(int digit, int lines) {
    // Four zoned digits of order number, then two of line count. Both arguments go into a single
    // digit, so neither may pass 9. The order carries no descriptor word: block(), segment() or
    // word() adds the framing in the rows.
    QByteArray bytes =
        QByteArray::fromHex("F0F0F0") + char(0xF0 + digit) + char(0xF0) + char(0xF0 + lines);
    // Each line is ABC in EBCDIC followed by the packed decimal 00100C, which is +100 with two
    // decimals implied, hence the 1.00 in pricedLine.
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::fromHex("C1C2C300100C");
    return bytes;
}

// The decoded counterpart of pricedOrder for the same arguments. The two are kept in step by hand,
// so a change to the bytes of one needs the matching change in the text of the other.
QByteArray pricedLine(int digit, int lines) {
    QByteArray line = QByteArray(R"({"ORDER-ID":)") + QByteArray::number(digit) +
                      R"(,"ORDER-LINE-COUNT":)" + QByteArray::number(lines) + R"(,"ORDER-LINES":[)";
    // The comma goes before every element but the first, so zero lines leave an empty array.
    for (int i = 0; i < lines; ++i)
        line += QByteArray(i ? "," : "") + R"({"ORDER-SKU":"ABC","ORDER-PRICE":1.00})";
    return line + "]}\n";
}

// Orders of 18, 24 and 6 bytes, and their lines.
const QByteArray kA = pricedOrder(1, 2);
const QByteArray kB = pricedOrder(2, 3);
const QByteArray kC = pricedOrder(3, 0);
const QByteArray kLineA = pricedLine(1, 2);
const QByteArray kLineB = pricedLine(2, 3);
const QByteArray kLineC = pricedLine(3, 0);

// Records of converter_sized.cpy in ASCII: their length, their number, and as many lines as
// count, 9 bytes and 7 a line.
QByteArray sized(int length, int number, int count) {
    // The length is written as given and not worked out from count, which lets a row state a false
    // one. A true one is 9 + 7 * count, so sized(23, 2, 2) is sound and sized(3, 2, 0) is not.
    // Padding does not cut, so length and number must have at most four digits.
    QByteArray bytes = QByteArray::number(length).rightJustified(4, '0') +
                       QByteArray::number(number).rightJustified(4, '0') +
                       QByteArray::number(count);
    // Five ASCII letters, then the packed decimal 001C for a quantity of 1: the 7 bytes of a line.
    for (int i = 0; i < count; ++i)
        bytes += "WIDGT" + QByteArray::fromHex("001C");
    return bytes;
}

// The length is printed as the field stores it, before any adjustment, so a row with
// --record-length-adjust still passes the stored value here.
QByteArray sizedLine(int length, int number, int count) {
    QByteArray line = QByteArray(R"({"SIZED-LENGTH":)") + QByteArray::number(length) +
                      R"(,"SIZED-ID":)" + QByteArray::number(number) + R"(,"SIZED-COUNT":)" +
                      QByteArray::number(count) + R"(,"SIZED-LINES":[)";
    for (int i = 0; i < count; ++i)
        line += QByteArray(i ? "," : "") + R"({"SIZED-ITEM":"WIDGT","SIZED-QTY":1})";
    return line + "]}\n";
}

// Shared by the decode, encode and diff rows for this layout. Rows append --on-error or
// --record-length-adjust to a copy.
const QStringList kSized{"--codepage", "ascii", "--record-length-field", "SIZED-LENGTH"};

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row that one adds. decodes stands outside the slots so that it is not run as a test itself; it
// reads whichever row is current in the test that calls it.
class TestConverterFraming : public QObject {
    Q_OBJECT

    // Decodes the row's input by the copybook, and compares its output and diagnostics.
    void decodes(const QString &copybook);

private slots:
    // A descriptor word that lies costs the records it hides: those before it are kept, and
    // in a blocked file the next block too, when bad data is skipped.
    void aBadWordCostsOnlyWhatItSpoils_data() {
        // QFETCH looks columns up by name and type, so these four must match what the test
        // fetches, and each row must stream its values in this order.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("diagnostics");
        const QStringList vbSkip{"--records", "vb", "--on-error", "skip"};
        const QStringList vbStop{"--records", "vb"};
        // The block word takes 4 bytes and the first order 10, so the false word stands at byte 14
        // with itself and XY left, 6 bytes in all. The block's own length is true, which is what
        // lets a skipping run find orders 3 and 4.
        const QByteArray pastItsBlock =
            block(order(1) + word(255) + "XY") + block(order(3) + order(4));
        QTest::newRow("vb, a record past its block, skipped")
            << vbSkip << pastItsBlock << lines({1, 3, 4})
            << "standard input: block 1: record 2 at byte 14: a short last record: its descriptor "
               "word gives 255 bytes, 6 are left\n";
        // The same input without --on-error skip: the record before the bad word is still written,
        // but the second block is not read.
        QTest::newRow("vb, a record past its block, stopped")
            << vbStop << pastItsBlock << lines({1})
            << "standard input: block 1: record 2 at byte 14: a short last record: its descriptor "
               "word gives 255 bytes, 6 are left\n";
        // The length of 10 is true and the bytes are there, so nothing but the last byte of the
        // word is at fault. The third record starts at 4 + 10 + 10 = 24.
        QTest::newRow("vb, a word with bytes 2-3 not zero, skipped")
            << vbSkip << block(order(1) + order(2) + word(10, 1) + "ABCDEF") + block(order(5))
            << lines({1, 2, 5})
            << "standard input: block 1: record 3 at byte 24: not a record descriptor word: 00 0A "
               "00 01\n";
        QTest::newRow("vb, too few bytes for a word at a block's end")
            << vbSkip << block(order(1) + "AB") + block(order(2)) << lines({1, 2})
            << "standard input: block 1: record 2 at byte 14: a short last record: 2 bytes left "
               "over, too few for a record descriptor word\n";
        // The block's length of 14 is true, yet order 2 is lost even when skipping: with a block
        // word that cannot be believed there is no later block start to go on from.
        QTest::newRow("vb, a block word with bytes 2-3 not zero")
            << vbSkip << block(order(1)) + word(14, 1) + order(2) << lines({1})
            << "standard input: block 2 at byte 14: not a block descriptor word: 00 0E 00 01\n";
        // After the first block's 14 bytes, the word's own 4 and the 10 of order 2 are left, 14
        // against the 40 it claims.
        QTest::newRow("vb, a block past the file")
            << vbSkip << block(order(1)) + word(40) + order(2) << lines({1})
            << "standard input: block 2 at byte 14: a short last block: its descriptor word "
               "gives 40 bytes, 14 are left\n";
        // Without blocks there is no outer length to resume from, so order 3 is lost although it
        // is sound and bad data is being skipped. The message names no block either.
        QTest::newRow("rdw, bytes 2-3 not zero")
            << QStringList{"--records", "rdw", "--on-error", "skip"}
            << order(1) + word(10, 2) + "ABCDEF" + order(3) << lines({1})
            << "standard input: record 2 at byte 10: not a record descriptor word: 00 0A 00 02\n";
    }
    // Spanned records: their segments joined across blocks; a record that lacks a segment is
    // a bad record by name, and skipping it costs that record alone.
    void spannedRecordsJoinOrAreNamed_data() {
        // The same columns as above, since decodes fetches them by these names.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("diagnostics");
        const QStringList skip{"--records", "vbs", "--on-error", "skip"};
        const QString in = QStringLiteral("standard input: ");
        QTest::newRow("whole segments") << skip << block(segment(kA, Whole) + segment(kC, Whole))
                                        << kLineA + kLineC << QString();
        // The cut after 5 bytes falls between the two digits of the line count, so the record can
        // be read only once its segments are joined.
        QTest::newRow("a first and a last in one block")
            << skip
            << block(segment(kA.left(5), First) + segment(kA.mid(5), Last)) +
                   block(segment(kC, Whole))
            << kLineA + kLineC << QString();
        // B's 24 bytes are split into 7, 8 and 9, one segment in each of three blocks, with whole
        // records on either side to show that joining leaves its neighbours alone.
        QTest::newRow("a first, a middle and a last across blocks")
            << skip
            << block(segment(kC, Whole) + segment(kB.left(7), First)) +
                   block(segment(kB.mid(7, 8), Middle)) +
                   block(segment(kB.mid(15), Last) + segment(kA, Whole))
            << kLineC + kLineB + kLineA << QString();
        // The middle segment is a descriptor word with no data behind it. It is valid and adds
        // nothing: 7 + 0 + 17 bytes still make B.
        QTest::newRow("an empty middle segment")
            << skip
            << block(segment(kB.left(7), First) + segment({}, Middle) + segment(kB.mid(7), Last))
            << kLineB << QString();
        // The middle and the last that follows it count as one broken record, so a single
        // diagnostic is expected and not one for each segment.
        QTest::newRow("no first: a middle begins")
            << skip
            << block(segment(kB.mid(7, 8), Middle) + segment(kB.mid(15), Last) + segment(kC, Whole))
            << kLineC
            << in + "record 1 at byte 4: a spanned record without its first segment: it "
                    "begins with a middle segment\n";
        // A takes 4 + 18 bytes after the block word, which puts the stray segment at 4 + 22 = 26.
        QTest::newRow("no first: a last alone")
            << skip << block(segment(kA, Whole) + segment(kB.mid(15), Last) + segment(kC, Whole))
            << kLineA + kLineC
            << in + "record 2 at byte 26: a spanned record without its first segment: it "
                    "begins with a last segment\n";
        // A spanned record is named by where its first segment began, byte 4, and not by where the
        // fault showed. The whole segment that reveals the gap is itself kept, so A comes out.
        QTest::newRow("no last: a whole follows the first")
            << skip << block(segment(kB.left(7), First) + segment(kA, Whole)) << kLineA
            << in + "record 1 at byte 4: a spanned record without its last segment: a whole "
                    "segment follows it\n";
        // The segment that shows the first record to be unfinished also starts the next one, so it
        // must be kept and joined with its last.
        QTest::newRow("no last: a first follows the first")
            << skip
            << block(segment(kB.left(7), First)) +
                   block(segment(kA.left(5), First) + segment(kA.mid(5), Last))
            << kLineA
            << in + "record 1 at byte 4: a spanned record without its last segment: a first "
                    "segment follows it\n";
        // C takes 4 + 6 bytes from byte 4, so B begins at byte 14. That it lacks its end can be
        // told only when the input runs out.
        QTest::newRow("the file ends inside a record")
            << skip
            << block(segment(kC, Whole) + segment(kB.left(7), First)) +
                   block(segment(kB.mid(7, 8), Middle))
            << kLineC
            << in + "record 2 at byte 14: a spanned record without its last segment: the file "
                    "ends inside it\n";
        // The length 00 16, 22 bytes, is right, but with a bad code the rest of the block is not
        // read: the second C is lost, and A in the next block is kept.
        QTest::newRow("a bad segment code spoils the rest of its block")
            << skip
            << block(segment(kC, Whole) + segment(kA, 4) + segment(kC, Whole)) +
                   block(segment(kA, Whole))
            << kLineC + kLineA
            << in + "block 1: segment 2 at byte 14: not a segment descriptor word: 00 16 04 00\n";
        // One bad word gives two messages, in this order: first the record left open by it, at
        // byte 4, then the word itself at 4 + 4 + 7 = 15. Its length 00 15 is 21, the word and B's
        // remaining 17 bytes.
        QTest::newRow("a last byte not zero inside a record")
            << skip
            << block(segment(kB.left(7), First) + segment(kB.mid(7), Last, 1)) +
                   block(segment(kC, Whole))
            << kLineC
            << in +
                   "record 1 at byte 4: a spanned record without its last segment: a broken "
                   "descriptor word cuts it off\n" +
                   in +
                   "block 1: segment 2 at byte 15: not a segment descriptor word: 00 15 02 "
                   "01\n";
        // A bare word claims 40 bytes where its own 4 are all that the block has left. The block's
        // length is true, so the next block is still found.
        QTest::newRow("a segment past its block")
            << skip << block(segment(kC, Whole) + word(40, 0)) + block(segment(kA, Whole))
            << kLineC + kLineA
            << in + "block 1: segment 2 at byte 14: a short last segment: its descriptor word "
                    "gives 40 bytes, 4 are left\n";
        // As with a bad segment word, the open record is named before the word that broke it.
        // Nothing can be read after a bad block word, so the output is empty even when skipping.
        QTest::newRow("a broken block word inside a record")
            << skip << block(segment(kB.left(7), First)) + word(9, 1) + segment(kB.mid(7), Last)
            << QByteArray()
            << in +
                   "record 1 at byte 4: a spanned record without its last segment: a broken "
                   "descriptor word cuts it off\n" +
                   in + "block 2 at byte 15: not a block descriptor word: 00 09 00 01\n";
        // Five lines make 6 + 5 * 6 = 36 bytes, the longest the layout allows, and four more make
        // 40. Both segments of 20 are sound, so the fault shows only in the joined record, and C
        // after it is still read.
        const QByteArray tooLong = pricedOrder(4, 5) + "ABCD";
        QTest::newRow("a record longer than its layout")
            << skip
            << block(segment(tooLong.left(20), First) + segment(tooLong.mid(20), Last) +
                     segment(kC, Whole))
            << kLineC
            << in + "record 1 at byte 4: the record holds 40 bytes, more than its layout's "
                    "longest, 36\n";
        // Without skipping, C is written before the fault and A after it is not, although A is
        // sound and in the same block.
        QTest::newRow("stopped at the first bad record")
            << QStringList{"--records", "vbs"}
            << block(segment(kC, Whole) + segment(kB.mid(15), Last) + segment(kA, Whole)) << kLineC
            << in + "record 2 at byte 14: a spanned record without its first segment: it "
                    "begins with a last segment\n";
    }
    void spannedRecordsJoinOrAreNamed() { decodes(testFile("converter_orders.cpy")); }

    // Records as long as their field says; a length that cannot be one ends the file there,
    // as no record after it can be found.
    void lengthFieldRecordsReadOrAreNamed_data() {
        // decodes fetches these columns too, here with the sized copybook.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("diagnostics");
        const QStringList skip = kSized + QStringList{"--on-error", "skip"};
        const QString in = QStringLiteral("standard input: ");
        const QByteArray good = sized(9, 1, 0) + sized(23, 2, 2);
        const QByteArray goodLines = sizedLine(9, 1, 0) + sizedLine(23, 2, 2);
        QTest::newRow("good") << skip << good << goodLines << QString();
        // The adjustment is added to the stored length: 5 + 4 = 9 and 19 + 4 = 23, the true sizes.
        // The expected lines show 5 and 19, as the field itself is not changed.
        QTest::newRow("adjusted: the field leaves out its own four bytes")
            << skip + QStringList{"--record-length-adjust", "4"} << sized(5, 1, 0) + sized(19, 2, 2)
            << sizedLine(5, 1, 0) + sizedLine(19, 2, 2) << QString();
        // A record cannot end before its own length field does, at byte 4. The third record is
        // sound but lost, because its start could only come from the second one's length.
        QTest::newRow("too short for its own field")
            << skip << sized(9, 1, 0) + sized(3, 2, 0) + sized(9, 3, 0) << sizedLine(9, 1, 0)
            << in + "record 2 at byte 9: the length field SIZED-LENGTH gives 3 bytes, fewer "
                    "than the 4 bytes up to the field's own end\n";
        // The limit is tested after the adjustment: 9 is a fair length by itself, but 9 - 10 = -1
        // is not. The message gives both figures.
        QTest::newRow("too short after its adjustment")
            << skip + QStringList{"--record-length-adjust", "-10"} << sized(9, 1, 0) << QByteArray()
            << in + "record 1 at byte 0: the length field SIZED-LENGTH gives -1 bytes (9 less "
                    "10), fewer than the 4 bytes up to the field's own end\n";
        // Four lines make 9 + 28 = 37 bytes, and the X makes the 38th, so the input does hold all
        // that the field claims and the fault is the layout's limit, not a short file.
        QTest::newRow("too long for the layout")
            << skip << sized(9, 1, 0) + sized(38, 2, 4) + "X" << sizedLine(9, 1, 0)
            << in + "record 2 at byte 9: the length field SIZED-LENGTH gives 38 bytes, more "
                    "than the layout's longest record, 37\n";
        // The A spoils the third of the field's four digits, and the message shows the field's
        // bytes in hex.
        QTest::newRow("not a number")
            << skip << sized(9, 1, 0) + "00A90003" + "0" << sizedLine(9, 1, 0)
            << in + "record 2 at byte 9: the length field SIZED-LENGTH does not read as a whole "
                    "number: not a zoned decimal digit: 30 30 41 39\n";
        // Eight bytes are enough to read the length field but not the 16 it promises, which sets
        // this row apart from the next, where the field itself is cut.
        QTest::newRow("cut short at the end")
            << skip << sized(9, 1, 0) + sized(16, 2, 1).left(8) << sizedLine(9, 1, 0)
            << in + "record 2 at byte 9: a short last record: the length field SIZED-LENGTH "
                    "gives 16 bytes, 8 are left\n";
        QTest::newRow("too few bytes left for the field")
            << skip << sized(9, 1, 0) + "00" << sizedLine(9, 1, 0)
            << in + "record 2 at byte 9: a short last record: 2 bytes left over, too few for "
                    "the length field SIZED-LENGTH, which ends at byte 4\n";
        // The length is sound, so the records after it are read on.
        QTest::newRow("longer than its table")
            << skip << sized(16, 1, 0) + "XXXXXXX" + sized(9, 2, 0) << sizedLine(9, 2, 0)
            << in + "record 1 at byte 0: the record holds 16 bytes, its layout 9\n";
    }
    void lengthFieldRecordsReadOrAreNamed() { decodes(testFile("converter_sized.cpy")); }

    // What encode writes decodes to the lines it was given, and the other way round: spanned
    // records split where their blocks end, and records as long as their field.
    void encodedAndDecodedBack_data() {
        // Each row is run both ways, so its records must be exactly what encode would write: the
        // same blocking, the same split points and true lengths.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("copybook");
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QByteArray>("lines");
        const QString orders = testFile("converter_orders.cpy");
        // With no --block-size all three fit one block, and no record is split.
        QTest::newRow("vbs, every record whole in one block")
            << QStringList{"--records", "vbs"} << orders
            << block(segment(kA, Whole) + segment(kB, Whole) + segment(kC, Whole))
            << kLineA + kLineB + kLineC;
        // Blocks of 20 bytes hold segments of at most 12: A fills the first block and ends in
        // the second, B begins in what is left of it, fills a third and ends in a fourth, and
        // C, too long for the four bytes left, is whole in a fifth.
        QTest::newRow("vbs, split where blocks of 20 bytes end")
            << QStringList{"--records", "vbs", "--block-size", "20"} << orders
            << block(segment(kA.left(12), First)) +
                   block(segment(kA.mid(12), Last) + segment(kB.left(2), First)) +
                   block(segment(kB.mid(2, 12), Middle)) + block(segment(kB.mid(14), Last)) +
                   block(segment(kC, Whole))
            << kLineA + kLineB + kLineC;
        // A and C fill a block of 36 bytes to its end; the next C begins a block of its own.
        QTest::newRow("vbs, a record that fills what its block has left")
            << QStringList{"--records", "vbs", "--block-size", "36"} << orders
            << block(segment(kA, Whole) + segment(kC, Whole)) + block(segment(kC, Whole))
            << kLineA + kLineC + kLineC;
        // In vb a record is never split: the first block holds 4 + 22 + 10 = 36 bytes, and B's 28
        // would pass 40, so it opens a second block. The words 22, 10 and 28 are the orders' sizes
        // plus 4.
        QTest::newRow("vb, blocks of --block-size")
            << QStringList{"--records", "vb", "--block-size", "40"} << orders
            << block(word(22) + kA + word(10) + kC) + block(word(28) + kB)
            << kLineA + kLineC + kLineB;
        QTest::newRow("a length field")
            << kSized << testFile("converter_sized.cpy") << sized(9, 1, 0) + sized(30, 2, 3)
            << sizedLine(9, 1, 0) + sizedLine(30, 2, 3);
        // Encode checks the stored length plus the adjustment: 0 + 9 = 9 and 21 + 9 = 30. A stored
        // 0 is therefore valid, though it would be too short without the adjustment.
        QTest::newRow("an adjusted length field")
            << kSized + QStringList{"--record-length-adjust", "9"}
            << testFile("converter_sized.cpy") << sized(0, 1, 0) + sized(21, 2, 3)
            << sizedLine(0, 1, 0) + sizedLine(21, 2, 3);
    }
    // Both directions start from the row's own data and not from each other's output, so two
    // errors that cancel out cannot pass. The fetched lines hides the helper function of that name
    // here.
    void encodedAndDecodedBack() {
        QFETCH(QStringList, options);
        QFETCH(QString, copybook);
        QFETCH(QByteArray, records);
        QFETCH(QByteArray, lines);
        const CommareaRun decoded =
            runCommarea(QStringList{"decode"} + options + QStringList{copybook}, records);
        // The diagnostics are compared first, so that a failed run reports its own message before
        // a mere difference in output.
        QCOMPARE(QString::fromUtf8(decoded.err), QString());
        QCOMPARE(decoded.out, lines);
        QCOMPARE(decoded.status, 0);
        const CommareaRun encoded =
            runCommarea(QStringList{"encode"} + options + QStringList{copybook}, lines);
        QCOMPARE(QString::fromUtf8(encoded.err), QString());
        // Hex keeps the binary bytes readable when the comparison fails.
        QCOMPARE(encoded.out.toHex(' '), records.toHex(' '));
        QCOMPARE(encoded.status, 0);
    }

    // Encode checks the length field against the record it lays out, and names a mismatch.
    void aLengthFieldThatDisagreesIsRefused_data() {
        // Here lines are the input and records the output, the reverse of the decoding tables.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("diagnostics");
        const QStringList skip = kSized + QStringList{"--on-error", "skip"};
        QTest::newRow("longer than the record")
            << skip << sizedLine(10, 1, 0) + sizedLine(9, 2, 0) << sized(9, 2, 0)
            << "standard input: line 1: the length field SIZED-LENGTH gives 10 bytes, but the "
               "record is 9\n";
        // The record is 9 + 7 = 16 bytes and the field stands for 9 + 4 = 13. As the one line is
        // refused, no bytes come out.
        QTest::newRow("shorter after its adjustment")
            << skip + QStringList{"--record-length-adjust", "4"} << sizedLine(9, 1, 1)
            << QByteArray()
            << "standard input: line 1: the length field SIZED-LENGTH gives 13 bytes (9 plus "
               "4), but the record is 16\n";
    }
    void aLengthFieldThatDisagreesIsRefused() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, lines);
        QFETCH(QByteArray, records);
        QFETCH(QString, diagnostics);
        const CommareaRun run = runCommarea(
            QStringList{"encode"} + options + QStringList{testFile("converter_sized.cpy")}, lines);
        QCOMPARE(QString::fromUtf8(run.err), diagnostics);
        QCOMPARE(run.out.toHex(' '), records.toHex(' '));
        // Every row holds a refused line, so the status is 1 even where skipping let another
        // record through.
        QCOMPARE(run.status, 1);
    }

    // diff reads both framings as decode does, and names a broken record as decode does.
    void diffReadsTheFramings_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("copybook");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("diagnostics");
        // The rows expect 0 when the records match, 1 when they differ and 2 when an input cannot
        // be read.
        QTest::addColumn<int>("status");
        const QString orders = testFile("converter_orders.cpy");
        const QString sizedBook = testFile("converter_sized.cpy");
        // The second file cuts both orders after 3 bytes and uses two blocks for one, yet no
        // difference is expected: diff compares the joined records, not their framing.
        QTest::newRow("vbs, the same records in other segments")
            << QStringList{"--records", "vbs"} << orders
            << block(segment(kA, Whole) + segment(kB, Whole))
            << block(segment(kA.left(3), First) + segment(kA.mid(3), Last)) +
                   block(segment(kB.left(3), First) + segment(kB.mid(3), Last))
            << QByteArray() << QByteArray() << 0;
        QTest::newRow("vbs, a record only one holds")
            << QStringList{"--records", "vbs"} << orders << block(segment(kA, Whole))
            << block(segment(kA.left(3), First) + segment(kA.mid(3), Last) + segment(kC, Whole))
            << QByteArray(R"({"record":2,"only":"b"})"
                          "\n")
            << QByteArray() << 1;
        // A broken file is not reported as a difference: the output stays empty, and the message
        // names the file and the place, with status 2.
        QTest::newRow("vbs, a record without its last segment")
            << QStringList{"--records", "vbs"} << orders << block(segment(kA, Whole))
            << block(segment(kA.left(3), First)) << QByteArray()
            << QByteArray("commarea: B: record 1 at byte 4: a spanned record without its last "
                          "segment: the file ends inside it\n")
            << 2;
        QTest::newRow("a length field, a record only one holds")
            << kSized << sizedBook << sized(9, 1, 0) << sized(9, 1, 0) + sized(16, 2, 1)
            << QByteArray(R"({"record":2,"only":"b"})"
                          "\n")
            << QByteArray() << 1;
    }
    void diffReadsTheFramings() {
        QFETCH(QStringList, options);
        QFETCH(QString, copybook);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, diagnostics);
        QFETCH(int, status);
        QTemporaryDir dir;
        const auto write = [&](const char *name, const QByteArray &bytes) {
            // The file is closed when the lambda returns, so its bytes are on disk before the
            // command opens it.
            QFile file(dir.filePath(QLatin1StringView(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        write("A", a);
        write("B", b);
        // Running from the temporary directory lets the files be passed as plain A and B. The
        // messages quote those names, so the expected text does not depend on the directory's
        // path.
        QVERIFY(QDir::setCurrent(dir.path()));
        const CommareaRun run =
            runCommarea(QStringList{"diff"} + options + QStringList{copybook, "A", "B"});
        QCOMPARE(run.err, diagnostics);
        QCOMPARE(run.out, output);
        QCOMPARE(run.status, status);
    }

    // Reads its rows as decodes does, but expects status 1 outright, since every row of its table
    // has a bad word.
    void aBadWordCostsOnlyWhatItSpoils() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QString, diagnostics);
        const CommareaRun run = runCommarea(
            QStringList{"decode"} + options + QStringList{testFile("converter_orders.cpy")}, input);
        QCOMPARE(run.out, output);
        QCOMPARE(QString::fromUtf8(run.err), diagnostics);
        QCOMPARE(run.status, 1);
    }
};

void TestConverterFraming::decodes(const QString &copybook) {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(QString, diagnostics);
    const CommareaRun run =
        runCommarea(QStringList{"decode"} + options + QStringList{copybook}, input);
    QCOMPARE(QString::fromUtf8(run.err), diagnostics);
    QCOMPARE(run.out, output);
    // The expected status follows from the row: no diagnostics means a sound input and 0, and a
    // diagnostic means 1, even when skipping kept every other record.
    QCOMPARE(run.status, diagnostics.isEmpty() ? 0 : 1);
}

// The tests run a command and compare bytes, so an application without a GUI is enough. The class
// has Q_OBJECT in a source file and not in a header, so moc's output must be included after it.
QTEST_GUILESS_MAIN(TestConverterFraming)
#include "test_converter_framing.moc"
