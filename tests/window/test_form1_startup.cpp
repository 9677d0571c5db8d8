// SPDX-License-Identifier: MIT
#include "form1_fixture.h"
#include "support/prompts.h"

#include <QLocale>
#include <QTest>

namespace {

// Object names of the controls searched for leftover placeholder captions. A new control belongs
// here and in the rows of startUpFillsEveryControl_data, which spell out the same names.
const char *const kControls[] = {
    "lblName",       "lblDOB",   "lblYears",     "txtName",
    "txtDOB",        "txtYears", "cmdBuildComm", "cmdBuildBO",
    "cmdQuit",       "lblBO1",   "lblBO2",       "lblBO1Content",
    "lblBO2Content", "lblMsg",   "lblCommArea",  "lblCommAreaContent",
};

} // namespace

// The window as start-up leaves it, and the controls that change nothing.
class TestForm1Startup : public QObject {
    Q_OBJECT

private:
    // Built once for the whole class. Each test constructs its own window from it, so clicks and
    // typed text do not leak into the next test.
    const automation::Registry m_registry = realComponents();

private slots:
    // Runs before each test and each data row, so it also undoes the locale that
    // startUpFollowsTheLocale sets.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startUpFillsEveryControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        // The control's name doubles as the row name, so a failure says which control is wrong.
        // Controls count as enabled unless a row says otherwise.
        const auto row = [](const char *control, const QString &caption, bool enabled = true) {
            QTest::newRow(control) << QString::fromLatin1(control) << caption << enabled;
        };
        row("lblName", "Name");
        row("lblDOB", "Date of Birth");
        row("lblYears", "Years Service");
        row("txtName", "Your Name");
        row("txtDOB", "01/01/96");
        row("txtYears", "0");
        row("cmdBuildComm", "Build CommArea");
        // The one control that starts disabled: there is no CommArea yet from which object 2 could
        // be built.
        row("cmdBuildBO", "Build Business Object", false);
        row("cmdQuit", "Quit");
        row("lblBO1", "Business Object 1");
        row("lblBO2", "Business Object 2");
        row("lblBO1Content", "Your Name | 01 Jan 1996 | 0");
        row("lblBO2Content", "Nothing");
        row("lblMsg", kPromptReadyForCommArea);
        row("lblCommArea", "CommArea (Hexadecimal)");
        row("lblCommAreaContent", "");
    }
    void startUpFillsEveryControl() {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        Form1Fixture window(m_registry);
        QCOMPARE(window.caption(qPrintable(control)), caption);
        QCOMPARE(window.enabled(qPrintable(control)), enabled);
        // Visibility does not depend on having text, so the empty CommArea line must pass this
        // too.
        QVERIFY(window.control(qPrintable(control))->isVisible());
    }

    // Checks the very first state of the window, before any input. The expected focus on txtName
    // is also the starting point of the Tab tests.
    void firstShowHasTitleFocusAndNoPlaceholder() {
        Form1Fixture window(m_registry);
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(window.focusName(), QStringLiteral("txtName"));
        for (const char *control : kControls) {
            // The control's name is passed as the failure message, because a loop would otherwise
            // not tell which caption was wrong.
            QVERIFY2(window.caption(control) != u"Label1", control);
            QVERIFY2(window.caption(control) != u"Text1", control);
        }
    }

    // The date box and the summary line follow the locale separately. German uses dots in the box
    // and an abbreviated month with a full stop in the line, while the Japanese row keeps the
    // slashes and changes only the month.
    void startUpFollowsTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("dateBox");
        QTest::addColumn<QString>("summary");
        QTest::newRow("C") << QLocale::c() << "01/01/96"
                           << "Your Name | 01 Jan 1996 | 0";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "01/01/96"
                               << "Your Name | 01 Jan 1996 | 0";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "01.01.96"
                               << "Your Name | 01 Jan. 1996 | 0";
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "01/01/96"
                               << QString::fromUtf8("Your Name | 01 1月 1996 | 0");
    }
    void startUpFollowsTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(QString, dateBox);
        QFETCH(QString, summary);
        // Set before the window is constructed, because the captions under test are filled in
        // during start-up.
        QLocale::setDefault(locale);
        Form1Fixture window(m_registry);
        QCOMPARE(window.caption("txtDOB"), dateBox);
        QCOMPARE(window.caption("lblBO1Content"), summary);
    }

    // Both lists begin one step away from txtName and end on it, so they cover a full round.
    // cmdBuildBO appears in neither, since it is disabled.
    void tabPassesOverTheDisabledButton_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("visited");
        QTest::newRow("Tab") << Qt::KeyboardModifiers()
                             << QStringList{"txtDOB", "txtYears", "cmdBuildComm", "cmdQuit",
                                            "txtName"};
        QTest::newRow("Shift+Tab")
            << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QStringList{"cmdQuit", "cmdBuildComm", "txtYears", "txtDOB", "txtName"};
    }
    void tabPassesOverTheDisabledButton() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, visited);
        Form1Fixture window(m_registry);
        QStringList seen;
        for (qsizetype i = 0; i < visited.size(); ++i) {
            // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, not as Key_Tab,
            // so the key must change along with the modifier.
            window.key(modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            seen << window.focusName();
        }
        QCOMPARE(seen, visited);
    }

    // The main Return key and the keypad's Enter have different key codes, so each is tried in
    // each box, along with Esc.
    void enterAndEscapePressNoButton_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        for (const char *box : {"txtName", "txtDOB", "txtYears"}) {
            QTest::addRow("Return in %s", box) << box << int(Qt::Key_Return);
            QTest::addRow("keypad Enter in %s", box) << box << int(Qt::Key_Enter);
            QTest::addRow("Esc in %s", box) << box << int(Qt::Key_Escape);
        }
    }
    void enterAndEscapePressNoButton() {
        QFETCH(QString, box);
        QFETCH(int, key);
        Form1Fixture window(m_registry);
        window.control(qPrintable(box))->setFocus(Qt::TabFocusReason);
        window.key(Qt::Key(key));
        // Rules out a press of Quit and a close by Esc. The empty CommArea and the enabled button
        // below rule out a press of "Build CommArea".
        QVERIFY(window.form.isVisible());
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QVERIFY(window.enabled("cmdBuildComm"));
        QCOMPARE(window.focusName(), box);
    }

    void clickOnADisplayLineRedisplaysIt_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("object 1") << "lblBO1Content"
                                  << "Your Name | 01 Jan 1996 | 0";
        QTest::newRow("object 2") << "lblBO2Content"
                                  << "Nothing";
        QTest::newRow("CommArea") << "lblCommAreaContent"
                                  << "";
    }
    // Clicking a display line writes its current content again. The click must not move the focus,
    // or the entry box being edited would be left and checked.
    void clickOnADisplayLineRedisplaysIt() {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        Form1Fixture window(m_registry);
        // Plants a text that the window would not produce. Without it, a click that did nothing
        // would pass just as well.
        window.control<QLabel>(qPrintable(line))->setText(QStringLiteral("stale"));
        window.click(qPrintable(line));
        QCOMPARE(window.caption(qPrintable(line)), shown);
        QCOMPARE(window.focusName(), QStringLiteral("txtName"));
    }

    void clickOnACaptionOrThePromptChangesNothing_data() {
        QTest::addColumn<QString>("label");
        for (const char *label :
             {"lblName", "lblDOB", "lblYears", "lblBO1", "lblBO2", "lblCommArea", "lblMsg"})
            QTest::newRow(label) << label;
    }
    void clickOnACaptionOrThePromptChangesNothing() {
        QFETCH(QString, label);
        Form1Fixture window(m_registry);
        // Moves the focus away from where start-up puts it, so that the last check cannot pass by
        // merely finding the initial focus.
        window.control<QLineEdit>("txtDOB")->setFocus(Qt::TabFocusReason);
        // Any redisplay of object 1 would overwrite this text, whether it came from the click
        // itself or from the date box being left and its entry accepted.
        window.control<QLabel>("lblBO1Content")->setText(QStringLiteral("untouched"));
        window.click(qPrintable(label));
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("untouched"));
        QCOMPARE(window.focusName(), QStringLiteral("txtDOB"));
    }

    // The keypad rows carry KeypadModifier, as a real keypad press does. Handling that accepts
    // Enter only without modifiers would fail them.
    void enterOnAFocusedButtonPressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char *button : {"cmdBuildComm", "cmdBuildBO", "cmdQuit"}) {
            QTest::addRow("Return on %s", button)
                << button << Qt::Key_Return << Qt::KeyboardModifiers();
            QTest::addRow("keypad Enter on %s", button)
                << button << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
    }
    void enterOnAFocusedButtonPressesIt() {
        QFETCH(QString, button);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Form1Fixture window(m_registry);
        const bool buildsObject2 = button == QStringLiteral("cmdBuildBO");
        // "Build Business Object" is disabled until a CommArea exists, and a disabled button
        // cannot take the focus or be pressed.
        if (buildsObject2)
            window.click("cmdBuildComm");
        window.control(qPrintable(button))->setFocus(Qt::TabFocusReason);
        window.key(key, modifiers);

        QCOMPARE(window.form.isVisible(), button != QStringLiteral("cmdQuit"));
        // True for both build buttons: one builds the CommArea by the key press, the other had it
        // built by the click above.
        const bool commAreaBuilt = button != QStringLiteral("cmdQuit");
        QCOMPARE(window.caption("lblCommAreaContent").isEmpty(), !commAreaBuilt);
        QCOMPARE(window.caption("lblBO2Content"),
                 buildsObject2 ? QStringLiteral("Your Name | 01 Jan 1996 | 0")
                               : QStringLiteral("Nothing"));
    }

    void quitClosesTheWindow() {
        Form1Fixture window(m_registry);
        window.click("cmdQuit");
        QVERIFY(!window.form.isVisible());
    }
};

QTEST_MAIN(TestForm1Startup)
#include "test_form1_startup.moc"
