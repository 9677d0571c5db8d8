// SPDX-License-Identifier: MIT
// Two files of a copybook's records compared as a user runs it: its exit status, a JSON line
// for each record that differs, and the file and record that stop a comparison.
#include "run_commarea.h"

#include <QFile>
#include <QTemporaryDir>

// Runs the diff command on pairs of small data files and checks its standard output, standard
// error and exit status together. The rows of comparisons_data() feed comparisons(), which writes
// the copybook text and both files into a fresh temporary directory, builds the command line and
// runs the program. The rows expect status 0 when nothing differs, 1 when something does, and 2
// when the comparison cannot be started or finished, even if a difference was already printed.
// filesWrittenByCobol() repeats the check on files that a separate program writes, so the
// expectations do not rest on hand-made bytes alone.
class TestConverterDiff : public QObject {
    Q_OBJECT

private slots:
    void comparisons_data();
    void comparisons();
    void filesWrittenByCobol();
};

namespace {

const QStringList kGnuCobol{"--dialect", "gnucobol"};

// CUST-ID 9(4), CUST-NAME X(8), FILLER X(2), CUST-BALANCE S9(5)V99 COMP-3: 18 bytes.
const char kCustomers[] = "converter_diff.cpy";

// The record's length follows its count: "2AAABBB" is one digit and two items of 3 bytes, 7 in
// total, and "0" is a whole record of 1 byte.
const char kOrders[] = "       01  ORD.\n"
                       "           05  ORD-COUNT   PIC 9.\n"
                       "           05  ORD-ITEM    PIC X(3)\n"
                       "                   OCCURS 0 TO 3 DEPENDING ON ORD-COUNT.\n";

// S9(3) COMP-3 packs three digits and a sign into 2 bytes, and PAY-TEXT and PAY-PARTS lay other
// fields over those same bytes. The bytes 45 6C are +456 as PAY-AMOUNT and "El" as PAY-TEXT, but
// "E" is no digit for PAY-DIGIT.
const char kViews[] = "       01  PAY.\n"
                      "           05  PAY-TYPE    PIC X.\n"
                      "           05  PAY-AMOUNT  PIC S9(3) COMP-3.\n"
                      "           05  PAY-TEXT    REDEFINES PAY-AMOUNT PIC X(2).\n"
                      "           05  PAY-PARTS   REDEFINES PAY-AMOUNT.\n"
                      "               10  PAY-DIGIT   PIC 9.\n"
                      "               10  PAY-SIGN    PIC X.\n";

// Joins the four fields into one 18-byte record. The balance is given in hexadecimal, its last
// digit being the sign: "0012345C" is 123.45 and "0000007D" is -0.07. A name longer than 8
// characters is not cut, so it would shift the fields after it.
QByteArray customer(const char *id, const char *name, const char *filler, const char *balance) {
    return QByteArray(id) + QByteArray(name).leftJustified(8, ' ') + filler +
           QByteArray::fromHex(balance);
}

const QByteArray kSmith = customer("0001", "SMITH", "  ", "0012345C");
const QByteArray kJones = customer("0002", "JONES", "  ", "0000007D");
const QByteArray kBrown = customer("0003", "BROWN", "  ", "0000000C");

// Puts a 4-byte descriptor word before the record: the length, high byte first and counting the
// word itself, then two zero bytes. "1AAA" gets 00 08 00 00. Applied to records that already have
// their words, it makes the word of a block.
QByteArray rdw(const QByteArray &record) {
    const int length = int(record.size()) + 4;
    QByteArray word(4, '\0');
    word[0] = char(length >> 8);
    word[1] = char(length & 0xFF);
    return word + record;
}

} // namespace

