// SPDX-License-Identifier: MIT
// Records exchanged with a GnuCOBOL program that copies the same copybook: what it writes
// decodes to what it DISPLAYs, and what the converter encodes it reads back as given.
#include "run_commarea.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

// Compares the `decode` and `encode` commands with compiled COBOL programs run through runProgram.
// Both sides are brought to the same form, a list of "PATH=value" strings for each record:
// displayedRecords reads the program's output and canonical evens out its numbers, while
// decodedRecords flattens the decoder's JSON. Fields are sorted before they are compared, as the
// two sides list them in different orders, but the order of records counts. Three tests start from
// bytes that COBOL wrote, decode them and encode the decoder's own output back to those bytes. The
// fourth starts from JSON and has COBOL read the result.
class TestConverterCobol : public QObject {
    Q_OBJECT

private slots:
    void recordsWrittenByCobolDecode_data();
    void recordsWrittenByCobolDecode();
    void segmentsWrittenByCobolDecodeAndEncodeBack_data();
    void segmentsWrittenByCobolDecodeAndEncodeBack();
    void lengthFieldWrittenByCobolDecodesAndEncodesBack_data();
    void lengthFieldWrittenByCobolDecodesAndEncodesBack();
    void recordsEncodedReadBackByCobol_data();
    void recordsEncodedReadBackByCobol();
};

namespace {

// For the copybooks whose text is to be read as ASCII; other tests give the dialect alone and
// leave the code page to it.
const QStringList kGnuCobol{"--dialect", "gnucobol", "--codepage", "ascii"};

// A DISPLAYed value as the decoder writes it: "+0000000.00" is "0", "-00321" is "-321",
// "0.0700" is "0.07", a pointer's "0x0000000000001000" is "4096"; text loses its trailing
// blanks.
QString canonical(const QString &displayed) {
    // Sign, digits and fraction are all optional, so the pattern also matches an empty value and a
    // lone point, which are sorted out below. Text made of digits alone counts as a number too:
    // "007" becomes "7" here, while flatten leaves a JSON string as it is.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    static const QRegularExpression address(QStringLiteral("^0x[0-9a-f]{16}$"));
    // Goes before the number test, and skips the "0x" to read the sixteen hexadecimal digits:
    // 0x1000 becomes "4096".
    if (address.match(displayed).hasMatch())
        return QString::number(displayed.sliced(2).toULongLong(nullptr, 16));
    const QRegularExpressionMatch match = number.match(displayed);
    // Text, including what only looks like a number to the pattern, loses its trailing blanks and
    // nothing else.
    if (!match.hasMatch() || displayed.isEmpty() || displayed == QLatin1String("."))
        return QString(displayed).replace(QRegularExpression(QStringLiteral(" +$")), QString());
    QString whole = match.captured(2);
    QString fraction = match.captured(3);
    // Stops at one digit, so "000" becomes "0" and not an empty string.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // A value displayed without a whole part, such as ".50", gets a zero and ends as "0.5".
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // A fraction of zeros alone vanishes here, and with it the point: "12.00" ends as "12".
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    // The sign is put back last, once the value is known: "-0.00" has become "0" by now and must
    // not turn into "-0".
    if (match.captured(1) == QLatin1String("-") && text != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

// Every field of every record, "PATH=value", from the program's DISPLAY lines.
QList<QStringList> displayedRecords(const QByteArray &out) {
    // One record is open from the start, and each "--" line closes it and opens the next.
    QList<QStringList> records(1);
    for (const QByteArray &line : out.split('\n')) {
        if (line == "--") {
            records.append(QStringList());
        } else if (!line.isEmpty()) {
            // Splits at the first equals sign, so a displayed text may contain others.
            const qsizetype equals = line.indexOf('=');
            const QString path = QString::fromLatin1(line.left(equals))
                                     .replace(QRegularExpression(QStringLiteral("\\((\\d+)\\)")),
                                              QStringLiteral("(\\1)"));
            records.last() << path + QLatin1Char('=') +
                                  canonical(QString::fromLatin1(line.mid(equals + 1)));
        }
    }
    // The program ends every record with "--", the last one too, which leaves an open record with
    // nothing in it. "A=1", "--", "A=2", "--" gives three lists, and the third is dropped.
    records.removeLast();
    return records;
}

// Walks down to the single values and builds the path on the way, with a point between names and
// subscripts that count from 1 as in COBOL. {"A":{"B":[5,6]}} gives "A.B(1)=5" and "A.B(2)=6". An
// empty object or array adds no field.
void flatten(const QJsonValue &value, const QString &path, QStringList &fields) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            flatten(member.value(), path.isEmpty() ? member.key() : path + '.' + member.key(),
                    fields);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            flatten(array[i], QStringLiteral("%1(%2)").arg(path).arg(i + 1), fields);
    } else if (value.isNull()) {
        // A null keeps an entry of its own, so that recordsEncodedReadBackByCobol can find it by
        // its ending and leave it out.
        fields << path + QLatin1String("=null");
    } else if (value.isString()) {
        fields << path + QLatin1Char('=') + value.toString();
    } else {
        // Every number here has at most nine digits: a double holds it exactly.
        fields << path + QLatin1Char('=') +
                      QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
}

// The decoder's JSON lines as "PATH=value" fields, its numbers as written.
QList<QStringList> decodedRecords(const QByteArray &jsonLines) {
    QList<QStringList> records;
    for (const QByteArray &line : jsonLines.split('\n')) {
        // The newline after the last record leaves an empty piece, which is no record.
        if (line.isEmpty())
            continue;
        QStringList fields;
        // A line that is not a JSON object gives a record without fields, which then fails the
        // comparison instead of being passed over.
        flatten(QJsonDocument::fromJson(line).object(), QString(), fields);
        records << fields;
    }
    return records;
}

// The records of a GnuCOBOL sequential file of variable records: each led by a header of
// two bytes of big-endian length, which leaves the header out, and two of zero.
QByteArrayList recordsOfHeaders(const QByteArray &bytes) {
    QByteArrayList records;
    // Goes on only while a whole header of four bytes is left.
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        // The casts keep bytes of 0x80 and above from turning negative. The bytes 0x01 and 0x2C
        // give 256 + 44 = 300.
        const int length = uchar(bytes[at]) << 8 | uchar(bytes[at + 1]);
        records << bytes.mid(at + 4, length);
        // The header is added to the length because the length leaves it out; a record of length 0
        // still moves on by four bytes, so the loop ends.
        at += 4 + length;
    }
    return records;
}

// Takes the list by value, so the caller's own keeps its order.
QStringList sorted(QStringList fields) {
    fields.sort();
    return fields;
}

} // namespace

