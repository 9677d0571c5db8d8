// SPDX-License-Identifier: MIT
// Lines in the order decode writes them take a shorter way into their records than the
// general parse; lines that differ from that shape in any way must come out as the general
// parse makes them, with the same messages.
#include <converter/ordered_line.h>
#include <converter/record_encoder.h>
#include <copybook/reader.h>

#include <QRegularExpression>
#include <QTest>

namespace {

using converter::OrderedLine;

// Encodes single JSON lines into fixed-length records and compares the bytes, in hexadecimal, and
// the messages with expected ones. Each row is put to `OrderedLine` alone, to see whether it
// accepts the line, then to the whole `RecordEncoder`, and then to the encoder again with a blank
// added that forces the general parse. As both encoder runs must agree, a difference between the
// two ways shows up as a failure. All rows use the one record laid out here: 6 + 3 + 2 + 2 + 2 * 3
// = 19 bytes.
const char kCopybook[] = R"(
       01  REC.
           05  R-NAME      PIC X(6).
           05  R-AMOUNT    PIC S9(3)V99 COMP-3.
           05  R-COUNT     PIC S9(4) COMP.
           05  FILLER      PIC X(2).
           05  R-PAIR OCCURS 2.
               10  R-CODE  PIC X.
               10  R-RATE  PIC 99.
)";

// The end of most lines, closing brace included. It becomes the 6 bytes E7F1F2 E8F0F3: X and 12,
// then Y and 3, which is filled up to 03.
const char kTail[] = R"("R-PAIR":[{"R-CODE":"X","R-RATE":12},{"R-CODE":"Y","R-RATE":3}]})";

// What one line came to. An empty `record` means that the line was refused; a record together with
// a message means that it was written with a warning.
struct Encoded {
    QByteArray record; // in hexadecimal
    QByteArray messages;
};

// Built at the first call and shared by all rows. `book` has to stay ahead of `plan`, which is
// made from its first record; as statics they are also destroyed in the reverse order, so the
// copybook outlives the plan.
const converter::RecordPlan &plan() {
    static const copybook::Copybook book =
        copybook::read(QString::fromLatin1(kCopybook), QStringLiteral("rec.cpy"));
    static const converter::RecordPlan plan(book.records.front(), copybook::Dialect::ibm(), {});
    return plan;
}

Encoded encode(const QByteArray &line) {
    converter::RecordEncoder encoder(plan(), converter::Framing::Fixed,
                                     converter::ErrorPolicy::Skip);
    converter::Chunk chunk;
    chunk.fileName = QStringLiteral("in.jsonl");
    chunk.firstUnit = 1;
    chunk.fileOffset = 0;
    const QByteArray text = line + '\n';
    // Room is reserved for `kReadAhead` bytes more than are appended, so that the parser may look
    // past the end of the text within the buffer.
    chunk.bytes.reserveMore(std::size_t(text.size()) + converter::JsonLine::kReadAhead);
    chunk.bytes.append(text.constData(), std::size_t(text.size()));
    converter::ChunkResult result;
    encoder.convert(chunk, result);
    // `toHex` gives small letters; the expected records are written in capitals.
    return {QByteArray(result.output.data(), qsizetype(result.output.size())).toHex().toUpper(),
            QByteArray::fromStdString(result.diagnostics)};
}

} // namespace

class TestConverterOrderedLines : public QObject {
    Q_OBJECT

private slots:
    void linesComeOutAsTheGeneralParseMakesThem_data();
    void linesComeOutAsTheGeneralParseMakesThem();
};

