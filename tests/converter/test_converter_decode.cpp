// SPDX-License-Identifier: MIT
// Records decoded by the built program and compared with JSON and CSV worked out by hand,
// and JSON lines encoded back to the same bytes.
#include "run_commarea.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// Runs the built program as a child process through its command line, so each check sees what a
// user would see: the exit status, standard output and standard error. QtTest calls the private
// slots as tests, and a slot whose name ends in _data fills the rows that its namesake fetches by
// column name. The tests fall into four groups: hand-worked records decoded and encoded back,
// listings of layouts and code pages, bad data, and large inputs whose bytes must not depend on
// the number of threads.
class TestConverterDecode : public QObject {
    Q_OBJECT

private slots:
    void goldenRecords_data();
    void goldenRecords();
    void aTextViewOfBytesWithNoCharacterIsNull();
    void aFieldNoneOfWhoseViewsReadsIsBad_data();
    void aFieldNoneOfWhoseViewsReadsIsBad();
    void csvReadsBackWithPython();
    void codePagesAreListed();
    void layoutOfARecord();
    void layoutAsJson();
    void layoutNamesEveryUsage_data();
    void layoutNamesEveryUsage();
    void threadsGiveTheSameBytes_data();
    void threadsGiveTheSameBytes();
    void encodeOfDecodeIsTheInput_data();
    void encodeOfDecodeIsTheInput();
    void encodeThreadsGiveTheSameBytes_data();
    void encodeThreadsGiveTheSameBytes();
    void theWidestLineTheRecordGivesEncodes();
};

namespace {

// The macro has to expand to a string literal, since QStringLiteral works only on one. The
// copybook describes 37 bytes: 30 of name, 5 of packed date and 2 of binary years. The offsets 34,
// 35 and 37 used further down rest on that layout.
const QString kSample = QStringLiteral(SAMPLE_COPYBOOK);

// fromHex skips characters that are not hex digits, so a mistyped digit shifts every byte after it
// instead of failing here.
QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text));
}

QString corpusFile(const char *name) {
    // The corpus macro is joined to "/" as adjacent literals, so it too must be a string literal
    // and must not be a QString.
    return QStringLiteral(COPYBOOK_CORPUS "/") + QLatin1StringView(name);
}

// "JOHN SMITH" in code page 037, padded with X'40'; 1 January 1996 packed; 12 years.
const char *const kJohnSmith = "D1D6C8D540E2D4C9E3C8"
                               "4040404040404040404040404040404040404040"
                               "019960101F"
                               "000C";
// The padding blanks of the name are gone in the JSON, which is the default; the "keep blanks" row
// shows the other choice. Encoding has to put the 20 blanks back to reach the same bytes.
const char *const kJohnSmithJson =
    R"({"SAMPLE-NAME":"JOHN SMITH","SAMPLE-DATE-OF-BIRTH":19960101,"SAMPLE-YEARS-SERVICE":12})";

// The mixed record in code page 037: A"B\C, -321 zoned, -1234567.89 packed, -2 binary,
// 0x12345678 native, 0.0700, three table rows, a date, and FILLER.
const char *const kMixEbcdic = "C17FC2E0C340404040404040"
                               "F0F0F3F2D1"
                               "123456789D"
                               "FFFE"
                               "12345678"
                               "F0F0F7F0F0"
                               "C1F1001C"
                               "C2F2999D"
                               "4040000C"
                               "F1F9F9F6F0F1F0F1"
                               "404040";
// MIX-RATE keeps its trailing zeros because its bytes are 00700 with four decimals. The third
// table row is blank text and a packed zero, which read as "" and 0. MIX-DATE and MIX-DATE-PARTS
// are two views of the same eight bytes, and both appear. The trailing FILLER does not appear at
// all, and encoding writes it as blanks.
const char *const kMixJson =
    R"({"MIX-NAME":"A\"B\\C","MIX-COUNT":-321,"MIX-AMOUNT":-1234567.89,"MIX-SMALL":-2,)"
    R"("MIX-NATIVE":305419896,"MIX-RATE":0.0700,"MIX-ITEMS":[{"MIX-CODE":"A1","MIX-QTY":1},)"
    R"({"MIX-CODE":"B2","MIX-QTY":-999},{"MIX-CODE":"","MIX-QTY":0}],"MIX-DATE":19960101,)"
    R"("MIX-DATE-PARTS":{"MIX-YEAR":1996,"MIX-MONTH":1,"MIX-DAY":1}})";

// An order of two lines of six, then room for three more.
const char *const kOrderTwoLines = "F0F0F0F1"
                                   "F0F2"
                                   "C1C2F112345C"
                                   "E7E8E900005D";
// ORDER-LINES holds just the rows that ORDER-LINE-COUNT asks for. X'12345C' is 123.45 and
// X'00005D' is -0.05, the last half byte being the sign: C for plus, D for minus.
const char *const kOrderTwoLinesJson =
    R"({"ORDER-ID":1,"ORDER-LINE-COUNT":2,"ORDER-LINES":[{"ORDER-SKU":"AB1","ORDER-PRICE":123.45},)"
    R"({"ORDER-SKU":"XYZ","ORDER-PRICE":-0.05}]})";