void TestConverterCobol::recordsWrittenByCobolDecode_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("programArguments"); // before the file's path
    QTest::addColumn<QString>("copybook");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("records");
    // This program takes a mode before the file: "write" here, and "read" when
    // recordsEncodedReadBackByCobol lets it check the converter's output.
    QTest::newRow("every usage") << QStringLiteral(CONVERTER_PEER) << QStringList{"write"}
                                 << testFile("converter_mix.cpy") << kGnuCobol << 3;
    // One-byte binary items and latin1 text, from the dialect alone.
    QTest::newRow("binary items of one byte")
        << QStringLiteral(SMALL_BINARY_PEER) << QStringList() << testFile("converter_small.cpy")
        << QStringList{"--dialect", "gnucobol"} << 6;
    // GnuCOBOL's own usages and PIC N, laid out as it lays them out.
    QTest::newRow("every usage of GnuCOBOL")
        << QStringLiteral(USAGES_PEER) << QStringList() << testFile("converter_usages.cpy")
        << QStringList{"--dialect", "gnucobol"} << 3;
    // The copybook is the same as in the row before. Only the program's build and the byte order
    // option differ, so both have to change together.
    QTest::newRow("every binary item little-endian")
        << QStringLiteral(USAGES_PEER_NATIVE) << QStringList() << testFile("converter_usages.cpy")
        << QStringList{"--dialect", "gnucobol", "--binary-order", "little"} << 3;
}

// What the program writes decodes to what it DISPLAYs, and encodes back to the same bytes.
void TestConverterCobol::recordsWrittenByCobolDecode() {
    QFETCH(QString, program);
    QFETCH(QStringList, programArguments);
    QFETCH(QString, copybook);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString file = dir.filePath("records.dat");
    const CommareaRun written = runProgram(program, programArguments + QStringList{file});
    QCOMPARE(written.status, 0);
    const QList<QStringList> displayed = displayedRecords(written.out);
    // Holds the count against the row's column. Without it, a program that displayed nothing and a
    // decoder that wrote nothing would agree.
    QTEST(int(displayed.size()), "records");

    const CommareaRun decoded =
        runCommarea(QStringList{"decode"} + options + QStringList{copybook, file});
    // The error text is compared before the status, so that a failing run shows its message in the
    // test log.
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.status, 0);
    const QList<QStringList> records = decodedRecords(decoded.out);
    QCOMPARE(records.size(), displayed.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        QCOMPARE(sorted(records[i]), sorted(displayed[i]));

    // Encodes the decoder's output just as it came, so anything the JSON loses or rounds shows up
    // in the bytes.
    const CommareaRun encoded =
        runCommarea(QStringList{"encode"} + options + QStringList{copybook}, decoded.out);
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.status, 0);
    QFile bytes(file);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    // Compared as hexadecimal text, so that a failure shows readable bytes.
    QCOMPARE(encoded.out.toHex(' '), bytes.readAll().toHex(' '));
}

