// SPDX-License-Identifier: MIT
#include "framed.h"
#include "keyboard_steps.h"
#include "message_box_answerer.h"
#include "record_window/field_model.h"
#include "record_window/field_window.h"
#include "record_window/hex_model.h"
#include "record_window/record_table_model.h"
#include "record_window_fixture.h"
#include "xdotool.h"

#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

namespace {

using keyboard_steps::kTimeout;
using keyboard_steps::typeText;

// Builds the dotted path by which the fixture and the table model look a field up: "LEDGER-BRANCH"
// becomes "LEDGER-ENTRY.LEDGER-BRANCH".
QString ledger(const char *field) {
    return QStringLiteral("LEDGER-ENTRY.") + QLatin1StringView(field);
}

// visualRect() is in viewport coordinates, so the viewport and not the view maps it to the screen;
// the view's own origin would be off by its header and frame. The index must already be scrolled
// into sight. True means only that xdotool ran, so callers wait for the click's effect themselves.
bool clickAt(const QAbstractItemView *view, const QModelIndex &index) {
    const QPoint at = view->viewport()->mapToGlobal(view->visualRect(index).center());
    return xdotool::run({QStringLiteral("mousemove"), QString::number(at.x()),
                         QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

// The record window on a real X server, driven by real keys and clicks: a copybook of the
// corpus and GnuCOBOL's records opened through the File menu's dialogs, three fields edited
// and one refused, undo and redo, and the saved file read back by GnuCOBOL.
class TestRecordWindowX11 : public QObject {
    Q_OBJECT

private:
    // A click on the field's value, F2, the text typed over it, and Enter.
    static bool typeValue(RecordWindowFixture &fixture, const QString &field, const QString &text) {
        QTreeView *tree = fixture.window->tree();
        const QModelIndex value = fixture.field(field, FieldModel::Value);
        tree->scrollTo(value);
        // F2 edits the current index, so the click must have reached Qt before the key is sent.
        if (!clickAt(tree, value) ||
            !QTest::qWaitFor([&] { return tree->currentIndex() == value; }, kTimeout))
            return false;
        // While an editor is open indexWidget() returns it, so non-null means the typing has
        // somewhere to go and null again means Enter has closed it. Ctrl+A selects the old text so
        // that the new text replaces it. True does not mean that the value was accepted: a refused
        // one also ends with the editor closed.
        return xdotool::key(QStringLiteral("F2")) &&
               QTest::qWaitFor([&] { return tree->indexWidget(value) != nullptr; }, kTimeout) &&
               xdotool::key(QStringLiteral("ctrl+a")) && typeText(text) &&
               xdotool::key(QStringLiteral("Return")) &&
               QTest::qWaitFor([&] { return tree->indexWidget(value) == nullptr; }, kTimeout);
    }

private slots:
    void editSaveAndReadBackInCobol() {
        RecordWindowFixture fixture;
        FieldWindow *window = fixture.window.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(framed(*window, kTimeout));
        QVERIFY(keyboard_steps::activate(window));

        // The copybook in GnuCOBOL's dialect: path, Browse, format, record, code page, dialect.
        QVERIFY(keyboard_steps::answerDialog(
            QStringLiteral("ctrl+o"),
            {QStringLiteral("=") + RecordWindowFixture::corpus("ledger_entry.cpy"),
             QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
             QStringLiteral("Tab"), QStringLiteral("=latin1"), QStringLiteral("Tab"),
             QStringLiteral("=gnucobol"), QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(window->layout()->record(), kTimeout);
        // The dialog is filled by counting Tab presses, so these two checks also show that the
        // texts landed in the intended controls.
        QCOMPARE(window->layout()->choice().dialect, QStringLiteral("gnucobol"));
        QCOMPARE(window->layout()->choice().codePage, QStringLiteral("latin1"));
        // The input focus has to be back on the window after the dialog closes, or the next
        // shortcut goes elsewhere.
        QVERIFY(keyboard_steps::activate(window));
        QVERIFY(keyboard_steps::answerDialog(
            QStringLiteral("ctrl+shift+o"),
            {QStringLiteral("=") + fixture.ledgerPath(), QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(window->recordFile(), kTimeout);
        QCOMPARE(window->recordModel()->rowCount(), 3);
        QVERIFY(keyboard_steps::activate(window));

        // At the first size every column of the tree lies within it.
        const QHeaderView *header = window->tree()->header();
        for (int column = 0; column < FieldModel::ColumnCount; ++column)
            QVERIFY2(header->sectionPosition(column) + header->sectionSize(column) <=
                         window->tree()->viewport()->width(),
                     qPrintable(QStringLiteral("column %1").arg(column)));

        // The second record, chosen in the table.
        RecordTableModel *records = window->recordModel();
        // Rows count from 0, so row 1 is the second record.
        QVERIFY(clickAt(window->recordView(),
                        records->index(1, records->columnOf(ledger("LEDGER-HOLDER")))));
        QTRY_COMPARE_WITH_TIMEOUT(window->currentRecord(), 1, kTimeout);

        QVERIFY(typeValue(fixture, ledger("LEDGER-HOLDER"), QStringLiteral("DANA EVANS")));
        // The model shows text values in quotes, though they are typed without them; the numbers
        // below have none.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.value(ledger("LEDGER-HOLDER")),
                                  QStringLiteral("\"DANA EVANS\""), kTimeout);
        QVERIFY(typeValue(fixture, ledger("LEDGER-BALANCE"), QStringLiteral("-31.41")));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.value(ledger("LEDGER-BALANCE")), QStringLiteral("-31.41"),
                                  kTimeout);
        QVERIFY(typeValue(fixture, ledger("LEDGER-BRANCH"), QStringLiteral("777")));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.value(ledger("LEDGER-BRANCH")), QStringLiteral("777"),
                                  kTimeout);
        // One undo command for each edit, so a single Ctrl+Z later takes back the branch alone.
        QCOMPARE(window->undoStack()->count(), 3);

        // A refused value leaves the bytes as they were.
        const QByteArray edited = window->recordBytes();
        {
            // Must exist before the typing starts, since the box appears while typeValue() is
            // still running. The value has five digits and PIC 9(4) holds four.
            MessageBoxAnswerer boxes;
            QVERIFY(typeValue(fixture, ledger("LEDGER-BRANCH"), QStringLiteral("12345")));
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, kTimeout);
            // A modal box still open would keep the undo keys from the window.
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kTimeout);
            QVERIFY2(boxes.shown.first().text.startsWith(
                         QStringLiteral("LEDGER-BRANCH (PIC 9(4) COMP): ")),
                     qPrintable(boxes.shown.first().text));
        }
        QCOMPARE(window->recordBytes(), edited);
        QCOMPARE(window->hexModel()->bytes(), edited);
        QCOMPARE(fixture.value(ledger("LEDGER-BRANCH")), QStringLiteral("777"));

        // Undo gives the branch its bytes back; redo the edit.
        QVERIFY(keyboard_steps::activate(window));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+z")));
        // The undo goes from 777 straight to 102, so the refused 12345 left no command on the
        // stack.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.value(ledger("LEDGER-BRANCH")), QStringLiteral("102"),
                                  kTimeout);
        // The branch is a two-byte big-endian binary at offset 40: 102 is 0x0066.
        QCOMPARE(window->recordBytes().mid(40, 2), QByteArray::fromHex("0066"));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+shift+z")));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.value(ledger("LEDGER-BRANCH")), QStringLiteral("777"),
                                  kTimeout);

        QVERIFY(xdotool::key(QStringLiteral("ctrl+s")));
        // The edits left the stack unclean, so its turning clean marks the save as done; reading
        // the file sooner could find the old bytes.
        QTRY_VERIFY_WITH_TIMEOUT(window->undoStack()->isClean(), kTimeout);
        const QStringList read = RecordWindowFixture::readBack(fixture.ledgerPath());
        // indexOf() matches whole lines, so the blanks that pad the account to ten characters
        // count. It gives -1 when nothing matches, and 0 would put this record where the first
        // belongs.
        const int second = int(read.indexOf(QStringLiteral("ACCOUNT=ACC-2     ")));
        QVERIFY2(second > 0, qPrintable(read.join(u'\n')));
        // POSTINGS and SEQUENCE were not edited; their values show that the edits stayed within
        // their own fields.
        QCOMPARE(read.mid(second, 6),
                 (QStringList{"ACCOUNT=ACC-2     ", "HOLDER=DANA EVANS", "BALANCE=-31.41",
                              "POSTINGS=14", "BRANCH=777", "SEQUENCE=-2000"}));
        // The first record must come through the save unchanged.
        QCOMPARE(read.mid(0, 2), (QStringList{"ACCOUNT=ACC-1     ", "HOLDER=ANNE ONEIL"}));
    }
};

QTEST_MAIN(TestRecordWindowX11)
#include "test_record_window_x11.moc"
