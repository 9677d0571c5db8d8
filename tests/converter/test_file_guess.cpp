// SPDX-License-Identifier: MIT
// What the file guess makes of files of known framing and code page, and of bytes that are
// neither records nor text.
#include "support/record_files.h"

#include <inspect/file_guess.h>
#include <inspect/guess_words.h>

#include <QTest>

using namespace record_files;

// Two sets of rows: files() gives the guess whole files, while startOfALargerFile() gives it a
// piece along with the size of the whole.
class TestFileGuess : public QObject {
    Q_OBJECT

private slots:
    void files_data();
    void files();
    void startOfALargerFile_data();
    void startOfALargerFile();
};

namespace {

// The name has to be one that find knows, as the result is dereferenced at once. The reference is
// to the page that find points to, not to a copy.
const copybook::CodePage &page(const char *name) {
    return *copybook::CodePage::find(QString::fromLatin1(name));
}

// The view points into the bytes without copying them. The file size is passed separately because
// the bytes may be just the start of a file; -1 stands for a size that is not known.
inspect::FileGuess guessOf(const QByteArray &bytes, std::int64_t fileSize) {
    return inspect::guessFile(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                              fileSize);
}

} // namespace

void TestFileGuess::files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("framing");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("tiedWith"); // a page that reads as well, or empty: none does

    // Pages 1140, 1141 and 1147 are 037, 273 and 297 with the euro sign put in for another
    // character. Data without that character reads the same in both pages of a pair, so the guess
    // names the older page and must list the other as a tie.
    const auto &ebcdic = page("037");
    const auto &ascii = page("ascii");
    QTest::newRow("fixed, 037") << fixedFile(ebcdic, 60) << "fixed 46"
                                << "ebcdic"
                                << "037"
                                << "1140";
    QTest::newRow("fixed, 273") << fixedFile(page("273"), 60) << "fixed 46"
                                << "ebcdic"
                                << "273"
                                << "1141";
    QTest::newRow("fixed, 297") << fixedFile(page("297"), 60) << "fixed 46"
                                << "ebcdic"
                                << "297"
                                << "1147";
    QTest::newRow("fixed, 1025") << fixedFile(page("1025"), 60) << "fixed 46"
                                 << "ebcdic"
                                 << "1025"
                                 << "";
    // Packed bytes past 7 bits have no character in ASCII, every one in latin1.
    QTest::newRow("fixed, ascii") << fixedFile(ascii, 60) << "fixed 46"
                                  << "ascii"
                                  << "latin1"
                                  << "";
    // All bytes are below 128, where ASCII and Latin-1 agree, so the two tie and ascii is named.
    // The text has no record structure, so the framing stays unknown.
    QTest::newRow("ascii text alone")
        << QByteArray("Plain text, in lines of words that differ.\nAnd one more line.\n")
        << "unknown"
        << "ascii"
        << "ascii"
        << "latin1";
    // Puts a name with a letter beyond ASCII in the first four bytes and takes the same four off
    // the file, so the records keep their length of 46.
    QTest::newRow("fixed, latin1")
        << text(page("latin1"), "Zoë", 4) + fixedFile(page("latin1"), 60).mid(4) << "fixed 46"
        << "ascii"
        << "latin1"
        << "";
    QTest::newRow("rdw big") << rdwFile(ebcdic, 40, Order::Big) << "rdw big"
                             << "ebcdic"
                             << "037"
                             << "1140";
    QTest::newRow("rdw little") << rdwFile(ascii, 40, Order::Little) << "rdw little"
                                << "ascii"
                                << "latin1"
                                << "";
    // A single record is enough when its length word accounts for the whole file.
    QTest::newRow("one rdw record") << rdwFile(ebcdic, 1, Order::Big) << "rdw big"
                                    << "ebcdic"
                                    << "037"
                                    << "1140";
    QTest::newRow("vb") << vbFile(page("273"), 40, 7) << "vb"
                        << "ebcdic"
                        << "273"
                        << "1141";
    QTest::newRow("vbs") << vbsFile(ebcdic, 20, 17) << "vbs"
                         << "ebcdic"
                         << "037"
                         << "1140";
    QTest::newRow("random") << randomBytes(64 * 1024, 29) << "unknown"
                            << "unknown"
                            << ""
                            << "";
    QTest::newRow("empty") << QByteArray() << "unknown"
                           << "unknown"
                           << ""
                           << "";
    // 4600 is a hundred times 46, so a record length that divides the size is not enough by itself
    // to call the file fixed.
    QTest::newRow("zeros") << QByteArray(4600, '\0') << "unknown"
                           << "unknown"
                           << ""
                           << "";
    // The size given is that of the shortened file, so the last record's length runs past the end
    // and the framing is rejected. The text is still recognised, as the two guesses are separate.
    QTest::newRow("a record cut short") << rdwFile(ebcdic, 40, Order::Big).chopped(3) << "unknown"
                                        << "ebcdic"
                                        << "037"
                                        << "1140";
    QTest::newRow("a segment missing its last")
        << vbsFile(ebcdic, 20, 17).chopped(4 + 12) << "unknown"
        << "ebcdic"
        << "037"
        << "1140";
}

