// SPDX-License-Identifier: MIT
// Form1 ▸ Build CommArea ▸ Call Program… on a real X server, with real input: the sample
// program's CommArea comes back and Build Business Object reads it; a program that loops
// is cancelled; the record window's own Call Program… keeps what comes back as an edit.
#include "form1_fixture.h"
#include "framed.h"
#include "record_window/field_window.h"
#include "record_window/hex_model.h"
#include "workflow/call_program_dialog.h"
#include "workflow/record_window_calls.h"
#include "xdotool.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// Generous: the X server, xdotool, Qt and the called program all take their turn.
constexpr int kTimeout = 20000;

bool rightClick(const QWidget *widget) {
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return xdotool::run({QStringLiteral("mousemove"), QString::number(centre.x()),
                         QString::number(centre.y()), QStringLiteral("click"),
                         QStringLiteral("3")});
}

// Presses a key once a popup menu shows. The menu runs an event loop of its own while the
// test waits beneath it, so the key is sent from a timer of that loop.
class KeyForMenu {
public:
    explicit KeyForMenu(QString key) : m_key(std::move(key)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            m_timer.stop();
            sent = xdotool::key(m_key);
        });
        m_timer.start(10);
    }
    bool sent = false;

private:
    QString m_key;
    QTimer m_timer;
};

// Replaces a text box's entry with real keys.
bool retype(QWidget *box, const QString &text) {
    return xdotool::click(box) && xdotool::key(QStringLiteral("ctrl+a")) && xdotool::type(text);
}

} // namespace

