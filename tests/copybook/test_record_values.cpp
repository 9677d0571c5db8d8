// SPDX-License-Identifier: MIT
#include "copybook/record_codec.h"

#include <QTest>

using namespace copybook;

namespace {

// Builds a record item by item, each under a parent already added, with offsets as the layout
// gives them: every table at its largest.
class RecordBuilder {
public:
    // The record itself becomes item 0, so a parent of 0 in add means directly under the record.
    // Its length stays unset until take, when the caller knows the total.
    explicit RecordBuilder(const QString &name) {
        Item record;
        record.level = 1;
        record.name = name;
        record.path = name;
        m_record.items.push_back(record);
    }

    // Appends the item and links it both ways: the item holds its parent's index, the parent lists
    // the child's. The parent must have been added before, as its path is the start of the new
    // one. The index returned is what later calls pass as parent, dependingOn or redefines.
    int add(int parent, const QString &name, int offset, int length,
            Category category = Category::Group, Usage usage = Usage::Display, int digits = 0) {
        Item item;
        item.name = name;
        item.parent = parent;
        item.path = m_record.items[size_t(parent)].path + u'.' + name;
        item.offset = offset;
        item.length = length;
        item.category = category;
        item.usage = usage;
        item.digits = digits;
        m_record.items.push_back(item);
        const int index = int(m_record.items.size()) - 1;
        m_record.items[size_t(parent)].children.push_back(index);
        return index;
    }
    // The reference is good until the next add, which may reallocate the items; hold on to the
    // index instead.
    Item &operator[](int index) { return m_record.items[size_t(index)]; }
    // Sets the record's length last and moves the record out, so the builder is spent afterwards.
    // The explicit move is needed because a member is not moved from on return by itself.
    Record take(int length) {
        m_record.items.front().length = length;
        return std::move(m_record);
    }

private:
    Record m_record;
};

// 01 ORDER. 05 LINES PIC 99. 05 LINE OCCURS 1 TO 3 DEPENDING ON LINES: 10 CODE PIC XX,
// 10 QUANTITY PIC S9(3) COMP-3. 05 TRAILER PIC XXX. 05 TRAILER-NUMBER REDEFINES TRAILER
// PIC 999.
Record order() {
    RecordBuilder builder(QStringLiteral("ORDER"));
    const int lines =
        builder.add(0, QStringLiteral("LINES"), 0, 2, Category::Numeric, Usage::Display, 2);
    builder[lines].picture = QStringLiteral("99");
    // Offset and length describe the first occurrence: 2 bytes of CODE and 2 of QUANTITY make 4,
    // and occurrence n starts at 2 + (n - 1) * 4.
    const int line = builder.add(0, QStringLiteral("LINE"), 2, 4);
    builder[line].occursMin = 1;
    builder[line].occursMax = 3;
    builder[line].dependingOn = lines;
    builder.add(line, QStringLiteral("CODE"), 2, 2, Category::Alphanumeric);
    // Three packed digits and a sign are four half-bytes, so the field takes 2 bytes.
    const int quantity =
        builder.add(line, QStringLiteral("QUANTITY"), 4, 2, Category::Numeric, Usage::Packed, 3);
    builder[quantity].sign = SignPosition::TrailingOverpunch;
    // The layout's offset counts three occurrences: 2 + 3 * 4 = 14. With two lines in the bytes
    // the field starts at 10.
    const int trailer = builder.add(0, QStringLiteral("TRAILER"), 14, 3, Category::Alphanumeric);
    const int number = builder.add(0, QStringLiteral("TRAILER-NUMBER"), 14, 3, Category::Numeric,
                                   Usage::Display, 3);
    // Lies over TRAILER at the same offset, so it adds nothing to the record's length of 14 + 3 =
    // 17.
    builder[number].redefines = trailer;
    return builder.take(17);
}

// The bytes of an order of two lines: "AB" +12 and "CD" -3, then "123".
const QByteArray kTwoLines = QByteArray::fromHex("F0F2"
                                                 "C1C2012C"
                                                 "C3C4003D"
                                                 "F1F2F3");

// Takes the size from the array, so zero bytes inside a record do not end the view. The view owns
// nothing: the array must outlive it and must not be reallocated meanwhile.
std::string_view view(const QByteArray &bytes) {
    return {bytes.constData(), size_t(bytes.size())};
}

// Every occurrence the walk visits, as "NAME@offset=value" with "~" for a redefinition.
QStringList visited(const RecordCodec &codec, const QByteArray &bytes, int *length = nullptr) {
    QStringList seen;
    std::string value;
    const int walked = codec.forEachField(view(bytes), [&](const Occurrence &occurrence) {
        // One string serves the whole walk, so it is emptied first to keep the previous field's
        // text out of this one.
        value.clear();
        codec.decode(occurrence, view(bytes), value);
        seen << QStringLiteral("%1%2@%3=%4")
                    .arg(occurrence.redefining ? u"~" : u"", codec.location(occurrence).name())
                    .arg(occurrence.offset)
                    .arg(QString::fromStdString(value));
    });
    // Reached when the walk ends normally; a FieldError leaves the caller's length untouched.
    if (length)
        *length = walked;
    return seen;
}

// 01 GOLDEN. 05 CODE PIC X(4). 05 COUNT PIC S9(3). 05 AMOUNT PIC S9(5)V99 COMP-3.
// 05 YEARS PIC S9(4) COMP.
Record golden() {
    RecordBuilder builder(QStringLiteral("GOLDEN"));
    builder.add(0, QStringLiteral("CODE"), 0, 4, Category::Alphanumeric);
    const int count =
        builder.add(0, QStringLiteral("COUNT"), 4, 3, Category::Numeric, Usage::Display, 3);
    // PIC S9(5)V99 has seven digits; with the sign they are eight half-bytes, hence 4 bytes. The
    // point takes no space and is given by the scale.
    const int amount =
        builder.add(0, QStringLiteral("AMOUNT"), 7, 4, Category::Numeric, Usage::Packed, 7);
    builder[amount].scale = 2;
    const int years =
        builder.add(0, QStringLiteral("YEARS"), 11, 2, Category::Numeric, Usage::Binary, 4);
    // The S in these three pictures is recorded the same way for zoned, packed and binary usage.
    for (const int item : {count, amount, years})
        builder[item].sign = SignPosition::TrailingOverpunch;
    return builder.take(13);
}

// Decodes the whole record through visited and returns the message of the first FieldError. Other
// exceptions pass through and fail the test.
QString errorOf(const RecordCodec &codec, const QByteArray &bytes) {
    try {
        visited(codec, bytes);
    } catch (const FieldError &error) {
        return error.message();
    }
    // An empty message means that the walk and each decode succeeded.
    return {};
}

} // namespace

