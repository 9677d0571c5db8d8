// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "../converter/run_commarea.h"

#include <QFileDialog>
#include <QTableView>
#include <QUndoStack>

namespace {

// The group name is put in front, so ledger("LEDGER-HOLDER") gives "LEDGER-ENTRY.LEDGER-HOLDER",
// the whole path by which the fixture finds a field.
QString ledger(const char *field) {
    return QStringLiteral("LEDGER-ENTRY.") + QLatin1StringView(field);
}

// An order of the corpus with as many lines as given, the line numbered from 1 its product.
QByteArray orderLine(int lines, int counted) {
    // The text is put together by hand, so the count in the header and the number of entries in
    // the array must both come from counted. orderLine(2, 3) gives a count of 3 and three entries:
    // P1 and P2 filled, the third blank. orderLine(2, 1) gives P1 alone.
    QByteArray json = QByteArray(R"({"ORDER-HEADER":{"ORDER-NUMBER":"A1","ORDER-DATE":20240101,)") +
                      R"("ORDER-LINE-COUNT":)" + QByteArray::number(counted) +
                      R"(,"ORDER-STATUS":"N"},"ORDER-LINES":{"ORDER-LINE":[)";
    for (int line = 1; line <= counted; ++line) {
        // An entry past the filled ones has empty text and zeros, which is what a line the user
        // gains by raising the count is expected to hold.
        const bool written = line <= lines;
        // The comma goes before each entry but the first, so the array has none trailing. A filled
        // line n has product Pn, quantity n and price n.5.
        json += (line > 1 ? "," : "") + QByteArray(R"({"LINE-PRODUCT":")") +
                (written ? "P" + QByteArray::number(line) : QByteArray()) +
                R"(","LINE-QUANTITY":)" + (written ? QByteArray::number(line) : "0") +
                R"(,"LINE-PRICE":)" + (written ? QByteArray::number(line) + ".5" : "0") +
                R"(,"LINE-NOTES":[)" + (written ? R"("a","b")" : R"("","")") + "]}";
    }
    return json + "]}}\n";
}

} // namespace

// Values edited in place, checked by each field's own encoder, undone, and saved for a
// GnuCOBOL program to read back.
class TestRecordEdits : public QObject {
    Q_OBJECT

private slots:
    // An edit in the tree changes the record's bytes at once, in the hex view too.
    void editWritesTheBytes_data() {
        // The typed text and the shown one are apart because the tree gives a value in its own
        // form: text in quotes, decimals filled out to the picture. The offset counts from 0 in
        // the record, and the bytes are all that the edit may change there.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        // In latin1 the ë is the single byte EB, so the name takes 6 bytes and 14 spaces fill the
        // field's 20. The hex escape ends at the space after it.
        QTest::newRow("text") << ledger("LEDGER-HOLDER") << QStringLiteral("Zoë Ng")
                              << QStringLiteral("\"Zoë Ng\"") << 10
                              << QByteArray("Zo\xEB Ng") + QByteArray(14, ' ');
        // Nine digits and a sign fill five bytes, two to a byte: -12.50 is 000001250 and then D
        // for minus.
        QTest::newRow("packed") << ledger("LEDGER-BALANCE") << QStringLiteral("-12.5")
                                << QStringLiteral("-12.50") << 30
                                << QByteArray::fromHex("000001250D");
        // The five digits are 00042, and the minus sits in the last one: the digit 2, byte 32 in
        // hex, becomes 72, the letter r.
        QTest::newRow("zoned") << ledger("LEDGER-POSTINGS") << QStringLiteral("-42")
                               << QStringLiteral("-42") << 35 << QByteArray("0004r");
        // 9999 is 270F in hex, stored highest byte first.
        QTest::newRow("binary") << ledger("LEDGER-BRANCH") << QStringLiteral("9999")
                                << QStringLiteral("9999") << 40 << QByteArray::fromHex("270F");
        // -2 in four bytes is FFFFFFFE, stored here lowest byte first, unlike the binary field
        // above.
        QTest::newRow("native binary")
            << ledger("LEDGER-SEQUENCE") << QStringLiteral("-2") << QStringLiteral("-2") << 42
            << QByteArray::fromHex("FEFFFFFF");
        // The subscript belongs to the group in the middle of the path, and offset 66 lies in its
        // second occurrence. Seven digits and the sign D take four bytes.
        QTest::newRow("in a table") << QStringLiteral("LEDGER-ENTRY.LEDGER-RECENT(2).LEDGER-AMOUNT")
                                    << QStringLiteral("-45.67") << QStringLiteral("-45.67") << 66
                                    << QByteArray::fromHex("0004567D");
    }
    void editWritesTheBytes() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        const QByteArray before = fixture.window->recordBytes();
        fixture.typeValue(field, typed);
        QCOMPARE(fixture.value(field), shown);
        // The expected record is the old one with only the field's bytes replaced, so comparing
        // whole records also shows that no neighbouring field was touched.
        QByteArray after = before;
        after.replace(offset, bytes.size(), bytes);
        // The same bytes must be found in the window's record, in the hex view's model and in the
        // open file's first record; an edit that reached only some of them would fail here.
        QCOMPARE(fixture.window->recordBytes(), after);
        QCOMPARE(fixture.window->hexModel()->bytes(), after);
        QCOMPARE(fixture.window->recordFile()->record(0), after);
        QVERIFY(fixture.window->windowTitle().endsWith(u'*'));

