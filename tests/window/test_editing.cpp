// SPDX-License-Identifier: MIT
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "support/prompts.h"

#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Summary line of an untouched record: name, date and years joined by " | ". Refused rows expect
// it back, and so do accepted rows whose entry changes nothing that the line shows, such as years
// "0".
const QString kDefaultLine = QStringLiteral("Your Name | 01 Jan 1996 | 0");
// Links each box to the property of objBO1 that it fills, so that the stored value can be checked
// apart from what is displayed. A box used in the data table needs an entry here, because value()
// gives an empty string for an unknown key.
const QHash<QString, QString> kPropertyOfBox{
    {QStringLiteral("txtName"), QStringLiteral("Name")},
    {QStringLiteral("txtDOB"), QStringLiteral("DateOfBirth")},
    {QStringLiteral("txtYears"), QStringLiteral("YearsService")},
};

} // namespace

// Drives the three entry boxes by keyboard and mouse and checks what happens when the focus leaves
// one. An accepted entry is stored in objBO1, redraws the summary line and makes "Build CommArea"
// available again; a refused one shows a message box, keeps the old value and pulls the focus
// back. The later tests cover what becomes of the click or key that caused the departure. Each
// test opens its own window from the shared registry, so no record carries over.
class TestEditing : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();

private slots:
    // Runs before each test and each data row. The United Kingdom locale makes dates day first,
    // which the entries below rely on: "2/3/96" is 2 March.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void entryIsStoredOrRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("line");
        // Leaves the refusal column empty, which is how the test recognises a row that should be
        // stored.
        const auto accepted = [](const char *box, const QString &typed, const QVariant &stored,
                                 const QString &line) {
            QTest::addRow("%s %s", box, qPrintable(typed))
                << box << typed << QString() << stored << line;
        };
        // The stored column gets an invalid QVariant as a filler. For a refused row the test
        // compares with the value read before typing instead.
        const auto refused = [](const char *box, const QString &typed, const char *refusal) {
            QTest::addRow("%s %s refused", box, qPrintable(typed))
                << box << typed << refusal << QVariant() << kDefaultLine;
        };
        const auto years = [](int value) { return QVariant::fromValue(qint16(value)); };
        // The time defaults to midnight, which is what a date typed without a time is stored as.
        // UTC pins the expected value to one instant, whatever zone the machine is in.
        const auto date = [](int year, int month, int day, QTime time = QTime(0, 0)) {
            return QVariant(QDateTime(QDate(year, month, day), time, Qt::UTC));
        };
        // A half goes to the even neighbour: 3.5 gives 4 and 2.5 gives 2. Cutting off the fraction
        // would fail the first row, and rounding halves upward would fail the second.
        accepted("txtYears", "3.5", years(4), "Your Name | 01 Jan 1996 | 4");
        accepted("txtYears", "2.5", years(2), "Your Name | 01 Jan 1996 | 2");
        accepted("txtYears", "-1", years(-1), "Your Name | 01 Jan 1996 | -1");
        accepted("txtYears", "0", years(0), kDefaultLine);
        // The two ends of the qint16 range are still accepted; 32768, one past the upper end, is
        // refused below.
        accepted("txtYears", "32767", years(32767), "Your Name | 01 Jan 1996 | 32767");
        accepted("txtYears", "-32768", years(-32768), "Your Name | 01 Jan 1996 | -32768");
        refused("txtYears", "32768", "Must be between -32768 and 32767");
        // 1e400 is too large even for a double, yet it must be reported as out of range and not as
        // something that is not a number.
        refused("txtYears", "1e400", "Must be between -32768 and 32767");
        refused("txtYears", "abc", "Must be numeric");
        refused("txtYears", "", "Must be numeric");
        // 1996 is a leap year and 1997 is not, so the same day and month pass here and are refused
        // with "97" below.
        accepted("txtDOB", "29/02/96", date(1996, 2, 29), "Your Name | 29 Feb 1996 | 0");
        // Year-first order is understood as well, although the locale puts the day first.
        accepted("txtDOB", "1996-12-31", date(1996, 12, 31), "Your Name | 31 Dec 1996 | 0");
        // The time is stored with the date but the summary line has no place for it, so the line
        // stays at its default.
        accepted("txtDOB", "1/1/96 13:45", date(1996, 1, 1, QTime(13, 45)), kDefaultLine);
        refused("txtDOB", "29/02/97", "Invalid date");
        refused("txtDOB", "abc", "Invalid date");
        refused("txtDOB", "", "Invalid date");
        // An empty name is valid, unlike an empty date or an empty number of years.
        accepted("txtName", "", QString(), " | 01 Jan 1996 | 0");
        // Blanks are kept untrimmed: the line starts with the three typed spaces, followed by the
        // one that belongs to the separator.
        accepted("txtName", "   ", QStringLiteral("   "), "    | 01 Jan 1996 | 0");
        accepted("txtName", "Ann", QStringLiteral("Ann"), "Ann | 01 Jan 1996 | 0");
    }
    void entryIsStoredOrRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QVariant, stored);
        QFETCH(QString, line);
        Form1Fixture window(m_registry);
        // From ready for object 2, so that an entry's effect on the buttons and the prompt
        // shows: an accepted one re-arms "Build CommArea", a refused one changes nothing.
        window.click("cmdBuildComm");
        const QString property = kPropertyOfBox.value(box);
        // Read after the build and before typing, so that a refused entry can be shown to have
        // left exactly this value in place.
        const QVariant before = window.form.state().objBO1.get(property);
        MessageBoxWatcher boxes;
        window.typeInto(qPrintable(box), typed);
        // Tab takes the focus out of the box, and that departure is what has the entry checked.
        window.key(Qt::Key_Tab);

        const bool accepted = refusal.isEmpty();
        QCOMPARE(window.form.state().objBO1.get(property), accepted ? stored : before);
        QCOMPARE(window.caption("lblBO1Content"), line);
        // The box keeps the text as typed in both cases. After "3.5" it still reads "3.5",
        // although 4 was stored.
        QCOMPARE(window.caption(qPrintable(box)), typed);
        QCOMPARE(window.caption("lblMsg"),
                 accepted ? kPromptReadyForCommArea : kPromptReadyForObject2);
        QCOMPARE(window.enabled("cmdBuildComm"), accepted);
        QCOMPARE(window.enabled("cmdBuildBO"), !accepted);
        if (accepted) {
            QVERIFY(boxes.shown.isEmpty());
            return;
        }
        // A failed QCOMPARE leaves the test function, so first() below is not reached with an
        // empty list.
        QCOMPARE(boxes.shown.size(), 1);
        const auto &shown = boxes.shown.first();
        QCOMPARE(shown.text, refusal);
        // Only the date and years boxes have refused rows. A refused row for another box would
        // need its own title here.
        QCOMPARE(shown.title, box == u"txtDOB" ? QStringLiteral("Date of Birth")
                                               : QStringLiteral("Years Service"));
        QCOMPARE(shown.icon, QMessageBox::NoIcon);
        QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(window.focusName(), box);
    }

    // The text is not edited between the two departures. The second message box shows that a
    // refusal is not remembered as settled, and that the direction of leaving makes no difference.
    void everyDepartureOfAFailingEntryIsRefusedAgain() {
        Form1Fixture window(m_registry);
        window.typeInto("txtYears", QStringLiteral("abc"));
        MessageBoxWatcher boxes;
        window.key(Qt::Key_Tab);
        window.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(window.focusName(), QStringLiteral("txtYears"));
        QCOMPARE(window.form.state().objBO1.get(QStringLiteral("YearsService")),
                 QVariant::fromValue(qint16(0)));
    }

    void tabThroughTheBoxesStoresTheSameRecord() {
        Form1Fixture window(m_registry);
        MessageBoxWatcher boxes;
        // The focus starts in txtName, so three Tabs leave the name, date and years boxes in turn
        // and end on the first button.
        for (int i = 0; i < 3; ++i)
            window.key(Qt::Key_Tab);
        QCOMPARE(window.focusName(), QStringLiteral("cmdBuildComm"));
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(window.caption("lblBO1Content"), kDefaultLine);
        QCOMPARE(window.caption("txtDOB"), QStringLiteral("01/01/96"));
        QVERIFY(window.enabled("cmdBuildComm"));
        QVERIFY(!window.enabled("cmdBuildBO"));
    }

    // Leaving a box counts as an accepted entry even when nothing was typed. It resets the buttons
    // and the prompt, but the CommArea and object 2 already on display stay as they were.
    void leavingABoxUnchangedReArmsBuildCommArea() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        window.click("cmdBuildBO");
        const QString commArea = window.caption("lblCommAreaContent");
        window.click("txtName");
        window.key(Qt::Key_Tab);
        QVERIFY(window.enabled("cmdBuildComm"));
        QVERIFY(!window.enabled("cmdBuildBO"));
        QCOMPARE(window.caption("lblMsg"), kPromptReadyForCommArea);
        QCOMPARE(window.caption("lblCommAreaContent"), commArea);
        QCOMPARE(window.caption("lblBO2Content"), kDefaultLine);
    }

    // One departure of the focus shows one box at most, and the control the focus was
    // moving to does not run its own handler as the focus is taken back.
    void refusalTakesTheFocusBackWithoutPingPong_data() {
        QTest::addColumn<QString>("years");
        QTest::addColumn<bool>("buildFirst");
        // In the first row, a check of the years box would add a second message box. In the second
        // row, "0" would be accepted and would disable "Build Business Object". Either result
        // would reveal that the years handler had run.
        QTest::newRow("both boxes invalid") << "xyz" << false;
        QTest::newRow("after a build, years valid") << "0" << true;
    }
    void refusalTakesTheFocusBackWithoutPingPong() {
        QFETCH(QString, years);
        QFETCH(bool, buildFirst);
        Form1Fixture window(m_registry);
        if (buildFirst)
            window.click("cmdBuildComm");
        // Set directly instead of typed, so that the focus does not visit the years box and its
        // content is not checked at this point.
        window.control<QLineEdit>("txtYears")->setText(years);
        window.typeInto("txtDOB", QStringLiteral("abc"));
        MessageBoxWatcher boxes;
        window.click("txtYears");
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().text, QStringLiteral("Invalid date"));
        QCOMPARE(window.focusName(), QStringLiteral("txtDOB"));
        // Still enabled after a build means that the valid years entry was not processed while the
        // focus was being taken back.
        QCOMPARE(window.enabled("cmdBuildBO"), buildFirst);
    }

    // The click moves the focus off an invalid date. The refusal takes the focus back, so the
    // button must neither build anything nor stay drawn as pressed.
    void refusalSwallowsTheClickThatLeftTheBox() {
        Form1Fixture window(m_registry);
        window.typeInto("txtDOB", QStringLiteral("abc"));
        MessageBoxWatcher boxes;
        window.click("cmdBuildComm");
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QVERIFY(!window.control<QPushButton>("cmdBuildComm")->isDown());
        QCOMPARE(window.focusName(), QStringLiteral("txtDOB"));
        // The next click on the button, once the entry is mended, is a click like any other.
        window.typeInto("txtDOB", QStringLiteral("2/3/96"));
        window.click("cmdBuildComm");
        // The date digits 19960302 can be read from these bytes: 2 March, so the mended entry was
        // stored before the build.
        QVERIFY(
            window.caption("lblCommAreaContent").endsWith(QStringLiteral(" 01 99 60 30 2F 00 00")));
    }

    // Only the press that moved the focus is swallowed: a button merely held down while Tab
    // leaves the box must not cost the user a later click.
    void refusalByTabKeepsTheNextClick() {
        Form1Fixture window(m_registry);
        window.typeInto("txtDOB", QStringLiteral("abc"));
        QWidget *prompt = window.control("lblMsg");
        // The mouse events go to the window's own handle, so the centre of the label has to be
        // expressed in the form's coordinates.
        const QPoint onPrompt = prompt->mapTo(&window.form, prompt->rect().center());
        QTest::mousePress(window.form.windowHandle(), Qt::LeftButton, {}, onPrompt);
        MessageBoxWatcher boxes;
        window.key(Qt::Key_Tab);
        QCOMPARE(boxes.shown.size(), 1);
        // Released over the same spot, so that the gesture is finished before the entry is mended
        // and the button clicked.
        QTest::mouseRelease(window.form.windowHandle(), Qt::LeftButton, {}, onPrompt);
        window.typeInto("txtDOB", QStringLiteral("2/3/96"));
        window.click("cmdBuildComm");
        QVERIFY(window.form.state().blnCommAreaBuilt);
    }

    // Clicking "Build Business Object" takes the focus out of the years box. Its valid entry is
    // accepted first, which disables that very button, so object 2 must remain unbuilt.
    void acceptedEntryThatDisablesTheButtonSwallowsItsClick() {
        Form1Fixture window(m_registry);
        window.click("cmdBuildComm");
        window.click("txtYears");
        window.click("cmdBuildBO");
        QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Nothing"));
        QVERIFY(!window.enabled("cmdBuildBO"));
        QVERIFY(!window.control<QPushButton>("cmdBuildBO")->isDown());
    }

    // No Tab is sent between typing and clicking. The click itself moves the focus, so the name
    // has to reach objBO1 before the button's handler reads the record.
    void nameTypedBeforeAClickIsStoredFirst() {
        Form1Fixture window(m_registry);
        window.typeInto("txtName", QStringLiteral("Ann"));
        window.click("cmdBuildComm");
        QVERIFY(window.caption("lblCommAreaContent").startsWith(QStringLiteral(" C1 95 95 40")));
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Ann | 01 Jan 1996 | 0"));
    }

    void quitIsNeverBlocked_data() {
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("Quit") << false;
        QTest::newRow("title bar") << true;
    }
    // An invalid date is pending in both rows. Clicking Quit also moves the focus off that box,
    // yet the window must close without a message box.
    void quitIsNeverBlocked() {
        QFETCH(bool, byTitleBar);
        Form1Fixture window(m_registry);
        window.typeInto("txtDOB", QStringLiteral("abc"));
        MessageBoxWatcher boxes;
        if (byTitleBar)
            window.form.close();
        else
            window.click("cmdQuit");
        QVERIFY(!window.form.isVisible());
        QVERIFY(boxes.shown.isEmpty());
    }
};

QTEST_MAIN(TestEditing)
#include "test_editing.moc"
