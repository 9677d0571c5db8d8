// SPDX-License-Identifier: MIT
#include "commarea_menu.h"
#include "form1_fixture.h"
#include "record_window/field_model.h"
#include "record_window/field_window.h"
#include "support/context_menu.h"
#include "support/own_settings.h"
#include "workflow/commarea_actions.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

namespace {

const QString kName = QStringLiteral("SAMPLE-COMMAREA.SAMPLE-NAME");

void activate(QWidget &window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// Tab from "Build Business Object", where Build CommArea leaves the focus, to the CommArea line.
bool tabToTheCommAreaLine(Form1Fixture &window) {
    window.key(Qt::Key_Tab);
    window.key(Qt::Key_Tab);
    return window.focusName() == u"lblCommAreaContent";
}

} // namespace

// Form1's CommArea line and the window of its fields, with the keyboard alone.
class TestCommAreaKeyboard : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();
    const OwnSettings m_settings;

    // Show Fields… chosen from the menu that the key opens on the CommArea line.
    static FieldWindow *showFieldsByKeys(Form1Fixture &window) {
        if (!tabToTheCommAreaLine(window))
            qFatal("Tab did not reach the CommArea line");
        ContextMenuAnswerer menu(QStringLiteral("Show Fields…"));
        window.key(Qt::Key_F10, Qt::ShiftModifier);
        FieldWindow *fields = window.form.findChild<CommAreaActions *>()->fieldWindow();
        if (!menu.answered() || !fields || !QTest::qWaitForWindowExposed(fields))
            qFatal("the field window did not open");
        return fields;
    }

    // F2 on the field's row, the text typed over its value, and Enter.
    static void typeValue(FieldWindow *fields, const QString &path, const QString &text) {
        activate(*fields);
        QTreeView *tree = fields->tree();
        tree->setFocus(Qt::TabFocusReason);
        tree->setCurrentIndex(fields->fieldModel()->indexOfPath(path));
        QTest::keyClick(tree, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), tree);
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // Once there is a CommArea its line is the stop after the buttons, either way round, and
    // is framed while it has the focus. Build CommArea leaves the focus on "Build Business
    // Object"; leaving the name box re-arms "Build CommArea".
    void tabReachesTheCommAreaLine_data() {
        QTest::addColumn<int>("tabsFirst");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("visited");
        QTest::newRow("Tab") << 0 << int(Qt::Key_Tab)
                             << QStringList{"cmdQuit", "lblCommAreaContent", "txtName"};
        QTest::newRow("Shift+Tab from the name")
            << 3 << int(Qt::Key_Backtab)
            << QStringList{"lblCommAreaContent", "cmdQuit", "cmdBuildComm"};
    }
    void tabReachesTheCommAreaLine() {
        QFETCH(int, tabsFirst);
        QFETCH(int, key);
        QFETCH(QStringList, visited);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        QCOMPARE(window.focusName(), QStringLiteral("cmdBuildBO"));
        for (int tab = 0; tab < tabsFirst; ++tab)
            window.key(Qt::Key_Tab);
        QWidget *line = window.control("lblCommAreaContent");
        const QImage unfocused = line->grab().toImage();
        QStringList seen;
        for (qsizetype step = 0; step < visited.size(); ++step) {
            window.key(Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << window.focusName();
            if (seen.last() == u"lblCommAreaContent")
                QVERIFY(line->grab().toImage() != unfocused);
        }
        QCOMPARE(seen, visited);
    }

    // Shift+F10 and the menu key open the line's menu, whose commands are then the keys'.
    void keyOpensTheCommAreaMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void keyOpensTheCommAreaMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        QVERIFY(tabToTheCommAreaLine(window));
        ContextMenuAnswerer menu(QStringLiteral("Show Fields…"));
        window.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(menu.answered());
        QCOMPARE(menu.commands.size(), 5);
        QTRY_VERIFY(window.form.findChild<CommAreaActions *>()->fieldWindow());
        QVERIFY(window.form.findChild<CommAreaActions *>()->fieldWindow()->isVisible());
    }

    // Esc, on the line or in any pane of the field window, closes neither window.
    void escapeClosesNoWindow() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        FieldWindow *fields = showFieldsByKeys(window);
        activate(window.form);
        QTRY_COMPARE(window.focusName(), QStringLiteral("lblCommAreaContent"));
        window.key(Qt::Key_Escape);
        activate(*fields);
        for (QWidget *pane :
             {static_cast<QWidget *>(fields->tree()), static_cast<QWidget *>(fields->hexView())}) {
            pane->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pane, Qt::Key_Escape);
        }
        QVERIFY(window.form.isVisible());
        QVERIFY(fields->isVisible());
    }

    // An edit in the field window is an edit of Form1's CommArea: its line shows it, Build
    // Business Object reads it, and Undo takes it back there too. Nothing is left unsaved.
    void fieldEditReachesTheCommArea() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        const QByteArray built = bufferData(window);
        FieldWindow *fields = showFieldsByKeys(window);
        typeValue(fields, kName, QStringLiteral("Ann Lee"));
        QCOMPARE(fields->undoStack()->count(), 1);
        const QByteArray edited = fields->recordBytes();
        QVERIFY(edited != built);
        QCOMPARE(bufferData(window), edited);
        QCOMPARE(window.caption("lblCommAreaContent"), hexLine(edited));
        QVERIFY(!fields->windowTitle().endsWith(u'*'));

        activate(window.form);
        QVERIFY(window.enabled("cmdBuildBO"));
        window.click("cmdBuildBO");
        QVERIFY(window.caption("lblBO2Content").startsWith(QStringLiteral("Ann Lee |")));

        activate(*fields);
        QTest::keyClick(fields->tree(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fields->recordBytes(), built);
        QCOMPARE(bufferData(window), built);
        QCOMPARE(window.caption("lblCommAreaContent"), hexLine(built));
        activate(window.form);
        window.click("cmdBuildBO");
        QVERIFY(window.caption("lblBO2Content").startsWith(QStringLiteral("Your Name |")));

        // The edit is held by Form1: the window closes without asking.
        activate(*fields);
        QTest::keyClick(fields->tree(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(bufferData(window), edited);
        QTest::keyClick(fields->tree(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!fields->isVisible());
    }
};

QTEST_MAIN(TestCommAreaKeyboard)
#include "test_commarea_keyboard.moc"
