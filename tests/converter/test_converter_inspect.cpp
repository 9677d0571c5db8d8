// SPDX-License-Identifier: MIT
// `commarea inspect` run as a user runs it: what it says of files of known framing and code
// page, of a file that is neither, of a copybook held against a file, and of bad usage.
#include "run_commarea.h"
#include "support/record_files.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

using namespace record_files;

// Runs `commarea inspect` on files made in a temporary directory and compares its exit status,
// error output and report with what is expected. Three of the tests take their cases from tables:
// the bytes or arguments of a row are made ready, the command is run, and its output is searched
// or read back by key. The copybook test and the COBOL test go a step further and run the decode
// command that the report prints, so that this advice is held against the very file it was given
// for. The tests share no state, as each run has a directory of its own.
class TestConverterInspect : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by the suffix `_data`: the table slot runs first, then
    // the test slot once for each row. Renaming one of a pair means renaming the other.
    void files_data();
    void files();
    void copybook_data();
    void copybook();
    void usage_data();
    void usage();
    void fileWrittenByCobol();
};

namespace {

// The name must be one that `find` knows, since its result is dereferenced at once.
const copybook::CodePage &page(const char *name) {
    return *copybook::CodePage::find(QString::fromLatin1(name));
}

// Gives the path of the new file, or an empty string when it could not be opened or took fewer
// bytes than were given. Callers check for the empty string before they run the command. The file
// is closed as `file` goes out of scope, so the command finds it complete.
QString written(QTemporaryDir &dir, const char *name, const QByteArray &bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The lines of KEY: VALUE by their keys; a key given twice keeps its values, joined by "|".
QMap<QString, QString> reportOf(const QByteArray &out) {
    QMap<QString, QString> report;
    for (const QByteArray &line : out.split('\n')) {
        // The cut is at the first ": ", so a value may hold more of them: `failing-field:
        // CUST-AMOUNT: in 2 of 10` has the key `failing-field`. A line without one, such as the
        // empty piece after the last newline, is passed over.
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(colon));
        const QString value = QString::fromUtf8(line.mid(colon + 2));
        // Lines `a: 1` and `a: 2` leave `a` as `1|2`, so a comparison with a single value also
        // fails when the report gives a key twice with values.
        report[key] = report.contains(key) ? report[key] + u'|' + value : value;
    }
    return report;
}

} // namespace

// Status 0 goes with a framing that was recognised, status 1 with the rows where all three guesses
// are "unknown".
void TestConverterInspect::files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("framing");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("codePage");

    const auto &ebcdic = page("037");
    // 80 is the number of records made, 46 the length of each in bytes, which the report has to
    // find out from the data alone.
    QTest::newRow("fixed") << fixedFile(ebcdic, 80) << 0 << "fixed 46"
                           << "ebcdic"
                           << "037";
    QTest::newRow("rdw big") << rdwFile(ebcdic, 50, Order::Big) << 0 << "rdw big"
                             << "ebcdic"
                             << "037";
    // A file made with the page "ascii" is reported as encoding `ascii` but code page `latin1`, so
    // the last column is not always the name the file was made with.
    QTest::newRow("rdw little") << rdwFile(page("ascii"), 50, Order::Little) << 0 << "rdw little"
                                << "ascii"
                                << "latin1";
    QTest::newRow("vb") << vbFile(ebcdic, 50, 6) << 0 << "vb"
                        << "ebcdic"
                        << "037";
    QTest::newRow("vbs") << vbsFile(ebcdic, 30, 20) << 0 << "vbs"
                         << "ebcdic"
                         << "037";
    QTest::newRow("ascii") << fixedFile(page("ascii"), 80) << 0 << "fixed 46"
                           << "ascii"
                           << "latin1";
    // This row and the next two differ from 037 in the code page alone as far as the encoding
    // goes: all are `ebcdic`, so only the last column shows whether the pages were told apart.
    QTest::newRow("273") << fixedFile(page("273"), 80) << 0 << "fixed 46"
                         << "ebcdic"
                         << "273";
    QTest::newRow("297") << rdwFile(page("297"), 80, Order::Big) << 0 << "rdw big"
                         << "ebcdic"
                         << "297";
    QTest::newRow("1025") << vbFile(page("1025"), 80, 9) << 0 << "vb"
                          << "ebcdic"
                          << "1025";
    QTest::newRow("random") << randomBytes(256 * 1024, 7) << 1 << "unknown"
                            << "unknown"
                            << "unknown";
    // No bytes at all is still a report, not a usage error: `files()` expects the `file` line and
    // a `size` of 0 here too.
    QTest::newRow("empty") << QByteArray() << 1 << "unknown"
                           << "unknown"
                           << "unknown";
}

