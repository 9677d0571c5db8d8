// SPDX-License-Identifier: MIT
#include "record_window/record_file.h"
#include "support/descriptor_words.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Framing = RecordFile::Framing;

using descriptor_words::block;
using descriptor_words::rdw;
using descriptor_words::word;

} // namespace

// Files of records as the window reads them, in place: how each framing finds its records,
// where it breaks off, and saving edits whole.
class TestRecordFile : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run and is deleted with this object. Tests reuse the name
    // "records.dat" in it, so each test writes its file before opening it and relies on nothing an
    // earlier one left there.
    QTemporaryDir m_folder;

    // Opening for writing only truncates, so a shorter file leaves no tail of the previous test's
    // bytes. The QFile closes on return, which puts the bytes on disk before the path is used. A
    // failure ends the run through qFatal, because QVERIFY returns without a value and so cannot
    // be used in a function that returns one.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("records.dat")) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The marker text stands in for a file that will not open. An empty array would compare equal
    // to an empty file and hide the failure.
    static QByteArray contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails, so no test has to
    // check the folder itself.
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // Framing travels through the table as an int and is cast back in the test. Length counts for
    // fixed records only, and the other rows pass 0. A tail that cannot be framed is still
    // expected as one last record, holding its raw bytes with any descriptor word included.
    void findsTheRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("framing");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QString>("lastError"); // the start of the last record's framing error
        QTest::newRow("fixed") << QByteArray("AAABBBCCC") << int(Framing::Fixed) << 3
                               << QList<QByteArray>{"AAA", "BBB", "CCC"} << QString();
        // Two whole records take bytes 0 to 5, so the single "C" left over starts at byte 6.
        QTest::newRow("fixed, the last record cut")
            << QByteArray("AAABBBC") << int(Framing::Fixed) << 3
            << QList<QByteArray>{"AAA", "BBB", "C"}
            << QStringLiteral("at byte 6 of the file: a short last record: 1 bytes left over, a "
                              "record is 3 bytes");
        QTest::newRow("an empty file")
            << QByteArray() << int(Framing::Fixed) << 3 << QList<QByteArray>{} << QString();
        // A descriptor word counts its own four bytes: "ONE" is led by 7, and the empty record by
        // 4. That empty record still counts as one.
        QTest::newRow("RDW") << rdw("ONE") + rdw("") + rdw("THREE") << int(Framing::Rdw) << 0
                             << QList<QByteArray>{"ONE", "", "THREE"} << QString();
        // The first record ends at byte 7. The second word claims 40 bytes, but only its own four
        // and "TWO" remain, which makes the 7 in the message.
        QTest::newRow("RDW longer than the file")
            << rdw("ONE") + word(40) + "TWO" << int(Framing::Rdw) << 0
            << QList<QByteArray>{"ONE", QByteArray(word(40) + "TWO")}
            << QStringLiteral("at byte 7 of the file: a short last record: its descriptor word "
                              "gives 40 bytes, 7 are left");
        // A word of 2 cannot even cover its own four bytes, so it is rejected as a word rather
        // than reported as a short record.
        QTest::newRow("RDW shorter than itself")
            << rdw("ONE") + word(2) << int(Framing::Rdw) << 0 << QList<QByteArray>{"ONE", word(2)}
            << QStringLiteral("at byte 7 of the file: not a record descriptor word: 00 02 00 00");
        // Bytes 2-3 of a descriptor word are zero, as the converter reads it too.
        QTest::newRow("RDW, bytes 2-3 not zero")
            << rdw("ONE") + word(7, 1) + "TWO" + rdw("SIX") << int(Framing::Rdw) << 0
            << QList<QByteArray>{"ONE", QByteArray(word(7, 1) + "TWO" + rdw("SIX"))}
            << QStringLiteral("at byte 7 of the file: not a record descriptor word: 00 07 00 01");
        QTest::newRow("RDW, three bytes left over")
            << rdw("ONE") + "XYZ" << int(Framing::Rdw) << 0 << QList<QByteArray>{"ONE", "XYZ"}
            << QStringLiteral("at byte 7 of the file: a short last record: 3 bytes left over, too "
                              "few for a record descriptor word");
        // The block words frame the file but belong to no record, so the three records come out in
        // one run across both blocks.
        QTest::newRow("VB") << block(rdw("ONE") + rdw("TWO")) + block(rdw("THREE"))
                            << int(Framing::Vb) << 0 << QList<QByteArray>{"ONE", "TWO", "THREE"}
                            << QString();
        // Byte 11 is the block word's 4 bytes plus the 7 of the first record. The 6 bytes left are
        // the second word and "TW", counted to the end of the block.
        QTest::newRow("VB, a record past its block")
            << block(rdw("ONE") + word(9) + "TW") << int(Framing::Vb) << 0
            << QList<QByteArray>{"ONE", QByteArray(word(9) + "TW")}
            << QStringLiteral("at byte 11 of the file: a short last record: its descriptor word "
                              "gives 9 bytes, 6 are left");
        // The first block takes 4 + 7 = 11 bytes. The second block's word is all that remains of
        // the file, and it becomes the broken last record.
        QTest::newRow("VB, a block past the file")
            << block(rdw("ONE")) + word(99) << int(Framing::Vb) << 0
            << QList<QByteArray>{"ONE", word(99)}
            << QStringLiteral("at byte 11 of the file: a short last block: its descriptor word "
                              "gives 99 bytes, 4 are left");
    }
    void findsTheRecords() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, framing);
        QFETCH(int, length);
        QFETCH(QList<QByteArray>, records);
        QFETCH(QString, lastError);
        QString error;
        // The file must open even when its tail is broken: a framing error is reported per record,
        // not as a failure to open.
        const auto file = RecordFile::open(write(bytes), Framing(framing), length, &error);
        QVERIFY2(file, qPrintable(error));
        QCOMPARE(file->count(), records.size());
        for (qsizetype at = 0; at < records.size(); ++at) {
            QCOMPARE(file->record(at), records[at]);
            const QString problem = file->framingError(at);
            // Only the last record may carry an error, and only in rows that name one. The match
            // is on the start of the message, so the text after it may change without breaking the
            // test.
            if (at + 1 == records.size() && !lastError.isEmpty())
                QVERIFY2(problem.startsWith(lastError), qPrintable(problem));
            else
                QCOMPARE(problem, QString());
        }
        // One past the end gives empty bytes. A genuine empty record gives the same, so callers
        // tell the two apart by count().
        QCOMPARE(file->record(records.size()), QByteArray());
    }

    // Hundreds of records of varying lengths, in blocks of varying counts, an empty block
    // among them: each is found where it is, whichever record is asked for first.
    void manyRecordsOfVaryingLengths_data() {
        QTest::addColumn<int>("framing");
        QTest::newRow("RDW") << int(Framing::Rdw);
        QTest::newRow("VB") << int(Framing::Vb);
    }
    void manyRecordsOfVaryingLengths() {
        QFETCH(int, framing);
        QList<QByteArray> records;
        QByteArray bytes;
        QByteArray blockRecords;
        for (int number = 0; number < 300; ++number) {
            // Lengths follow number % 7: record 64 is "64" once, record 299 is "299" five times,
            // and each multiple of 7, 0 included, is empty.
            const QByteArray record = QByteArray::number(number).repeated(number % 7);
            records << record;
            blockRecords += rdw(record);
            // Five records close a block. With RDW framing the same bytes are appended without a
            // block word, so one loop builds both files.
            if (number % 5 == 4 || number == 299) {
                bytes += framing == int(Framing::Vb) ? block(blockRecords) : blockRecords;
                blockRecords.clear();
                // The empty block follows the twentieth block, between records 99 and 100. It must
                // add no record and shift no later index.
                if (framing == int(Framing::Vb) && number == 99)
                    bytes += block({});
            }
        }
        QString error;
        const auto file = RecordFile::open(write(bytes), Framing(framing), 0, &error);
        QVERIFY2(file, qPrintable(error));
        QCOMPARE(file->count(), records.size());
        // The last record is asked for first, then one well before it, one further on and the very
        // first. A lookup that only works while moving forward would fail here, before the pass in
        // order below.
        for (const qsizetype at : {qsizetype(299), qsizetype(64), qsizetype(127), qsizetype(0)})
            QCOMPARE(file->record(at), records[at]);
        for (qsizetype at = 0; at < records.size(); ++at)
            QCOMPARE(file->record(at), records[at]);
        QCOMPARE(file->framingError(299), QString());
    }

    void refusesWhatCannotBeRead() {
        QString error;
        QVERIFY(!RecordFile::open(m_folder.filePath(QStringLiteral("none.dat")), Framing::Fixed, 10,
                                  &error));
        QVERIFY2(error.contains(QStringLiteral("none.dat: cannot read")), qPrintable(error));
        // A length of 0 is refused for fixed framing only; the RDW and VB tests open their files
        // with it.
        QVERIFY(!RecordFile::open(write("AAA"), Framing::Fixed, 0, &error));
        QVERIFY2(error.contains(QStringLiteral("a length above 0")), qPrintable(error));
    }

    // Edits are written over their records and the rest is the file's own, byte for byte,
    // framing words included.
    void saveWritesTheEditsInPlace_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("framing");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("fixed") << QByteArray("AAABBBCCC") << int(Framing::Fixed)
                               << QByteArray("AAAxyzCCQ");
        QTest::newRow("RDW") << rdw("AAA") + rdw("BBB") + rdw("CCC") << int(Framing::Rdw)
                             << rdw("AAA") + rdw("xyz") + rdw("CCQ");
        QTest::newRow("VB") << block(rdw("AAA") + rdw("BBB")) + block(rdw("CCC"))
                            << int(Framing::Vb)
                            << block(rdw("AAA") + rdw("xyz")) + block(rdw("CCQ"));
    }
    void saveWritesTheEditsInPlace() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, framing);
        QFETCH(QByteArray, saved);
        const QString path = write(bytes);
        QString error;
        auto file = RecordFile::open(path, Framing(framing), 3, &error);
        QVERIFY2(file, qPrintable(error));
        // Records are numbered from 0, so these edits touch the second and third and leave the
        // first as it was.
        file->replace(1, "xyz");
        file->replace(2, "CCQ");
        // A fixed-length record keeps its length; one led by a word takes any its word gives.
        QCOMPARE(file->replace(0, "too long"), framing != int(Framing::Fixed));
        // 65536 bytes are refused under every framing: fixed records here are 3 bytes long, and a
        // two-byte length cannot give that many.
        QVERIFY(!file->replace(0, QByteArray(0x10000, 'x')));
        // Putting back the file's own bytes succeeds and, in the RDW and VB rows, drops the "too
        // long" edit accepted above. The expected file still has "AAA" there.
        QVERIFY(file->replace(0, "AAA"));  // as the file has it: no edit
        QVERIFY(!file->replace(7, "AAA")); // past the last record
        QVERIFY(file->isEdited());
        QCOMPARE(file->record(1), QByteArray("xyz"));
        // Edits stay in memory until save(): record(1) already gives the new bytes while the file
        // on disk is untouched.
        QCOMPARE(contents(path), bytes);
        QVERIFY2(file->save(&error), qPrintable(error));
        QCOMPARE(contents(path), saved);
        QVERIFY(!file->isEdited());
        QCOMPARE(file->record(2), QByteArray("CCQ"));
        // Bytes put back as the file has them are no edit.
        file->replace(1, "BBB");
        // The comparison is with the file as last saved, which now holds "xyz". So "BBB", the
        // bytes first read, is the edit, and this line undoes it.
        file->replace(1, "xyz");
        QVERIFY(!file->isEdited());
    }

    // A record word that cannot be one spoils the rest of its block, which reads as one broken
    // record; the next block is read on, and saving keeps the broken bytes as they are.
    void aBrokenRecordWordSpoilsOnlyItsBlock() {
        // The word claims 9 bytes where only 6 are left in the block, so the reader cannot step to
        // another record there. The block's own word still tells where the next block starts, at
        // byte 17.
        const QByteArray spoiled = word(9) + "TW";
        const QByteArray bytes = block(rdw("ONE") + spoiled) + block(rdw("SIX") + rdw("TEN"));
        const QString path = write(bytes);
        QString error;
        auto file = RecordFile::open(path, Framing::Vb, 0, &error);
        QVERIFY2(file, qPrintable(error));
        const QList<QByteArray> records{"ONE", spoiled, "SIX", "TEN"};
        QCOMPARE(file->count(), records.size());
        // Going backwards asks for the records after the break before the broken one, so finding
        // them must not depend on having read it first.
        for (qsizetype at = records.size() - 1; at >= 0; --at) {
            QCOMPARE(file->record(at), records[at]);
            QCOMPARE(file->framingError(at).isEmpty(), at != 1);
        }
        QCOMPARE(file->framingError(1),
                 QStringLiteral("at byte 11 of the file: a short last record: its descriptor word "
                                "gives 9 bytes, 6 are left"));
        // "SEVEN" is two bytes longer than "SIX", so the second block's word must grow from 18 to
        // 20 while the first block, wrong word included, is copied unchanged.
        QVERIFY(file->replace(2, "SEVEN"));
        QVERIFY2(file->save(&error), qPrintable(error));
        QCOMPARE(contents(path), block(rdw("ONE") + spoiled) + block(rdw("SEVEN") + rdw("TEN")));
    }

    // An edit that changes a record's length is saved with words that give the new lengths:
    // its own, and its block's.
    void saveGivesEachRecordItsLength_data() {
        QTest::addColumn<int>("framing");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("error");
        // The emptied record's word becomes 4 and the longer one's becomes 10. Together they take
        // 14 bytes as before, so "CCC" keeps its place.
        QTest::newRow("RDW") << int(Framing::Rdw) << rdw("AAA") + rdw("BBB") + rdw("CCC")
                             << rdw("") + rdw("LONGER") + rdw("CCC") << QString();
        QTest::newRow("VB") << int(Framing::Vb)
                            << block(rdw("AAA") + rdw("BBB")) + block(rdw("CCC"))
                            << block(rdw("") + rdw("LONGER")) + block(rdw("CCC")) << QString();
        // An empty "saved" marks the row that must fail, and the test picks its large edit by it.
        // The sum is 4 for the block word, 65535 for the first record and 10 for "LONGER", or
        // 65549, above the 65535 that two bytes can give.
        QTest::newRow("VB, a block grown past its word")
            << int(Framing::Vb) << block(rdw("AAA") + rdw("BBB")) << QByteArray()
            << QStringLiteral(": block 1 would hold 65549 bytes, more than a block descriptor "
                              "word can give");
    }
    void saveGivesEachRecordItsLength() {
        QFETCH(int, framing);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        QFETCH(QString, error);
        const QString path = write(bytes);
        QString why;
        auto file = RecordFile::open(path, Framing(framing), 0, &why);
        QVERIFY2(file, qPrintable(why));
        // 0xFFFF - 4 is the longest record whose word still fits. Both replacements are accepted,
        // since each is valid for its own record; the block's total is checked only when saving.
        QVERIFY(file->replace(0, saved.isEmpty() ? QByteArray(0xFFFF - 4, 'x') : QByteArray()));
        QVERIFY(file->replace(1, "LONGER"));
        QCOMPARE(file->save(&why), error.isEmpty());
        QCOMPARE(why, error.isEmpty() ? QString() : path + error);
        // A refused save leaves the file as it was, and the edits remain pending.
        QCOMPARE(contents(path), error.isEmpty() ? saved : bytes);
        QCOMPARE(file->isEdited(), !error.isEmpty());
    }

    // Another program's change to the open file is noticed before its bytes are used, and
    // said once; edits are kept, and the change is not saved over.
    void aChangeUnderItIsNoticed_data() {
        QTest::addColumn<int>("framing");
        // The values are 0 for shortened, 1 for written over at the same size, and 2 for replaced
        // by another file under the same name.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("readOn"); // the records not edited are still read
        const QString shortened = QStringLiteral(" was shortened by another program after it "
                                                 "was read: it holds 5 bytes, 15 when read");
        QTest::newRow("fixed, shortened") << int(Framing::Fixed) << 0 << shortened << false;
        QTest::newRow("RDW, shortened") << int(Framing::Rdw) << 0 << shortened << false;
        QTest::newRow("RDW, written over") << int(Framing::Rdw) << 1
                                           << QStringLiteral(" was changed by another program "
                                                             "after it was read")
                                           << false;
        QTest::newRow("RDW, renamed over") << int(Framing::Rdw) << 2
                                           << QStringLiteral(" was removed or replaced by another "
                                                             "program after it was read")
                                           << true;
    }
    void aChangeUnderItIsNoticed() {
        QFETCH(int, framing);
        QFETCH(int, how);
        QFETCH(QString, said);
        QFETCH(bool, readOn);
        // Five-byte records, or RDW records of one byte.
        const QByteArray bytes = framing == int(Framing::Fixed) ? QByteArray("AAAAABBBBBCCCCC")
                                                                : rdw("A") + rdw("B") + rdw("C");
        const QString path = write(bytes);
        QString error;
        auto file = RecordFile::open(path, Framing(framing), 5, &error);
        QVERIFY2(file, qPrintable(error));
        QStringList notices;
        file->setChangeNotice([&](const QString &change) { notices << change; });
        // Changing one byte keeps the record's length, which fixed framing requires.
        const QByteArray edit = file->record(0).replace(0, 1, "z");
        QVERIFY(file->replace(0, edit));
        QFile other(path);
        if (how == 0) {
            QVERIFY(other.resize(5));
        } else if (how == 1) {
            // A size that stays, and a time of another program's choosing.
            QVERIFY(other.open(QIODevice::ReadWrite) && other.write(rdw("X")) == 5);
            // The size stays at 15, so only the time can give this change away. An hour ahead
            // keeps it distinct from the time seen at opening, however quickly the test runs.
            QVERIFY(other.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                      QFileDevice::FileModificationTime));
            other.close();
        } else {
            const QString aside = write(rdw("X"), QStringLiteral("aside.dat"));
            // QFile::rename does not overwrite an existing file, so the old one is removed first.
            QVERIFY(QFile::remove(path) && QFile::rename(aside, path));
        }
        const QByteArray after = contents(path);
        // Record 2 was never edited, so it has to come from the file, and this read is where the
        // change must be noticed. After a rename it is still read from the file first opened; in
        // the other rows it comes back empty.
        QCOMPARE(file->record(2).isEmpty(), !readOn);
        // An edited record is answered from memory, whatever has happened to the file.
        QCOMPARE(file->record(0), edit);
        QCOMPARE(notices, QStringList{path + said});
        QCOMPARE(file->framingError(2).isEmpty(), readOn);
        QVERIFY(file->isEdited());
        QVERIFY(!file->save(&error));
        QCOMPARE(error, path + said + QStringLiteral("; not saved, so as not to undo that change"));
        QCOMPARE(contents(path), after);
        QCOMPARE(file->record(0), edit);
        // The notice is still the only one after further reads and a refused save.
        QCOMPARE(notices.size(), 1);
    }

    // A file that cannot be written is left as it was, and the edits are kept to save again.
    void failedSaveKeepsTheEdits() {
        // A folder of its own can be deleted in the middle of the test without taking the shared
        // one away from the others.
        QTemporaryDir gone;
        QVERIFY(gone.isValid());
        const QString path = gone.filePath(QStringLiteral("records.dat"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("AAABBB") == 6);
        out.close();
        QString error;
        auto file = RecordFile::open(path, Framing::Fixed, 3, &error);
        QVERIFY(file);
        file->replace(0, "xyz");
        // With the folder gone there is nowhere to write, so save() must fail.
        QVERIFY(gone.remove());
        QVERIFY(!file->save(&error));
        QVERIFY2(error.startsWith(path + QStringLiteral(": cannot write")), qPrintable(error));
        QVERIFY(file->isEdited());
        QCOMPARE(file->record(0), QByteArray("xyz"));
        // The unedited record can still be read from the open file although its path no longer
        // exists.
        QCOMPARE(file->record(1), QByteArray("BBB"));
    }
};

// The guiless main runs the tests without a display. The .moc include has to follow because a
// Q_OBJECT class declared in a .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "test_record_file.moc"
