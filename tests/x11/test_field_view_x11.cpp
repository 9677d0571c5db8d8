// SPDX-License-Identifier: MIT
#include "form1_fixture.h"
#include "framed.h"
#include "keyboard_steps.h"
#include "record_window/field_model.h"
#include "record_window/field_window.h"
#include "record_window/hex_model.h"
#include "support/own_settings.h"
#include "workflow/commarea_actions.h"
#include "xdotool.h"

#include <QLocale>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Generous: the X server, xdotool and Qt all take their turn.
constexpr int kTimeout = 10000;

// Qt's global coordinates go to xdotool unchanged as screen pixels, so the two agree only while Qt
// applies no scale factor.
bool moveTo(const QPoint &global) {
    return xdotool::run(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Move and click go in one xdotool command, so the pointer is on the spot before the button is
// pressed. Button 1 is the left one and 3 the right. True means only that xdotool ran well: the
// program handles the click later, so callers wait for its effect.
bool clickAt(const QPoint &global, int button = 1) {
    return xdotool::run({QStringLiteral("mousemove"), QString::number(global.x()),
                         QString::number(global.y()), QStringLiteral("click"),
                         QString::number(button)});
}

QPoint centreOf(const QWidget *widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// visualRect() counts from the viewport's corner, not the view's, so the viewport does the
// mapping; going through the view would be off by its frame and header. The item must be scrolled
// into view, or the point falls outside it.
QPoint centreOf(const QAbstractItemView *view, const QModelIndex &index) {
    return view->viewport()->mapToGlobal(view->visualRect(index).center());
}

// Answers the next context menu with real input once it shows: a click on the command, or
// Esc when none is named, or the key given. It runs from a timer, since the menu runs an event
// loop of its own while the test waits beneath it.
class MenuClicker {
public:
    explicit MenuClicker(QString command, std::function<void()> whileOpen = {})
        : m_command(std::move(command)), m_whileOpen(std::move(whileOpen)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }
    // A command chosen with the keyboard: its letter, as xdotool names the key.
    static std::unique_ptr<MenuClicker> byKey(const QString &key) {
        auto clicker = std::make_unique<MenuClicker>(QString());
        clicker->m_key = key;
        return clicker;
    }

    // Set as soon as a menu is met, even if the answer then fails, so a test waits for this first
    // and checks failed afterwards.
    bool answered = false;
    bool failed = false;

private:
    void tick() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        m_timer.stop();
        if (m_whileOpen)
            m_whileOpen();
        answered = true;
        if (m_command.isEmpty()) {
            failed = !xdotool::key(m_key.isEmpty() ? QStringLiteral("Escape") : m_key);
            return;
        }
        for (QAction *action : menu->actions()) {
            if (QString(action->text()).remove(u'&') == m_command) {
                failed = !clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
                return;
            }
        }
        failed = true;
        menu->close();
    }

    QString m_command;
    QString m_key;
    std::function<void()> m_whileOpen;
    QTimer m_timer;
};

} // namespace

// The CommArea line's menu, tooltip and field window on a real X server, with real input.
class TestFieldViewX11 : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();
    const OwnSettings m_settings;

    static bool rightClickCommArea(Form1Fixture &window) {
        return clickAt(centreOf(window.control("lblCommAreaContent")), 3);
    }

    // The model is a tree with the record as its top row and the fields as its children. A
    // negative row gives the record itself; row 1 gives the second field.
    static QModelIndex fieldRow(FieldWindow *fields, int row) {
        const QModelIndex record = fields->fieldModel()->index(0, 0);
        return row < 0 ? record : fields->fieldModel()->index(row, 0, record);
    }

    // Empty unless exactly one row is selected, so a comparison with a field's name also proves
    // that nothing else is selected.
    static QString selectedField(FieldWindow *fields) {
        const QModelIndexList rows = fields->tree()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().siblingAtColumn(FieldModel::Name).data().toString()
                                : QString();
    }

    // The field window that Show Fields… opened, once it shows where the window manager put
    // it; null when it does not.
    static FieldWindow *shownFieldWindow(Form1Fixture &window) {
        FieldWindow *fields = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                fields = window.form.findChild<CommAreaActions *>()->fieldWindow();
                return fields && fields->isVisible();
            },
            kTimeout);
        return shown && QTest::qWaitForWindowExposed(fields) && framed(*fields, kTimeout) ? fields
                                                                                          : nullptr;
    }

    static bool marked(FieldWindow *fields, int offset) {
        return fields->hexModel()->indexOf(offset).data(HexModel::MarkedRole).toBool();
    }

