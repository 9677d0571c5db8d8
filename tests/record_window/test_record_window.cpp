// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "copybook/codepage.h"

#include <QClipboard>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>

namespace {

// Field paths run from the level-01 record down, joined by dots. The fixture's lookups and
// columnOf() take this whole path, while a column's heading and the messages show just the last
// part, such as LEDGER-HOLDER.
const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");
const QString kBalance = QStringLiteral("LEDGER-ENTRY.LEDGER-BALANCE");

} // namespace

// The record window with a copybook of its own: reading it, a file of its records as a table,
// and the views that follow one another.
class TestRecordWindow : public QObject {
    Q_OBJECT

private slots:
    // A copybook that does not read is told with its file, line and column, and the window
    // keeps the layout and the records it had.
    void copybookThatDoesNotRead_data() {
        // Each row gives the copybook's text, the choices it is opened with and a piece of the
        // message to expect. The record and code page stay good in the rows where the source is at
        // fault, so that each row fails for one reason.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("told"); // after the file's path
        // PIC stands on the second source line with nothing after it but the period, so the place
        // told begins with ":2:". A text that starts with a colon also makes the test check that
        // the file's path comes straight before it.
        QTest::newRow("a picture with no string")
            << QStringLiteral("       01  REC.\n           05  A PIC.\n") << QString()
            << QStringLiteral("037") << QStringLiteral(":2:");
        QTest::newRow("no record") << QStringLiteral("      * a comment\n") << QString()
                                   << QStringLiteral("037") << QStringLiteral("no record");
        QTest::newRow("a record it does not hold")
            << QStringLiteral("       01  REC.\n           05  A PIC X.\n")
            << QStringLiteral("OTHER") << QStringLiteral("037")
            << QStringLiteral(" holds no record OTHER; it holds REC");
        QTest::newRow("a code page not known")
            << QStringLiteral("       01  REC.\n           05  A PIC X.\n") << QString()
            << QStringLiteral("4711") << QStringLiteral("code page '4711' is not one of 037");
        // Fixed format keeps columns 1 to 6 for sequence numbers and column 7 for an indicator, so
        // these lines, which start at the margin, lose their level numbers there. The other rows
        // indent their source by seven blanks, or put the comment's asterisk in column 7.
        QTest::newRow("free-format source read as fixed")
            << QStringLiteral("01 SHIPMENT.\n  05 SHIP-ID PIC X(12).\n  05 SHIP-KG PIC 9(5).\n")
            << QString() << QStringLiteral("037")
            << QStringLiteral("It reads as free-format source: choose the free source format "
                              "(--free).");
    }
    void copybookThatDoesNotRead() {
        QFETCH(QString, text);
        QFETCH(QString, record);
        QFETCH(QString, codePage);
        QFETCH(QString, told);
        RecordWindowFixture fixture;
        // The ledger is opened first so that the failed opening has a layout and three records to
        // leave alone; the last checks of the test look for exactly those.
        QVERIFY(fixture.openLedger());
        const QString path = fixture.file(QStringLiteral("bad.cpy"), text.toUtf8());
        QVERIFY(!path.isEmpty());
        LayoutChoice choice;
        choice.record = record;
        choice.codePage = codePage;
        BoxAnswerer boxes;
        // openCopybook() must both return false and tell the reason in one box: a second box, or
        // none, fails the size check that follows.
        QVERIFY(!fixture.window->openCopybook(path, choice));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(told), qPrintable(boxes.texts.first()));
        // Only source that free format reads is pointed to it.
        QCOMPARE(boxes.texts.first().contains(QStringLiteral("--free")),
                 told.contains(QStringLiteral("--free")));
        // The place has to open the message, as path, colon and line, for example "bad.cpy:2:"
        // after the directory. The other texts may stand anywhere in it.
        if (told.startsWith(u':'))
            QVERIFY2(boxes.texts.first().startsWith(path + told), qPrintable(boxes.texts.first()));
        // Three layers are looked at, since each could be replaced on its own: the layout, the
        // table's model and the field reading of the current record.
        QCOMPARE(fixture.window->layout()->record()->name(), QStringLiteral("LEDGER-ENTRY"));
        QCOMPARE(fixture.window->recordModel()->rowCount(), 3);
        QCOMPARE(fixture.value(kHolder), QStringLiteral("\"ANNE ONEIL\""));
    }

    // The record, code page and dialect chosen read the same bytes as the converter reads them.
    void choiceOfRecordCodePageAndDialect_data() {
        // The dialect and the code page act on different fields: the holder shows which code page
        // was used, the sequence shows which byte order. The two rows with no code page named
        // expect the same readings as the rows that name one, since the dialect then brings its
        // own.
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("readIn"); // the code page
        const QString ascii = QStringLiteral("\"ANNE ONEIL\"");
        // The same bytes as the mainframe reads them: ASCII letters are other EBCDIC ones, and
        // COMP-5 is big-endian.
        const QString ebcdic =
            QStringLiteral("\"") + copybook::CodePage::ibm037().toQString("ANNE ONEIL");
        const QString latin1 = QStringLiteral("latin1");
        const QString ibm037 = QStringLiteral("037");
        QTest::newRow("GnuCOBOL's own")
            << latin1 << QStringLiteral("gnucobol") << ascii << QStringLiteral("-1000") << latin1;
        QTest::newRow("GnuCOBOL with no code page named")
            << QString() << QStringLiteral("gnucobol") << ascii << QStringLiteral("-1000")
            << latin1;
        // The sequence's four bytes are 18 FC FF FF. Read from the low end they are 0xFFFFFC18,
        // which is -1000 as a signed number; read from the high end they are 0x18FCFFFF, which is
        // 419233791. One file therefore tells the two dialects apart.
        QTest::newRow("the mainframe's") << ibm037 << QStringLiteral("ibm") << ebcdic
                                         << QStringLiteral("419233791") // 18 FC FF FF
                                         << ibm037;
        QTest::newRow("the mainframe with no code page named")
            << QString() << QStringLiteral("ibm") << ebcdic << QStringLiteral("419233791")
            << ibm037;
    }
    void choiceOfRecordCodePageAndDialect() {
        QFETCH(QString, codePage);
        QFETCH(QString, dialect);
        QFETCH(QString, holder);
        QFETCH(QString, sequence);
        QFETCH(QString, readIn);
        RecordWindowFixture fixture;
        const BoxAnswerer boxes;
        LayoutChoice choice;
        choice.codePage = codePage;
        choice.dialect = dialect;
        // This first opening names no record and serves to learn the names the copybook holds. The
        // second one asks for the last of them.
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("several_records.cpy"),
                                             choice));
        const QStringList records = fixture.window->layout()->recordNames();
        // With a single record in the copybook, asking for the last one would prove nothing,
        // because it would be the one opened without asking.
        QVERIFY(records.size() > 1);
        // The name is given in lower case and the layout must still report it as the copybook
        // spells it, so the choice is matched without regard to case.
        choice.record = records.last().toLower();
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("several_records.cpy"),
                                             choice));
        QCOMPARE(fixture.window->layout()->record()->name(), records.last());

        // The same choice is used again for another copybook. A record name left in it would be
        // looked for there, and a name that a copybook does not hold makes openCopybook() fail, as
        // copybookThatDoesNotRead() shows.
        choice.record.clear();
        QVERIFY(
            fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"), choice));
        QVERIFY(fixture.window->openRecords(fixture.ledgerPath(), RecordFile::Framing::Fixed,
                                            RecordWindowFixture::kLedgerLength));
        // Just the start is compared. The name fills 10 of the field's 20 bytes, and read as
        // EBCDIC the reading goes on after it, which is why the expected EBCDIC text has an
        // opening quote and no closing one.
        QVERIFY2(fixture.value(kHolder).startsWith(holder), qPrintable(fixture.value(kHolder)));
        QCOMPARE(fixture.value(QStringLiteral("LEDGER-ENTRY.LEDGER-SEQUENCE")), sequence);
        // The status line names the code page in use, not the one asked for, so the rows that
        // leave it out still expect latin1 or 037 here. The comma in the pattern ends the name, so
        // a longer name with the same beginning does not pass.
        const QString status =
            fixture.window->findChild<QLabel *>(QStringLiteral("codePageStatus"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("code page %1,").arg(readIn)),
                 qPrintable(status));
        QCOMPARE(boxes.texts, QStringList());
    }

    // The field texts of GnuCOBOL's usages and of text beyond single bytes, as the copybook
    // library reads and writes them: a value, its clauses, and the same bytes written back.
    void fieldsOfEveryUsage_data() {
        // Each row is one elementary field: its entry without level and name, its bytes in
        // hexadecimal, the value shown and the clauses as they are told back.
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("clauses");
        // The value is passed as a QString because some of them hold characters that Latin-1
        // lacks, such as the Japanese ones; the other texts are plain ASCII and can go through
        // fromLatin1().
        const auto row = [](const char *name, const char *dialect, const char *codePage,
                            const char *entry, const char *hex, const QString &value,
                            const char *clauses) {
            QTest::newRow(name) << QString::fromLatin1(dialect) << QString::fromLatin1(codePage)
                                << QString::fromLatin1(entry) << QByteArray::fromHex(hex) << value
                                << QString::fromLatin1(clauses);
        };
        // 60 EA has its low byte first: 0xEA60 is 60000. A signed field of two bytes would read
        // -5536, so the row also shows that UNSIGNED is heeded.
        row("unsigned binary-short", "gnucobol", "", "BINARY-SHORT UNSIGNED", "60EA",
            QStringLiteral("60000"), "BINARY-SHORT UNSIGNED");
        // COMP-6 is packed decimal without a sign, two digits to a byte: the six digits of 9(4)V99
        // fill three bytes, and the implied point falls after the fourth digit, giving 1234.56.
        row("comp-6", "gnucobol", "", "PIC 9(4)V99 COMP-6", "123456", QStringLiteral("1234.56"),
            "9(4)V99 COMP-6");
        // Eight bytes with the low one first: 00 10 is 0x1000, which is 4096.
        row("pointer", "gnucobol", "", "POINTER", "0010000000000000", QStringLiteral("4096"),
            "POINTER");
        // National text takes two bytes a character with the high one first: 00E9 is the letter
        // and 0020 a blank. The blank pads the field and is left out of the value, yet writing the
        // field must put it back.
        row("national", "ibm", "037", "PIC N(2)", "00E90020", QStringLiteral("\"é\""),
            "N(2) NATIONAL");
        // A G field holds double-byte characters alone, so its four bytes are two characters with
        // no shift codes around them. The mixed text of the next row needs the codes.
        row("double bytes", "ibm", "930", "PIC G(2)", "45624566", QStringLiteral("\"日本\""),
            "G(2) DISPLAY-1");
        // C1 is the letter A, 0E shifts to double bytes, 4562 is one character, 0F shifts back and
        // 40 is a blank. The shift codes take up two of the six bytes but do not appear in the
        // value, so writing has to make them anew.
        row("mixed text", "ibm", "939", "PIC X(6)", "C10E45620F40", QStringLiteral("\"A日\""),
            "X(6)");
    }
    void fieldsOfEveryUsage() {
        QFETCH(QString, dialect);
        QFETCH(QString, codePage);
        QFETCH(QString, entry);
        QFETCH(QByteArray, bytes);
        LayoutChoice choice;
        choice.dialect = dialect;
        choice.codePage = codePage;
        // The field is put into a record of its own and read without a window, so a failure here
        // lies in the layout or the copybook library. The entry replaces %1, and the period after
        // it ends the sentence.
        const auto layout = FieldLayout::fromCopybook(
            QStringLiteral("       01  R.\n           05  F %1.\n").arg(entry),
            QStringLiteral("usage.cpy"), choice);
        QCOMPARE(layout->error(), QString());
        const std::vector<FieldReading> readings = layout->read(bytes);
        // Readings come in the order of the copybook and count the group too: index 0 is the
        // record R and index 1 its field F. The record's items are indexed in the same way below.
        QCOMPARE(readings.size(), size_t(2));
        const FieldReading &field = readings[1];
        QCOMPARE(field.error, QString());
        QTEST(field.value, "value");
        QTEST(FieldLayout::pictureAndUsage(layout->record()->items[1]), "clauses");
        // Writing starts from a blank record, not from the bytes that were read, so what comes out
        // was made by write(). It is given the reading's text rather than its value, and an empty
        // result means that it succeeded. Comparing in hexadecimal makes a mismatch readable.
        QByteArray written = layout->blankRecord();
        QCOMPARE(layout->write(written, field, field.text), QString());
        QCOMPARE(written.toHex(' '), bytes.toHex(' '));
    }

    // A CommArea sent on to a window that has records of its own opened leaves them, and
    // their edits, as they are.
    void commAreaLeavesRecordsOpenedHere() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        // The edit goes through the model, as one typed into the tree does, so it lands on the
        // undo stack and marks the file as edited. The checks at the end count on both.
        QVERIFY(fixture.window->fieldModel()->setData(fixture.field(kHolder, FieldModel::Value),
                                                      QStringLiteral("EVE")));
        const QByteArray edited = fixture.window->recordBytes();
        // 37 bytes differ in length and content from a ledger record of 74, so the window's bytes
        // would change visibly if the CommArea were taken up.
        fixture.window->showCommArea(QByteArray(37, '\x40'));
        QCOMPARE(fixture.window->recordBytes(), edited);
        QCOMPARE(fixture.window->undoStack()->count(), 1);
        QVERIFY(fixture.window->recordFile()->isEdited());
    }

    // A new copybook reads the open file of records again in its layout; a file gone since is
    // told and let go, and the record starts blank.
    void newCopybookReadsTheRecordsAgain() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        // Qt counts a widget as hidden until it is first shown. Without this the check that the
        // record view is hidden at the end would hold from the start.
        QVERIFY(fixture.showWindow());
        // A LayoutChoice left as it is made reads in the ibm dialect, as the check on the layout's
        // choice below confirms; other tests rely on that default as well.
        LayoutChoice ibm;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"), ibm));
        QCOMPARE(fixture.window->recordModel()->rowCount(), 3);
        QCOMPARE(fixture.window->layout()->choice().dialect, QStringLiteral("ibm"));

        QVERIFY(QFile::remove(fixture.ledgerPath()));
        BoxAnswerer boxes;
        // The opening succeeds although the records are gone: the copybook itself reads, and the
        // return value speaks for that alone. The missing file is told in a box of its own.
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.first(), fixture.ledgerPath() + QStringLiteral(": no such file"));
        // Both pointers are null once the file is let go, so code that uses recordFile() or
        // recordModel() has to allow for null. The window falls back to a blank record, in which
        // the balance reads as zero and not as an error.
        QVERIFY(!fixture.window->recordFile());
        QVERIFY(!fixture.window->recordModel());
        QVERIFY(fixture.window->recordView()->isHidden());
        QCOMPARE(fixture.value(QStringLiteral("LEDGER-ENTRY.LEDGER-BALANCE")),
                 QStringLiteral("0.00"));
    }

    // COMP holds its picture's digits, or with binary truncation off its whole range.
    void binaryRangeAsChosen_data() {
        // An empty branch stands for a value that must be marked bad; any other text is the value
        // to be shown.
        QTest::addColumn<bool>("fullBinary");
        QTest::addColumn<QString>("branch");
        QTest::newRow("the picture's digits") << false << QString();
        QTest::newRow("the whole range") << true << QStringLiteral("10000");
    }
    void binaryRangeAsChosen() {
        QFETCH(bool, fullBinary);
        QFETCH(QString, branch);
        RecordWindowFixture fixture;
        QByteArray bytes = RecordWindowFixture::contents(fixture.ledgerPath());
        // The branch lies at offset 40 of the record and takes two bytes. 0x2710 is 10000: it fits
        // in 16 bits but has more digits than the picture allows, so the same bytes are bad or
        // good depending on fullBinary. Offset 40 of the file is in the first record, the one that
        // is current after opening.
        bytes.replace(40, 2, QByteArray::fromHex("2710"));
        const QString path = fixture.file(QStringLiteral("wide.dat"), bytes);
        QVERIFY(!path.isEmpty());
        LayoutChoice choice = RecordWindowFixture::gnucobol();
        choice.fullBinary = fullBinary;
        QVERIFY(
            fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"), choice));
        QVERIFY(fixture.window->openRecords(path, RecordFile::Framing::Fixed, 74));
        const QModelIndex value =
            fixture.field(QStringLiteral("LEDGER-ENTRY.LEDGER-BRANCH"), FieldModel::Value);
        QCOMPARE(value.data(FieldModel::BadRole).toBool(), branch.isEmpty());
        if (!branch.isEmpty())
            QCOMPARE(value.data().toString(), branch);
        // The status line ends in ", full binary" exactly when the choice was made, so both rows
        // check it, one for its presence and one for its absence.
        QCOMPARE(fixture.window->findChild<QLabel *>(QStringLiteral("codePageStatus"))
                     ->text()
                     .endsWith(QStringLiteral(", full binary")),
                 fullBinary);
    }

    // A binary item of two digits takes the byte or two that the sizes chosen give it, or
    // its dialect's own.
    void binarySizesAsChosen_data() {
        // The length is that of the whole record, the one-byte FLAG included: 2 means that the
        // counter takes one byte, 3 that it takes two. Each dialect is tried with its own sizes
        // and with the other scheme, which shows that the choice overrules the dialect.
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("binarySize");
        QTest::addColumn<int>("length");
        QTest::newRow("GnuCOBOL's own") << QStringLiteral("gnucobol") << QString() << 2;
        QTest::newRow("GnuCOBOL told 2-4-8")
            << QStringLiteral("gnucobol") << QStringLiteral("2-4-8") << 3;
        QTest::newRow("IBM's own") << QStringLiteral("ibm") << QString() << 3;
        QTest::newRow("IBM told 1-2-4-8")
            << QStringLiteral("ibm") << QStringLiteral("1-2-4-8") << 2;
    }
    void binarySizesAsChosen() {
        QFETCH(QString, dialect);
        QFETCH(QString, binarySize);
        QFETCH(int, length);
        RecordWindowFixture fixture;
        const QString path = fixture.file(
            QStringLiteral("small.cpy"),
            "       01  SMALL.\n           05  COUNTER PIC 99 COMP.\n           05  FLAG PIC X.\n");
        QVERIFY(!path.isEmpty());
        LayoutChoice choice;
        choice.dialect = dialect;
        choice.binarySize = binarySize;
        const BoxAnswerer boxes;
        QVERIFY(fixture.window->openCopybook(path, choice));
        // The size of a blank record comes from the layout alone, so no file of records is needed
        // to see how many bytes the counter was given.
        QCOMPARE(fixture.window->layout()->blankRecord().size(), length);
        QCOMPARE(boxes.texts, QStringList());
    }

    // One row a record, one column a field; choosing a row shows its record, and its cell's
    // field, in the tree and the hex view.
    void tableOfRecords() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        RecordTableModel *records = fixture.window->recordModel();
        QCOMPARE(records->rowCount(), 3);
        const int holder = records->columnOf(kHolder);
        // columnOf() gives -1 for a field without a column, as the check on FILLER below shows.
        // Using that unchecked would make an invalid index, whose empty data would be a confusing
        // way to fail.
        QVERIFY(holder > 0);
        QCOMPARE(records->headerData(holder, Qt::Horizontal).toString(),
                 QStringLiteral("LEDGER-HOLDER"));
        QCOMPARE(records->index(1, holder).data().toString(), QStringLiteral("\"BO CHEN\""));
        QCOMPARE(records->index(2, records->columnOf(kBalance)).data().toString(),
                 QStringLiteral("500.75"));
        QCOMPARE(records->columnOf(QStringLiteral("LEDGER-ENTRY.FILLER")), -1);
        QCOMPARE(records->index(1, holder).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("LEDGER-HOLDER: \"BO CHEN\""));

        QTableView *table = fixture.window->recordView();
        // Making a cell current drives the rest: its row sets the current record and its column
        // the current field. The tree, the hex view and both status labels are checked after this
        // one call.
        table->setCurrentIndex(records->index(2, holder));
        QCOMPARE(fixture.window->currentRecord(), 2);
        QCOMPARE(fixture.value(kHolder), QStringLiteral("\"CARLA DIAZ\""));
        QCOMPARE(fixture.window->tree()->currentIndex().siblingAtColumn(FieldModel::Name),
                 fixture.field(kHolder));
        // Rows count from 0, so the third record starts at byte 2 * 74 = 148 of the file. The
        // status label counts from 1 and says "Record 3 of 3" for the same row.
        QCOMPARE(fixture.window->hexModel()->bytes(),
                 RecordWindowFixture::contents(fixture.ledgerPath()).mid(2 * 74, 74));
        QCOMPARE(fixture.window->findChild<QLabel *>(QStringLiteral("recordStatus"))->text(),
                 QStringLiteral("Record 3 of 3"));
        QCOMPARE(fixture.window->findChild<QLabel *>(QStringLiteral("fieldStatus"))->text(),
                 QStringLiteral("LEDGER-HOLDER: offset 10, length 20"));

        // And the other way: a field chosen in the tree is its cell in the record's row.
        fixture.window->tree()->setCurrentIndex(fixture.field(kBalance));
        QCOMPARE(table->currentIndex(), records->index(2, records->columnOf(kBalance)));

        // goToRecord() counts from 1, as the status label does, while currentRecord() counts from
        // 0: going to 1 gives 0. A number beyond the last record, such as 99, leaves the current
        // one in place; it is not brought down to the last, which would give 2.
        fixture.window->goToRecord(1);
        QCOMPARE(fixture.window->currentRecord(), 0);
        QCOMPARE(table->currentIndex().row(), 0);
        QCOMPARE(fixture.value(kHolder), QStringLiteral("\"ANNE ONEIL\""));
        fixture.window->goToRecord(99);
        QCOMPARE(fixture.window->currentRecord(), 0);
    }

    // Tab goes from the table to the tree to the bytes, and arrows move in each: the keyboard
    // reaches every view, and each cell says what it is.
    void keyboardReachesEveryView() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QTableView *table = fixture.window->recordView();
        table->setFocus(Qt::TabFocusReason);
        // Focus arrives only once the window is active, which the window system may report late,
        // so this waits for it. The key presses after it need the focus to be there.
        QTRY_COMPARE(QApplication::focusWidget(), table);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(fixture.window->currentRecord(), 1);
        // By default a QTableView uses Tab to step from cell to cell. Here it has to leave the
        // table, or the keyboard would have to pass through the cells to reach the tree.
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fixture.window->tree());
        QTest::keyClick(fixture.window->tree(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fixture.window->hexView());
        // The byte reached comes before the holder at offset 10, so it belongs to the account. The
        // cursor in the hex view picks the tree's field just as a mouse click does.
        QTest::keyClick(fixture.window->hexView(), Qt::Key_Right);
        QCOMPARE(fixture.window->tree()->currentIndex().siblingAtColumn(FieldModel::Name),
                 fixture.field(QStringLiteral("LEDGER-ENTRY.LEDGER-ACCOUNT")));
        // The record is still the second one, chosen with the Down key, hence BO CHEN. The
        // accessible text gives the column and the value, and the description gives the whole
        // path, which tells apart fields of the same name in different groups.
        const QModelIndex value = fixture.field(kHolder, FieldModel::Value);
        QCOMPARE(value.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Value: \"BO CHEN\""));
        QCOMPARE(value.data(Qt::AccessibleDescriptionRole).toString(), kHolder);
    }

    // A record that does not decode says why in its row; the others read.
    void recordInErrorIsMarked() {
        RecordWindowFixture fixture;
        QByteArray bytes = RecordWindowFixture::contents(fixture.ledgerPath());
        // The balance is packed in five bytes from offset 30, so its last one, with the sign in
        // its low half, is at 34. The first record takes bytes 0 to 73, which puts this byte at
        // 108 of the file.
        bytes[74 + 34] = '\x5A'; // record 2's packed balance ends in no sign
        // Three records make 222 bytes; with 10 taken off, 212 are left. Two whole records use 148
        // of them, and the 64 that remain are the "64 bytes left over" of the message checked
        // below.
        bytes.chop(10);          // and record 3 is cut short
        const QString path = fixture.file(QStringLiteral("damaged.dat"), bytes);
        QVERIFY(!path.isEmpty());
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                             RecordWindowFixture::gnucobol()));
        // Opening succeeds in spite of the damage: a record that does not read is told in its row
        // and does not refuse the file.
        QVERIFY(fixture.window->openRecords(path, RecordFile::Framing::Fixed, 74));
        RecordTableModel *records = fixture.window->recordModel();
        const auto problem = [&](int row) {
            return records->index(row, RecordTableModel::kProblemColumn);
        };
        QCOMPARE(problem(0).data().toString(), QString());
        QVERIFY(!problem(0).data(RecordTableModel::BadRole).toBool());
        QVERIFY2(
            problem(1).data().toString().startsWith(QStringLiteral("LEDGER-BALANCE at offset 30:")),
            qPrintable(problem(1).data().toString()));
        QVERIFY(problem(1).data(RecordTableModel::BadRole).toBool());
        // The bad field is marked in its own cell as well as in the problem column, and the other
        // cells of the row still show their values.
        QVERIFY(records->index(1, records->columnOf(kBalance))
                    .data(RecordTableModel::BadRole)
                    .toBool());
        QCOMPARE(records->index(1, records->columnOf(kHolder)).data().toString(),
                 QStringLiteral("\"BO CHEN\""));
        QCOMPARE(problem(2).data().toString(),
                 QStringLiteral("at byte 148 of the file: a short last record: 64 bytes left "
                                "over, a record is 74 bytes"));
        // The text for a screen reader numbers records from 1, so row 2 is called record 3.
        QVERIFY(problem(2)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("Record 3 does not read: ")));
    }

    // A REDEFINES view that does not read the bytes is one reading of them among others, as
    // the converter has it: the record reads.
    void viewThatDoesNotReadIsNoProblem() {
        RecordWindowFixture fixture;
        LayoutChoice choice;
        choice.record = QStringLiteral("PAYMENT-RECORD");
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("redefines.cpy"), choice));
        // The record is built through the layout, so its text is in the layout's code page and in
        // the right places. Each write() has to return an empty text, which means success.
        QByteArray record = fixture.window->layout()->blankRecord();
        for (const auto &[field, value] :
             {std::pair{"PAYMENT-RECORD.PAYMENT-TYPE", "C"},
              std::pair{"PAYMENT-RECORD.PAYMENT-DETAIL.CARD-NUMBER", "CARD NUMBER"},
              std::pair{"PAYMENT-RECORD.PAYMENT-REFERENCE", "REF-1"}})
            QCOMPARE(fixture.window->layout()->write(
                         record, fixture.window->fieldModel()->reading(fixture.field(field)),
                         QString::fromLatin1(value)),
                     QString());
        const QString path = fixture.file(QStringLiteral("payments.dat"), record);
        QVERIFY(!path.isEmpty());
        // The file is one record long, so its size serves as the record length and there is one
        // row.
        QVERIFY(fixture.window->openRecords(path, RecordFile::Framing::Fixed, int(record.size())));
        RecordTableModel *records = fixture.window->recordModel();
        QCOMPARE(records->index(0, RecordTableModel::kProblemColumn).data().toString(), QString());
        const QModelIndex sortCode = records->index(
            0, records->columnOf(QStringLiteral("PAYMENT-RECORD.BANK-DETAIL.BANK-SORT-CODE")));
        // BANK-DETAIL lies over the bytes of PAYMENT-DETAIL, which now hold the letters of CARD
        // NUMBER, so the sort code does not read. Its cell is still marked bad, but in dark gray,
        // and the problem column stays empty: a view that fails is not counted against the record.
        QVERIFY(sortCode.data(RecordTableModel::BadRole).toBool());
        QCOMPARE(sortCode.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGray));
        QCOMPARE(fixture.value(QStringLiteral("PAYMENT-RECORD.PAYMENT-DETAIL.CARD-NUMBER")),
                 QStringLiteral("\"CARD NUMBER\""));
    }

    // Offsets, the bytes in hexadecimal and as the code page's characters; a field's bytes are
    // marked in both, and bytes chosen in either column choose their field.
    void hexViewWithItsText() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        HexModel *hex = fixture.window->hexModel();
        // Sixteen columns of hexadecimal are followed by sixteen of text. The headings start again
        // at 0 in the second half, so column 16 is headed "0", and the row headings give the
        // offset of the first byte: row 2 starts at 2 * 16 = 32.
        QCOMPARE(hex->columnCount(), 32);
        QCOMPARE(hex->textIndexOf(0).data().toString(), QStringLiteral("A"));
        QCOMPARE(hex->textIndexOf(10).data().toString(), QStringLiteral("A"));
        QCOMPARE(hex->textIndexOf(31).data().toString(), QStringLiteral(".")); // packed 0x01
        QCOMPARE(hex->textIndexOf(5).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Character 5:  ")); // the blank after "ACC-1"
        QCOMPARE(hex->headerData(16, Qt::Horizontal).toString(), QStringLiteral("0"));
        QCOMPARE(hex->headerData(2, Qt::Vertical).toString(), QStringLiteral("32"));

        fixture.window->tree()->setCurrentIndex(fixture.field(kHolder));
        // The holder covers offsets 10 to 29. The checks take one byte inside it, its last one and
        // the first one after it, in both halves of the view, so a range that is one too long is
        // caught.
        QVERIFY(hex->textIndexOf(12).data(HexModel::MarkedRole).toBool());
        QVERIFY(hex->indexOf(29).data(HexModel::MarkedRole).toBool());
        QVERIFY(!hex->textIndexOf(30).data(HexModel::MarkedRole).toBool());

        QTableView *view = fixture.window->hexView();
        // Offset 33 is the fourth of the balance's five bytes. The click is on the character, and
        // the same byte in hexadecimal must be selected with it: the halves show one selection.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(hex->textIndexOf(33)).center());
        QCOMPARE(fixture.window->tree()->currentIndex().siblingAtColumn(FieldModel::Name),
                 fixture.field(kBalance));
        QVERIFY(view->selectionModel()->isSelected(hex->indexOf(33)));
    }

    // What is copied depends on the focus: the bytes of the tree's current field, or those
    // selected in the hex view when that has the focus.
    void copyBytesAsHex() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        fixture.window->tree()->setCurrentIndex(fixture.field(kBalance));
        fixture.window->copyBytesAsHex();
        // The balance of the first record: nine packed digits, 000149975, and the sign D for
        // minus, which with two decimal places is -1499.75.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("00 01 49 97 5D"));
        // Bytes chosen in the hex view, where it has the focus, rather than the field's.
        QTableView *view = fixture.window->hexView();
        QVERIFY(fixture.showWindow());
        view->setFocus();
        // The copy looks at the focus, so it must have arrived first. Without the wait the field's
        // bytes might be copied instead.
        QTRY_VERIFY(view->hasFocus());
        // A selection between two indexes is a rectangle of cells. Offsets 0 and 2 are in one row
        // of the hexadecimal half, so it holds just those three bytes, the letters ACC.
        // ClearAndSelect drops what was marked before.
        view->selectionModel()->select(QItemSelection(fixture.window->hexModel()->indexOf(0),
                                                      fixture.window->hexModel()->indexOf(2)),
                                       QItemSelectionModel::ClearAndSelect);
        fixture.window->copyBytesAsHex();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("41 43 43"));
    }

    // At the window's first size every column of the tree lies within it, the name of every
    // field whole and the value of every field that reads (why one does not is in its tooltip).
    void columnsFitAtTheFirstSize_data() {
        QTest::addColumn<QString>("copybook");
        QTest::newRow("the ledger") << QStringLiteral("ledger_entry.cpy");
        QTest::newRow("a wide record") << QStringLiteral("wide_record.cpy");
        QTest::newRow("nested groups") << QStringLiteral("nested_groups.cpy");
    }
    void columnsFitAtTheFirstSize() {
        QFETCH(QString, copybook);
        RecordWindowFixture fixture;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus(qPrintable(copybook)),
                                             LayoutChoice()));
        QVERIFY(fixture.showWindow());
        QTreeView *tree = fixture.window->tree();
        // The columns are measured against the viewport, which has a useful width only after the
        // layout has run.
        QTRY_VERIFY(tree->viewport()->width() > 0);
        const QHeaderView *header = tree->header();
        QVERIFY(header->sectionPosition(FieldModel::Value) <
                header->sectionPosition(FieldModel::Bytes));
        for (int column = 0; column < FieldModel::ColumnCount; ++column) {
            // A column's position plus its size is its right edge; if that is within the viewport,
            // no scrolling sideways is needed. The size must also reach the header's own hint, so
            // that the headings are not cut off either.
            QVERIFY2(header->sectionPosition(column) + header->sectionSize(column) <=
                         tree->viewport()->width(),
                     qPrintable(QStringLiteral("column %1").arg(column)));
            QVERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
        }
        const FieldModel *fields = fixture.window->fieldModel();
        for (int reading = 0; reading < fields->readingCount(); ++reading) {
            for (int column : {int(FieldModel::Name), int(FieldModel::Value)}) {
                // A field that does not read has its explanation in the tooltip, so its value may
                // be cut short. Its name is still measured.
                if (column == FieldModel::Value &&
                    fields->reading(fields->indexOf(reading)).isBad())
                    continue;
                const QString text =
                    fields->indexOf(reading).siblingAtColumn(column).data().toString();
                // The width must be greater than the text's, not equal to it, because a cell also
                // needs some room around its text.
                QVERIFY2(tree->fontMetrics().horizontalAdvance(text) < header->sectionSize(column),
                         qPrintable(text));
            }
        }
    }

    // A copybook or a file of records dropped on the window opens.
    void droppedFilesOpen() {
        RecordWindowFixture fixture;
        // The events are sent straight to the window, without a real drag. Qt delivers a drop only
        // where the drag was accepted before, so the lambda keeps to that order and gives up if
        // the first event is refused. The events point to the mime data, which has to outlive them
        // both.
        const auto drop = [&](const QString &path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(fixture.window.get(), &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(fixture.window.get(), &dropped);
            return dropped.isAccepted();
        };
        // The copybook goes first because the records are read in its layout. The second drop
        // names neither framing nor record length, and the file must still come out as three
        // records.
        QVERIFY(drop(RecordWindowFixture::corpus("ledger_entry.cpy")));
        QCOMPARE(fixture.window->layout()->record()->name(), QStringLiteral("LEDGER-ENTRY"));
        QVERIFY(drop(fixture.ledgerPath()));
        QVERIFY(fixture.window->recordFile());
        QCOMPARE(fixture.window->recordModel()->rowCount(), 3);
    }

    // Opened from nowhere the window keeps clear of nothing; beside another it lies wholly on
    // the screen, clear of it, wherever that one stands; and where it was left it opens again.
    void placedBesideAndRemembered_data() {
        // The point is the top left corner of the other window, which is 300 by 200. The places
        // leave free room on different sides, so no single side to open on suits them all.
        QTest::addColumn<QPoint>("other");
        QTest::newRow("at the top left") << QPoint(0, 0);
        QTest::newRow("in the middle") << QPoint(200, 150);
        QTest::newRow("at the right edge") << QPoint(500, 0);
        QTest::newRow("at the bottom") << QPoint(0, 400);
    }
    void placedBesideAndRemembered() {
        QFETCH(QPoint, other);
        RecordWindowFixture fixture;
        QWidget beside;
        beside.setGeometry(QRect(other, QSize(300, 200)));
        beside.show();
        // The window system may change the frame while it shows a window, so both windows are
        // waited for before their geometry is read.
        QVERIFY(QTest::qWaitForWindowExposed(&beside));
        const QRect room = beside.screen()->availableGeometry();
        FieldWindow *window = fixture.window.get();
        window->placeBeside(&beside);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The frame is compared, not the geometry, so that the title bar and borders are on the
        // screen and clear of the other window as well.
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(window->x())
                                                                        .arg(window->y())
                                                                        .arg(window->width())
                                                                        .arg(window->height())));
        QVERIFY(!window->frameGeometry().intersects(beside.frameGeometry()));

        // Closing stores this place, and a new window must then take it. It overlaps the other
        // window in each of the four rows, so a remembered place wins over keeping clear. It also
        // means that each row must begin with no place remembered, or the first half would get the
        // one from the row before.
        window->setGeometry(QRect(QPoint(40, 30), QSize(500, 400)));
        window->close();
        // This window has no copybook, which shows that the place kept does not depend on the
        // layout that was open.
        FieldWindow again(FieldLayout::unavailable(QString()));
        again.placeBeside(&beside);
        QCOMPARE(again.geometry(), QRect(QPoint(40, 30), QSize(500, 400)));
    }
};

// Makes the main() that creates the application and runs the private slots, each once for every
// row that the slot of the same name with _data adds. The class is declared in this source file,
// so the moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(TestRecordWindow)
#include "test_record_window.moc"