        // Undoing the one step takes the record back to what the file holds, so both the edited
        // state and the star in the title must go.
        fixture.window->undoStack()->undo();
        QCOMPARE(fixture.window->recordBytes(), before);
        QCOMPARE(fixture.window->hexModel()->bytes(), before);
        QVERIFY(!fixture.window->recordFile()->isEdited());
        QVERIFY(!fixture.window->windowTitle().endsWith(u'*'));
        fixture.window->undoStack()->redo();
        QCOMPARE(fixture.window->recordBytes(), after);
        QCOMPARE(fixture.value(field), shown);
    }

    // A value that does not fit is refused, naming the field, its picture and why; the bytes
    // stay as they were and the focus on the field.
    void refusedValueLeavesTheBytes_data() {
        // The told text is only the beginning of the message. Rows that end after the colon check
        // that the field and its picture are named, and leave the wording of the reason open.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("text too long")
            << ledger("LEDGER-ACCOUNT") << QStringLiteral("ACCOUNT-NUMBER-9")
            << QStringLiteral("LEDGER-ACCOUNT (PIC X(10)): 16 characters do not fit in 10 bytes");
        // The euro sign has no place in latin1 while the other three letters do, hence a count of
        // 1.
        QTest::newRow("a character not in the code page")
            << ledger("LEDGER-HOLDER") << QStringLiteral("€uro")
            << QStringLiteral("LEDGER-HOLDER (PIC X(20)): 1 of its characters are not in code "
                              "page latin1");
        QTest::newRow("not a number")
            << ledger("LEDGER-BALANCE") << QStringLiteral("lots")
            << QStringLiteral("LEDGER-BALANCE (PIC S9(7)V99 COMP-3): \"lots\" is not a number");
        // Two bytes could hold 10000, but the picture has four digits, and it is the picture that
        // sets the limit.
        QTest::newRow("too many digits") << ledger("LEDGER-BRANCH") << QStringLiteral("10000")
                                         << QStringLiteral("LEDGER-BRANCH (PIC 9(4) COMP): ");
        QTest::newRow("a sign on an unsigned number")
            << ledger("LEDGER-BRANCH") << QStringLiteral("-1")
            << QStringLiteral("LEDGER-BRANCH (PIC 9(4) COMP): ");
        // The picture keeps two decimals, so a third is refused and not rounded away.
        QTest::newRow("too many decimals")
            << ledger("LEDGER-BALANCE") << QStringLiteral("1.125")
            << QStringLiteral("LEDGER-BALANCE (PIC S9(7)V99 COMP-3): ");
    }
    void refusedValueLeavesTheBytes() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        const QByteArray before = fixture.window->recordBytes();
        const QString value = fixture.value(field);
        // The answerer is in place before the value is typed, so that a box is answered whenever
        // it opens. Its texts keep what each box said.
        BoxAnswerer boxes;
        fixture.typeValue(field, typed);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(told), qPrintable(boxes.texts.first()));
        QCOMPARE(fixture.window->recordBytes(), before);
        QCOMPARE(fixture.window->recordFile()->record(0), before);
        QCOMPARE(fixture.value(field), value);
        // A refused value leaves no step behind, so a later undo cannot land on an edit that never
        // happened.
        QCOMPARE(fixture.window->undoStack()->count(), 0);
        // The focus is waited for, as it comes back to the tree only after the box has closed. The
        // current cell may be in any column of the row, so the row is compared by its name column.
        QTRY_COMPARE(QApplication::focusWidget(), fixture.window->tree());
        QCOMPARE(fixture.window->tree()->currentIndex().siblingAtColumn(FieldModel::Name),
                 fixture.field(field));
    }

    // Esc during an edit ends the edit, leaving the value as it was, and not the window.
    void escapeCancelsTheEditOnly() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QTreeView *tree = fixture.window->tree();
        tree->setFocus(Qt::OtherFocusReason);
        const QModelIndex value = fixture.field(ledger("LEDGER-HOLDER"), FieldModel::Value);
        tree->setCurrentIndex(value);
        QTest::keyClick(tree, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        // Had F2 opened no editor, the focus would still be on the tree, and the keys below would
        // go there.
        QVERIFY(editor && editor != tree);
        QTest::keyClicks(editor, QStringLiteral("XYZ"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // For a cell being edited indexWidget gives the editor, so null means that it is closed.
        // It is waited for because an editor may go only once events have run.
        QTRY_VERIFY(!tree->indexWidget(value));
        QVERIFY(fixture.window->isVisible());
        QCOMPARE(fixture.value(ledger("LEDGER-HOLDER")), QStringLiteral("\"ANNE ONEIL\""));
        QCOMPARE(fixture.window->undoStack()->count(), 0);
    }

    // A cell of the table is edited in place as the tree's value is, in its own record.
    void editInTheTable() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QTableView *table = fixture.window->recordView();
        RecordTableModel *records = fixture.window->recordModel();
        // Row 1 is the second record, while the window starts on the first: the edit has to go to
        // the record of its row.
        const QModelIndex cell = records->index(1, records->columnOf(ledger("LEDGER-POSTINGS")));
        table->setFocus();
        table->setCurrentIndex(cell);
        QTest::keyClick(table, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table);
        // The old value is selected whole, so that the digits typed replace it and are not added
        // to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("123"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(cell.data().toString(), QStringLiteral("123"));
        // The field is the five bytes from offset 35. A positive number carries no sign in its
        // last digit, so 123 is plain 00123.
        QCOMPARE(fixture.window->recordFile()->record(1).mid(35, 5), QByteArray("00123"));
        QCOMPARE(fixture.window->currentRecord(), 1);
        QCOMPARE(fixture.value(ledger("LEDGER-POSTINGS")), QStringLiteral("123"));
        // Undone while another record shows, the edit's own record comes back into view.
        fixture.window->goToRecord(3);
        fixture.window->undoStack()->undo();
        // goToRecord counts from 1 and currentRecord from 0: the window was on index 2, and the
        // undo brings it back to index 1.
        QCOMPARE(fixture.window->currentRecord(), 1);
        QCOMPARE(cell.data().toString(), QStringLiteral("14"));
    }

    // The counter of an OCCURS DEPENDING ON gives its table the occurrences it shows; one that
    // the record cannot hold is refused.
    void counterDrivesTheTable() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("occurs_depending.cpy"),
                                             LayoutChoice()));
        const QString counter = QStringLiteral("ORDER-MESSAGE.ORDER-HEADER.ORDER-LINE-COUNT");
        // Occurrences are numbered from 1, as in COBOL.
        const auto line = [](int n) {
            return QStringLiteral("ORDER-MESSAGE.ORDER-LINES.ORDER-LINE(%1)").arg(n);
        };
        FieldWindow *window = fixture.window.get();
        // A new record reads, its counter at the fewest lines.
        QCOMPARE(fixture.value(counter), QStringLiteral("1"));
        QVERIFY(fixture.field(line(1)).isValid());
        QVERIFY(!fixture.field(line(2)).isValid());
        // No field of a new record may read as bad: the blank record must hold a valid value for
        // every usage, not just for the counter.
        for (int reading = 0; reading < window->fieldModel()->readingCount(); ++reading)
            QVERIFY(!window->fieldModel()->reading(window->fieldModel()->indexOf(reading)).isBad());
        // The value goes straight to the model, as an editor would hand it over, so that the
        // result tells whether it was taken. The index is looked up on each call, since a new
        // count changes the tree's rows.
        const auto write = [&](const QString &value) {
            return window->fieldModel()->setData(fixture.field(counter, FieldModel::Value), value);
        };
        QVERIFY(write(QStringLiteral("2")));
        QVERIFY(fixture.field(line(2)).isValid());
        QVERIFY(!fixture.field(line(3)).isValid());
        QVERIFY(write(QStringLiteral("3")));
        QVERIFY(fixture.field(line(3)).isValid());
        QVERIFY(!fixture.field(line(4)).isValid());
        // The lines begin at offset 21, after the header, and each takes 28 bytes, so the third
        // begins at 77.
        QCOMPARE(fixture.field(line(3), FieldModel::Offset).data().toString(),
                 QString::number(21 + 2 * 28));

        const QByteArray before = window->recordBytes();
        BoxAnswerer boxes;
        // The picture has room for 51; it is the table's range of 1 to 50 that refuses it.
        QVERIFY(!write(QStringLiteral("51")));
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().startsWith(
                     QStringLiteral("ORDER-HEADER.ORDER-LINE-COUNT (PIC S9(4) COMP): 51 is "
                                    "outside the 1 to 50")),
                 qPrintable(boxes.texts.first()));
        QCOMPARE(window->recordBytes(), before);
        // The refused 51 left no step, so this undo takes back the 3 and the count is 2 again.
        window->undoStack()->undo();
        QVERIFY(!fixture.field(line(3)).isValid());
        QVERIFY(fixture.field(line(2)).isValid());
    }

    // Three fields of different usages edited and saved; the GnuCOBOL program reads the new
    // values back, and the other records as they were.
    void savedRecordsReadBackInCobol() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        // What the COBOL program reads before any edit is the base of the expected output, so
        // every line not replaced below must come out unchanged.
        const QStringList before = RecordWindowFixture::readBack(fixture.ledgerPath());
        fixture.window->goToRecord(2);
        fixture.typeValue(ledger("LEDGER-HOLDER"), QStringLiteral("DANA EVANS"));
        fixture.typeValue(ledger("LEDGER-BALANCE"), QStringLiteral("7654321.09"));
        fixture.typeValue(ledger("LEDGER-BRANCH"), QStringLiteral("4321"));
        // Each field edited is a step of its own; edits of the same record are not merged.
        QCOMPARE(fixture.window->undoStack()->count(), 3);
        QVERIFY(fixture.window->save());
        QVERIFY(!fixture.window->windowTitle().endsWith(u'*'));
        QStringList expected = before;
        // The account is written at its full ten characters, so the search needs the five spaces
        // after ACC-2. The lines of the record's other fields follow at fixed distances from it.
        const int second = int(expected.indexOf(QStringLiteral("ACCOUNT=ACC-2     ")));
        // A line not found gives -1, which would put the new values on the wrong lines. It cannot
        // be 0 either, as the first record's lines come before.
        QVERIFY(second > 0);
        expected[second + 1] = QStringLiteral("HOLDER=DANA EVANS");
        expected[second + 2] = QStringLiteral("BALANCE=7654321.09");
        expected[second + 4] = QStringLiteral("BRANCH=4321");
        QCOMPARE(RecordWindowFixture::readBack(fixture.ledgerPath()), expected);
        QCOMPARE(fixture.value(ledger("LEDGER-HOLDER")), QStringLiteral("\"DANA EVANS\""));
        QCOMPARE(fixture.window->recordModel()->rowCount(), 3);
    }

    // A record of no file, a copybook opened alone, is saved whole to a file asked for once,
    // and there again after.
    void recordOfNoFileIsSavedWhereAsked() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.showWindow());
        QVERIFY(fixture.window->fieldModel()->setData(
            fixture.field(ledger("LEDGER-HOLDER"), FieldModel::Value), QStringLiteral("EVE")));
        const QString path = fixture.path(QStringLiteral("one.dat"));
        int asked = 0;
        // Saving opens a modal dialog and does not return until it closes, so the answer must come
        // from a timer that runs inside the dialog's own event loop.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The timer also ticks before the dialog is up and after it has closed; those ticks
            // must neither count nor answer.
            if (!dialog || !dialog->isVisible())
                return;
            ++asked;
            dialog->selectFile(path);
            // accept is protected in QFileDialog but is a slot, so it can be invoked by name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start(5);
        QVERIFY(fixture.window->save());
        QCOMPARE(asked, 1);
        QCOMPARE(RecordWindowFixture::contents(path), fixture.window->recordBytes());
        // The first line, the account, is skipped. The balance was never typed, and a blank record
        // must read in COBOL as zero.
        QCOMPARE(RecordWindowFixture::readBack(path).mid(1, 2),
                 (QStringList{"HOLDER=EVE", "BALANCE=0.00"}));
        QVERIFY(fixture.window->fieldModel()->setData(
            fixture.field(ledger("LEDGER-BRANCH"), FieldModel::Value), QStringLiteral("12")));
        // The timer is still running, so a second dialog would be answered too and would raise the
        // count to 2. That it stays 1 shows that the path was remembered.
        QVERIFY(fixture.window->save());
        QCOMPARE(asked, 1);
        // 12 is 000C in the branch's two bytes at offset 40.
        QCOMPARE(RecordWindowFixture::contents(path).mid(40, 2), QByteArray::fromHex("000C"));
    }

    // Closing with edits not saved asks first: Save writes them, Discard lets them go and
    // Cancel keeps the window open with them.
    void closingAsksAboutUnsavedEdits_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("save") << int(QMessageBox::Save) << true << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void closingAsksAboutUnsavedEdits() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        const QByteArray original = RecordWindowFixture::contents(fixture.ledgerPath());
        QVERIFY(fixture.window->fieldModel()->setData(
            fixture.field(ledger("LEDGER-ACCOUNT"), FieldModel::Value), QStringLiteral("ACC-9")));
        BoxAnswerer boxes{QMessageBox::StandardButton(answer)};
        // The question is asked and answered within close, so its text is there on return and
        // needs no waiting.
        fixture.window->close();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(QStringLiteral("not saved")));
        QCOMPARE(fixture.window->isVisible(), !closed);
        // The file differs from the original exactly when Save was chosen. After Discard the
        // window is closed but its edits were not written, so the open file still counts as
        // edited.
        QCOMPARE(RecordWindowFixture::contents(fixture.ledgerPath()) != original, saved);
        QCOMPARE(fixture.window->recordFile()->isEdited(), !saved);
    }
    // An edit of an OCCURS DEPENDING ON count: a record led by a descriptor word is saved at
    // the length its counts give, its word with it, and a fixed-length one keeps its length
    // with the slots past its last line blank; the converter reads either back.
    void aCountEditIsSavedAsTheConverterReadsIt_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected"); // the order as JSON, encoded to compare
        // The order starts with two lines in each row, and the expected one is what the converter
        // makes of an order that had the new count from the start. With a count of 1 the second
        // line must leave no trace.
        QTest::newRow("RDW, fewer lines") << "rdw"
                                          << "1" << orderLine(2, 1);
        // The line gained was never filled in, so it must be saved as blank text and zeros.
        QTest::newRow("RDW, more lines") << "rdw"
                                         << "3" << orderLine(2, 3);
        QTest::newRow("fixed, fewer lines") << "fixed"
                                            << "1" << orderLine(2, 1);
    }
    void aCountEditIsSavedAsTheConverterReadsIt() {
        QFETCH(QString, records);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        RecordWindowFixture fixture;
        const QString copybook = RecordWindowFixture::corpus("occurs_depending.cpy");
        const QStringList framing{"--records", records, copybook};
        // The converter itself writes the file to edit, an order of two lines, so both sides start
        // from the same bytes.
        const CommareaRun written = runCommarea(QStringList{"encode"} + framing, orderLine(2, 2));
        QCOMPARE(written.status, 0);
        const QString path = fixture.file(QStringLiteral("orders.dat"), written.out);
        QVERIFY(fixture.window->openCopybook(copybook, LayoutChoice()));
        // The file holds a single record, so for fixed framing its whole size is the record's
        // length.
        QVERIFY(fixture.window->openRecords(
            path, records == "rdw" ? RecordFile::Framing::Rdw : RecordFile::Framing::Fixed,
            int(written.out.size())));
        QVERIFY(fixture.showWindow());
        fixture.typeValue(QStringLiteral("ORDER-MESSAGE.ORDER-HEADER.ORDER-LINE-COUNT"), typed);
        QVERIFY(fixture.window->save());
        const CommareaRun wanted = runCommarea(QStringList{"encode"} + framing, expected);
        QCOMPARE(wanted.status, 0);
        // The bytes are compared as spaced hex so that a failure prints readably. An exact match
        // covers the descriptor word and the blank slots as well as the values.
        QCOMPARE(RecordWindowFixture::contents(path).toHex(' '), wanted.out.toHex(' '));
        // Decoding only has to succeed, since the bytes were already compared; its error text is
        // shown if it does not.
        const CommareaRun read = runCommarea(QStringList{"decode"} + framing + QStringList{path});
        QVERIFY2(read.status == 0, read.err.constData());
    }

    // Another program shortens the file open in the window: the window says so when it next
    // reads it, keeps the edit not saved, and does not save over the other program's file.
    void aFileShortenedUnderTheWindowIsSaid() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QVERIFY(fixture.window->recordFile()->count() >= 3);
        // The edit is made in the first record before the file shrinks, so the window holds bytes
        // that the file no longer has.
        fixture.typeValue(ledger("LEDGER-HOLDER"), QStringLiteral("Zoë Ng"));
        const QByteArray edited = fixture.window->recordBytes();
        // Ten bytes are less than one record, so no record can be read whole from the file any
        // more.
        QVERIFY(QFile::resize(fixture.ledgerPath(), 10));
        BoxAnswerer answerer;
        // Going to another record makes the window read the file again, and that is where the
        // shortening is noticed.
        fixture.window->goToRecord(3);
        QTRY_COMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts.front().contains(
                     QStringLiteral("was shortened by another program after it was read: it "
                                    "holds 10 bytes")),
                 qPrintable(answerer.texts.front()));
        QVERIFY(!fixture.window->save());
        QTRY_COMPARE(answerer.texts.size(), 2);
        QVERIFY2(answerer.texts.back().contains(QStringLiteral("not saved")),
                 qPrintable(answerer.texts.back()));
        // The size is still 10: the save that was refused wrote nothing over the other program's
        // file.
        QCOMPARE(RecordWindowFixture::contents(fixture.ledgerPath()).size(), 10);
        fixture.window->goToRecord(1);
        // Only ten bytes of the first record are left in the file, so the edited record must come
        // from what the window kept.
        QCOMPARE(fixture.window->recordBytes(), edited);
        QVERIFY(fixture.window->windowTitle().endsWith(QStringLiteral(" *")));
    }
};

// The macro supplies a main that makes the application and runs each private slot, a test with a
// _data slot once for every row. Each run builds its own fixture, so no row sees another's edits.
QTEST_MAIN(TestRecordEdits)
#include "test_record_edits.moc"