private slots:
    // The expected captions hold dates with English month names, such as "01 Jan 1996", whatever
    // the locale of the machine.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // A real right click opens the menu while a text box holds a new entry: no focus moves
    // that the box reports, so its handler does not run, and Esc gives the box its focus back.
    void menuLeavesTheTextBoxAlone() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(xdotool::click(window.control("txtName")));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+a")));
        QVERIFY(xdotool::type(QStringLiteral("Lee")));
        // xdotool returns before the box has handled the keys, so the menu is opened only once the
        // whole entry is there.
        QTRY_COMPARE_WITH_TIMEOUT(window.caption("txtName"), QStringLiteral("Lee"), kTimeout);
        QString nameWhileOpen;
        MenuClicker menu({}, [&] {
            nameWhileOpen = window.form.state().objBO1.get(QStringLiteral("Name")).toString();
        });
        QVERIFY(rightClickCommArea(window));
        QTRY_VERIFY_WITH_TIMEOUT(menu.answered, kTimeout);
        QVERIFY(!menu.failed);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("txtName"), kTimeout);
        // Had the box's handler run when the menu opened, the object would already hold "Lee".
        QCOMPARE(nameWhileOpen, QStringLiteral("Your Name"));
        QCOMPARE(window.form.state().objBO1.get(QStringLiteral("Name")).toString(),
                 QStringLiteral("Your Name"));
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
        QCOMPARE(window.caption("txtName"), QStringLiteral("Lee"));
    }

    void hoverShowsTheFields() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(xdotool::click(window.control("cmdBuildComm")));
        QWidget *line = window.control("lblCommAreaContent");
        QTRY_VERIFY_WITH_TIMEOUT(!line->toolTip().isEmpty(), kTimeout);
        QVERIFY(moveTo(centreOf(line)));
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), kTimeout);
        QCOMPARE(QToolTip::text(), line->toolTip());
        // The bytes are the start of the default name in EBCDIC: E8 96 A4 99 40 is "Your" and a
        // space.
        QVERIFY(QToolTip::text().startsWith(
            QStringLiteral("SAMPLE-NAME, offset 0, length 30, PIC X(30): E8 96 A4 99 40")));
    }

    // The field window opens beside Form1 from the menu; clicks and keys select fields and
    // bytes, each marking the other.
    void fieldWindowByMouseAndKeys() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(xdotool::click(window.control("cmdBuildComm")));
        QTRY_VERIFY_WITH_TIMEOUT(window.enabled("cmdBuildBO"), kTimeout);
        MenuClicker menu(QStringLiteral("Show Fields…"));
        QVERIFY(rightClickCommArea(window));
        QTRY_VERIFY_WITH_TIMEOUT(menu.answered, kTimeout);
        QVERIFY(!menu.failed);
        FieldWindow *fields = shownFieldWindow(window);
        QVERIFY(fields);
        // Beside Form1, to its right or below it, where the screen has room.
        const QRect form = window.form.frameGeometry();
        const QRect beside = fields->frameGeometry();
        QVERIFY(!beside.intersects(form));
        QVERIFY(beside.left() > form.right() || beside.top() > form.bottom());
        QVERIFY(fields->screen()->geometry().contains(beside));

        QVERIFY(clickAt(centreOf(fields->tree(), fieldRow(fields, 1))));
        QTRY_COMPARE_WITH_TIMEOUT(selectedField(fields), QStringLiteral("SAMPLE-DATE-OF-BIRTH"),
                                  kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(marked(fields, 30) && marked(fields, 34), kTimeout);
        QVERIFY(!marked(fields, 29));
        QVERIFY(!marked(fields, 35));

        QVERIFY(xdotool::key(QStringLiteral("Down")));
        QTRY_COMPARE_WITH_TIMEOUT(selectedField(fields), QStringLiteral("SAMPLE-YEARS-SERVICE"),
                                  kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(marked(fields, 35) && marked(fields, 36), kTimeout);

        QVERIFY(clickAt(centreOf(fields->hexView(), fields->hexModel()->indexOf(20))));
        QTRY_COMPARE_WITH_TIMEOUT(selectedField(fields), QStringLiteral("SAMPLE-NAME"), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(marked(fields, 0) && marked(fields, 29), kTimeout);
        QVERIFY(!marked(fields, 30));
        QVERIFY(xdotool::key(QStringLiteral("Down")));
        QTRY_COMPARE_WITH_TIMEOUT(selectedField(fields), QStringLiteral("SAMPLE-YEARS-SERVICE"),
                                  kTimeout);
        QVERIFY(xdotool::key(QStringLiteral("Left")));
        QVERIFY(xdotool::key(QStringLiteral("Left")));
        QTRY_COMPARE_WITH_TIMEOUT(fields->hexModel()->offsetOf(fields->hexView()->currentIndex()),
                                  34, kTimeout);
        QCOMPARE(selectedField(fields), QStringLiteral("SAMPLE-DATE-OF-BIRTH"));
    }

    // With the keyboard alone: Build CommArea, Tab to the CommArea line, Shift+F10 and F for
    // Show Fields…, the name edited in the field window, and Build Business Object reads the
    // edit; Ctrl+Z there takes it back in Form1 too. Esc in either window closes neither.
    void showFieldsEditReachesTheBusinessObject() {
        using keyboard_steps::activate;
        using keyboard_steps::tabTo;
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(activate(&window.form));
        QVERIFY(tabTo(window.control("cmdBuildComm")));
        QVERIFY(xdotool::key(QStringLiteral("space")));
        QTRY_VERIFY_WITH_TIMEOUT(window.enabled("cmdBuildBO"), kTimeout);
        const QByteArray built = bufferData(window);
        QVERIFY(tabTo(window.control("lblCommAreaContent")));
        const auto menu = MenuClicker::byKey(QStringLiteral("f"));
        QVERIFY(xdotool::key(QStringLiteral("shift+F10")));
        QTRY_VERIFY_WITH_TIMEOUT(menu->answered, kTimeout);
        QVERIFY(!menu->failed);
        FieldWindow *fields = shownFieldWindow(window);
        QVERIFY(fields);
        QVERIFY(activate(fields));

        // The name is the tree's second row.
        QTreeView *tree = fields->tree();
        QVERIFY(tabTo(tree));
        QVERIFY(keyboard_steps::keys({QStringLiteral("Home"), QStringLiteral("Down")}));
        QTRY_COMPARE_WITH_TIMEOUT(tree->currentIndex().siblingAtColumn(0), fieldRow(fields, 0),
                                  kTimeout);
        QVERIFY(xdotool::key(QStringLiteral("F2")));
        QTRY_VERIFY_WITH_TIMEOUT(tree->viewport()->isAncestorOf(QApplication::focusWidget()),
                                 kTimeout);
        QVERIFY(xdotool::key(QStringLiteral("ctrl+a")));
        QVERIFY(keyboard_steps::typeText(QStringLiteral("Ann Lee")));
        QVERIFY(xdotool::key(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(bufferData(window) != built, kTimeout);
        const QByteArray edited = fields->recordBytes();
        QCOMPARE(bufferData(window), edited);
        QCOMPARE(window.caption("lblCommAreaContent"), hexLine(edited));
        QVERIFY(xdotool::key(QStringLiteral("Escape")));

        QVERIFY(activate(&window.form));
        QVERIFY(xdotool::key(QStringLiteral("Escape")));
        QVERIFY(tabTo(window.control("cmdBuildBO"), QStringLiteral("shift+Tab")));
        QVERIFY(xdotool::key(QStringLiteral("space")));
        QTRY_VERIFY_WITH_TIMEOUT(
            window.caption("lblBO2Content").startsWith(QStringLiteral("Ann Lee |")), kTimeout);

        QVERIFY(activate(fields));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+z")));
        QTRY_COMPARE_WITH_TIMEOUT(bufferData(window), built, kTimeout);
        QCOMPARE(window.caption("lblCommAreaContent"), hexLine(built));
        QVERIFY(activate(&window.form));
        QVERIFY(xdotool::key(QStringLiteral("space")));
        QTRY_VERIFY_WITH_TIMEOUT(
            window.caption("lblBO2Content").startsWith(QStringLiteral("Your Name |")), kTimeout);
        QVERIFY(window.form.isVisible());
        QVERIFY(fields->isVisible());
    }
};

QTEST_MAIN(TestFieldViewX11)
#include "test_field_view_x11.moc"