void TestConverterDiff::comparisons_data() {
    QTest::addColumn<QString>("copybook"); // a file of this directory, or the text of one
    QTest::addColumn<QStringList>("options");
    // Null and empty differ here: QByteArray() leaves the file unwritten, while QByteArray("")
    // writes a file of no bytes.
    QTest::addColumn<QByteArray>("a"); // null: no such file
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // a part of standard error; empty: nothing there

    const QString customers = QString::fromLatin1(kCustomers);
    const QString orders = QString::fromLatin1(kOrders);
    const QString views = QString::fromLatin1(kViews);
    const QByteArray three = kSmith + kJones + kBrown;
    const QStringList none;

    QTest::newRow("same files") << customers << none << three << three << 0 << QByteArray() << "";
    QTest::newRow("one field changed")
        << customers << none << three
        << kSmith + customer("0002", "JONAS", "  ", "0000007D") + kBrown << 1
        << QByteArray(R"({"record":2,"fields":{"CUST-NAME":{"a":"JONES","b":"JONAS"}}})"
                      "\n")
        << "";
    // The ids 0003 and 0033 come out as the numbers 3 and 33, without leading zeros, and a zero
    // balance keeps its two decimals. Both fields stand in the one line of their record.
    QTest::newRow("numbers by value, two fields")
        << customers << none << three
        << kSmith + kJones + customer("0033", "BROWN", "  ", "9876543C") << 1
        << QByteArray(R"({"record":3,"fields":{"CUST-ID":{"a":3,"b":33},)"
                      R"("CUST-BALANCE":{"a":0.00,"b":98765.43}}})"
                      "\n")
        << "";
    // The sign digits C and F both read as plus, so the two balances are equal as values. The
    // difference is then told by bytes, at offset 4 + 8 + 2 = 14.
    QTest::newRow("a value of other bytes")
        << customers << none << kSmith << customer("0001", "SMITH", "  ", "0012345F") << 1
        << QByteArray(R"({"record":1,"bytes":[{"field":"CUST-BALANCE","offset":14,)"
                      R"("a":"0012345C","b":"0012345F"}]})"
                      "\n")
        << "";
    // FILLER has no value in the JSON, so its change is also told by bytes: two blanks, 2020,
    // against "XY", 5859.
    QTest::newRow("filler") << customers << none << kSmith
                            << customer("0001", "SMITH", "XY", "0012345C") << 1
                            << QByteArray(R"({"record":1,"bytes":[{"field":"FILLER","offset":12,)"
                                          R"("a":"2020","b":"5859"}]})"
                                          "\n")
                            << "";
    QTest::newRow("a record more in b") << customers << none << kSmith + kJones << three << 1
                                        << QByteArray("{\"record\":3,\"only\":\"b\"}\n") << "";
    QTest::newRow("records more in a")
        << customers << none << three << kSmith << 1
        << QByteArray("{\"record\":2,\"only\":\"a\"}\n{\"record\":3,\"only\":\"a\"}\n") << "";
    QTest::newRow("an empty file") << customers << none << QByteArray("") << kSmith << 1
                                   << QByteArray("{\"record\":1,\"only\":\"b\"}\n") << "";
    // 40 bytes are two records of 18 and 4 bytes more, so the third record starts at byte 36 and
    // is cut short.
    QTest::newRow("a short last record")
        << customers << none << three << three.left(40) << 2 << QByteArray()
        << "b.dat: record 3 at byte 36: a short last record: 4 bytes left over";
    // The last digit A is refused as a sign. The difference in record 1 is still printed before
    // the run stops at record 2, and the status is 2, not 1.
    QTest::newRow("a bad record, after a difference")
        << customers << none << kSmith + customer("0002", "JONES", "  ", "0000007A")
        << customer("0001", "SMYTH", "  ", "0012345C") + kJones << 2
        << QByteArray(R"({"record":1,"fields":{"CUST-NAME":{"a":"SMITH","b":"SMYTH"}}})"
                      "\n")
        << "a.dat: record 2 at byte 18: CUST-BALANCE";
    QTest::newRow("a missing file")
        << customers << none << three << QByteArray() << 2 << QByteArray() << "b.dat: cannot open";
    // The "--" is a mark for comparisons(), not an argument of the program: what follows it
    // replaces the usual two file names, so that a single file is passed.
    QTest::newRow("one file") << customers << QStringList{"--", "a.dat"} << three << three << 2
                              << QByteArray() << "a COPYBOOK and two files A and B are needed";
    QTest::newRow("an option of decode only")
        << customers << QStringList{"--format", "csv"} << three << three << 2 << QByteArray()
        << "--format is not an option of diff";

    // Only b has a third item, so its entry has no "a" at all, rather than a null. The raw strings
    // need the delimiter j because the text itself contains a closing parenthesis followed by a
    // quote.
    QTest::newRow("records of different lengths")
        << orders << QStringList{"--records", "rdw"} << rdw("2AAABBB") + rdw("0")
        << rdw("3AAABBBCCC") + rdw("0") << 1
        << QByteArray(R"j({"record":1,"fields":{"ORD-COUNT":{"a":2,"b":3},)j"
                      R"j("ORD-ITEM(3)":{"b":"CCC"}}})j"
                      "\n")
        << "";
    // A count of 1 gives a layout of 1 + 3 = 4 bytes, while b's descriptor word covers 6. The byte
    // reported, 4, is where the data begins after that word.
    QTest::newRow("a record longer than its layout")
        << orders << QStringList{"--records", "rdw"} << rdw("1AAA") << rdw("1AAAXX") << 2
        << QByteArray() << "b.dat: record 1 at byte 4: the record holds 6 bytes, its layout 4";
    // The outer rdw() makes the block's word and the inner ones the records' words.
    QTest::newRow("records of variable blocks")
        << orders << QStringList{"--records", "vb"} << rdw(rdw("1AAA") + rdw("2BBBCCC"))
        << rdw(rdw("1AAA") + rdw("2BBBDDD")) << 1
        << QByteArray(R"j({"record":2,"fields":{"ORD-ITEM(2)":{"a":"CCC","b":"DDD"}}})j"
                      "\n")
        << "";
    // "El" is packed 456+, "5l" 356+; a view that does not read is null throughout, as decode
    // writes it, so that PAY-SIGN differs though its bytes do not.
    QTest::newRow("a view that does not read")
        << views << none << QByteArray("PEl") << QByteArray("P5l") << 1
        << QByteArray(R"({"record":1,"fields":{"PAY-AMOUNT":{"a":456,"b":356},)"
                      R"("PAY-TEXT":{"a":"El","b":"5l"},"PAY-PARTS.PAY-DIGIT":{"a":null,"b":5},)"
                      R"("PAY-PARTS.PAY-SIGN":{"a":null,"b":"l"}}})"
                      "\n")
        << "";
    // With these options the type byte picks the view to compare: P takes PAY-AMOUNT and T takes
    // PAY-TEXT.
    const QStringList segments{"--segment-field", "PAY-TYPE",  "--segment",
                               "P=PAY-AMOUNT",    "--segment", "T=PAY-TEXT"};
    QTest::newRow("segments: the chosen view only")
        << views << segments << QByteArray("TAB") << QByteArray("TAC") << 1
        << QByteArray(R"({"record":1,"fields":{"PAY-TEXT":{"a":"AB","b":"AC"}}})"
                      "\n")
        << "";
    // The record of a is fine, but the X in b chooses no view, so the run ends with 2 and prints
    // no difference.
    QTest::newRow("segments: a value that chooses none")
        << views << segments << QByteArray("TAB") << QByteArray("XAC") << 2 << QByteArray()
        << "b.dat: record 1 at byte 0: PAY-TYPE is \"X\", which no --segment names";
}