class TestRecordValues : public QObject {
    Q_OBJECT

private slots:
    // The count of 2 leaves out the third occurrence's 4 bytes, so TRAILER moves from 14 to 10 and
    // the record ends at 13 instead of 17.
    void aCountedTableMovesWhatFollowsIt() {
        const Record record = order();
        const RecordCodec codec(record, Dialect::ibm());
        int length = 0;
        // A redefinition starts where its item started in these bytes, not in the layout's.
        QCOMPARE(visited(codec, kTwoLines, &length),
                 (QStringList{"LINES@0=2", "LINE(1).CODE@2=AB", "LINE(1).QUANTITY@4=12",
                              "LINE(2).CODE@6=CD", "LINE(2).QUANTITY@8=-3", "TRAILER@10=123",
                              "~TRAILER-NUMBER@10=123"}));
        QCOMPARE(length, 13);
        // The length asked for without a walk must agree with the one the walk returned.
        QCOMPARE(codec.length(view(kTwoLines)), 13);
    }

    // Each row damages the two-line order in one place and gives the full message: field, offset,
    // reason and the bytes concerned. A count row changes the first two bytes and keeps the rest,
    // so nothing else can be at fault.
    void countsAndLengthsOutOfRangeNameTheField_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("count above the table")
            << QByteArray::fromHex("F0F4") + kTwoLines.mid(2)
            << "LINES at offset 0: 4 is outside the 1 to 3 occurrences of LINE: F0 F4";
        QTest::newRow("count below the table")
            << QByteArray::fromHex("F0F0") + kTwoLines.mid(2)
            << "LINES at offset 0: 0 is outside the 1 to 3 occurrences of LINE: F0 F0";
        // Two EBCDIC spaces, as an unfilled count would hold.
        QTest::newRow("count not a number")
            << QByteArray::fromHex("4040") + kTwoLines.mid(2)
            << "LINES at offset 0: not a zoned decimal digit: 40 40";
        QTest::newRow("no count") << QByteArray::fromHex("F0")
                                  << "LINES at offset 0: the record has 1 of its 2 bytes: F0";
        // Seven bytes hold the count, the first line and one byte of the second CODE. The 8 in the
        // message is where that field ends, 6 + 2, not the length of the record.
        QTest::newRow("cut in the table")
            << kTwoLines.left(7) << "LINE(2).CODE at offset 6: the record has 7 of its 8 bytes: C3";
        // The table is whole here, so the 13 is the end of TRAILER in these bytes, 10 + 3, and the
        // dump shows the two bytes that are there.
        QTest::newRow("cut after the table")
            << kTwoLines.left(12)
            << "TRAILER at offset 10: the record has 12 of its 13 bytes: F1 F2";
        // Bytes 8 and 9 are replaced, leaving the length as it was; the last half-byte, A, is
        // expected to be refused as a sign.
        QTest::newRow("bad value in the table")
            << kTwoLines.left(8) + QByteArray::fromHex("003A") + kTwoLines.mid(10)
            << "LINE(2).QUANTITY at offset 8: not a packed decimal sign: 00 3A";
    }
    void countsAndLengthsOutOfRangeNameTheField() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const Record record = order();
        QCOMPARE(errorOf(RecordCodec(record, Dialect::ibm()), bytes), message);
    }

    void aFixedRecordCutShortNamesItsWholeLength() {
        RecordBuilder builder(QStringLiteral("PAIR"));
        builder.add(0, QStringLiteral("LEFT"), 0, 4, Category::Alphanumeric);
        builder.add(0, QStringLiteral("RIGHT"), 4, 4, Category::Alphanumeric);
        const Record record = builder.take(8);
        QCOMPARE(errorOf(RecordCodec(record, Dialect::ibm()), QByteArray::fromHex("C1C1C1C1C2")),
                 QStringLiteral("RIGHT at offset 4: the record has 5 of its 8 bytes: C2"));
        // With no counted table the length comes from the layout, so even empty bytes give 8.
        QCOMPARE(RecordCodec(record, Dialect::ibm()).length({}), 8);
    }

    // Writing walks the buffer being written: the count written first sizes the table.
    void aRecordIsWrittenInTheOrderOfItsFields() {
        const Record record = order();
        const RecordCodec codec(record, Dialect::ibm());
        const std::vector<std::string> values{"2", "AB", "12", "CD", "-3", "123"};
        // Sized for three lines, because the count is not written yet when the walk starts. An
        // order of two lines leaves the last 4 of the 17 bytes unused.
        QByteArray buffer(record.maxLength(), '\0');
        size_t next = 0;
        // The view and data() must reach the same memory, for the walk to read the count just
        // encoded. That holds while the buffer has no second owner; a shared one would detach on
        // data() and leave the walk on the old bytes.
        const int length = codec.forEachField(view(buffer), [&](const Occurrence &occurrence) {
            // TRAILER-NUMBER lies over bytes already written and has no value in the list; without
            // this test it would ask for a seventh and at() would throw.
            if (!occurrence.redefining)
                codec.encode(occurrence, values.at(next++), buffer.data());
        });
        QCOMPARE(length, 13);
        // at() catches a value too few, this a value too many.
        QCOMPARE(next, values.size());
        QCOMPARE(buffer.left(length).toHex(' '), kTwoLines.toHex(' '));
    }

    // The same record in several code pages: the text's bytes follow the code page, the
    // numbers' do not.
    void goldenRecordsInSeveralCodePages_data() {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // In order: -12 zoned, its minus in the zone D of the last digit; 123.45 packed as 0012345
        // with sign C; and 300 in binary, hex 012C.
        const QByteArray numbers = QByteArray::fromHex("F0F1D2"
                                                       "0012345C"
                                                       "012C");
        QTest::newRow("037") << "037" << QByteArray::fromHex("63BA5ABB") + numbers;
        QTest::newRow("273") << "273" << QByteArray::fromHex("4A634FFC") + numbers;
        QTest::newRow("500") << "500" << QByteArray::fromHex("634A4F5A") + numbers;
        QTest::newRow("1047") << "1047" << QByteArray::fromHex("63AD5ABD") + numbers;
        QTest::newRow("1140") << "1140" << QByteArray::fromHex("63BA5ABB") + numbers;
    }
    // Checks both directions apart: the values must encode to the row's bytes, and the row's bytes
    // must decode to the values. Two errors that cancel out would pass a plain round trip.
    void goldenRecordsInSeveralCodePages() {
        QFETCH(QString, codePage);
        QFETCH(QByteArray, bytes);
        const Record record = golden();
        const RecordCodec codec(record, Dialect::ibm(*CodePage::find(codePage)));
        // The first value is four characters but five bytes in UTF-8; in each code page here it
        // takes one byte a character and fills PIC X(4).
        const std::vector<std::string> values{"Ä[!]", "-12", "123.45", "300"};
        QByteArray written(record.maxLength(), '\0');
        size_t next = 0;
        codec.forEachField(view(written), [&](const Occurrence &occurrence) {
            codec.encode(occurrence, values.at(next++), written.data());
        });
        QCOMPARE(written.toHex(' '), bytes.toHex(' '));
        QCOMPARE(visited(codec, bytes),
                 (QStringList{"CODE@0=Ä[!]", "COUNT@4=-12", "AMOUNT@7=123.45", "YEARS@11=300"}));
    }

    void theFieldViewShowsEveryValueOrItsError() {
        const Record record = order();
        const RecordCodec codec(record, Dialect::ibm());
        // Two faults in one record: a bad sign in bytes 8 and 9, and a TRAILER one byte short, as
        // 12 of 13 bytes are kept.
        const QByteArray bytes =
            kTwoLines.left(8) + QByteArray::fromHex("003A") + kTwoLines.mid(10, 2);
        const std::vector<FieldText> texts = fieldTexts(codec, QByteArrayView(bytes));
        QStringList shown;
        for (const FieldText &text : texts)
            shown << QStringLiteral("%1 %2+%3 %4%5")
                         .arg(text.name)
                         .arg(text.offset)
                         .arg(text.length)
                         .arg(text.value, text.error);
        // A value that does not decode puts its error in its own row and the listing goes on. A
        // field that is cut short ends it: TRAILER has length 0 and TRAILER-NUMBER has no row.
        QCOMPARE(
            shown,
            (QStringList{
                "LINES 0+2 2", "LINE(1).CODE 2+2 AB", "LINE(1).QUANTITY 4+2 12",
                "LINE(2).CODE 6+2 CD",
                "LINE(2).QUANTITY 8+2 LINE(2).QUANTITY at offset 8: not a packed decimal sign: 00 "
                "3A",
                "TRAILER 10+0 TRAILER at offset 10: the record has 12 of its 13 bytes: F1 F2"}));
        QCOMPARE(texts.front().kind, ValueKind::Number);
        QCOMPARE(texts[1].kind, ValueKind::Text);
        // The row that reports the cut belongs to no item, so code that looks up the item must
        // test for kNone first.
        QCOMPARE(texts.back().item, kNone);
    }
};

// Needs no display: the codec and the field texts are tested without a window.
QTEST_GUILESS_MAIN(TestRecordValues)
#include "test_record_values.moc"