void TestConverterInspect::files() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, framing);
    QFETCH(QString, encoding);
    QFETCH(QString, codePage);
    QTemporaryDir dir;
    const QString path = written(dir, "file.dat", bytes);
    QVERIFY(!path.isEmpty());
    const CommareaRun run = runCommarea({"inspect", path});
    // Holds for the rows of status 1 as well: "unknown" is an answer given in the report, and
    // nothing goes to the error output.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, status);
    const QMap<QString, QString> report = reportOf(run.out);
    QCOMPARE(report.value("file"), path);
    QCOMPARE(report.value("size"), QString::number(bytes.size()));
    QCOMPARE(report.value("framing"), framing);
    QCOMPARE(report.value("encoding"), encoding);
    QCOMPARE(report.value("codepage"), codePage);
    // Every guess says how sure it is, and a guess not made is "unknown".
    for (const char *key : {"framing-certainty", "encoding-certainty", "codepage-certainty"})
        QVERIFY2(report.value(key).contains(
                     QRegularExpression("^[01]\\.\\d\\d (certain|likely|unsure|unknown)$")),
                 key);
    // Comparing the two truth values checks both directions: a framing that was named may not have
    // the certainty "unknown", and an unknown framing must have it.
    QCOMPARE(report.value("framing-certainty").endsWith(u"unknown"), framing == u"unknown");
    // The tie line is optional. Where it is present, it must begin with the page reported as the
    // guess; the blank after the name keeps a longer name with the same beginning from passing.
    if (report.contains("codepage-tie"))
        QVERIFY(report.value("codepage-tie").startsWith(codePage + u' '));
}