// Both rows read the output of the same program, so either copybook has to lead to the very paths
// the program displays. The copybook stands last in each list, because the test only puts options
// in front.
void TestConverterCobol::segmentsWrittenByCobolDecodeAndEncodeBack_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("views of one record") << QStringList{"--segment",
                                                        "H=SEG-HEADER",
                                                        "--segment",
                                                        "D=SEG-DETAIL",
                                                        "--segment",
                                                        "T=SEG-TRAILER",
                                                        testFile("converter_segments.cpy")};
    QTest::newRow("01 records") << QStringList{"--segment",
                                               "H=SEG-HEADER-RECORD",
                                               "--segment",
                                               "D=SEG-DETAIL-RECORD",
                                               "--segment",
                                               "T=SEG-TRAILER-RECORD",
                                               testFile("converter_segment_records.cpy")};
}

// A header, two details and a trailer, each as long as its type, with the descriptor words of
// a mainframe's file: GnuCOBOL's record headers give the length without their own 4 bytes.
void TestConverterCobol::segmentsWrittenByCobolDecodeAndEncodeBack() {
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString file = dir.filePath("segments.dat");
    const CommareaRun written = runProgram(QStringLiteral(SEGMENTS_PEER), {file});
    QCOMPARE(written.status, 0);
    const QList<QStringList> displayed = displayedRecords(written.out);
    QCOMPARE(displayed.size(), 4);
    QFile cobolFile(file);
    QVERIFY(cobolFile.open(QIODevice::ReadOnly));
    const QByteArray cobolBytes = cobolFile.readAll();
    QByteArray records;
    // Gives each record a descriptor word whose length includes its own four bytes. A record of 20
    // bytes has 0x00 0x14 in COBOL's header and 0x00 0x18 here, followed by two zero bytes in
    // both.
    for (const QByteArray &record : recordsOfHeaders(cobolBytes)) {
        const qsizetype described = record.size() + 4;
        records += char(described >> 8);
        records += char(described & 0xFF);
        records += QByteArray(2, '\0');
        records += record;
    }
    // The old and the new header are both four bytes long, so the totals must agree; a difference
    // would mean that bytes of the file were not taken into any record.
    QCOMPARE(records.size(), cobolBytes.size());

    // The common options go in front of the row's, which end with the copybook.
    options =
        QStringList{"--dialect", "gnucobol", "--records", "rdw", "--segment-field", "SEG-TYPE"} +
        options;
    const CommareaRun decoded = runCommarea(QStringList{"decode"} + options, records);
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.status, 0);
    const QList<QStringList> decodedFields = decodedRecords(decoded.out);
    QCOMPARE(decodedFields.size(), displayed.size());
    for (qsizetype i = 0; i < decodedFields.size(); ++i)
        QCOMPARE(sorted(decodedFields[i]), sorted(displayed[i]));

    const CommareaRun encoded = runCommarea(QStringList{"encode"} + options, decoded.out);
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.out.toHex(' '), records.toHex(' '));

    // The same records in one block of a variable blocked file, both ways.
    const qsizetype blockLength = records.size() + 4;
    // The block has a descriptor of the same shape, and its length again includes its own four
    // bytes: 120 bytes of records give 124, or 0x00 0x7C. The first byte is made a QByteArray so
    // that the char after it is appended and not added as a number.
    const QByteArray block = QByteArray(1, char(blockLength >> 8)) + char(blockLength & 0xFF) +
                             QByteArray(2, '\0') + records;
    // Swaps the value of --records in place, leaving the rest of the options untouched. It relies
    // on "rdw" having been put into the list above.
    options[options.indexOf(QStringLiteral("rdw"))] = QStringLiteral("vb");
    const CommareaRun blocked = runCommarea(QStringList{"decode"} + options, block);
    QCOMPARE(blocked.err, QByteArray());
    // The JSON must be the same as for the unblocked records, so the block leaves no trace in it.
    QCOMPARE(blocked.out, decoded.out);
    const CommareaRun reblocked = runCommarea(QStringList{"encode"} + options, decoded.out);
    QCOMPARE(reblocked.err, QByteArray());
    QCOMPARE(reblocked.out.toHex(' '), block.toHex(' '));
}

