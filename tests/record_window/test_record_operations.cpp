// SPDX-License-Identifier: MIT
#include "record_window_fixture.h"

#include "../converter/run_commarea.h"
#include "record_window/record_actions.h"
#include "record_window/record_clipboard.h"
#include "support/descriptor_words.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

namespace {

using Framing = RecordFile::Framing;

const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");
const QString kBalance = QStringLiteral("LEDGER-ENTRY.LEDGER-BALANCE");

// The same words name the framing here, in the file's suffix and in the converter's --records
// option. A name other than rdw or vb is taken as fixed.
Framing framingOf(const QString &name) {
    return name == "rdw" ? Framing::Rdw : name == "vb" ? Framing::Vb : Framing::Fixed;
}

// A ledger entry as a new record holds it with no VALUE clauses: spaces, and zero in every
// number of its usage.
QByteArray newEntry() {
    // Packed decimal zero: seven digits of 0, then C in the last half byte as the plus sign.
    const QByteArray amount = QByteArray::fromHex("0000000C");
    // The pieces add up to 30 + 5 + 5 + 6 + 8 + 4 + 8 + 4 + 4 = 74 bytes, the length of a ledger
    // record. A field added to the copybook or resized there has to be followed here.
    return QByteArray(30, ' ') + QByteArray::fromHex("000000000C") + "00000" +
           QByteArray::fromHex("000000000000") + "00000000" + amount + "00000000" + amount +
           QByteArray(4, ' ');
}

// The records of the peer's file, and files of them framed as a pattern says: a record's number
// from 0, N for a new one, O for the first overtyped; "|" ends a block of a VB file.
class Ledger {
public:
    // Cuts the file at fixed steps, as its records carry no separators or length words, and keeps
    // the peer's own listing of them for lines().
    explicit Ledger(const RecordWindowFixture &fixture) {
        const QByteArray bytes = RecordWindowFixture::contents(fixture.ledgerPath());
        for (qsizetype at = 0; at < bytes.size(); at += RecordWindowFixture::kLedgerLength)
            m_records << bytes.mid(at, RecordWindowFixture::kLedgerLength);
        m_lines = RecordWindowFixture::readBack(fixture.ledgerPath());
    }

    QByteArray record(const QString &token) const {
        if (token == "N")
            return newEntry();
        // Makes the same two changes operate() types for "overtype": byte 0 becomes A, hex 41, and
        // byte 10 becomes Z. The two places must be kept in step.
        if (token == "O") {
            QByteArray overtyped = m_records[0];
            overtyped[0] = 'A';
            overtyped[10] = 'Z';
            return overtyped;
        }
        // What is left must be the number of a record in the file; toInt() gives 0 for text that
        // is no number.
        return m_records[token.toInt()];
    }
    // Drops the block marks, which leaves the flat order the window shows: "0 1 | 2" gives three
    // records.
    QList<QByteArray> records(const QString &pattern) const {
        QList<QByteArray> records;
        for (const QString &token : pattern.split(u' ', Qt::SkipEmptyParts))
            if (token != "|")
                records << record(token);
        return records;
    }
    // Builds the expected file without the window's own code for saving. With "0 1 | 2", a fixed
    // file is the three records end to end, an RDW file has a length word before each, and a VB
    // file also wraps records 0 and 1 in one block and record 2 in another.
    QByteArray file(const QString &pattern, Framing framing) const {
        QByteArray bytes;
        for (const QString &block : pattern.split(u'|')) {
            QByteArray records;
            for (const QByteArray &record : this->records(block))
                records += framing == Framing::Fixed ? record : descriptor_words::rdw(record);
            // A block with no records adds nothing, not even its length word.
            if (!records.isEmpty())
                bytes += framing == Framing::Vb ? descriptor_words::block(records) : records;
        }
        return bytes;
    }
    // What the peer displays of the records of the pattern; a new one is blank and zero.
    QStringList lines(const QString &pattern) const {
        QStringList lines;
        for (const QString &token : pattern.split(u' ', Qt::SkipEmptyParts))
            if (token != "|")
                lines += m_lines.mid(token.toInt() * 6, 6);
        return lines;
    }

private:
    QList<QByteArray> m_records;
    QStringList m_lines;
};

// The copybook comes last, and the callers add the data file's path after it, so the order of this
// list matters.
QStringList decodeOptions(const QString &framing) {
    return {"--dialect",
            "gnucobol",
            "--codepage",
            "latin1",
            "--records",
            framing,
            RecordWindowFixture::corpus("ledger_entry.cpy")};
}

// Reads through the window's record file rather than from disk, so edits not yet saved are
// included. The tests compare this list before and after undo.
QList<QByteArray> shownRecords(const FieldWindow &window) {
    QList<QByteArray> records;
    for (qint64 at = 0; at < window.recordFile()->count(); ++at)
        records << window.recordFile()->record(at);
    return records;
}

// Sends a press and a release per character with no real key code; the character travels as the
// event's text. That way one such as "€" can be typed as well as a letter or a digit.
void typeInto(QWidget *widget, const QString &text) {
    for (const QChar letter : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(letter), {});
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(letter), {});
    }
}