// Never shortens its input: a negative count gives an empty QByteArray, so bytes longer than the
// length come back whole. Callers must pass no more than the field holds, or the fields after it
// move.
QByteArray padded(const QByteArray &bytes, int length, char pad) {
    return bytes + QByteArray(length - bytes.size(), pad);
}

// Sample records enough for many chunks, each different, in code page 037.
QByteArray manySampleRecords(int count) {
    // Record i differs from its neighbours in name, date and years, so that chunks written in the
    // wrong order or twice would show up in a comparison. For i = 125 the name is "NAME 125", the
    // date 19250614 and the years -9874.
    QByteArray records;
    records.reserve(count * 37);
    static const char digits[] = "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9";
    for (int i = 0; i < count; ++i) {
        QByteArray name("\xD5\xC1\xD4\xC5\x40", 5); // "NAME "
        // Inserting at index 5 puts each new digit before the earlier ones, so the number reads
        // from its highest digit. The size test makes the loop run once for i = 0, where n > 0
        // alone would leave the name without a digit.
        for (int n = i; n > 0 || name.size() == 5; n /= 10)
            name.insert(5, digits[n % 10]);
        records += padded(name, 30, '\x40');
        const int day = 1 + i % 28;
        const int month = 1 + i % 12;
        // The day stays within 1 to 28, so it is valid in each month, and the year runs from 1900
        // to 1999. The result has eight digits, to which a leading 0 and the sign F are added to
        // make the ten half bytes of the packed field: 19250614 becomes X'019250614F'.
        const QByteArray date =
            QByteArray::number(19000000 + (i % 100) * 10000 + month * 100 + day);
        records += QByteArray::fromHex("0" + date + "F");
        // COMP holds the digits of its picture: -9999 to 9999.
        const qint16 years = qint16(i % 19999 - 9999);
        // The high byte goes first, the order that the record's binary field has. The value -9999
        // becomes X'D8F1', the same two bytes that the widest-line test expects at the end of its
        // record.
        records += char(quint16(years) >> 8);
        records += char(quint16(years) & 0xFF);
    }
    return records;
}

// The file that a run writes with --output, or "none" when it leaves none.
QByteArray outputFileOf(const QStringList &arguments, const QString &path) {
    // The path is used again by later runs, so the old file goes first. Without this, a run that
    // leaves no file would be judged by the bytes of the run before it.
    QFile::remove(path);
    // The status is not looked at here, because a run that skips bad records ends with 1 and still
    // leaves its file. The caller judges from the content alone.
    runCommarea(QStringList{"--output", path} + arguments);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
}

// The run on two threads and on seven: the status, diagnostics and bytes of one thread, to
// standard output and to a file, which many threads write at once.
void expectTheSameOnManyThreads(const QStringList &arguments, const CommareaRun &one) {
    QTemporaryDir dir;
    const QString path = dir.filePath("output");
    const QByteArray oneFile = outputFileOf(QStringList{"--threads", "1"} + arguments, path);
    // A run that stops at bad data leaves no file.
    const bool stopped = one.status != 0 && !arguments.contains("skip");
    QCOMPARE(oneFile, stopped ? QByteArray("none") : one.out);
    for (const char *threads : {"2", "7"}) {
        const CommareaRun many = runCommarea(QStringList{"--threads", threads} + arguments);
        QCOMPARE(many.status, one.status);
        QCOMPARE(many.err, one.err);
        // The two outputs can be megabytes long, so they are compared as a whole and a failure
        // names the number of threads.
        QVERIFY2(many.out == one.out, threads);
        QVERIFY2(outputFileOf(QStringList{"--threads", threads} + arguments, path) == oneFile,
                 threads);
    }
}

} // namespace