// CUST-AMOUNT is at offset 36, six zoned digits.
void TestConverterInspect::copybook_data() {
    // In `lines`, the words COPYBOOK and FILE stand for the paths, which are known only once
    // `copybook()` has made its directory.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines"); // lines the report must hold

    const auto &german = page("273");
    // Both changes below put in as many bytes as they take out, so each record stays 46 bytes long
    // and the later offsets hold.
    QByteArray broken = fixedFile(german, 30);
    broken.replace(36, 6, "ABCDEF");                       // record 1: letters in the amount
    // Four records come before the fifth, so its amount begins at 46 * 4 + 36 = 220; one bad byte
    // there is enough to fail the field.
    broken.replace(46 * 4 + 36, 1, QByteArray(1, '\x0C')); // record 5
    // Of the 30 records only 10 are checked against the copybook, while `records` counts them all.
    QTest::newRow("all read") << fixedFile(german, 30) << QStringList()
                              << QStringList{
                                     "records: 30", "left-over: 0", "checked: 10", "failed: 0",
                                     "decode: commarea decode --codepage 273 COPYBOOK FILE"};
    QTest::newRow("two records fail")
        << broken << QStringList()
        << QStringList{"records: 30", "checked: 10", "failed: 2",
                       "failing-field: CUST-AMOUNT: in 2 of 10 records, first record 1: "};
    // 30 * 46 + 2 = 1382 bytes is no multiple of 46, so the framing stays unknown. The length from
    // the copybook still divides the file into 30 records with 2 bytes over, and a decode command
    // is still offered.
    QTest::newRow("a short last record")
        << fixedFile(german, 30) + "ab" << QStringList()
        << QStringList{"framing: unknown", "records: 30", "left-over: 2", "failed: 0",
                       "decode: commarea decode --codepage 273 COPYBOOK FILE"};
    // The framing is recognised here but the data does not suit the copybook: the first record has
    // 17 bytes where 46 are needed, so each record checked fails at its first field. The decode
    // command is printed all the same.
    QTest::newRow("records of descriptor words")
        << vbFile(german, 25, 4) << QStringList()
        << QStringList{"records: 25", "checked: 10", "failed: 10",
                       "failing-field: CUST-NAME: in 10 of 10 records, first record 1: CUST-NAME "
                       "at offset 0: the record has 17 of its 46 bytes",
                       "decode: commarea decode --records vb --codepage 273 COPYBOOK FILE"};
    // The option does not change the guess, which stays 273, but it decides the page used for the
    // check and for the decode command; hence the 10 failures.
    QTest::newRow("the code page given")
        << fixedFile(german, 30) << QStringList{"--codepage", "ascii"}
        << QStringList{"codepage: 273", "failed: 10",
                       "decode: commarea decode --codepage ascii COPYBOOK FILE"};
    // 46 is the number of records here, not their length. The descriptor words add to the size, so
    // the counts expected below are worked out from the actual size: whole records of 46 bytes,
    // and the remainder left over.
    const QByteArray descriptors = rdwFile(german, 46, Order::Big);
    QTest::newRow("the framing given")
        << descriptors << QStringList{"--records", "fixed"}
        << QStringList{"framing: rdw big",
                       QStringLiteral("records: %1").arg(descriptors.size() / 46),
                       QStringLiteral("left-over: %1").arg(descriptors.size() % 46),
                       "decode: commarea decode --codepage 273 COPYBOOK FILE"};
    // Every layout option given is one of the decode command's.
    QTest::newRow("the layout given")
        << fixedFile(german, 30)
        << QStringList{"--binary-size", "1-2-4-8",  "--binary", "full",         "--binary-order",
                       "little",        "--record", "cust",     "--keep-blanks"}
        << QStringList{"failed: 0", "decode: commarea decode --codepage 273 --binary-size 1-2-4-8 "
                                    "--binary full --binary-order little --record CUST "
                                    "--keep-blanks COPYBOOK FILE"};
    // The same segments as in the row "spanned segments in no block", wrapped by `block`. Both are
    // reported as `vbs`, but only the blocked form gets a decode command.
    QTest::newRow("spanned records in blocks")
        << descriptor_words::block(vbsFile(german, 10, 20)) << QStringList()
        << QStringList{"framing: vbs", "records: 10", "failed: 0",
                       "decode: commarea decode --records vbs --codepage 273 COPYBOOK FILE"};
    QTest::newRow("spanned records given")
        << descriptor_words::block(vbsFile(german, 10, 20)) << QStringList{"--records", "vbs"}
        << QStringList{"records: 10", "failed: 0",
                       "decode: commarea decode --records vbs --codepage 273 COPYBOOK FILE"};
    QTest::newRow("spanned segments in no block")
        << vbsFile(german, 10, 20) << QStringList()
        << QStringList{"framing: vbs", "records: 10",
                       "decode: none: decode reads spanned segments in blocks"};
    // Recognising a framing and being able to decode it are separate: the records are counted, yet
    // the decode line gives a reason in place of a command.
    QTest::newRow("a framing the decoder does not read")
        << rdwFile(german, 30, Order::Little) << QStringList()
        << QStringList{"framing: rdw little", "records: 30",
                       "decode: none: decode reads descriptor words big-endian"};
}

void TestConverterInspect::copybook() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString file = written(dir, "customers.dat", bytes);
    const QString book = written(dir, "customers.cpy", kCustomerCopybook);
    QVERIFY(!file.isEmpty() && !book.isEmpty());
    // The options of the row come before the two paths, and the data file comes before the
    // copybook.
    const CommareaRun run = runCommarea(QStringList{"inspect"} + options + QStringList{file, book});
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    for (QString expected : lines) {
        expected.replace(QStringLiteral("COPYBOOK"), book).replace(QStringLiteral("FILE"), file);
        // The newline in front ties the text to the start of a line, while its end is left open,
        // so a row may give just the beginning of a long message.
        QVERIFY2(out.contains(u'\n' + expected),
                 qPrintable(expected + QStringLiteral("\nnot in:\n") + out));
    }
    // The decode command it prints reads the file.
    const QString decode = out.section(QStringLiteral("decode: commarea "), 1).section(u'\n', 0, 0);
    if (!decode.isEmpty() && !decode.startsWith(u"none")) {
        const CommareaRun decoded = runCommarea(decode.split(u' '));
        // Bytes left over are a short last record.
        const bool reads = out.contains(QStringLiteral("\nfailed: 0\n")) &&
                           !out.contains(QRegularExpression(QStringLiteral("\nleft-over: [1-9]")));
        // Status 0 is expected only with no failed record and no bytes over. The row "a short last
        // record" has `failed: 0` but `left-over: 2`, so decode must end with 1.
        QCOMPARE(decoded.status, reads ? 0 : 1);
    }
}

