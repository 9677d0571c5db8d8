// SPDX-License-Identifier: MIT
// The record window's document on its own, with no window: what the views follow of it.
#include "record_window/record_document.h"
#include "record_window/record_runs_edit.h"
#include "record_window/record_table_model.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

constexpr int kLedgerLength = 74;
const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");

std::shared_ptr<const FieldLayout> ledger() {
    LayoutChoice choice;
    choice.codePage = QStringLiteral("latin1");
    choice.dialect = QStringLiteral("gnucobol");
    return FieldLayout::fromFile(QStringLiteral(COPYBOOK_CORPUS "/ledger_entry.cpy"), choice);
}

FieldReading holderOf(const FieldLayout &layout) {
    for (const FieldReading &reading : layout.occurrences())
        if (reading.path == kHolder)
            return reading;
    qFatal("the ledger has no holder");
}

} // namespace

class TestRecordDocument : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(m_folder.isValid());
        m_document = std::make_unique<RecordDocument>(ledger());
        QVERIFY(m_document->layout()->record());
    }
    void cleanup() { m_document.reset(); }

    // The table's rows move between the two signals, and only then: the views quiet their
    // selection across them, and a record shown before or after is the file's as it stands.
    void recordsMoveBetweenTheirSignals_data() {
        QTest::addColumn<bool>("inserts");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("two put in before the second") << true << qint64(1) << qint64(1);
        QTest::newRow("two taken out from the second") << false << qint64(1) << qint64(1);
        QTest::newRow("the last two taken out") << false << qint64(2) << qint64(1);
    }
    void recordsMoveBetweenTheirSignals() {
        QFETCH(bool, inserts);
        QFETCH(qint64, index);
        QFETCH(qint64, shown);
        QVERIFY(openRecords(4));
        RecordTableModel *table = m_document->recordModel();
        QList<int> rowsSeen;
        connect(m_document.get(), &RecordDocument::recordsAboutToMove, this,
                [&] { rowsSeen << table->rowCount(); });
        connect(m_document.get(), &RecordDocument::recordsMoved, this,
                [&] { rowsSeen << table->rowCount(); });
        const QSignalSpy shownSpy(m_document.get(), &RecordDocument::recordShown);
        QUndoStack *undo = m_document->undoStack();
        if (inserts)
            undo->push(RecordRunsEdit::inserting(*m_document, index,
                                                 m_document->addRecords({record('X'), record('Y')}),
                                                 QStringLiteral("Insert")));
        else
            undo->push(RecordRunsEdit::removing(*m_document, index, 2, QStringLiteral("Delete")));
        const int moved = inserts ? 6 : 2;
        QCOMPARE(rowsSeen, (QList<int>{4, moved}));
        QCOMPARE(m_document->currentRecord(), shown);
        QCOMPARE(shownSpy.count(), 1);
        QCOMPARE(m_document->recordBytes(), m_document->recordFile()->record(shown));
        QVERIFY(m_document->hasUnsavedEdits());
        undo->undo();
        QCOMPARE(rowsSeen, (QList<int>{4, moved, moved, 4}));
        QCOMPARE(m_document->recordBytes(), m_document->recordFile()->record(index));
        QVERIFY(!m_document->hasUnsavedEdits());
    }

    // An edit and its undo put the bytes back and say so; an edit undone is no unsaved edit.
    void editsAreStepsOfTheUndo_data() {
        QTest::addColumn<bool>("inFile");
        QTest::newRow("a record of no file") << false;
        QTest::newRow("a record of a file") << true;
    }
    void editsAreStepsOfTheUndo() {
        QFETCH(bool, inFile);
        if (inFile)
            QVERIFY(openRecords(2));
        else
            m_document->showBlankRecord();
        const QByteArray before = m_document->recordBytes();
        const QSignalSpy bytes(m_document.get(), &RecordDocument::bytesChanged);
        QCOMPARE(m_document->write(m_document->currentRecord(), holderOf(*m_document->layout()),
                                   QStringLiteral("Ada")),
                 QString());
        QCOMPARE(m_document->recordBytes().mid(10, 3), QByteArray("Ada"));
        QVERIFY(m_document->hasUnsavedEdits());
        m_document->undoStack()->undo();
        QCOMPARE(m_document->recordBytes(), before);
        QVERIFY(!m_document->hasUnsavedEdits());
        QCOMPARE(bytes.count(), 2);
        if (inFile)
            QCOMPARE(m_document->recordFile()->record(0), before);
    }

    // A record that cannot be written says why, keeps its edits and forgets where it was to
    // go, so that the next save asks again; with nothing to write, nothing is said.
    void aRecordNotWrittenIsTold() {
        QString error;
        QVERIFY(!m_document->save(&error));
        QCOMPARE(error, QString());
        m_document->showBlankRecord();
        QVERIFY(m_document->write(-1, holderOf(*m_document->layout()), QStringLiteral("Ada"))
                    .isEmpty());
        const QString nowhere = m_folder.filePath(QStringLiteral("no such folder/record.dat"));
        const QSignalSpy saved(m_document.get(), &RecordDocument::saved);
        QVERIFY(!m_document->saveAs(nowhere, &error));
        QVERIFY2(error.startsWith(nowhere), qPrintable(error));
        QCOMPARE(m_document->savePath(), QString());
        QVERIFY(m_document->hasUnsavedEdits());
        QCOMPARE(saved.count(), 0);
        const QString somewhere = m_folder.filePath(QStringLiteral("record.dat"));
        QVERIFY(m_document->saveAs(somewhere, &error));
        QCOMPARE(saved.count(), 1);
        QVERIFY(!m_document->hasUnsavedEdits());
        QFile written(somewhere);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), m_document->recordBytes());
    }

    // The CommArea given is written back after each edit and each undo, and never counts as
    // unsaved; what comes back of it is the edit's own, not a new CommArea.
    void aGivenCommAreaIsWrittenBack() {
        QList<QByteArray> written;
        m_document->writeCommAreaEditsTo([&](const QByteArray &bytes) {
            written << bytes;
            m_document->showCommArea(bytes);
        });
        m_document->showCommArea(m_document->layout()->blankRecord());
        QVERIFY(m_document->write(-1, holderOf(*m_document->layout()), QStringLiteral("Ada"))
                    .isEmpty());
        m_document->undoStack()->undo();
        QCOMPARE(written.size(), 2);
        QCOMPARE(written[0].mid(10, 3), QByteArray("Ada"));
        QCOMPARE(written[1], m_document->layout()->blankRecord());
        QVERIFY(!m_document->hasUnsavedEdits());
        // The undo's steps outlived the CommArea shown again: they stay.
        QVERIFY(m_document->undoStack()->canRedo());
    }

private:
    QByteArray record(char account) const {
        QByteArray bytes = m_document->layout()->blankRecord();
        bytes[0] = account;
        return bytes;
    }
    bool openRecords(int count) {
        QByteArray bytes;
        for (int at = 0; at < count; ++at)
            bytes += record(char('A' + at));
        QFile out(m_folder.filePath(QStringLiteral("ledger.dat")));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
        out.close();
        QString error;
        auto file =
            RecordFile::open(out.fileName(), RecordFile::Framing::Fixed, kLedgerLength, &error);
        if (!file)
            return false;
        m_document->useRecords(std::move(file));
        return m_document->currentRecord() == 0 && m_document->recordModel()->rowCount() == count;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<RecordDocument> m_document;
};

QTEST_MAIN(TestRecordDocument)
#include "test_record_document.moc"