void TestConverterDecode::goldenRecords_data() {
    QTest::addColumn<QString>("copybook");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("json");
    // True when encoding the JSON must give back the record byte for byte. It is false where two
    // different records decode to the same JSON, since the value alone cannot tell which of them
    // it came from.
    QTest::addColumn<bool>("reversible");

    QTest::newRow("the Sample in 037")
        << kSample << QStringList() << hex(kJohnSmith) << QByteArray(kJohnSmithJson) << true;
    QTest::newRow("every usage in 037") << testFile("converter_mix.cpy") << QStringList()
                                        << hex(kMixEbcdic) << QByteArray(kMixJson) << true;
    // Cutting at 35 drops the two bytes of years and X'8000' takes their place. The value -32768
    // has five digits, more than the four digits of the field, and is read and written only
    // because of --binary full.
    QTest::newRow("the whole halfword, as the business object writes it")
        << kSample << QStringList{"--binary", "full"} << hex(kJohnSmith).left(35) + hex("8000")
        << QByteArray(R"({"SAMPLE-NAME":"JOHN SMITH","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":-32768})")
        << true;
    QTest::newRow("keep blanks")
        << kSample << QStringList{"--keep-blanks"} << hex(kJohnSmith)
        << QByteArray(R"({"SAMPLE-NAME":"JOHN SMITH                    ",)"
                      R"("SAMPLE-DATE-OF-BIRTH":19960101,"SAMPLE-YEARS-SERVICE":12})")
        << true;
    // '[' is X'BA' in 037 and X'AD' in 1047.
    QTest::newRow("bracket in 037")
        << kSample << QStringList{"--codepage", "037"}
        << padded(hex("BAC1BB"), 30, '\x40') + hex("019960101F000C")
        << QByteArray(R"({"SAMPLE-NAME":"[A]","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":12})")
        << true;
    QTest::newRow("bracket in 1047")
        << kSample << QStringList{"--codepage", "1047"}
        << padded(hex("ADC1BD"), 30, '\x40') + hex("019960101F000C")
        << QByteArray(R"({"SAMPLE-NAME":"[A]","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":12})")
        << true;
    QTest::newRow("control characters escaped")
        << kSample << QStringList{"--codepage", "ascii", "--dialect", "gnucobol"}
        << padded(QByteArray("A\x01\n\t\x1f", 5), 30, ' ') + hex("019960101FFFFF")
        << QByteArray(R"({"SAMPLE-NAME":"A\u0001\n\t\u001f","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":-1})")
        << true;
    // The fixed record has room for five rows: 4 + 2 + 5 * 6 = 36 bytes. Two rows fill 18 of them
    // and the rest is blank. Decoding must stop at the count instead of reading the blanks as
    // prices, and encoding must fill the unused room with blanks again.
    QTest::newRow("a table as long as its count")
        << testFile("converter_orders.cpy") << QStringList()
        << padded(hex(kOrderTwoLines), 36, '\x40') << QByteArray(kOrderTwoLinesJson) << true;
    QTest::newRow("a table of no rows")
        << testFile("converter_orders.cpy") << QStringList()
        << padded(hex("F0F0F0F9F0F0"), 36, '\x40')
        << QByteArray(R"({"ORDER-ID":9,"ORDER-LINE-COUNT":0,"ORDER-LINES":[]})") << true;
    // The descriptor word counts its own four bytes, so 18 bytes of data give X'0016', which is
    // 22. Here the record ends with its last used row and has no blank room after it.
    QTest::newRow("records led by descriptor words")
        << testFile("converter_orders.cpy") << QStringList{"--records", "rdw"}
        << hex("00160000") + hex(kOrderTwoLines) << QByteArray(kOrderTwoLinesJson) << true;
    // The sign sits in the zone of the last digit (D5 is minus 5), in the zone of the first (D0 is
    // minus 0), or in a byte of its own, X'4E' for plus and X'60' for minus. The group's own sign
    // setting carries over to its fields: X'F0F0F1F24E' is 12 with a separate plus at the end.
    QTest::newRow("every sign form, from the corpus")
        << corpusFile("sign_forms.cpy") << QStringList()
        << hex("F1F2F3F4F5"
               "F1F2F3F4D5"
               "F0F0F0F4C2"
               "D0F0F0F4F2"
               "F0F0F0F0F760"
               "4EF0F0F1F5F0"
               "60F9"
               "F0F0F1F24E"
               "D0F1F2"
               "C1C2"
               "F0F0F7")
        << QByteArray(R"({"AMOUNT-UNSIGNED":12345,"AMOUNT-DEFAULT":-12345,"AMOUNT-TRAILING":42,)"
                      R"("AMOUNT-LEADING":-42,"AMOUNT-TRAIL-SEP":-7,"AMOUNT-LEAD-SEP":1.50,)"
                      R"("AMOUNT-ONE-DIGIT":-9,"SIGNED-GROUP":{"GROUP-AMOUNT-1":12,)"
                      R"("GROUP-AMOUNT-2":-1.2,"GROUP-TEXT":"AB","GROUP-COUNT":7}})")
        << true;
    // One order line leaves 49 bytes of data, and with the descriptor's own four that is X'0035',
    // or 53. LINE-NOTES is a table inside a table row, and its blank second entry is kept as "" so
    // that the position is not lost.
    QTest::newRow("a variable order from the corpus, led by its descriptor word")
        << corpusFile("occurs_depending.cpy") << QStringList{"--records", "rdw"}
        << hex("00350000"
               "C1F14040404040404040"
               "F2F0F2F4F0F1F0F1"
               "0001"
               "D5"
               "D74040404040404040404040"
               "00003C"
               "000001234C"
               "D5F14040"
               "40404040")
        << QByteArray(R"({"ORDER-HEADER":{"ORDER-NUMBER":"A1","ORDER-DATE":20240101,)"
                      R"("ORDER-LINE-COUNT":1,"ORDER-STATUS":"N"},"ORDER-LINES":{"ORDER-LINE":)"
                      R"([{"LINE-PRODUCT":"P","LINE-QUANTITY":3,"LINE-PRICE":12.34,)"
                      R"("LINE-NOTES":["N1",""]}]}})")
        << true;
    // A FILLER group's fields are its parent's; a FILLER table's are kept under its name;
    // the view of VALUEd FILLERs, {}, never overwrites the named table.
    const QByteArray statement =
        QByteArray("ABC20240101  20241231YNE001E002E003") + hex("0000001234567C");
    // STM-AMOUNT-TEXT reads the seven packed bytes 00 00 00 12 34 56 7C as text: four control
    // characters, then "4", "V" and "|". The amount and its text view therefore describe the same
    // bytes, and encoding must get them back from JSON that holds both.
    const QByteArray statementJson(
        R"({"STM-ID":"ABC","STM-PERIOD-FROM":20240101,"STM-PERIOD-TO":20241231,)"
        R"("FILLER":[{"STM-FLAG":"Y"},{"STM-FLAG":"N"}],"ERR-MESSAGE-VALUES":{},)"
        R"("ERR-MESSAGE-TABLE":[{"ERR-CODE":"E001"},{"ERR-CODE":"E002"},{"ERR-CODE":"E003"}],)"
        R"("STM-AMOUNT":1234567,"STM-AMOUNT-TEXT":"\u0000\u0000\u0000\u00124V|"})");
    QTest::newRow("named fields under FILLER")
        << testFile("converter_fillers.cpy") << QStringList{"--dialect", "gnucobol"} << statement
        << statementJson << true;
    // The data has 35 bytes of text and 7 of packed amount, 42 in all, so the descriptor word is
    // X'002E', or 46.
    QTest::newRow("named fields under FILLER, led by descriptor words")
        << testFile("converter_fillers.cpy")
        << QStringList{"--dialect", "gnucobol", "--records", "rdw"} << hex("002E0000") + statement
        << statementJson << true;
    // With no --codepage given, X'EB' must still read as "ë", so the page has to follow from the
    // dialect. The JSON is UTF-8, where that one byte becomes two.
    QTest::newRow("the dialect's own code page")
        << kSample << QStringList{"--dialect", "gnucobol"}
        << padded(QByteArray("Zo\xEB"), 30, ' ') + hex("019960101F000C")
        << QByteArray(R"({"SAMPLE-NAME":"Zoë","SAMPLE-DATE-OF-BIRTH":19960101,)"
                      R"("SAMPLE-YEARS-SERVICE":12})")
        << true;
    // The euro where each country's page has it.
    for (const auto &[page, euro] : {std::pair{"1141", "9F"}, std::pair{"1142", "5A"},
                                     std::pair{"1147", "9F"}, std::pair{"1149", "9F"}})
        QTest::newRow(qPrintable(QStringLiteral("the euro in %1").arg(page)))
            << kSample << QStringList{"--codepage", page}
            << padded(hex(euro) + hex("40F5"), 30, '\x40') + hex("019960101F000C")
            << QByteArray(R"({"SAMPLE-NAME":"€ 5","SAMPLE-DATE-OF-BIRTH":19960101,)"
                          R"("SAMPLE-YEARS-SERVICE":12})")
            << true;
    // A mainframe's file transferred as text: the sign of a zoned number as a letter.
    QTest::newRow("text transfer, negative")
        << testFile("converter_text_transfer.cpy") << QStringList{"--codepage", "ascii"}
        << QByteArray("ABCD1234N7")
        << QByteArray(R"({"TRANSFER-NAME":"ABCD","TRANSFER-AMOUNT":-123.45,"TRANSFER-COUNT":7})")
        << true;
    QTest::newRow("text transfer, positive zero")
        << testFile("converter_text_transfer.cpy") << QStringList{"--codepage", "latin1"}
        << QByteArray("Zo\xEB 0000{0")
        << QByteArray(R"({"TRANSFER-NAME":"Zoë","TRANSFER-AMOUNT":0.00,"TRANSFER-COUNT":0})")
        << true;
    // A plain "5" and a letter that carries a plus sign both read as a positive digit, and the
    // JSON shows just 123.45. Encoding cannot know that the plain form was used, so this row is
    // checked in one direction.
    QTest::newRow("text transfer, a plain last digit")
        << testFile("converter_text_transfer.cpy") << QStringList{"--codepage", "ascii"}
        << QByteArray("ABCD123459")
        << QByteArray(R"({"TRANSFER-NAME":"ABCD","TRANSFER-AMOUNT":123.45,"TRANSFER-COUNT":9})")
        << false;
    // The record is chosen by a name in lower case, while the JSON keeps the spelling in capitals.
    QTest::newRow("the record of a copybook with several")
        << testFile("converter_two_records.cpy") << QStringList{"--record", "detail-record"}
        << hex("C4C5E3D3F0F0F4F2") << QByteArray(R"({"DETAIL-TAG":"DETL","DETAIL-VALUE":42})")
        << true;
}