void TestConverterOrderedLines::linesComeOutAsTheGeneralParseMakesThem_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<bool>("shortWay"); // whether it takes the shorter way, not the parse
    const QByteArray tail(kTail);
    const QByteArray pairs = "E7F1F2E8F0F3";
    // -1.5 at two decimals is 150, packed as 00150D, and 7 is the binary 0007. The FILLER has no
    // key in the line and comes out as the blanks 4040. The literal is broken in the middle of a
    // byte: the 0 that ends its first half begins 00150D.
    QTest::newRow("in order") << R"({"R-NAME":"AB","R-AMOUNT":-1.5,"R-COUNT":7,)" + tail
                              << "C1C2404040400"
                                 "0150D00074040" +
                                     pairs
                              << QByteArray() << true;
    const QByteArray head = R"({"R-NAME":)";
    // Each row departs from the plain shape in one respect. An empty `record` goes with a line
    // that is refused, and columns count from 1: in "raw tab in text" the brace, the key, the
    // colon, the quote and the A take 12 places, so the tab is at 13. In "cut short" the column is
    // one past the last byte.
    const struct {
        const char *name;
        QByteArray line;
        QByteArray record;
        QByteArray messages;
    } rows[] = {
        {"escape in text", head + R"("A\"B","R-AMOUNT":1,"R-COUNT":-7,)" + tail,
         "C17FC240404000100CFFF94040" + pairs, ""},
        {"beyond ASCII", head + "\"\xC3\xA9\",\"R-AMOUNT\":1,\"R-COUNT\":0," + tail,
         "51404040404000100C00004040" + pairs, ""},
        {"lacking in the code page", head + "\"\xE2\x82\xAC\",\"R-AMOUNT\":1,\"R-COUNT\":0," + tail,
         "3F404040404000100C00004040" + pairs,
         "in.jsonl: line 1: R-NAME: 1 characters that code page 037 lacks were written as its "
         "substitution character\n"},
        {"raw tab in text", head + "\"A\tB\",\"R-AMOUNT\":1,\"R-COUNT\":0," + tail, "",
         "in.jsonl: line 1, column 13: not JSON: a control character in a string\n"},
        {"text too long", head + R"("ABCDEFG","R-AMOUNT":1,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-NAME (PIC X(6)): 7 characters do not fit in 6 bytes\n"},
        {"leading zero", head + R"("A","R-AMOUNT":01,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1, column 27: not JSON: a number with a leading zero\n"},
        {"minus alone", head + R"("A","R-AMOUNT":-,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1, column 27: not JSON: expected a digit\n"},
        {"too many decimals", head + R"("A","R-AMOUNT":1.234,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): 1.234 is finer than the picture's "
         "scale\n"},
        {"exponent", head + R"("A","R-AMOUNT":1.5e1,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): \"1.5e1\" is not a number\n"},
        {"too large", head + R"("A","R-AMOUNT":1000,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): 1000 has more digits than the picture "
         "holds\n"},
        {"number for text", head + R"(5,"R-AMOUNT":1,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-NAME (PIC X(6)): expected a string, not a number\n"},
        {"text for number", head + R"("A","R-AMOUNT":"1","R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): expected a number, not a string\n"},
        {"null for number", head + R"("A","R-AMOUNT":null,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): expected a number, not null\n"},
        {"keys out of order", R"({"R-AMOUNT":1,"R-NAME":"A","R-COUNT":0,)" + tail,
         "C1404040404000100C00004040" + pairs, ""},
        {"a field left out", head + R"("A","R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: R-AMOUNT (PIC S9(3)V99 COMP-3): the line lacks this field\n"},
        {"a key not of the record", head + R"("A","R-AMOUNT":1,"R-COUNT":0,"R-X":1,)" + tail, "",
         "in.jsonl: line 1: \"R-X\" is not a field of REC\n"},
        {"a key twice", head + R"("A","R-AMOUNT":1,"R-COUNT":0,"R-COUNT":0,)" + tail, "",
         "in.jsonl: line 1: \"R-COUNT\" is given twice in REC\n"},
        {"short table",
         head + R"("A","R-AMOUNT":1,"R-COUNT":0,"R-PAIR":[{"R-CODE":"X","R-RATE":1}]})", "",
         "in.jsonl: line 1: R-PAIR: the array has 1 elements, the table 2\n"},
        {"text after the line", head + R"("A","R-AMOUNT":1,"R-COUNT":0,)" + tail + "x", "",
         "in.jsonl: line 1, column 104: not JSON: unexpected text after the value\n"},
        {"blank after the line", head + R"("A","R-AMOUNT":1,"R-COUNT":0,)" + tail + " ",
         "C1404040404000100C00004040" + pairs, ""},
        {"cut short", head + R"("A","R-AMOUNT":1,"R-COUNT":0,"R-PAIR":[{"R-CODE":"X")", "",
         "in.jsonl: line 1, column 63: not JSON: expected ',' or '}'\n"},
    };
    // `false` for all of them, even for those that do yield a record: the shorter way has to
    // decline, not guess, and leave the line to the general parse.
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.line << row.record << row.messages << false;
}

void TestConverterOrderedLines::linesComeOutAsTheGeneralParseMakesThem() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, messages);
    QFETCH(bool, shortWay);
    // 19 is the length of the record and must follow any change to the copybook above, since
    // `encode` is given only a bare pointer to write to.
    std::string bytes(19, ' ');
    // Only the answer is checked here, not the bytes; those are compared below through the
    // encoder. The line goes in without a newline.
    QCOMPARE(OrderedLine::compile(plan())->encode(line.toStdString(), bytes.data()), shortWay);
    const Encoded encoded = encode(line);
    QCOMPARE(encoded.record, record);
    QCOMPARE(encoded.messages, messages);
    // The same line with a blank after its first brace is out of the shape: the general
    // parse takes it, and a column it names is one further on.
    QByteArray blanked = line;
    // Position 1 is just behind the opening brace. JSON allows a blank there, so the meaning of
    // the line is unchanged.
    blanked.insert(1, ' ');
    QString shifted = QString::fromUtf8(messages);
    QRegularExpression column(QStringLiteral("column (\\d+)"));
    const QRegularExpressionMatch match = column.match(shifted);
    // Only what stands behind the blank moves: column 13 becomes 14, while a column 1 would stay.
    // A message without a column is expected unchanged.
    if (match.hasMatch() && match.captured(1).toInt() > 1)
        shifted.replace(match.capturedStart(1), match.capturedLength(1),
                        QString::number(match.captured(1).toInt() + 1));
    // For the row "in order" this is the real comparison of the two ways, as the first run could
    // take the shorter one and this one cannot.
    const Encoded general = encode(blanked);
    QCOMPARE(general.record, record);
    QCOMPARE(QString::fromUtf8(general.messages), shifted);
}

QTEST_GUILESS_MAIN(TestConverterOrderedLines)
#include "test_converter_ordered_lines.moc"