// Types a path into the file dialog that comes up and presses Enter.
class DialogTyper {
public:
    // The timer looks every 5 ms and goes on firing inside the dialog's own event loop, where the
    // test itself is held up. The object must therefore exist before the key that opens the dialog
    // is sent.
    explicit DialogTyper(const QString &path) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The name fileNameEdit belongs to the dialog Qt draws itself, so a native file dialog
            // would not be answered.
            auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
            if (!name || !name->isVisible() || typed)
                return;
            // Set before Return is sent, because that key may run further events in which the
            // timer fires again; the check above then stops a second typing.
            typed = true;
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        m_timer.start(5);
    }
    // Lets the test tell that the dialog really came up and was answered.
    bool typed = false;

private:
    QTimer m_timer;
};

} // namespace

// Whole records put in, taken out, copied and pasted, and bytes overtyped, in files of each
// framing: each one step of undo, saved with its length words right, and read back.
class TestRecordOperations : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordWindowFixture> m_fixture;
    // Holds copies of the ledger's records and lines as expected values; edits made in the window
    // do not reach it.
    std::unique_ptr<Ledger> m_ledger;
    QString m_path;

    // The peer's ledger framed as given, open in the window, the first record shown.
    bool openFramed(const QString &framing, const QString &pattern = QStringLiteral("0 1 | 2")) {
        // Each call starts afresh with a new window, ledger and file, so no row sees the edits of
        // another. The fixture comes first, as the ledger is read from the file it names.
        m_fixture = std::make_unique<RecordWindowFixture>();
        m_ledger = std::make_unique<Ledger>(*m_fixture);
        m_path = m_fixture->file(QStringLiteral("ledger.") + framing,
                                 m_ledger->file(pattern, framingOf(framing)));
        // The steps run in this order and stop at the first that fails: the copybook gives the
        // layout the records are then read by. The record length is passed for all three framings.
        return m_fixture->window->openCopybook(RecordWindowFixture::corpus("ledger_entry.cpy"),
                                               RecordWindowFixture::gnucobol()) &&
               m_fixture->window->openRecords(m_path, framingOf(framing),
                                              RecordWindowFixture::kLedgerLength) &&
               m_fixture->showWindow();
    }
    FieldWindow &window() const { return *m_fixture->window; }
    // Not a plain getter: it moves the focus to the record table first, so that a shortcut sent to
    // the result meets it there. After overtype() the focus would otherwise still be in the hex
    // view.
    QTableView *table() const {
        window().recordView()->setFocus(Qt::OtherFocusReason);
        return window().recordView();
    }
    // Rows count from 0 here, while goToRecord() counts from 1. Two cells are selected in each row
    // and the Rows flag widens them to whole rows; whatever was selected before is dropped.
    void selectRows(const QList<int> &rows) const {
        QItemSelection selection;
        for (const int row : rows)
            selection.select(window().recordModel()->index(row, 0),
                             window().recordModel()->index(row, 1));
        window().recordView()->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Typing starts at the given cell. On the hex side a byte takes two digits, such as 41; on the
    // text side it takes one character.
    void overtype(const QModelIndex &cell, const QString &typed) const {
        QTableView *hex = window().hexView();
        hex->setFocus(Qt::OtherFocusReason);
        hex->setCurrentIndex(cell);
        typeInto(hex, typed);
    }
    // Copies the third record of the ledger in a window of its own, a fixed-length file.
    void copyFromAnotherWindow() const {
        RecordWindowFixture other;
        QVERIFY(other.openLedger());
        QVERIFY(other.showWindow());
        // Counted from 1, so this is token 2 in the patterns, the record the "paste" row expects
        // after record 0.
        other.window->goToRecord(3);
        other.window->recordView()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(other.window->recordView(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(record_clipboard::kMimeType));
    }

    // Every operation starts from the first record as the current one, the state openFramed()
    // leaves. A name not listed here does nothing.
    void operate(const QString &operation) const {
        if (operation == "insert") {
            QTest::keyClick(table(), Qt::Key_Insert, Qt::ControlModifier);
        } else if (operation == "duplicate") {
            QTest::keyClick(table(), Qt::Key_D, Qt::ControlModifier);
        } else if (operation == "delete") {
            // Rows 0 and 2 are not neighbours but go in one deletion, which leaves record 1 alone.
            selectRows({0, 2});
            QTest::keyClick(table(), Qt::Key_Delete, Qt::ControlModifier);
        } else if (operation == "paste") {
            copyFromAnotherWindow();
            // The other window took over the focus, so this one is brought up again before the key
            // is sent. Going to record 1 makes the paste land between records 0 and 1.
            QVERIFY(m_fixture->showWindow());
            window().goToRecord(1);
            QTest::keyClick(table(), Qt::Key_V, Qt::ControlModifier);
        } else if (operation == "overtype") {
            // One byte is typed on the text side and one on the hex side, so both ways of
            // overtyping are covered. The result is token O.
            overtype(window().hexModel()->textIndexOf(10), QStringLiteral("Z"));
            overtype(window().hexModel()->indexOf(0), QStringLiteral("41"));
        }
    }

private slots:
    void operationIsOneStepSavedWithItsWords_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("readByCobol");
        for (const char *framing : {"fixed", "rdw", "vb"}) {
            // Fills the first two columns and returns the row, so that the lines below add just
            // the expected pattern and the flag. Five operations in three framings make 15 rows.
            const auto row = [&](const char *operation) -> QTestData & {
                return QTest::addRow("%s, %s", operation, framing)
                       << QString::fromLatin1(operation) << QString::fromLatin1(framing);
            };
            // The new record joins the block of the one before it, so the first block of the VB
            // file grows to three records.
            row("insert") << QStringLiteral("0 N 1 | 2") << false;
            row("duplicate") << QStringLiteral("0 0 1 | 2") << true;
            // Record 2 was alone in its block, so the block goes with it and the VB file is left
            // with one.
            row("delete") << QStringLiteral("1") << false;
            row("paste") << QStringLiteral("0 2 1 | 2") << false;
            row("overtype") << QStringLiteral("O 1 | 2") << false;
        }
    }
    void operationIsOneStepSavedWithItsWords() {
        QFETCH(QString, operation);
        QFETCH(QString, framing);
        QFETCH(QString, expected);
        QFETCH(bool, readByCobol);
        QVERIFY(openFramed(framing));
        const QList<QByteArray> before = shownRecords(window());
        operate(operation);
        // A failed QVERIFY returns just from the function it stands in, so a failure inside
        // operate() or the copying has to be caught here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shownRecords(window()), m_ledger->records(expected));
        QVERIFY(window().windowTitle().endsWith(u'*'));
        QUndoStack *undo = window().undoStack();
        // Goes back to the empty start of the stack and later forward to its end, however many
        // entries the operation made. Overtyping, for one, works on two separate places.
        undo->setIndex(0);
        QCOMPARE(shownRecords(window()), before);
        // With every step undone the file counts as unedited, although the steps can still be
        // redone.
        QVERIFY(!window().recordFile()->isEdited());
        undo->setIndex(undo->count());
        QCOMPARE(shownRecords(window()), m_ledger->records(expected));

        QVERIFY(window().save());
        // Compares whole files, so wrong length words fail here even if the records themselves are
        // right.
        QCOMPARE(RecordWindowFixture::contents(m_path).toHex(' '),
                 m_ledger->file(expected, framingOf(framing)).toHex(' '));
        const CommareaRun read =
            runCommarea(QStringList{"decode"} + decodeOptions(framing) + QStringList{m_path});
        QVERIFY2(read.status == 0, read.err.constData());
        // The converter writes one JSON line per record, so the line count must equal the record
        // count: four for "0 N 1 | 2".
        QCOMPARE(read.out.count('\n'), m_ledger->records(expected).size());
        if (readByCobol) {
            QProcess peer;
            // The peer takes the framing's name as its command, except that a fixed file is read
            // with "read".
            peer.start(QStringLiteral(LEDGER_PEER),
                       {framing == "fixed" ? QStringLiteral("read") : framing, m_path});
            QVERIFY(peer.waitForFinished(30000));
            QCOMPARE(peer.exitCode(), 0);
            QCOMPARE(
                QString::fromLatin1(peer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                m_ledger->lines(expected));
        }
    }

    // Save As writes the records as they stand to the file whose path is typed, and shows it;
    // the file they came from is left as it was.
    void saveAsLeavesTheOriginal_data() {
        QTest::addColumn<QString>("framing");
        for (const char *framing : {"fixed", "rdw", "vb"})
            QTest::newRow(framing) << framing;
    }
    void saveAsLeavesTheOriginal() {
        QFETCH(QString, framing);
        QVERIFY(openFramed(framing));
        const QByteArray original = RecordWindowFixture::contents(m_path);
        // Counted from 1, so the record deleted is token 1 and "0 | 2" is left. In a VB file both
        // blocks stay, with one record each.
        window().goToRecord(2);
        QTest::keyClick(table(), Qt::Key_Delete, Qt::ControlModifier);
        const QString copy = m_fixture->path(QStringLiteral("copy.dat"));
        // Both helpers are set up before the shortcut, as the dialog runs and closes within the
        // key press; the next line already expects the path to have been typed.
        DialogTyper typer(copy);
        BoxAnswerer boxes(QMessageBox::Cancel);
        QTest::keyClick(table(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(typer.typed);
        // An empty list means no message box came up during the save.
        QCOMPARE(boxes.texts.join("/"), QString());
        QCOMPARE(RecordWindowFixture::contents(m_path), original);
        QCOMPARE(RecordWindowFixture::contents(copy).toHex(' '),
                 m_ledger->file(QStringLiteral("0 | 2"), framingOf(framing)).toHex(' '));
        // From here on the window works on the copy: its path, its title and the missing asterisk
        // all belong to the new file.
        QCOMPARE(window().recordFile()->path(), copy);
        QVERIFY(window().windowTitle().startsWith(QStringLiteral("copy.dat")));
        QVERIFY(!window().windowTitle().endsWith(u'*'));
        const CommareaRun read =
            runCommarea(QStringList{"decode"} + decodeOptions(framing) + QStringList{copy});
        QVERIFY2(read.status == 0, read.err.constData());
        QCOMPARE(read.out.count('\n'), 2);

        // The undo history outlives Save As, and the saved state is the one after the deletion.
        // Undoing it therefore brings the asterisk back, and redoing it takes the asterisk away.
        window().undoStack()->undo();
        QCOMPARE(shownRecords(window()), m_ledger->records(QStringLiteral("0 1 2")));
        QVERIFY(window().windowTitle().endsWith(u'*'));
        window().undoStack()->redo();
        QCOMPARE(shownRecords(window()), m_ledger->records(QStringLiteral("0 2")));
        QVERIFY(!window().windowTitle().endsWith(u'*'));
    }

    // What is exported is what the converter decodes of the same records saved: every record
    // shown when none is chosen, else the chosen ones; an edit not yet saved is in it.
    void exportIsWhatTheConverterWrites_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<QList<int>>("chosen");
        // An empty list of rows means that nothing is selected, so all the records are exported.
        QTest::newRow("JSON lines, fixed") << "json"
                                           << "fixed" << QList<int>{};
        QTest::newRow("CSV, fixed") << "csv"
                                    << "fixed" << QList<int>{};
        QTest::newRow("JSON lines, RDW, two chosen") << "json"
                                                     << "rdw" << QList<int>{0, 2};
        QTest::newRow("CSV, VB, two chosen") << "csv"
                                             << "vb" << QList<int>{1, 2};
        QTest::newRow("JSON lines, VB") << "json"
                                        << "vb" << QList<int>{};
    }
    void exportIsWhatTheConverterWrites() {
        QFETCH(QString, format);
        QFETCH(QString, framing);
        QFETCH(QList<int>, chosen);
        QVERIFY(openFramed(framing));
        window().goToRecord(2);
        // The value holds a comma, quotes and an apostrophe, so CSV has to quote the field and
        // JSON has to escape the quotes. It goes into the second record, row 1.
        QVERIFY(window().fieldModel()->setData(m_fixture->field(kHolder, FieldModel::Value),
                                               QStringLiteral("D'ARCY, \"Q\"")));
        if (!chosen.isEmpty())
            selectRows(chosen);
        const QString exported = m_fixture->path(QStringLiteral("records.") + format);
        auto *actions = window().findChild<RecordActions *>();
        // Exported before the save, so the new name can only come from the edit in memory. The
        // converter then reads the file once it is saved, and the two must agree byte for byte.
        QVERIFY(actions->exportTo(exported, format == "csv" ? converter::OutputFormat::Csv
                                                            : converter::OutputFormat::JsonLines));
        QVERIFY(window().save());
        const CommareaRun read = runCommarea(QStringList{"decode", "--format", format} +
                                             decodeOptions(framing) + QStringList{m_path});
        QVERIFY2(read.status == 0, read.err.constData());
        QVERIFY(read.out.contains("D'ARCY"));
        QByteArray expected = read.out;
        if (!chosen.isEmpty()) {
            const QByteArray end = format == "csv" ? "\r\n" : "\n";
            QList<QByteArray> lines = read.out.split('\n');
            expected = format == "csv" ? lines[0] + '\n' : QByteArray();
            const int first = format == "csv" ? 1 : 0;
            for (const int row : chosen)
                expected += lines[first + row] + '\n';
        }
        QCOMPARE(RecordWindowFixture::contents(exported), expected);
    }

    // Ctrl+C on rows of the table puts them on the clipboard as the converter's JSON lines,
    // beside their bytes.
    void copiedRowsAreJsonLines() {
        QVERIFY(openFramed(QStringLiteral("rdw")));
        selectRows({1, 2});
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
        const CommareaRun read =
            runCommarea(QStringList{"decode"} + decodeOptions("rdw") + QStringList{m_path});
        QCOMPARE(read.status, 0);
        const QList<QByteArray> lines = read.out.split('\n');
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), lines[1] + '\n' + lines[2] + '\n');
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(record_clipboard::kMimeType));
    }

    // A paste of what are not records of this layout is refused, said in the status bar, and
    // changes nothing.
    void pasteOfOtherDataIsRefused_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("told");
        QTest::newRow("text") << "text"
                              << "The clipboard holds no records.";
        QTest::newRow("not records") << "junk"
                                     << "The records on the clipboard cannot be read.";
        QTest::newRow("another layout")
            << "other"
            << "The records on the clipboard are of another layout than LEDGER-ENTRY's.";
        QTest::newRow("a record of another length")
            << "short"
            << "A record of 3 bytes cannot stand in ledger.fixed, whose records are "
               "74 bytes.";
    }
    void pasteOfOtherDataIsRefused() {
        QFETCH(QString, clipboard);
        QFETCH(QString, told);
        QVERIFY(openFramed(QStringLiteral("fixed")));
        // Made with new because the clipboard takes ownership in setMimeData(). The object
        // replaced further down never gets there, so it is deleted by hand.
        auto *data = new QMimeData;
        if (clipboard == "text") {
            data->setText(QStringLiteral("{}"));
        } else if (clipboard == "junk") {
            data->setData(record_clipboard::kMimeType, "junk");
        } else {
            // "short" uses the window's own layout, so the 3-byte record ABC is refused for its
            // length and not for its layout.
            const auto layout =
                clipboard == "other"
                    ? FieldLayout::fromFile(RecordWindowFixture::corpus("occurs_depending.cpy"),
                                            LayoutChoice())
                    : window().layout();
            delete data;
            data = record_clipboard::mimeData(*layout, {"ABC"}, "{}\n");
        }
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(table(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window().statusBar()->currentMessage(), told);
        // The three records are still there and the undo stack is empty, so a refused paste leaves
        // no step behind.
        QCOMPARE(window().recordFile()->count(), 3);
        QCOMPARE(window().undoStack()->count(), 0);
    }

    // A bad packed field is mended byte by byte in the hex view: its mark in the tree and the
    // table goes as the bytes read again.
    void overtypeMendsABadPackedField_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("spoiling");
        QTest::addColumn<QString>("mending");
        QTest::addColumn<QString>("mended");
        // Byte 30 is the first of the packed balance. Neither F nor A is a decimal digit, so FA
        // spoils it, and 00 gives the old value back.
        QTest::newRow("a digit") << 30 << "FA"
                                 << "00"
                                 << "-1499.75";
        // Byte 34 is the last of the field: the digit 5, then the sign. 7 is no sign, so 57 does
        // not read; 5C has a plus sign, which is why the mended value is 1499.75 and not -1499.75.
        QTest::newRow("the sign") << 34 << "57"
                                  << "5C"
                                  << "1499.75";
    }
    void overtypeMendsABadPackedField() {
        QFETCH(int, offset);
        QFETCH(QString, spoiling);
        QFETCH(QString, mending);
        QFETCH(QString, mended);
        QVERIFY(openFramed(QStringLiteral("fixed")));
        // Gives the mark of the field in the tree and that of the record in the table as a pair,
        // so one comparison shows that they agree.
        const auto bad = [this] {
            const QModelIndex cell =
                window().recordModel()->index(0, RecordTableModel::kProblemColumn);
            return std::pair(
                m_fixture->field(kBalance, FieldModel::Value).data(FieldModel::BadRole).toBool(),
                cell.data(RecordTableModel::BadRole).toBool());
        };
        QCOMPARE(bad(), std::pair(false, false));
        overtype(window().hexModel()->indexOf(offset), spoiling);
        QCOMPARE(bad(), std::pair(true, true));
        // Remembers the place in the undo stack after the spoiling. Going back to it later undoes
        // the mending alone, however many steps the two digits made.
        const int spoiled = window().undoStack()->index();
        overtype(window().hexModel()->indexOf(offset), mending);
        QCOMPARE(bad(), std::pair(false, false));
        QCOMPARE(m_fixture->value(kBalance), mended);
        window().undoStack()->setIndex(spoiled);
        QCOMPARE(bad(), std::pair(true, true));
        window().undoStack()->setIndex(0);
        QCOMPARE(bad(), std::pair(false, false));
    }

    // A key that no byte can be is refused, said in the status bar, and changes nothing.
    void overtypeRefusesWhatNoByteIs_data() {
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        // Latin-1 has no euro sign, so there is no byte to write for it.
        QTest::newRow("not in the code page") << true << "€"
                                              << "'€' is not in code page latin1";
        QTest::newRow("not a hex digit") << false << "g"
                                         << "'g' is not a hexadecimal digit";
    }
    void overtypeRefusesWhatNoByteIs() {
        QFETCH(bool, text);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QVERIFY(openFramed(QStringLiteral("fixed")));
        const QByteArray before = window().recordBytes();
        // Byte 12 is the target on either side; the flag picks whether it is typed as a character
        // or as hex digits.
        overtype(text ? window().hexModel()->textIndexOf(12) : window().hexModel()->indexOf(12),
                 typed);
        QCOMPARE(window().statusBar()->currentMessage(), told);
        QCOMPARE(window().recordBytes(), before);
        // A refused key must not leave an empty step on the undo stack either.
        QCOMPARE(window().undoStack()->count(), 0);
    }
};

QTEST_MAIN(TestRecordOperations)
#include "test_record_operations.moc"