void TestConverterDecode::goldenRecords() {
    QFETCH(QString, copybook);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, json);
    QFETCH(bool, reversible);

    const CommareaRun decoded =
        runCommarea(QStringList{"decode"} + options + QStringList{copybook}, record);
    // Standard error is compared before the status, so that a failing row shows the program's own
    // message and not merely a number.
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.status, 0);
    QCOMPARE(decoded.out, json + '\n');
    if (!reversible)
        return;
    // The input is the JSON worked out by hand, which the comparison above has just shown to be
    // what decoding gave. The options are the same for both directions, because the code page,
    // dialect and record format must agree for the bytes to return.
    const CommareaRun encoded =
        runCommarea(QStringList{"encode"} + options + QStringList{copybook}, json + '\n');
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.out.toHex(' '), record.toHex(' '));
}

// A text view of a packed amount holds bytes of no character in ASCII: it is null, named on
// standard error, and the amount is written back whole.
void TestConverterDecode::aTextViewOfBytesWithNoCharacterIsNull() {
    const QStringList options{"--dialect", "gnucobol", "--codepage", "ascii",
                              testFile("converter_fillers.cpy")};
    const QByteArray record =
        QByteArray("ABC20240101  20241231YNE001E002E003") + hex("9876543210123C");
    const CommareaRun decoded = runCommarea(QStringList{"decode"} + options, record);
    // A null view is reported on standard error but does not count as bad data, so the status
    // stays 0. The other view of these bytes, the packed amount, did read.
    QCOMPARE(decoded.status, 0);
    QVERIFY(decoded.out.endsWith(R"("STM-AMOUNT":9876543210123,"STM-AMOUNT-TEXT":null})"
                                 "\n"));
    QCOMPARE(decoded.err, QByteArray("standard input: record 1 at byte 0: STM-AMOUNT-TEXT is null: "
                                     "STM-AMOUNT-TEXT at offset 35: the byte 98 at offset 35 has "
                                     "no character in code page ascii: 98 76 54 32 10 12 3C\n"));
    // The null tells encoding nothing about the bytes, so they have to come from STM-AMOUNT alone.
    // If the null were written as blanks or zeros over the amount, the comparison below would
    // fail.
    const CommareaRun encoded = runCommarea(QStringList{"encode"} + options, decoded.out);
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.out.toHex(' '), record.toHex(' '));
}