void TestConverterInspect::usage_data() {
    QTest::addColumn<QStringList>("arguments"); // DIR: a directory; FILE: a readable file
    QTest::addColumn<QString>("err");
    QTest::newRow("no file") << QStringList{"inspect"} << "a FILE is needed";
    // The expected text stops before the reason, which comes from the system and is not fixed
    // here.
    QTest::newRow("no such file") << QStringList{"inspect", "@DIR/none"}
                                  << "@DIR/none: cannot open: ";
    QTest::newRow("a directory") << QStringList{"inspect", "@DIR"}
                                 << "@DIR: cannot open: a directory";
    QTest::newRow("two copybooks")
        << QStringList{"inspect", "@FILE", "@FILE", "@FILE"} << "one FILE and at most one COPYBOOK";
    QTest::newRow("an output option") << QStringList{"inspect", "--format", "csv", "@FILE"}
                                      << "--format is not an option of inspect";
    QTest::newRow("a length field")
        << QStringList{"inspect", "--record-length-field", "CUST-AMOUNT", "@FILE"}
        << "--record-length-field is not an option of inspect";
    QTest::newRow("a copybook that does not read")
        << QStringList{"inspect", "@FILE", "@FILE"} << "@FILE:1";
    QTest::newRow("an unknown option")
        << QStringList{"inspect", "--nonsense", "@FILE"} << "nonsense";
}

void TestConverterInspect::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString file = written(dir, "file.dat", "not a copybook, just text\n");
    // The places are filled in both the arguments and the expected message, as the messages quote
    // the paths.
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("@DIR"), dir.path()).replace(QStringLiteral("@FILE"), file);
    err.replace(QStringLiteral("@DIR"), dir.path()).replace(QStringLiteral("@FILE"), file);
    const CommareaRun run = runCommarea(arguments);
    // Status 2 marks bad usage, apart from the 1 of a file that was not recognised. No part of a
    // report may have been printed by then.
    QCOMPARE(run.status, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
    QCOMPARE(run.out, QByteArray());
}

// A file of fixed-length records as a GnuCOBOL program writes it, on a PC.
void TestConverterInspect::fileWrittenByCobol() {
    QTemporaryDir dir;
    const QString file = dir.filePath("customers.dat");
    // The peer program gets the path as its argument and creates the file itself; its status is
    // checked first, so that a failure there is not taken for one of `inspect`.
    const CommareaRun written = runProgram(QStringLiteral(INSPECT_PEER), {file});
    QCOMPARE(written.status, 0);
    const QString book = testFile("inspect_customers.cpy");
    const CommareaRun run = runCommarea({"inspect", "--dialect", "gnucobol", file, book});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QMap<QString, QString> report = reportOf(run.out);
    QCOMPARE(report.value("framing"), "fixed 46");
    QCOMPARE(report.value("encoding"), "ascii");
    QCOMPARE(report.value("records"), "40");
    QCOMPARE(report.value("failed"), "0");
    // The code page is taken from the report, so this checks that the command repeats the guess,
    // whichever it is, along with the dialect given.
    QCOMPARE(report.value("decode"),
             QStringLiteral("commarea decode --dialect gnucobol --codepage %1 %2 %3")
                 .arg(report.value("codepage"), book, file));
    // `mid(1)` drops the program name, as `runCommarea` takes only the arguments.
    const CommareaRun decoded = runCommarea(report.value("decode").split(u' ').mid(1));
    QCOMPARE(decoded.status, 0);
    // One line of JSON for each of the 40 records, and no other line.
    QCOMPARE(decoded.out.count('\n'), 40);
    QVERIFY(decoded.out.startsWith("{\"CUST-NAME\":\""));
}

QTEST_GUILESS_MAIN(TestConverterInspect)
#include "test_converter_inspect.moc"
