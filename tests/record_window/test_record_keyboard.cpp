// SPDX-License-Identifier: MIT
#include "record_window/focus_frame.h"
#include "record_window_fixture.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QUndoStack>

namespace {

const QString kHolder = QStringLiteral("LEDGER-ENTRY.LEDGER-HOLDER");

enum Pane { Table, Tree, Bytes };

QAbstractItemView *pane(const FieldWindow &window, int which) {
    switch (which) {
    case Table:
        return window.recordView();
    case Tree:
        return window.tree();
    default:
        return window.hexView();
    }
}

// The frame's colour halfway down its left edge.
QColor frameColour(FocusFrame &frame) {
    const QImage image = frame.grab().toImage();
    return image.pixelColor(FocusFrame::kWidth / 2, image.height() / 2);
}

// Down to the holder's row in the tree, right to the holder's column in the table.
void toTheHolder(QAbstractItemView *view, int which) {
    for (int step = 0; step < 2; ++step)
        QTest::keyClick(view, which == Tree ? Qt::Key_Down : Qt::Key_Right);
}

int distance(const QColor &one, const QColor &other) {
    return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) +
           std::abs(one.blue() - other.blue());
}

// The style of the application for as long as it lives, and the one before it after.
class StyleInUse {
public:
    explicit StyleInUse(const QString &name) : m_before(QApplication::style()->name()) {
        if (!name.isEmpty())
            QApplication::setStyle(QStyleFactory::create(name));
    }
    ~StyleInUse() { QApplication::setStyle(QStyleFactory::create(m_before)); }

private:
    QString m_before;
};

} // namespace

// The record window driven by the keyboard alone: Esc cancels and closes nothing, Ctrl+W
// closes, F2 and Return edit the current value, and the pane the keys go to is framed.
class TestRecordKeyboard : public QObject {
    Q_OBJECT

private slots:
    void escapeClosesNothing_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("editing");
        QTest::newRow("table") << int(Table) << false;
        QTest::newRow("table, editing") << int(Table) << true;
        QTest::newRow("tree") << int(Tree) << false;
        QTest::newRow("tree, editing") << int(Tree) << true;
        QTest::newRow("bytes") << int(Bytes) << false;
    }
    void escapeClosesNothing() {
        QFETCH(int, which);
        QFETCH(bool, editing);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QAbstractItemView *view = pane(*fixture.window, which);
        view->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        if (editing) {
            toTheHolder(view, which);
            QTest::keyClick(view, Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != view);
            QTest::keyClicks(editor, QStringLiteral("77"));
            QTest::keyClick(editor, Qt::Key_Escape);
            QTRY_COMPARE(QApplication::focusWidget(), view);
        }
        // Once more, as a user does who is not sure the first one took.
        QTest::keyClick(view, Qt::Key_Escape);
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(fixture.window->isVisible());
        QCOMPARE(fixture.window->undoStack()->count(), 0);
        QCOMPARE(QApplication::focusWidget(), view);

        QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!fixture.window->isVisible());
    }

    // Moved to by the arrows, the current cell is the value's; F2 and Return open its editor,
    // in the tree as in the table.
    void keysEditTheCurrentValue_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("key");
        QTest::newRow("F2 in the tree") << int(Tree) << int(Qt::Key_F2);
        QTest::newRow("Return in the tree") << int(Tree) << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in the tree") << int(Tree) << int(Qt::Key_Enter);
        QTest::newRow("Return in the table") << int(Table) << int(Qt::Key_Return);
        QTest::newRow("F2 in the table") << int(Table) << int(Qt::Key_F2);
    }
    void keysEditTheCurrentValue() {
        QFETCH(int, which);
        QFETCH(int, key);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        QAbstractItemView *view = pane(*fixture.window, which);
        view->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), view);
        toTheHolder(view, which);
        QTest::keyClick(view, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(editor, "no editor opened");
        QCOMPARE(editor->text(), QStringLiteral("ANNE ONEIL"));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("KIM"));
        QTest::keyClick(editor, Qt::Key(key == Qt::Key_F2 ? Qt::Key_Return : key));
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QCOMPARE(fixture.value(kHolder), QStringLiteral("\"KIM\""));
        QCOMPARE(fixture.window->undoStack()->count(), 1);
        // The Return that ended the edit opened no other.
        QVERIFY(!view->indexWidget(view->currentIndex()));
    }

    // The pane that has the keyboard is framed in a colour far from the others', in each style.
    void focusedPaneIsFramed_data() {
        QTest::addColumn<QString>("style");
        QTest::newRow("default") << QString();
        for (const QString &name : {QStringLiteral("Fusion"), QStringLiteral("Windows")})
            if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
                QTest::newRow(qPrintable(name)) << name;
    }
    void focusedPaneIsFramed() {
        QFETCH(QString, style);
        const StyleInUse using_(style);
        RecordWindowFixture fixture;
        QVERIFY(fixture.openLedger());
        QVERIFY(fixture.showWindow());
        for (const int which : {Table, Tree, Bytes}) {
            QAbstractItemView *view = pane(*fixture.window, which);
            auto *frame = qobject_cast<FocusFrame *>(view->parentWidget());
            QVERIFY(frame);
            QAbstractItemView *other = pane(*fixture.window, (which + 1) % 3);
            other->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), other);
            const QColor without = frameColour(*frame);
            view->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), view);
            const QColor with = frameColour(*frame);
            QVERIFY2(distance(with, without) >= 96,
                     qPrintable(QStringLiteral("%1 against %2").arg(with.name(), without.name())));
        }
    }
};

QTEST_MAIN(TestRecordKeyboard)
#include "test_record_keyboard.moc"