void TestConverterDecode::aFieldNoneOfWhoseViewsReadsIsBad_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("descriptor");
    QTest::newRow("fixed-length records") << QStringList() << QByteArray();
    // The mixed record is 56 bytes long, and with the four of the descriptor word that makes
    // X'003C', or 60.
    QTest::newRow("records led by descriptor words")
        << QStringList{"--records", "rdw"} << hex("003C0000");
}

void TestConverterDecode::aFieldNoneOfWhoseViewsReadsIsBad() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, descriptor);
    // The month of the date is "AB": neither the date nor its parts read, so the record is bad
    // data, as a field of no view is, named with both reasons' first; the next record reads.
    QByteArray record = hex(kMixEbcdic);
    // The date begins at offset 45 and its month four bytes later, after the year. The new bytes
    // are letters in code page 037, so neither the eight-digit number nor the separate month can
    // be read.
    record.replace(45 + 4, 2, hex("C1C2"));
    const CommareaRun run = runCommarea(QStringList{"decode", "--on-error", "skip"} + options +
                                            QStringList{testFile("converter_mix.cpy")},
                                        descriptor + record + descriptor + hex(kMixEbcdic));
    // Skipping lets the run reach the second record, but the status still tells the caller that
    // data was left out. The output holds the good record alone, with no part of the bad one.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QByteArray(kMixJson) + '\n');
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    // Two views failed over the same bytes, but the user gets one line for the record, not one for
    // each view.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("standard input: record 1 at byte 0: no view of MIX-DATE at "
                                 "offset 45 reads: MIX-DATE at offset 45: "),
             lines[0]);
    QVERIFY2(lines[0].contains("F1 F9 F9 F6 C1 C2 F0 F1"), lines[0]);
}

void TestConverterDecode::csvReadsBackWithPython() {
    QByteArray second = hex(kMixEbcdic);
    // 'X, "Y"' as the name.
    second.replace(0, 12, padded(hex("E76B407FE87F"), 12, '\x40'));
    const CommareaRun run = runCommarea(
        {"decode", "--format", "csv", testFile("converter_mix.cpy")}, hex(kMixEbcdic) + second);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.endsWith("\r\n"));

    // An independent reader judges the CSV, so an error shared by the writer and a parser of our
    // own could not hide. With strict=True the reader raises an error on malformed quoting, and
    // newline='' hands it the line ends unchanged.
    const CommareaRun python = runProgram(
        QStringLiteral("/usr/bin/python3"),
        {"-c", "import csv, io, json, sys\n"
               "rows = csv.reader(io.TextIOWrapper(sys.stdin.buffer, newline=''), strict=True)\n"
               "print(json.dumps(list(rows)))\n"},
        run.out);
    QCOMPARE(python.err, QByteArray());
    const QJsonArray rows = QJsonDocument::fromJson(python.out).array();
    QCOMPARE(rows.size(), 3);
    // A table becomes a set of columns for each of its rows, with the row number counted from 1.
    // The fields of a group carry the group's name in front, which keeps the headings distinct.
    const QStringList header{"MIX-NAME",
                             "MIX-COUNT",
                             "MIX-AMOUNT",
                             "MIX-SMALL",
                             "MIX-NATIVE",
                             "MIX-RATE",
                             "MIX-ITEMS(1).MIX-CODE",
                             "MIX-ITEMS(1).MIX-QTY",
                             "MIX-ITEMS(2).MIX-CODE",
                             "MIX-ITEMS(2).MIX-QTY",
                             "MIX-ITEMS(3).MIX-CODE",
                             "MIX-ITEMS(3).MIX-QTY",
                             "MIX-DATE",
                             "MIX-DATE-PARTS.MIX-YEAR",
                             "MIX-DATE-PARTS.MIX-MONTH",
                             "MIX-DATE-PARTS.MIX-DAY"};
    QCOMPARE(rows[0].toVariant().toStringList(), header);
    // Numbers have the same text as in the JSON, such as 0.0700 with its zeros. The blank code of
    // the third row is an empty field, which keeps the later columns in their places.
    const QStringList first{"A\"B\\C",  "-321", "-1234567.89", "-2",   "305419896", "0.0700",
                            "A1",       "1",    "B2",          "-999", "",          "0",
                            "19960101", "1996", "1",           "1"};
    QCOMPARE(rows[1].toVariant().toStringList(), first);
    QStringList expectedSecond = first;
    expectedSecond[0] = QStringLiteral("X, \"Y\"");
    QCOMPARE(rows[2].toVariant().toStringList(), expectedSecond);
}

