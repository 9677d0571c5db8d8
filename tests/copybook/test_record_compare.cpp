// SPDX-License-Identifier: MIT
// Two records of one layout compared field by field: which fields differ, by value or only
// by bytes, matched occurrence by occurrence.
#include "copybook/reader.h"
#include "copybook/record_compare.h"

#include <QTest>

using namespace copybook;

// Comparisons are flattened to short strings by summary(), so a row states its whole expected
// result, order included, as a list.
class TestRecordCompare : public QObject {
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
    void bytesInNoFieldCompared();
};

namespace {

// The record is returned by value, a copy that outlives the temporary copybook it was read into.
Record recordOf(const char *text) {
    ReadOptions options;
    options.dialect = Dialect::gnucobol();
    return read(QString::fromLatin1(text), QStringLiteral("t.cpy"), options).records.front();
}

QString sideOf(const std::optional<FieldText> &field) {
    return field ? field->value : QStringLiteral("-");
}

// "NAME=A/B" for a value, "bytes NAME@OFFSET+LENGTH" for bytes only ("-" for a side that holds
// no such occurrence).
QStringList summary(const RecordComparison &comparison) {
    QStringList lines;
    for (const FieldDifference &field : comparison.fields) {
        // A difference of value prints both sides and no position; the lines below handle fields
        // whose values agree while their bytes do not.
        if (!field.bytesOnly) {
            lines << QStringLiteral("%1=%2/%3").arg(field.name, sideOf(field.a), sideOf(field.b));
            continue;
        }
        // The position comes from side a, or from side b if a has no such occurrence. With neither
        // side present, the difference's own offset and length are used, as for bytes that belong
        // to no field.
        const FieldText *where = field.a ? &*field.a : field.b ? &*field.b : nullptr;
        lines << QStringLiteral("bytes %1@%2+%3")
                     .arg(field.name)
                     .arg(where ? where->offset : field.offset)
                     .arg(where ? where->length : field.length);
    }
    return lines;
}

// Six bytes: NAME at 0, the fillers at 2 and 3, and AMOUNT at 4 in two packed bytes. The fillers
// share a name, so a name alone cannot tell which one differs.
const char kFillers[] = "       01  R.\n"
                        "           05  NAME    PIC X(2).\n"
                        "           05  FILLER  PIC X.\n"
                        "           05  FILLER  PIC X.\n"
                        "           05  AMOUNT  PIC S9(3) COMP-3.\n";
// COUNT takes one byte and each ITEM two, so a record is 1 byte long plus 2 for each occurrence:
// "2AABB" holds two.
const char kTable[] = "       01  R.\n"
                      "           05  COUNT   PIC 9.\n"
                      "           05  ITEM    PIC XX OCCURS 0 TO 3 DEPENDING ON COUNT.\n";

} // namespace

void TestRecordCompare::differences_data() {
    QTest::addColumn<QByteArray>("copybook");
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QStringList>("expected");

    // Packed +12: the digits 0, 1, 2 and the sign nibble C.
    const QByteArray amount12 = QByteArray::fromHex("012C");
    QTest::newRow("same") << QByteArray(kFillers) << "AB  " + amount12 << "AB  " + amount12
                          << QStringList();
    QTest::newRow("a value") << QByteArray(kFillers) << "AB  " + amount12 << "AC  " + amount12
                             << QStringList{"NAME=AB/AC"};
    // The sign nibbles C and F both read as 12, so the amounts are equal as numbers and the
    // difference is one of bytes.
    QTest::newRow("a number by value, not by its bytes")
        << QByteArray(kFillers) << "AB  " + amount12 << "AB  " + QByteArray::fromHex("012F")
        << QStringList{"bytes AMOUNT@4+2"};
    // The blank at offset 2 agrees on both sides; the X at offset 3 lies in the second filler.
    QTest::newRow("the second of two fillers")
        << QByteArray(kFillers) << "AB  " + amount12 << "AB X" + amount12
        << QStringList{"bytes FILLER@3+1"};
    // ITEM(1) is AA in both and is not reported. ITEM(2) exists in b alone, so side a shows as
    // "-".
    QTest::newRow("a table longer in b")
        << QByteArray(kTable) << QByteArray("1AA") << QByteArray("2AABB")
        << QStringList{"COUNT=1/2", "ITEM(2)=-/BB"};
    QTest::newRow("a table longer in a")
        << QByteArray(kTable) << QByteArray("2AABB") << QByteArray("1AA")
        << QStringList{"COUNT=2/1", "ITEM(2)=BB/-"};
}

void TestRecordCompare::differences() {
    QFETCH(QByteArray, copybook);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QStringList, expected);

    const Record record = recordOf(copybook.constData());
    const RecordCodec codec(record, Dialect::gnucobol());
    // The lists are compared in order, so the differences must come out in the order of the
    // fields.
    QCOMPARE(summary(compareRecords(codec, a, b)), expected);
}

// A caller that leaves a field out still hears of its bytes.
void TestRecordCompare::bytesInNoFieldCompared() {
    const Record record = recordOf(kFillers);
    const RecordCodec codec(record, Dialect::gnucobol());
    const QByteArray a = "AB  " + QByteArray::fromHex("012C");
    const QByteArray b = "AB  " + QByteArray::fromHex("013C");
    std::vector<FieldText> fieldsA = fieldTexts(codec, a);
    std::vector<FieldText> fieldsB = fieldTexts(codec, b);
    // The last field, AMOUNT, is dropped from both sides, which leaves bytes 4 and 5 covered by no
    // field.
    fieldsA.pop_back();
    fieldsB.pop_back();
    // 01 2C and 01 3C share their first byte, so the difference is the one byte at offset 5. It
    // has no field, hence no name before the "@".
    QCOMPARE(summary(compareFieldTexts(record, fieldsA, fieldsB, a, b)), QStringList{"bytes @5+1"});
}

QTEST_GUILESS_MAIN(TestRecordCompare)
#include "test_record_compare.moc"