void TestConverterDiff::comparisons() {
    QFETCH(QString, copybook);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString book = testFile(copybook.toLatin1().constData());
    // A file name holds no newline, so one in the column means that it is the copybook's own text,
    // which then goes into a file to be passed by path.
    if (copybook.contains(QLatin1Char('\n'))) {
        book = dir.filePath(QStringLiteral("book.cpy"));
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(copybook.toLatin1());
    }
    for (const auto &[name, bytes] : {std::pair{"a.dat", a}, std::pair{"b.dat", b}}) {
        if (bytes.isNull())
            continue;
        // The QFile ends with this pass of the loop, which closes it and flushes its bytes before
        // the program starts.
        QFile file(dir.filePath(QLatin1StringView(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QStringList arguments = QStringList{"diff"} + kGnuCobol + QStringList{book};
    // Without the mark the row's options come before the two paths. With it, the list after the
    // mark is used alone, its "a.dat" turned into the path in the temporary directory.
    const qsizetype dashes = options.indexOf(QStringLiteral("--"));
    if (dashes >= 0) {
        arguments << options.mid(dashes + 1)
                         .replaceInStrings(QStringLiteral("a.dat"), dir.filePath("a.dat"));
    } else {
        arguments << options << dir.filePath("a.dat") << dir.filePath("b.dat");
    }

    const CommareaRun run = runCommarea(arguments);
    QCOMPARE(run.out, out);
    // An empty column demands that standard error be empty, so an unexpected warning fails the row
    // too.
    if (err.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(run.err.contains(err.toUtf8()), run.err.constData());
    QCOMPARE(run.status, status);
}

void TestConverterDiff::filesWrittenByCobol() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.dat"));
    const QString b = dir.filePath(QStringLiteral("b.dat"));
    // The directory is new, so the two files read below can come only from this program.
    const CommareaRun peer = runProgram(QStringLiteral(DIFF_PEER), {a, b});
    QCOMPARE(peer.status, 0);

    const QString book = testFile(kCustomers);
    // One file given as both A and B must show no difference.
    const CommareaRun same = runCommarea(QStringList{"diff"} + kGnuCobol + QStringList{book, a, a});
    QCOMPARE(same.out, QByteArray());
    QCOMPARE(same.status, 0);

    const CommareaRun run = runCommarea(QStringList{"diff"} + kGnuCobol + QStringList{book, a, b});
    QCOMPARE(run.out,
             QByteArray(R"({"record":2,"fields":{"CUST-NAME":{"a":"JONES","b":"JONAS"}}})"
                        "\n"
                        R"({"record":3,"fields":{"CUST-BALANCE":{"a":-0.07,"b":98765.43}}})"
                        "\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 1);
}

// A main without a GUI needs no display. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestConverterDiff)
#include "test_converter_diff.moc"