// Every EBCDIC code page users meet, each by the name --codepage takes.
void TestConverterDecode::codePagesAreListed() {
    const CommareaRun run = runCommarea({"codepages"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    QStringList names;
    for (const QByteArray &line : run.out.split('\n'))
        if (!line.isEmpty())
            names << QString::fromLatin1(line.split(' ').front());
    // The check asks that these names be present and not that the list be equal, so a page may be
    // added without changing the test.
    QStringList expected{"037", "273", "277", "278",  "280",  "284",  "285",   "297",
                         "500", "871", "875", "1025", "1026", "1047", "ascii", "latin1"};
    for (int page = 1140; page <= 1149; ++page)
        expected << QString::number(page);
    // The pages of double bytes, each with the language it serves.
    expected << QStringList{"930", "939", "1364", "1371", "1388", "1390", "1399"};
    for (const QString &name : expected)
        QVERIFY2(names.contains(name), qPrintable(name));
    QVERIFY(run.out.startsWith("037     IBM037\n"));
    QVERIFY(run.out.contains("\n930     ibm-930_P120-1999  Japanese, katakana\n"));
    QVERIFY(run.out.contains("\n1371    ibm-1371_P100-1999 Traditional Chinese, with the euro\n"));
    // Each name in the listing must also be accepted by --codepage. The ten blanks make up one
    // record of this copybook but need not be readable as numbers, so the status is not checked: a
    // complaint about the data is fine, one that mentions --codepage is not.
    for (const QString &name : names) {
        const CommareaRun decoded =
            runCommarea({"decode", "--codepage", name, testFile("converter_text_transfer.cpy")},
                        QByteArray(10, ' '));
        QVERIFY2(decoded.err.isEmpty() || !decoded.err.contains("--codepage"),
                 decoded.err.constData());
    }
}

void TestConverterDecode::layoutOfARecord() {
    const CommareaRun run = runCommarea({"layout", testFile("converter_orders.cpy")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // The two numbers after a name are its offset and length. For a table the length is that of
    // one row, 6, while the record's 36 counts all five possible rows after the first 6 bytes.
    QCOMPARE(run.out,
             QByteArray("01 ORDER-RECORD              0      36\n"
                        "   05 ORDER-ID               0       4  PIC 9(4) DISPLAY\n"
                        "   05 ORDER-LINE-COUNT       4       2  PIC 9(2) DISPLAY\n"
                        "   05 ORDER-LINES            6       6  OCCURS 0 TO 5 DEPENDING ON "
                        "ORDER-LINE-COUNT\n"
                        "      10 ORDER-SKU           6       3  PIC X(3) DISPLAY\n"
                        "      10 ORDER-PRICE         9       3  PIC S9(3)V99 COMP-3\n"));
}

void TestConverterDecode::layoutAsJson() {
    const CommareaRun run = runCommarea({"layout", "--json", testFile("converter_mix.cpy")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonArray items = QJsonDocument::fromJson(run.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Entries are keyed by their full path, so if two of them had the same path the second would
    // replace the first and the count of 16 below would fail.
    QHash<QString, QJsonObject> byPath;
    for (const QJsonValue &item : items)
        byPath.insert(item[QLatin1String("path")].toString(), item.toObject());
    QCOMPARE(byPath.size(), 16);
    const QJsonObject qty = byPath.value("MIX-RECORD.MIX-ITEMS.MIX-QTY");
    QCOMPARE(qty, QJsonDocument::fromJson(R"json({"path":"MIX-RECORD.MIX-ITEMS.MIX-QTY","level":10,
        "name":"MIX-QTY","offset":35,"length":2,"picture":"S9(3)","usage":"COMP-3","digits":3,
        "scale":0,"signed":true,"occurs":null,"redefines":null})json")
                      .object());
    // The table starts at 33 and its QTY at 35, after the two bytes of code. A group has no usage
    // of its own, which is given as null and not as an empty string.
    const QJsonObject table = byPath.value("MIX-RECORD.MIX-ITEMS");
    QCOMPARE(table[QLatin1String("offset")].toInt(), 33);
    QCOMPARE(table[QLatin1String("length")].toInt(), 4);
    QCOMPARE(table[QLatin1String("occurs")].toObject(),
             QJsonDocument::fromJson(R"({"min":3,"max":3,"dependingOn":null})").object());
    QCOMPARE(table[QLatin1String("usage")], QJsonValue(QJsonValue::Null));
    // Nine digits and the sign are ten half bytes, which gives the length 5. The scale counts the
    // two digits after the decimal point.
    const QJsonObject amount = byPath.value("MIX-RECORD.MIX-AMOUNT");
    QCOMPARE(amount[QLatin1String("digits")].toInt(), 9);
    QCOMPARE(amount[QLatin1String("scale")].toInt(), 2);
    QCOMPARE(amount[QLatin1String("length")].toInt(), 5);
    QCOMPARE(byPath.value("MIX-RECORD.MIX-DATE-PARTS")[QLatin1String("redefines")].toString(),
             QStringLiteral("MIX-RECORD.MIX-DATE"));
    QCOMPARE(byPath.value("MIX-RECORD.MIX-NAME")[QLatin1String("signed")],
             QJsonValue(QJsonValue::Null));
}

void TestConverterDecode::layoutNamesEveryUsage_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("json"); // its usage, offset, length and sign
    QTest::addColumn<QByteArray>("line");
    const auto row = [](const char *field, const char *json, const char *line) {
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(json)
                             << QByteArray(line);
    };
    row("USAGE-BYTE", R"({"usage":"BINARY-CHAR","offset":1,"length":1,"signed":false})",
        "   05 USAGE-BYTE                  1       1  BINARY-CHAR UNSIGNED\n");
    row("USAGE-UDOUBLE", R"({"usage":"BINARY-DOUBLE","offset":22,"length":8,"signed":false})",
        "   05 USAGE-UDOUBLE              22       8  BINARY-DOUBLE UNSIGNED\n");
    // COMP-6 is packed without a sign, so the six digits of 9(4)V99 take exactly 3 bytes. With the
    // sign of COMP-3 they would take 4.
    row("USAGE-PACKED-CENTS", R"({"usage":"COMP-6","offset":33,"length":3,"signed":false})",
        "   05 USAGE-PACKED-CENTS         33       3  PIC 9(4)V99 COMP-6\n");
    row("USAGE-SIGNED-DIGITS", R"({"usage":"COMP-X","offset":42,"length":2,"signed":true})",
        "   05 USAGE-SIGNED-DIGITS        42       2  PIC S9(3) COMP-X\n");
    row("USAGE-LONG-FLOAT", R"({"usage":"FLOAT-LONG","offset":48,"length":8,"signed":null})",
        "   05 USAGE-LONG-FLOAT           48       8  FLOAT-LONG\n");
    row("USAGE-ADDRESS", R"({"usage":"POINTER","offset":56,"length":8,"signed":false})",
        "   05 USAGE-ADDRESS              56       8  POINTER\n");
    row("USAGE-SUBSCRIPT", R"({"usage":"INDEX","offset":64,"length":4,"signed":true})",
        "   05 USAGE-SUBSCRIPT            64       4  INDEX\n");
    row("USAGE-WIDE", R"({"usage":"NATIONAL","offset":68,"length":8,"signed":null})",
        "   05 USAGE-WIDE                 68       8  PIC N(4) NATIONAL\n");
}

// GnuCOBOL's usages by their names, where GnuCOBOL places them, in both forms of the layout.
void TestConverterDecode::layoutNamesEveryUsage() {
    QFETCH(QString, field);
    QFETCH(QString, json);
    const QStringList options{"--dialect", "gnucobol", testFile("converter_usages.cpy")};
    const CommareaRun run = runCommarea(QStringList{"layout", "--json"} + options);
    QCOMPARE(run.err, QByteArray());
    // Stays empty if the copybook gives no entry of that name, and then the comparisons below fail
    // instead of being passed over.
    QJsonObject item;
    for (const QJsonValue &value : QJsonDocument::fromJson(run.out).array())
        if (value[QLatin1String("name")].toString() == field)
            item = value.toObject();
    const QJsonObject expected = QJsonDocument::fromJson(json.toUtf8()).object();
    // Goes through the expected members only, so a row lists the few values it cares about and
    // other members of the entry are not compared.
    for (auto member = expected.begin(); member != expected.end(); ++member)
        QCOMPARE(item.value(member.key()), member.value());
    const CommareaRun text = runCommarea(QStringList{"layout"} + options);
    QCOMPARE(text.status, 0);
    QFETCH(QByteArray, line);
    QVERIFY2(text.out.contains(line), text.out.constData());
}

void TestConverterDecode::threadsGiveTheSameBytes_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("badRecord"); // 0: none

    QTest::newRow("json") << QStringList() << 0;
    QTest::newRow("csv") << QStringList{"--format", "csv"} << 0;
    // Record numbers count from 1, and 90001 lies about halfway, so that with several threads
    // there is work both before and after the bad record.
    QTest::newRow("stop at a bad record") << QStringList() << 90001;
    QTest::newRow("skip bad records") << QStringList{"--on-error", "skip"} << 90001;
}

void TestConverterDecode::threadsGiveTheSameBytes() {
    QFETCH(QStringList, options);
    QFETCH(int, badRecord);
    QByteArray records = manySampleRecords(180000);
    if (badRecord > 0) {
        // Offset 34 is the last byte of the packed date, which holds its final digit and its sign.
        // The half byte A is not a decimal digit, so the date cannot be read. The second bad
        // record comes 1000 later, as number 91001, and in the stopping run it must not be
        // reported.
        records[(badRecord - 1) * 37 + 34] = '\xAB';
        records[(badRecord + 999) * 37 + 34] = '\xAB';
    }
    QTemporaryDir dir;
    const QString input = dir.filePath("records.bin");
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(records);
    file.close();

    const QStringList arguments = QStringList{"decode"} + options + QStringList{kSample, input};
    const CommareaRun one = runCommarea(QStringList{"--threads", "1"} + arguments);
    QCOMPARE(one.status, badRecord > 0 ? 1 : 0);
    expectTheSameOnManyThreads(arguments, one);
    // CSV has one more line for its heading. Skipping loses the two damaged records, and stopping
    // leaves the 90000 good ones before the first of them.
    const qsizetype lines = one.out.count('\n');
    if (badRecord == 0)
        QCOMPARE(lines, 180000 + (options.contains("csv") ? 1 : 0));
    else if (options.contains("skip"))
        QCOMPARE(lines, 180000 - 2);
    else
        QCOMPARE(lines, badRecord - 1);
}

void TestConverterDecode::encodeOfDecodeIsTheInput_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("fixed") << QStringList();
    QTest::newRow("descriptor words") << QStringList{"--records", "rdw"};
}

void TestConverterDecode::encodeOfDecodeIsTheInput() {
    QFETCH(QStringList, options);
    QByteArray records = manySampleRecords(60000);
    if (options.contains("rdw")) {
        QByteArray described;
        // The descriptor word is X'0029', or 41: the 37 bytes of the record and its own four.
        for (qsizetype at = 0; at < records.size(); at += 37)
            described += hex("00290000") + records.mid(at, 37);
        records = described;
    }
    const CommareaRun decoded =
        runCommarea(QStringList{"decode"} + options + QStringList{kSample}, records);
    QCOMPARE(decoded.status, 0);
    // Decoding ran once, and its output is encoded on one thread and on five, so both runs start
    // from the same lines.
    for (const char *threads : {"1", "5"}) {
        const CommareaRun encoded = runCommarea(QStringList{"encode", "--threads", threads} +
                                                    options + QStringList{kSample},
                                                decoded.out);
        QCOMPARE(encoded.err, QByteArray());
        QCOMPARE(encoded.status, 0);
        QVERIFY2(encoded.out == records, threads);
    }
}

void TestConverterDecode::encodeThreadsGiveTheSameBytes_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("stop at the first bad line") << QStringList();
    QTest::newRow("skip bad lines") << QStringList{"--on-error", "skip"};
}

// Lines that are not JSON, that do not fit the record and that are too long, among many
// good ones over many chunks.
void TestConverterDecode::encodeThreadsGiveTheSameBytes() {
    QFETCH(QStringList, options);
    const CommareaRun decoded = runCommarea({"decode", kSample}, manySampleRecords(90000));
    QCOMPARE(decoded.status, 0);
    // The text ends with a line feed, so the list has an empty last element after the 90000 lines.
    // Joining it again later restores that final line feed.
    QList<QByteArray> lines = decoded.out.split('\n');
    // The list counts from 0, so exactly 40000 good lines come before this one. The four bad lines
    // are in two pairs of neighbours, far apart, and each is bad in its own way: not JSON, a
    // member name that the record lacks, a mebibyte of blanks, and a number of five digits for a
    // field of four.
    lines[40000] = "{oops}";
    lines[40001].replace("\"SAMPLE-YEARS-SERVICE\"", "\"SAMPLE-YEARS\"");
    lines[60000] = QByteArray(1 << 20, ' ');
    lines[60001] = R"({"SAMPLE-NAME":"X","SAMPLE-DATE-OF-BIRTH":1,"SAMPLE-YEARS-SERVICE":99999})";
    QTemporaryDir dir;
    QFile file(dir.filePath("lines.jsonl"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n'));
    file.close();

    const QStringList arguments =
        QStringList{"encode"} + options + QStringList{kSample, file.fileName()};
    const CommareaRun one = runCommarea(QStringList{"--threads", "1"} + arguments);
    QCOMPARE(one.status, 1);
    const bool skipping = options.contains("skip");
    // Each encoded record is 37 bytes. Skipping writes the 89996 good lines, while stopping writes
    // the 40000 before the first bad one. There is one message for each bad line that was reached,
    // so four or one.
    QCOMPARE(one.out.size(), (skipping ? 90000 - 4 : 40000) * 37);
    QCOMPARE(one.err.count('\n'), skipping ? 4 : 1);
    expectTheSameOnManyThreads(arguments, one);
}

// Every text byte escaped, and a blank after every ':' and ',' as Python writes JSON: still
// within the longest line that the record can give.
void TestConverterDecode::theWidestLineTheRecordGivesEncodes() {
    const QByteArray name = QByteArray("\\u0001").repeated(30);
    const QByteArray line =
        R"({"SAMPLE-NAME": ")" + name +
        R"(", "SAMPLE-DATE-OF-BIRTH": 19960101, "SAMPLE-YEARS-SERVICE": -9999})";
    // The line ends with a carriage return and a line feed, and the carriage return must not be
    // taken as part of the JSON.
    const CommareaRun run = runCommarea({"encode", kSample}, line + "\r\n");
    QCOMPARE(run.err, QByteArray());
    // The name fills its field and needs no blanks, and -9999 is X'D8F1'.
    QCOMPARE(run.out, QByteArray(30, '\x01') + hex("019960101FD8F1"));
}

// Gives a main with a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestConverterDecode)
#include "test_converter_decode.moc"