// Checks the framing and the text of one guess. An answer and its certainty must go together: the
// certainty is known exactly when the words are not unknown.
void TestFileGuess::files() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, framing);
    QFETCH(QString, encoding);
    QFETCH(QString, codePage);
    QFETCH(QString, tiedWith);
    const inspect::FileGuess guess = guessOf(bytes, bytes.size());
    QCOMPARE(inspect::framingWords(guess.framing), framing);
    QCOMPARE(inspect::encodingWords(guess.text.encoding), encoding);
    QCOMPARE(guess.text.codePage, codePage);
    QCOMPARE(guess.text.ties.contains(tiedWith), !tiedWith.isEmpty());
    // When there are ties, the list starts with the chosen page itself, so the page it ties with
    // comes later in it.
    if (!guess.text.ties.isEmpty())
        QCOMPARE(guess.text.ties.front(), codePage);
    QCOMPARE(guess.framing.certainty.known(), framing != u"unknown");
    QCOMPARE(guess.text.encodingCertainty.known(), encoding != u"unknown");
    // A lower bound and not an exact value, so the scoring may change a little without breaking
    // the rows. Framing needs 0.6 and encoding 0.9.
    if (framing != u"unknown")
        QVERIFY2(guess.framing.certainty.value >= 0.6,
                 qPrintable(inspect::certaintyWords(guess.framing.certainty)));
    if (encoding != u"unknown")
        QVERIFY2(guess.text.encodingCertainty.value >= 0.9,
                 qPrintable(inspect::certaintyWords(guess.text.encodingCertainty)));
}

// Only the first bytes of a large file are read: a record they cut is no fault, and a fixed
// length is one that divides the whole file.
void TestFileGuess::startOfALargerFile_data() {
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QString>("framing");
    const auto &ebcdic = page("037");
    QTest::newRow("rdw") << rdwFile(ebcdic, 300, Order::Big) << "rdw big";
    QTest::newRow("vbs") << vbsFile(ebcdic, 100, 17) << "vbs";
    QTest::newRow("fixed") << fixedFile(ebcdic, 300) << "fixed 46";
}

void TestFileGuess::startOfALargerFile() {
    QFETCH(QByteArray, whole);
    QFETCH(QString, framing);
    // Half the file and three bytes more. For 300 fixed records of 46 bytes that is 6903 of 13800,
    // which ends three bytes into record 151.
    const QByteArray start = whole.left(whole.size() / 2 + 3);
    // The true size is passed along, and 13800 divides by 46 where 6903 does not.
    const inspect::FileGuess guess = guessOf(start, whole.size());
    QCOMPARE(inspect::framingWords(guess.framing), framing);
    // The same bytes with the size unknown. Descriptor words can still be followed from record to
    // record, so rdw and vbs keep their answer. A fixed length has no whole to divide and becomes
    // unknown.
    QCOMPARE(inspect::framingWords(guessOf(start, -1).framing),
             framing.startsWith(u"fixed") ? QStringLiteral("unknown") : framing);
}

// The guess works on bytes in memory, so no GUI is started.
QTEST_GUILESS_MAIN(TestFileGuess)
#include "test_file_guess.moc"