class TestCallProgramX11 : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();
    QTemporaryDir m_settings;

    // Builds a CommArea of the name and years typed, then opens Call Program… from the
    // CommArea line's menu by its mnemonic.
    CallProgramDialog *openCallProgram(Form1Fixture &window, const QString &name,
                                       const QString &years) {
        if (!retype(window.control<QLineEdit>("txtName"), name) ||
            !retype(window.control<QLineEdit>("txtYears"), years) ||
            !xdotool::click(window.control("cmdBuildComm")))
            return nullptr;
        if (!QTest::qWaitFor([&] { return window.enabled("cmdBuildBO"); }, kTimeout))
            return nullptr;
        KeyForMenu menu(QStringLiteral("p"));
        if (!rightClick(window.control("lblCommAreaContent")))
            return nullptr;
        CallProgramDialog *dialog = shownDialog(window.form, menu);
        // Clicks land where the window manager leaves the dialog once it has framed it.
        return dialog && framed(*dialog, kTimeout) && hasFocus(*dialog) ? dialog : nullptr;
    }

    // The dialog that the menu's key opened over the window.
    static CallProgramDialog *shownDialog(const QWidget &window, const KeyForMenu &menu) {
        CallProgramDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = window.findChild<CallProgramDialog *>();
                return menu.sent && dialog && dialog->isVisible();
            },
            kTimeout);
        return shown ? dialog : nullptr;
    }

    // Keys go where the X server has its input focus, which a new window may not have yet,
    // and reach the shortcuts of Qt's active window.
    static bool hasFocus(const QWidget &window) {
        return QTest::qWaitFor(
            [&] { return xdotool::focusedWindow() == window.winId() && window.isActiveWindow(); },
            kTimeout);
    }

    // Types the module and the program's name into the dialog with real keys.
    static bool chooseProgram(CallProgramDialog *dialog, const QString &module,
                              const QString &name) {
        return retype(dialog->findChild<QLineEdit *>(QStringLiteral("module")), module) &&
               retype(dialog->findChild<QLineEdit *>(QStringLiteral("programName")), name);
    }

    static QTreeWidgetItem *row(CallProgramDialog *dialog, const QString &field) {
        const auto found = dialog->findChild<QTreeWidget *>(QStringLiteral("fields"))
                               ->findItems(field, Qt::MatchExactly, 0);
        return found.size() == 1 ? found.front() : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_settings.isValid());
        // The module and name the dialog remembers go to a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
        qputenv("COMMAREA_CALL_HELPER", CALL_HELPER);
    }
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void sampleProgramThenBuildBusinessObject() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QPointer<CallProgramDialog> dialog =
            openCallProgram(window, QStringLiteral("Jane Doe"), QStringLiteral("41"));
        QVERIFY(dialog);
        QVERIFY(chooseProgram(dialog, QStringLiteral(SAMPLE_MODULE), QStringLiteral("sampupd")));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        QVERIFY(xdotool::click(dialog->findChild<QPushButton *>(QStringLiteral("call"))));
        auto *outcome = dialog->findChild<QLabel *>(QStringLiteral("outcome"));
        QTRY_VERIFY2_WITH_TIMEOUT(keep->isEnabled(), qPrintable(outcome->text()), kTimeout);
        QCOMPARE(outcome->text(), QStringLiteral("sampupd returned RETURN-CODE 0"));
        QTreeWidgetItem *name = row(dialog, QStringLiteral("SAMPLE-NAME"));
        QTreeWidgetItem *date = row(dialog, QStringLiteral("SAMPLE-DATE-OF-BIRTH"));
        QTreeWidgetItem *years = row(dialog, QStringLiteral("SAMPLE-YEARS-SERVICE"));
        QVERIFY(name && date && years);
        QVERIFY(name->text(2).contains(QStringLiteral("JANE DOE")));
        QVERIFY(name->data(0, CallProgramDialog::kChangedRole).toBool());
        QVERIFY(!date->data(0, CallProgramDialog::kChangedRole).toBool());
        QCOMPARE(years->text(1), QStringLiteral("41"));
        QCOMPARE(years->text(2), QStringLiteral("42"));
        QVERIFY(years->data(0, CallProgramDialog::kChangedRole).toBool());

        QVERIFY(xdotool::click(keep));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, kTimeout);
        QVERIFY(xdotool::click(window.control("cmdBuildBO")));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption("lblBO2Content"),
                                  QStringLiteral("JANE DOE | 01 Jan 1996 | 42"), kTimeout);
        // Object 1 keeps what was typed; only the CommArea went through the program.
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Jane Doe | 01 Jan 1996 | 41"));
    }

    // Edit ▸ Call Program… in the record window and its dialog, by the keyboard alone: Keep
    // puts the bytes the program returned in the record shown, and Ctrl+Z takes them back.
    void recordWindowKeepThenUndo() {
        const auto layout = FieldLayout::fromFile(QStringLiteral(SAMPLE_COPYBOOK), LayoutChoice());
        QVERIFY2(layout->record(), qPrintable(layout->error()));
        const QByteArray sent = layout->blankRecord();
        // The blank record's years of service, 0, plus one.
        QByteArray returned = sent;
        for (const FieldReading &field : layout->read(sent))
            if (field.field == QLatin1StringView("SAMPLE-YEARS-SERVICE"))
                QCOMPARE(layout->write(returned, field, QStringLiteral("1")), QString());
        QCOMPARE_NE(returned, sent);

        FieldWindow window(layout);
        offerProgramCalls(window, programsFrom(m_registry));
        window.showCommArea(sent);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(framed(window, kTimeout));
        QVERIFY(hasFocus(window));
        KeyForMenu menu(QStringLiteral("p"));
        QVERIFY(xdotool::key(QStringLiteral("alt+e")));
        QPointer<CallProgramDialog> dialog = shownDialog(window, menu);
        QVERIFY(dialog);
        QVERIFY(hasFocus(*dialog));
        // Module, Program, Call and Keep by their mnemonics.
        QVERIFY(xdotool::key(QStringLiteral("alt+m")) && xdotool::key(QStringLiteral("ctrl+a")) &&
                xdotool::type(QStringLiteral(SAMPLE_MODULE)));
        QVERIFY(xdotool::key(QStringLiteral("alt+p")) && xdotool::key(QStringLiteral("ctrl+a")) &&
                xdotool::type(QStringLiteral("sampupd")));
        auto *keep = dialog->findChild<QPushButton *>(QStringLiteral("keep"));
        QVERIFY(xdotool::key(QStringLiteral("alt+a")));
        QTRY_VERIFY2_WITH_TIMEOUT(
            keep->isEnabled(),
            qPrintable(dialog->findChild<QLabel *>(QStringLiteral("outcome"))->text()), kTimeout);
        QCOMPARE(window.recordBytes(), sent);
        QVERIFY(xdotool::key(QStringLiteral("alt+k")));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, kTimeout);
        QCOMPARE(window.recordBytes(), returned);
        QCOMPARE(window.hexModel()->bytes(), returned);
        QCOMPARE(window.undoStack()->count(), 1);

        // With no window manager, nothing gives the focus back as the dialog closes.
        window.activateWindow();
        QVERIFY(hasFocus(window));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+z")));
        QTRY_COMPARE_WITH_TIMEOUT(window.recordBytes(), sent, kTimeout);
        QCOMPARE(window.hexModel()->bytes(), sent);
    }

    // The module and name are remembered; a program that loops shows the busy bar until
    // Cancel ends it, and its bytes can still be discarded.
    void loopingProgramCancelled() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        // The CommArea's first byte, "<" in code page 037, is the mode that loops.
        QPointer<CallProgramDialog> dialog =
            openCallProgram(window, QStringLiteral("<0001"), QStringLiteral("0"));
        QVERIFY(dialog);
        auto *module = dialog->findChild<QLineEdit *>(QStringLiteral("module"));
        QCOMPARE(module->text(), QStringLiteral(SAMPLE_MODULE));
        QVERIFY(chooseProgram(dialog, QStringLiteral(LOOPING_MODULE), QStringLiteral("misbehave")));
        auto *busy = dialog->findChild<QProgressBar *>(QStringLiteral("busy"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
        auto *outcome = dialog->findChild<QLabel *>(QStringLiteral("outcome"));
        QVERIFY(xdotool::click(dialog->findChild<QPushButton *>(QStringLiteral("call"))));
        QTRY_VERIFY_WITH_TIMEOUT(busy->isVisible(), kTimeout);
        QVERIFY(xdotool::click(cancel));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->text(), QStringLiteral("misbehave was cancelled"),
                                  kTimeout);
        QVERIFY(!busy->isVisible());
        const QByteArray before = window.form.state()
                                      .objBuffer.value<automation::Object>()
                                      .get(QStringLiteral("Data"))
                                      .toByteArray();
        QVERIFY(xdotool::click(dialog->findChild<QPushButton *>(QStringLiteral("discard"))));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, kTimeout);
        QCOMPARE(window.form.state()
                     .objBuffer.value<automation::Object>()
                     .get(QStringLiteral("Data"))
                     .toByteArray(),
                 before);
    }
};

QTEST_MAIN(TestCallProgramX11)
#include "test_call_program_x11.moc"
