// SPDX-License-Identifier: MIT
#include "field_view/record_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Framing = RecordFile::Framing;

// A record descriptor word, or a block's: the length, the word's four bytes included.
QByteArray descriptor(int length) {
    // The length goes high byte first into the first two bytes and the last two stay zero, so
    // descriptor(40) is 00 28 00 00. Two bytes hold lengths up to 65535.
    QByteArray word(4, '\0');
    word[0] = char(length >> 8);
    word[1] = char(length & 0xFF);
    return word;
}

// Frames one record: "ONE" becomes 00 07 00 00 and its three letters, seven bytes in all. An empty
// record is still a word of its own, with length 4.
QByteArray rdw(const QByteArray &record) {
    return descriptor(int(record.size()) + 4) + record;
}

// Takes records that already have their words, so a block of rdw("ONE") is 4 + 7 = 11 bytes. With
// nothing in it the block is its word alone, of length 4.
QByteArray block(const QByteArray &records) {
    return descriptor(int(records.size()) + 4) + records;
}

} // namespace

// Files of records as the window reads them, in place: how each framing finds its records,
// where it breaks off, and saving edits whole.
class TestRecordFile : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests of the class and is deleted with it.
    QTemporaryDir m_folder;

    // Opening for writing truncates, so each call starts the file afresh and a row with fewer
    // bytes leaves no tail of the row before. The file is closed on return, which puts its bytes
    // on disk before the path is used.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("records.dat")) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // A QVERIFY returns from its function without a value and so cannot stand in one that
        // returns a path; qFatal ends the run instead.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The text given for an unreadable file makes a comparison fail visibly, where an empty result
    // could pass for an empty file.
    static QByteArray contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // The framing travels as an int and is cast back in the test. The length counts for the fixed
    // rows; the others give 0, as their records carry their lengths in their words.
    void findsTheRecords_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("framing");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QString>("lastError"); // the start of the last record's framing error
        QTest::newRow("fixed") << QByteArray("AAABBBCCC") << int(Framing::Fixed) << 3
                               << QList<QByteArray>{"AAA", "BBB", "CCC"} << QString();
        // Seven bytes in records of three: two are whole, and the one byte left is still given as
        // a third record, with an error.
        QTest::newRow("fixed, the last record cut")
            << QByteArray("AAABBBC") << int(Framing::Fixed) << 3
            << QList<QByteArray>{"AAA", "BBB", "C"}
            << QStringLiteral("the file ends 1 bytes into this record of 3");
        // No bytes means no records, and the file still opens.
        QTest::newRow("an empty file")
            << QByteArray() << int(Framing::Fixed) << 3 << QList<QByteArray>{} << QString();
        QTest::newRow("RDW") << rdw("ONE") + rdw("") + rdw("THREE") << int(Framing::Rdw) << 0
                             << QList<QByteArray>{"ONE", "", "THREE"} << QString();
        // The first record takes bytes 0 to 6, so the bad word is at 7, with 4 + 3 = 7 bytes left.
        // Those bytes become the last record, word included, so that nothing of the file is
        // hidden.
        QTest::newRow("RDW longer than the file")
            << rdw("ONE") + descriptor(40) + "TWO" << int(Framing::Rdw) << 0
            << QList<QByteArray>{"ONE", QByteArray(descriptor(40) + "TWO")}
            << QStringLiteral("at byte 7 of the file: the record descriptor word gives 40 bytes, "
                              "where 7 remain");
        // A length below 4 does not cover even its own word, so the walk ends here and the word
        // itself is the last record.
        QTest::newRow("RDW shorter than itself")
            << rdw("ONE") + descriptor(2) << int(Framing::Rdw) << 0
            << QList<QByteArray>{"ONE", descriptor(2)}
            << QStringLiteral("at byte 7 of the file: the record descriptor word gives 2");
        QTest::newRow("RDW, three bytes left over")
            << rdw("ONE") + "XYZ" << int(Framing::Rdw) << 0 << QList<QByteArray>{"ONE", "XYZ"}
            << QStringLiteral("at byte 7 of the file: 3 bytes, too few");
        // The block words belong to no record: blocks of 18 and 13 bytes give three records,
        // numbered straight through.
        QTest::newRow("VB") << block(rdw("ONE") + rdw("TWO")) + block(rdw("THREE"))
                            << int(Framing::Vb) << 0 << QList<QByteArray>{"ONE", "TWO", "THREE"}
                            << QString();
        // The second record's word is at 4 + 7 = 11 and claims 9 bytes where its block has 6 left.
        // The limit is the end of the block, not only that of the file.
        QTest::newRow("VB, a record past its block")
            << block(rdw("ONE") + descriptor(9) + "TW") << int(Framing::Vb) << 0
            << QList<QByteArray>{"ONE", QByteArray(descriptor(9) + "TW")}
            << QStringLiteral("at byte 11 of the file: the record descriptor word gives 9");
        // The first block ends at byte 11, where the next word claims 99 bytes of the 4 that are
        // there. A bad block word is reported in the same way as a bad record word, on a last
        // record made of what remains.
        QTest::newRow("VB, a block past the file")
            << block(rdw("ONE")) + descriptor(99) << int(Framing::Vb) << 0
            << QList<QByteArray>{"ONE", descriptor(99)}
            << QStringLiteral("at byte 11 of the file: the block descriptor word gives 99");
    }
    void findsTheRecords() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, framing);
        QFETCH(int, length);
        QFETCH(QList<QByteArray>, records);
        QFETCH(QString, lastError);
        QString error;
        const auto file = RecordFile::open(write(bytes), Framing(framing), length, &error);
        QVERIFY2(file, qPrintable(error));
        // Checked before the loop, so that the same index is good for both the file and the
        // expected list.
        QCOMPARE(file->count(), records.size());
        for (qsizetype at = 0; at < records.size(); ++at) {
            QCOMPARE(file->record(at), records[at]);
            const QString problem = file->framingError(at);
            // Framing breaks off only at the end, so every record before the last must be free of
            // errors. The rows give just the start of the message.
            if (at + 1 == records.size() && !lastError.isEmpty())
                QVERIFY2(problem.startsWith(lastError), qPrintable(problem));
            else
                QCOMPARE(problem, QString());
        }
        // An index one past the last gives empty bytes.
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
            // The number's digits are repeated 0 to 6 times: 10 gives "101010", 8 gives "8", and
            // multiples of 7 give empty records.
            const QByteArray record = QByteArray::number(number).repeated(number % 7);
            records << record;
            blockRecords += rdw(record);
            // Every fifth record closes a batch, so the 300 records make 60 of them.
            if (number % 5 == 4 || number == 299) {
                bytes += framing == int(Framing::Vb) ? block(blockRecords) : blockRecords;
                blockRecords.clear();
                // After record 99 comes a block that is only its word. It must add no record to
                // the count and must not end the walk.
                if (framing == int(Framing::Vb) && number == 99)
                    bytes += block({});
            }
        }
        QString error;
        const auto file = RecordFile::open(write(bytes), Framing(framing), 0, &error);
        QVERIFY2(file, qPrintable(error));
        QCOMPARE(file->count(), records.size());
        // The last record is asked for before any other, then some out of order, so an answer
        // cannot depend on the records before it having been read.
        for (const qsizetype at : {qsizetype(299), qsizetype(64), qsizetype(127), qsizetype(0)})
            QCOMPARE(file->record(at), records[at]);
        for (qsizetype at = 0; at < records.size(); ++at)
            QCOMPARE(file->record(at), records[at]);
        QCOMPARE(file->framingError(299), QString());
    }

    void refusesWhatCannotBeRead() {
        QString error;
        // On failure the result is null and the reason is in error. No test writes a file of this
        // name.
        QVERIFY(!RecordFile::open(m_folder.filePath(QStringLiteral("none.dat")), Framing::Fixed, 10,
                                  &error));
        QVERIFY2(error.contains(QStringLiteral("none.dat: cannot read")), qPrintable(error));
        // With a length of 0 the walk through the file would never advance, so it is refused at
        // opening.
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
        // The 3 is the record length of the fixed row; the other framings go by their words.
        auto file = RecordFile::open(path, Framing(framing), 3, &error);
        QVERIFY2(file, qPrintable(error));
        // Of these four calls only the first two take hold; the saved bytes of each row still
        // begin with AAA and have nothing added at the end.
        file->replace(1, "xyz");
        file->replace(2, "CCQ");
        file->replace(0, "too long"); // a record keeps its length
        file->replace(7, "AAA");      // past the last record
        QVERIFY(file->isEdited());
        QCOMPARE(file->record(1), QByteArray("xyz"));
        // An edit shows in record() at once, but the disk keeps the old bytes until save().
        QCOMPARE(contents(path), bytes);
        QVERIFY2(file->save(&error), qPrintable(error));
        QCOMPARE(contents(path), saved);
        QVERIFY(!file->isEdited());
        QCOMPARE(file->record(2), QByteArray("CCQ"));
        // Bytes put back as the file has them are no edit.
        file->replace(1, "BBB");
        // After the save the file itself has "xyz" here, so "BBB" was an edit and this call undoes
        // it. Being edited is a matter of differing from the file, not of how often replace() was
        // called.
        file->replace(1, "xyz");
        QVERIFY(!file->isEdited());
    }

    // A file that cannot be written is left as it was, and the edits are kept to save again.
    void failedSaveKeepsTheEdits() {
        // A folder of its own, as the test deletes it and the shared one has to last.
        QTemporaryDir gone;
        QVERIFY(gone.isValid());
        const QString path = gone.filePath(QStringLiteral("records.dat"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("AAABBB") == 6);
        // Closing flushes the six bytes to the disk before the file is opened for reading.
        out.close();
        QString error;
        auto file = RecordFile::open(path, Framing::Fixed, 3, &error);
        QVERIFY(file);
        file->replace(0, "xyz");
        // With its folder gone the file cannot be written whatever rights the user running the
        // tests has.
        QVERIFY(gone.remove());
        QVERIFY(!file->save(&error));
        QVERIFY2(error.startsWith(path + QStringLiteral(": cannot write")), qPrintable(error));
        QVERIFY(file->isEdited());
        QCOMPARE(file->record(0), QByteArray("xyz"));
        // The record without an edit must still read too, though its file is no longer there.
        QCOMPARE(file->record(1), QByteArray("BBB"));
    }
};

// No widgets are used here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestRecordFile)
#include "test_record_file.moc"