void TestConverterCobol::lengthFieldWrittenByCobolDecodesAndEncodesBack_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("copybook");
    QTest::addColumn<bool>("headersKept");
    // The field in the record counts the whole record, so no adjustment is needed once the headers
    // are gone.
    QTest::newRow("the headers left out: the field gives the whole length")
        << QStringList{"--record-length-field", "SIZED-LENGTH"} << testFile("converter_sized.cpy")
        << false;
    // Here the header is part of the record as the copybook sees it. Its length leaves out its own
    // four bytes, and the adjustment adds them: a header that says 20 leads a record of 24.
    QTest::newRow("GnuCOBOL's headers: a binary length that leaves them out")
        << QStringList{"--record-length-field", "HEADED-LENGTH", "--record-length-adjust", "4"}
        << testFile("converter_sized_headed.cpy") << true;
}

// Records of a table's length, each first field holding its record's length, as a GnuCOBOL
// sequential file of variable records holds them: each led by a header of its length, which
// is read as a field or left out as a transfer without headers would.
void TestConverterCobol::lengthFieldWrittenByCobolDecodesAndEncodesBack() {
    QFETCH(QStringList, options);
    QFETCH(QString, copybook);
    QFETCH(bool, headersKept);
    QTemporaryDir dir;
    const QString file = dir.filePath("sized.dat");
    const CommareaRun written = runProgram(QStringLiteral(SIZED_PEER), {file});
    QCOMPARE(written.status, 0);
    const QList<QStringList> displayed = displayedRecords(written.out);
    QCOMPARE(displayed.size(), 4);
    QFile cobolFile(file);
    QVERIFY(cobolFile.open(QIODevice::ReadOnly));
    const QByteArray cobolBytes = cobolFile.readAll();
    const QByteArray records = recordsOfHeaders(cobolBytes).join();
    // The four headers account for the whole difference, 16 bytes, so no other byte was lost on
    // the way.
    QCOMPARE(records.size() + 4 * displayed.size(), cobolBytes.size());
    // The encoder is later held to this same input, with the headers or without them.
    const QByteArray input = headersKept ? cobolBytes : records;

    options = kGnuCobol + options + QStringList{copybook};
    const CommareaRun decoded = runCommarea(QStringList{"decode"} + options, input);
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.status, 0);
    // Not const, because the header's fields are taken out of it below.
    QList<QStringList> decodedFields = decodedRecords(decoded.out);
    QCOMPARE(decodedFields.size(), displayed.size());
    for (qsizetype i = 0; i < decodedFields.size(); ++i) {
        if (headersKept) {
            // The program displays only its own length field, and the header has to hold the same
            // number. Cutting the six characters "SIZED-" turns "SIZED-LENGTH=20" into
            // "LENGTH=20", which becomes "HEADED-LENGTH=20".
            const QString length = displayed[i].filter(QStringLiteral("SIZED-LENGTH=")).value(0);
            // removeOne is false when the field is not there, so this checks the header's value as
            // well as removing it. What is left has to match the displayed fields exactly.
            QVERIFY(decodedFields[i].removeOne(QStringLiteral("HEADED-") + length.mid(6)));
            QVERIFY(decodedFields[i].removeOne(QStringLiteral("HEADED-ZERO=0")));
        }
        QCOMPARE(sorted(decodedFields[i]), sorted(displayed[i]));
    }

    const CommareaRun encoded = runCommarea(QStringList{"encode"} + options, decoded.out);
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.status, 0);
    QCOMPARE(encoded.out.toHex(' '), input.toHex(' '));
}

