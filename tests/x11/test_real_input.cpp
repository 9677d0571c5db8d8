// SPDX-License-Identifier: MIT
#include "another_window.h"
#include "form1_fixture.h"
#include "framed.h"
#include "input_grabs.h"
#include "message_box_answerer.h"
#include "xdotool.h"

#include <QFontMetrics>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Generous: the X server, xdotool and Qt all take their turn.
constexpr int kTimeout = 10000;

// Whether the X server sends keys to the window, waiting for it a while: once a box has
// closed, the window manager hands the input focus back in its own time.
bool receivesKeys(const QWidget &window) {
    return QTest::qWaitFor([&] { return xdotool::focusedWindow() == window.winId(); }, kTimeout);
}

// Enters a date of birth as a user does: a click into its box, all of it selected, the text
// typed; true once the box shows it.
bool enterDateOfBirth(Form1Fixture &window, const QString &text) {
    return xdotool::click(window.control("txtDOB")) && xdotool::key(QStringLiteral("ctrl+a")) &&
           xdotool::type(text) &&
           QTest::qWaitFor([&] { return window.caption("txtDOB") == text; }, kTimeout);
}

// One property of a window as the X server holds it, in xprop's words.
QString windowProperty(const QWidget *window, const char *property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QString::fromLatin1(property)});
    xprop.waitForFinished(10000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr uint kMotifFunctionAll = 1u << 0;
constexpr uint kMotifFunctionMinimize = 1u << 3;
constexpr uint kMotifFunctionMaximize = 1u << 4;
constexpr uint kMotifFunctionClose = 1u << 5;
constexpr uint kMotifDecorationAll = 1u << 0;
constexpr uint kMotifDecorationMinimize = 1u << 5;
constexpr uint kMotifDecorationMaximize = 1u << 6;

QList<uint> motifHints(const QWidget *window) {
    QList<uint> hints;
    const QString text = windowProperty(window, "_MOTIF_WM_HINTS");
    for (const QString &value : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        hints << value.trimmed().toUInt(nullptr, 16);
    return hints;
}

} // namespace

// Form1 in this process on a real X server, fed by real key and mouse events.
class TestRealInput : public QObject {
    Q_OBJECT

private:
    const automation::Registry m_registry = realComponents();

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void mouseBuildsTheCommAreaThenObject2() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(xdotool::click(window.control("cmdBuildComm")));
        QTRY_VERIFY_WITH_TIMEOUT(window.enabled("cmdBuildBO"), kTimeout);
        QVERIFY(!window.caption("lblCommAreaContent").isEmpty());
        QVERIFY(xdotool::click(window.control("cmdBuildBO")));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption("lblBO2Content"),
                                  QStringLiteral("Your Name | 01 Jan 1996 | 0"), kTimeout);
        QCOMPARE(window.caption("lblBO2Content"), window.caption("lblBO1Content"));
    }

    // However the user leaves a box holding a refused entry, one box says so, the focus
    // comes back, and the press or key that left the box does nothing else.
    void refusedDateTakesTheFocusBack_data() {
        QTest::addColumn<QString>("leaveBy");
        QTest::newRow("Tab") << QStringLiteral("Tab");
        QTest::newRow("click into Years Service") << QStringLiteral("txtYears");
        QTest::newRow("click on Build CommArea") << QStringLiteral("cmdBuildComm");
    }
    void refusedDateTakesTheFocusBack() {
        QFETCH(QString, leaveBy);
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        // Refused too, should its handler run as the focus passes back through it.
        window.control<QLineEdit>("txtYears")->setText(QStringLiteral("xyz"));
        QVERIFY(enterDateOfBirth(window, QStringLiteral("abc")));

        MessageBoxAnswerer boxes;
        QVERIFY(leaveBy == u"Tab" ? xdotool::key(leaveBy)
                                  : xdotool::click(window.control(qPrintable(leaveBy))));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("txtDOB"), kTimeout);
        QVERIFY(!boxes.answerIgnored);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.first().title, QStringLiteral("Date of Birth"));
        QCOMPARE(boxes.shown.first().text, QStringLiteral("Invalid date"));
        QCOMPARE(window.caption("txtDOB"), QStringLiteral("abc"));
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QVERIFY(!window.control<QPushButton>("cmdBuildComm")->isDown());
        QVERIFY(receivesKeys(window.form));

        // The user mends the entry where the focus is; the next click is a click like any other.
        QVERIFY(xdotool::key(QStringLiteral("ctrl+a")));
        QVERIFY(xdotool::type(QStringLiteral("2/3/96")));
        QVERIFY(xdotool::click(window.control("cmdBuildComm")));
        QTRY_VERIFY_WITH_TIMEOUT(!window.caption("lblCommAreaContent").isEmpty(), kTimeout);
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Your Name | 02 Mar 1996 | 0"));
        QCOMPARE(boxes.shown.size(), 1);
    }

    // Whatever happens while a refusal box is open (a window manager may activate Form1 for
    // a click on it although the box is modal, or another window takes the focus), once the
    // box has closed the focus is in the refused box, typing goes there, and the next
    // departure is checked again.
    void refusalOutlastsWhatHappensMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("closeBy");
        QTest::newRow("nothing, Enter") << QString() << QStringLiteral("Return");
        QTest::newRow("click on a label, Enter")
            << QStringLiteral("lblName") << QStringLiteral("Return");
        QTest::newRow("click into Name, Enter")
            << QStringLiteral("txtName") << QStringLiteral("Return");
        QTest::newRow("click on Build CommArea, Enter")
            << QStringLiteral("cmdBuildComm") << QStringLiteral("Return");
        QTest::newRow("click on another window, click OK")
            << QStringLiteral("another window") << QStringLiteral("OK");
        QTest::newRow("Alt+Tab, click OK") << QStringLiteral("alt+Tab") << QStringLiteral("OK");
    }
    void refusalOutlastsWhatHappensMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, closeBy);
        std::optional<AnotherWindow> another;
        if (meanwhile == u"another window") {
            another.emplace();
            QVERIFY(another->shown());
        }
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(enterDateOfBirth(window, QStringLiteral("abc")));

        const auto happen = [&]() -> bool {
            if (meanwhile == u"another window") {
                // A window manager gives that window the focus; with none, nothing moves it.
                const WId box = QApplication::activeModalWidget()->winId();
                return another->click() &&
                       (qEnvironmentVariableIsEmpty("COMMAREA_WINDOW_MANAGER") ||
                        QTest::qWaitFor([&] { return xdotool::focusedWindow() != box; }, kTimeout));
            }
            if (meanwhile.startsWith(u"txt") || meanwhile.startsWith(u"lbl") ||
                meanwhile.startsWith(u"cmd"))
                return xdotool::click(window.control(qPrintable(meanwhile)));
            if (meanwhile.isEmpty())
                return true;
            // A window manager's own keys are done with once it lets go of the input.
            return xdotool::key(meanwhile) &&
                   QTest::qWaitFor([] { return !inputIsGrabbed(); }, kTimeout);
        };
        MessageBoxAnswerer boxes(happen, closeBy == u"OK" ? MessageBoxAnswerer::Answer::ClickOnOk
                                                          : MessageBoxAnswerer::Answer::EnterKey);
        QString typed = QStringLiteral("abc");
        for (qsizetype departures = 1; departures <= 2; ++departures) {
            QVERIFY(xdotool::key(QStringLiteral("Tab")));
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), departures, kTimeout);
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kTimeout);
            QVERIFY(!boxes.meanwhileFailed);
            QVERIFY(!boxes.answerIgnored);
            QCOMPARE(boxes.shown.last().title, QStringLiteral("Date of Birth"));
            QTRY_VERIFY_WITH_TIMEOUT(window.form.isActiveWindow(), kTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("txtDOB"), kTimeout);
            QVERIFY(receivesKeys(window.form));
            QCOMPARE(window.caption("txtDOB"), typed);
            typed += u'x';
            QVERIFY(xdotool::type(QStringLiteral("x")));
            QTRY_COMPARE_WITH_TIMEOUT(window.caption("txtDOB"), typed, kTimeout);
        }
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
    }

    // A window manager may take the focus from Form1 and give it back, and the program hear
    // of the loss before a key that the X server still sent to Form1: a Tab in between is a
    // departure like any other.
    void tabWhileTheProgramCountsNoWindowActive() {
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        QVERIFY(enterDateOfBirth(window, QStringLiteral("abc")));
        QVERIFY(receivesKeys(window.form));

        QApplication::setActiveWindow(nullptr);
        MessageBoxAnswerer boxes;
        QVERIFY(xdotool::key(QStringLiteral("Tab")));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, kTimeout);
        QCOMPARE(boxes.shown.first().text, QStringLiteral("Invalid date"));
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), QStringLiteral("txtDOB"), kTimeout);
    }

    // A refusal box shows its title whole beside the title bar's buttons, and, being a
    // dialog of Form1, offers no minimize; Form1, of a fixed size, offers no maximize.
    void boxesFitTheirTitlesAndOfferOnlyWhatFits_data() {
        QTest::addColumn<QString>("entryBox");
        QTest::addColumn<QString>("title");
        QTest::newRow("Date of Birth")
            << QStringLiteral("txtDOB") << QStringLiteral("Date of Birth");
        QTest::newRow("Years Service")
            << QStringLiteral("txtYears") << QStringLiteral("Years Service");
    }
    void boxesFitTheirTitlesAndOfferOnlyWhatFits() {
        QFETCH(QString, entryBox);
        QFETCH(QString, title);
        Form1Fixture window(m_registry);
        QVERIFY(framed(window.form, kTimeout));
        window.control<QLineEdit>(qPrintable(entryBox))->setText(QStringLiteral("abc"));
        QVERIFY(xdotool::click(window.control(qPrintable(entryBox))));
        QTRY_COMPARE_WITH_TIMEOUT(window.focusName(), entryBox, kTimeout);

        int boxWidth = 0;
        QString boxActions;
        QList<uint> boxHints;
        const auto measure = [&] {
            auto *box = qobject_cast<QWidget *>(QApplication::activeModalWidget());
            boxWidth = box->width();
            boxHints = motifHints(box);
            // A window manager sets the actions once it has framed the box, maybe after
            // activating it; with none, nothing ever sets them.
            const bool managed = !qEnvironmentVariableIsEmpty("COMMAREA_WINDOW_MANAGER");
            return QTest::qWaitFor(
                [&] {
                    boxActions = windowProperty(box, "_NET_WM_ALLOWED_ACTIONS");
                    return !managed || boxActions.contains(u'=');
                },
                kTimeout);
        };
        MessageBoxAnswerer boxes(measure);
        QVERIFY(xdotool::key(QStringLiteral("Tab")));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), 1, kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), kTimeout);
        QCOMPARE(boxes.shown.first().title, title);

        // Title bars draw the title in a bold face of the title font, and need at least a
        // close button and margins, some four lines of the font, beside it.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        const int needed = metrics.horizontalAdvance(title) + 4 * metrics.height();
        QVERIFY2(boxWidth >= needed,
                 qPrintable(QStringLiteral("%1 px wide, %2 needed").arg(boxWidth).arg(needed)));
        // What each window asks of any window manager: functions, then decorations.
        const QList<uint> formHints = motifHints(&window.form);
        QCOMPARE(boxHints.size(), 5);
        QCOMPARE(formHints.size(), 5);
        QCOMPARE(boxHints[1] & (kMotifFunctionAll | kMotifFunctionMinimize), 0u);
        QCOMPARE(boxHints[2] & (kMotifDecorationAll | kMotifDecorationMinimize), 0u);
        QVERIFY(boxHints[1] & kMotifFunctionClose);
        QCOMPARE(formHints[1] & (kMotifFunctionAll | kMotifFunctionMaximize), 0u);
        QCOMPARE(formHints[2] & (kMotifDecorationAll | kMotifDecorationMaximize), 0u);
        QVERIFY(formHints[1] & kMotifFunctionMinimize);

        const QString manager = qEnvironmentVariable("COMMAREA_WINDOW_MANAGER");
        if (manager.isEmpty())
            return; // with no window manager there are no actions to offer
        QVERIFY2(boxActions.contains(u"_NET_WM_ACTION_CLOSE"), qPrintable(boxActions));
        // Openbox and KWin list minimize for any window whatever it asks, though they draw
        // no button for it.
        if (manager != u"openbox" && manager != u"kwin")
            QVERIFY2(!boxActions.contains(u"_NET_WM_ACTION_MINIMIZE"), qPrintable(boxActions));
        const QString formActions = windowProperty(&window.form, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(formActions.contains(u"_NET_WM_ACTION_MINIMIZE"), qPrintable(formActions));
        QVERIFY2(!formActions.contains(u"_NET_WM_ACTION_MAXIMIZE"), qPrintable(formActions));
    }
};

QTEST_MAIN(TestRealInput)
#include "test_real_input.moc"
