// SPDX-License-Identifier: MIT
#include "record_window/open_dialogs.h"
#include "record_window/unsaved_edits.h"
#include "record_window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QUndoStack>

namespace {

// Prefixes the 01 record's name, so a test row gives just the part below it. The part may itself
// be a path: "ACCOUNT-FLAGS.FLAG-FROZEN" becomes "ACCOUNT-STATUS.ACCOUNT-FLAGS.FLAG-FROZEN".
QString account(const char *field) {
    return QStringLiteral("ACCOUNT-STATUS.") + QLatin1StringView(field);
}

// Asks the index's own model, so one check serves both tree and table. An invalid index, or a
// model that does not answer the role, reads as not edited.
bool edited(const QModelIndex &index) {
    return index.data(UnsavedEdits::EditedRole).toBool();
}

} // namespace

// What the record window shows beside the values: the 88 levels a value meets, the edits not
// yet saved, and code pages by what they are for.
class TestRecordMarks : public QObject {
    Q_OBJECT

private slots:
    // The names must stand in the order the window lists them, joined by a comma and a space. They
    // come from conditions.cpy, so a change to its 88 levels has to be matched here.
    void conditionsBesideTheValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("names"); // empty: none met
        QTest::newRow("one value and a range")
            << account("ACCOUNT-TYPE") << QStringLiteral("P")
            << QStringLiteral("ACCOUNT-PERSONAL, ACCOUNT-LETTER");
        QTest::newRow("one of several values")
            << account("ACCOUNT-TYPE") << QStringLiteral("C")
            << QStringLiteral("ACCOUNT-BUSINESS, ACCOUNT-LETTER");
        // An empty list of names takes the other branch of the test, which looks for the absence
        // of any note.
        QTest::newRow("none met") << account("ACCOUNT-TYPE") << QStringLiteral("7") << QString();
        QTest::newRow("a negative range") << account("ACCOUNT-BALANCE") << QStringLiteral("-5")
                                          << QStringLiteral("BALANCE-NEGATIVE");
        QTest::newRow("the second range") << account("ACCOUNT-BALANCE") << QStringLiteral("150.5")
                                          << QStringLiteral("BALANCE-SMALL");
        QTest::newRow("past every range")
            << account("ACCOUNT-BALANCE") << QStringLiteral("1000") << QString();
        QTest::newRow("ZERO") << account("ACCOUNT-BALANCE") << QStringLiteral("0")
                              << QStringLiteral("BALANCE-ZERO");
        QTest::newRow("SPACE") << account("ACCOUNT-NOTE") << QString()
                               << QStringLiteral("NOTE-EMPTY");
        QTest::newRow("text that is not blank")
            << account("ACCOUNT-NOTE") << QStringLiteral("x") << QString();
        QTest::newRow("a digit in a group") << account("ACCOUNT-FLAGS.FLAG-FROZEN")
                                            << QStringLiteral("1") << QStringLiteral("IS-FROZEN");
    }
    // Types the value into the field, then reads back the text shown for it, which is the value
    // with any condition names after it in parentheses.
    void conditionsBesideTheValue() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, names);
        RecordWindowFixture fixture;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("conditions.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.showWindow());
        fixture.typeValue(field, typed);
        const QString shown = fixture.value(field);
        // The empty case needs its own check, as an empty list put into the pattern would ask for
        // "  ()". For P the text has to end in "  (ACCOUNT-PERSONAL, ACCOUNT-LETTER)".
        if (names.isEmpty())
            QVERIFY2(!shown.contains(QStringLiteral("  (")), qPrintable(shown));
        else
            QVERIFY2(shown.endsWith(QStringLiteral("  (%1)").arg(names)), qPrintable(shown));
    }

    // The editor of a field with 88 levels offers each one-value level; a choice is its value.
    void editorOffersTheConditions() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.window->openCopybook(RecordWindowFixture::corpus("conditions.cpy"),
                                             RecordWindowFixture::gnucobol()));
        QVERIFY(fixture.showWindow());
        QTreeView *tree = fixture.window->tree();
        tree->setFocus(Qt::TabFocusReason);
        // F2 acts on the current index, so the field must be made current before the key is sent.
        tree->setCurrentIndex(fixture.field(account("ACCOUNT-TYPE")));
        QTest::keyClick(tree, Qt::Key_F2);
        auto *box = tree->findChild<QComboBox *>(QStringLiteral("valueChoices"));
        QVERIFY(box && box->isVisible());
        // The focus may sit on the box itself or on a child of it, such as a line edit; either
        // will do.
        QVERIFY(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
        QStringList offered;
        for (int at = 0; at < box->count(); ++at)
            offered << box->itemText(at);
        // ACCOUNT-LETTER is not offered, though P and C both meet it, and ACCOUNT-BUSINESS is
        // offered under B alone, though C meets it too. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(offered, (QStringList{QStringLiteral("P — ACCOUNT-PERSONAL"),
                                       QStringLiteral("B — ACCOUNT-BUSINESS")}));
        // Entry 1 is B. Return goes to whichever widget has the focus, since that may be a child
        // of the box.
        box->setCurrentIndex(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Waits, because the editor may close and hand back the focus only once further events
        // have run.
        QTRY_COMPARE(QApplication::focusWidget(), tree);
        QVERIFY2(fixture.value(account("ACCOUNT-TYPE")).startsWith(QStringLiteral("\"B\"")),
                 qPrintable(fixture.value(account("ACCOUNT-TYPE"))));
    }

    // An edited value is marked, in the tree and in the table, while its bytes differ from
    // those saved: undone, it is not; saved, it is not, and the status bar says so.
    void editsMarkedUntilSaved() {
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        const QString holder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");
        // These indexes are taken once and read again after typing, undo, redo and save, so those
        // steps must leave rows and columns where they are.
        const QModelIndex value = fixture.field(holder, FieldModel::Value);
        const QModelIndex other =
            fixture.field(QStringLiteral("LEDGER-ENTRY.LEDGER-ACCOUNT"), FieldModel::Value);
        RecordTableModel *table = fixture.window->recordModel();
        const QModelIndex cell = table->index(0, table->columnOf(holder));
        QVERIFY(!edited(value) && !edited(cell));

        fixture.typeValue(holder, QStringLiteral("KIM"));
        QVERIFY(edited(value));
        QVERIFY(edited(cell));
        // The mark belongs to one field of one record: another field of the same record stays
        // unmarked, and so does the same column in the next row.
        QVERIFY(!edited(other));
        QVERIFY(!edited(table->index(1, table->columnOf(holder))));
        fixture.window->undoStack()->undo();
        QVERIFY(!edited(value) && !edited(cell));
        fixture.window->undoStack()->redo();
        QVERIFY(edited(value) && edited(cell));

        auto *said = fixture.window->findChild<QLabel *>(QStringLiteral("saveStatus"));
        // Visibility is asked relative to the window, so the answer does not depend on the window
        // being on screen. The label has to start hidden for its appearance after the save to mean
        // anything.
        QVERIFY(said && !said->isVisibleTo(fixture.window.get()));
        QVERIFY(fixture.window->save());
        QVERIFY(!edited(value) && !edited(cell));
        QVERIFY(said->isVisibleTo(fixture.window.get()));
        QCOMPARE(said->text(), QStringLiteral("Saved to ledger.dat"));
        // The next edit must hide the message again, since the file no longer matches what is
        // shown.
        fixture.typeValue(holder, QStringLiteral("LEE"));
        QVERIFY(!said->isVisibleTo(fixture.window.get()));
    }

    // A code page the user did not choose follows the dialect; one chosen, here or on the
    // command line, stays. Each is offered with what it is for.
    void codePageFollowsTheDialect_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("startDialect");
        QTest::addColumn<bool>("userChooses"); // the page after the one shown
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen"); // as the dialog hands it on
        // The last column is empty when the user chose nothing: the dialog shows latin1 for the
        // dialect but hands on no code page of its own.
        QTest::newRow("to GnuCOBOL's")
            << QString() << QStringLiteral("ibm") << false << QStringLiteral("gnucobol")
            << QStringLiteral("latin1") << QString();
        QTest::newRow("back to the mainframe's")
            << QString() << QStringLiteral("gnucobol") << false << QStringLiteral("ibm")
            << QStringLiteral("037") << QString();
        // One press of Down goes from 037 to 273, so this row relies on 273 standing right after
        // 037 in the list.
        QTest::newRow("chosen here")
            << QString() << QStringLiteral("ibm") << true << QStringLiteral("gnucobol")
            << QStringLiteral("273") << QStringLiteral("273");
        QTest::newRow("given before")
            << QStringLiteral("1140") << QStringLiteral("ibm") << false
            << QStringLiteral("gnucobol") << QStringLiteral("1140") << QStringLiteral("1140");
    }
    void codePageFollowsTheDialect() {
        QFETCH(QString, given);
        QFETCH(QString, startDialect);
        QFETCH(bool, userChooses);
        QFETCH(QString, dialect);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        LayoutChoice choice;
        choice.codePage = given;
        choice.dialect = startDialect;
        // The dialog is neither shown nor executed; its boxes are found by object name and worked
        // directly.
        CopybookDialog dialog(QString(), choice);
        auto *page = dialog.findChild<QComboBox *>(QStringLiteral("codePage"));
        auto *compiler = dialog.findChild<QComboBox *>(QStringLiteral("dialect"));
        QVERIFY(page && compiler);
        // An entry holds the bare page name as its data and the longer label as its text. A
        // missing page would give an empty text and fail here.
        QCOMPARE(page->itemText(page->findData(QStringLiteral("037"))),
                 QStringLiteral("037 — EBCDIC, USA and Canada"));
        // Qt sends a combo box's activated signal for a user's choice but not for setCurrentIndex,
        // so a key press stands in for the user.
        if (userChooses)
            QTest::keyClick(page, Qt::Key_Down);
        compiler->setCurrentIndex(compiler->findText(dialect));
        QCOMPARE(page->currentData().toString(), shown);
        // The field keeps what was chosen, possibly nothing, while codePageName() gives the page
        // in force: empty and latin1 in the first row.
        QCOMPARE(dialog.choice().codePage, chosen);
        QCOMPARE(dialog.choice().codePageName(), shown);
    }
};

QTEST_MAIN(TestRecordMarks)
#include "test_record_marks.moc"