void TestConverterCobol::recordsEncodedReadBackByCobol_data() {
    QTest::addColumn<QByteArray>("line");
    // What the view the line leaves out, or gives as null, holds of the other's bytes.
    QTest::addColumn<QStringList>("otherView");

    // The date and its parts share the same bytes. The line gives 20240229 and null for the parts,
    // so COBOL has to see 2024, 2 and 29. The name brings quotes of both kinds through the JSON,
    // and -2147483648 is the lowest value of a signed 32-bit number.
    QTest::newRow("negative")
        << QByteArray(
               R"({"MIX-NAME":"D'ARCY, \"Q\"","MIX-COUNT":-99999,"MIX-AMOUNT":-0.01,"MIX-SMALL":-9999,)"
               R"("MIX-NATIVE":-2147483648,"MIX-RATE":0.0001,"MIX-ITEMS":[{"MIX-CODE":"A","MIX-QTY":-999},)"
               R"({"MIX-CODE":"BB","MIX-QTY":-1},{"MIX-CODE":"","MIX-QTY":0}],"MIX-DATE":20240229,)"
               R"("MIX-DATE-PARTS":null})")
        << QStringList{"MIX-DATE-PARTS.MIX-YEAR=2024", "MIX-DATE-PARTS.MIX-MONTH=2",
                       "MIX-DATE-PARTS.MIX-DAY=29"};
    // Here the parts are left out altogether instead of being null, which has to come to the same
    // thing.
    QTest::newRow("zero")
        << QByteArray(
               R"({"MIX-NAME":"","MIX-COUNT":0,"MIX-AMOUNT":0,"MIX-SMALL":0,"MIX-NATIVE":0,"MIX-RATE":0,)"
               R"("MIX-ITEMS":[{"MIX-CODE":"","MIX-QTY":0},{"MIX-CODE":"","MIX-QTY":0},)"
               R"({"MIX-CODE":"","MIX-QTY":0}],"MIX-DATE":0})")
        << QStringList{"MIX-DATE-PARTS.MIX-YEAR=0", "MIX-DATE-PARTS.MIX-MONTH=0",
                       "MIX-DATE-PARTS.MIX-DAY=0"};
    // The date is no real one; eight nines fill every digit, and the parts read 9999, 99 and 99.
    QTest::newRow("the largest")
        << QByteArray(
               R"({"MIX-NAME":"ABCDEFGHIJKL","MIX-COUNT":99999,"MIX-AMOUNT":9999999.99,"MIX-SMALL":9999,)"
               R"("MIX-NATIVE":2147483647,"MIX-RATE":9.9999,"MIX-ITEMS":[{"MIX-CODE":"ZZ","MIX-QTY":999},)"
               R"({"MIX-CODE":"YY","MIX-QTY":998},{"MIX-CODE":"XX","MIX-QTY":1}],"MIX-DATE":99999999})")
        << QStringList{"MIX-DATE-PARTS.MIX-YEAR=9999", "MIX-DATE-PARTS.MIX-MONTH=99",
                       "MIX-DATE-PARTS.MIX-DAY=99"};
    // The other way round: the date is null and the parts are given, so 1999, 12 and 31 must read
    // as 19991231.
    QTest::newRow("through the parts of a date")
        << QByteArray(
               R"({"MIX-NAME":"PARTS","MIX-COUNT":12,"MIX-AMOUNT":12.5,"MIX-SMALL":-12,"MIX-NATIVE":12,)"
               R"("MIX-RATE":1.25,"MIX-ITEMS":[{"MIX-CODE":"P1","MIX-QTY":5},{"MIX-CODE":"P2","MIX-QTY":-5},)"
               R"({"MIX-CODE":"P3","MIX-QTY":50}],"MIX-DATE":null,)"
               R"("MIX-DATE-PARTS":{"MIX-YEAR":1999,"MIX-MONTH":12,"MIX-DAY":31}})")
        << QStringList{"MIX-DATE=19991231"};
}

void TestConverterCobol::recordsEncodedReadBackByCobol() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, otherView);
    QTemporaryDir dir;
    const QString file = dir.filePath("mix.dat");
    // The encoder writes straight to the file that the COBOL program opens next.
    const CommareaRun encoded = runCommarea(QStringList{"encode", "-o", file} + kGnuCobol +
                                                QStringList{testFile("converter_mix.cpy")},
                                            line + '\n');
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.status, 0);

    const CommareaRun read = runProgram(QStringLiteral(CONVERTER_PEER), {"read", file});
    QCOMPARE(read.status, 0);
    const QList<QStringList> displayed = displayedRecords(read.out);
    QCOMPARE(displayed.size(), 1);

    // Begins with the fields that the line does not give but the program displays all the same.
    QStringList expected = otherView;
    // The line has the same form as the decoder's output, so the same function breaks it into
    // fields. A given 12.5 and a displayed "12.50" both end as "12.5".
    const QList<QStringList> given = decodedRecords(line);
    QCOMPARE(given.size(), 1);
    for (const QString &field : given.front()) {
        // A null has no value to look for; the program displays what the other view stored there,
        // and that comes from otherView.
        if (!field.endsWith(QLatin1String("=null")))
            expected << field;
    }
    QCOMPARE(sorted(displayed.front()), sorted(expected));
}

// Creates a core application without a user interface, so the tests run without a display.
QTEST_GUILESS_MAIN(TestConverterCobol)
#include "test_converter_cobol.moc"
