// SPDX-License-Identifier: MIT
// Files of records led by descriptor words, sound and broken: which records a run keeps, and
// how it names what it could not read.
#include "run_commarea.h"
#include "support/descriptor_words.h"

namespace {

using descriptor_words::block;
using descriptor_words::word;

// An order of no lines, its number's last digit given, led by its descriptor word.
QByteArray order(int digit) {
    return word(10) + QByteArray::fromHex("F0F0F0") + char(0xF0 + digit) +
           QByteArray::fromHex("F0F0");
}

QByteArray lines(std::initializer_list<int> digits) {
    QByteArray out;
    for (const int digit : digits)
        out += QByteArray(R"({"ORDER-ID":)") + QByteArray::number(digit) +
               R"(,"ORDER-LINE-COUNT":0,"ORDER-LINES":[]})" + '\n';
    return out;
}

} // namespace

class TestConverterFraming : public QObject {
    Q_OBJECT

private slots:
    // A descriptor word that lies costs the records it hides: those before it are kept, and
    // in a blocked file the next block too, when bad data is skipped.
    void aBadWordCostsOnlyWhatItSpoils_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("diagnostics");
        const QStringList vbSkip{"--records", "vb", "--on-error", "skip"};
        const QStringList vbStop{"--records", "vb"};
        const QByteArray pastItsBlock =
            block(order(1) + word(255) + "XY") + block(order(3) + order(4));
        QTest::newRow("vb, a record past its block, skipped")
            << vbSkip << pastItsBlock << lines({1, 3, 4})
            << "standard input: block 1: record 2 at byte 14: a short last record: its descriptor "
               "word gives 255 bytes, 6 are left\n";
        QTest::newRow("vb, a record past its block, stopped")
            << vbStop << pastItsBlock << lines({1})
            << "standard input: block 1: record 2 at byte 14: a short last record: its descriptor "
               "word gives 255 bytes, 6 are left\n";
        QTest::newRow("vb, a word with bytes 2-3 not zero, skipped")
            << vbSkip << block(order(1) + order(2) + word(10, 1) + "ABCDEF") + block(order(5))
            << lines({1, 2, 5})
            << "standard input: block 1: record 3 at byte 24: not a record descriptor word: 00 0A "
               "00 01\n";
        QTest::newRow("vb, too few bytes for a word at a block's end")
            << vbSkip << block(order(1) + "AB") + block(order(2)) << lines({1, 2})
            << "standard input: block 1: record 2 at byte 14: a short last record: 2 bytes left "
               "over, too few for a record descriptor word\n";
        QTest::newRow("vb, a block word with bytes 2-3 not zero")
            << vbSkip << block(order(1)) + word(14, 1) + order(2) << lines({1})
            << "standard input: block 2 at byte 14: not a block descriptor word: 00 0E 00 01\n";
        QTest::newRow("vb, a block past the file")
            << vbSkip << block(order(1)) + word(40) + order(2) << lines({1})
            << "standard input: block 2 at byte 14: a short last block: its descriptor word "
               "gives 40 bytes, 14 are left\n";
        QTest::newRow("rdw, bytes 2-3 not zero")
            << QStringList{"--records", "rdw", "--on-error", "skip"}
            << order(1) + word(10, 2) + "ABCDEF" + order(3) << lines({1})
            << "standard input: record 2 at byte 10: not a record descriptor word: 00 0A 00 02\n";
    }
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

QTEST_GUILESS_MAIN(TestConverterFraming)
#include "test_converter_framing.moc"
