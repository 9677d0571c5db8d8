#include "another_window.h"
#include "form1_fixture.h"
#include "message_box_answerer.h"
#include "xdotool.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// Generous: the X server, xdotool and Qt all take their turn.
constexpr int kTimeout = 10000;

// Whether a window manager, if one runs, has framed and placed the window: until then it
// may still move the window, and a click meant for a control lands beside it.
bool framed(const Form1Fixture &window) {
    if (qEnvironmentVariableIsEmpty("COMMAREA_WINDOW_MANAGER"))
        return true;
    QRect last;
    int steady = 0;
    return QTest::qWaitFor(
        [&] {
            const QRect frame = window.form.frameGeometry();
            steady = frame == last && frame != window.form.geometry() ? steady + 1 : 0;
            last = frame;
            return steady == 5;
        },
        kTimeout);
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
        QVERIFY(framed(window));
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
        QVERIFY(framed(window));
        // Refused too, should its handler run as the focus passes back through it.
        window.control<QLineEdit>("txtYears")->setText(QStringLiteral("xyz"));
        QVERIFY(xdotool::click(window.control("txtDOB")));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+a")));
        QVERIFY(xdotool::type(QStringLiteral("abc")));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption("txtDOB"), QStringLiteral("abc"), kTimeout);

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
        QVERIFY(framed(window));
        QVERIFY(xdotool::click(window.control("txtDOB")));
        QVERIFY(xdotool::key(QStringLiteral("ctrl+a")));
        QVERIFY(xdotool::type(QStringLiteral("abc")));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption("txtDOB"), QStringLiteral("abc"), kTimeout);

        const auto happen = [&]() -> bool {
            if (meanwhile == u"another window")
                return another->click();
            if (meanwhile.startsWith(u"txt") || meanwhile.startsWith(u"lbl") ||
                meanwhile.startsWith(u"cmd"))
                return xdotool::click(window.control(qPrintable(meanwhile)));
            return meanwhile.isEmpty() || xdotool::key(meanwhile);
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
            QCOMPARE(window.caption("txtDOB"), typed);
            typed += u'x';
            QVERIFY(xdotool::type(QStringLiteral("x")));
            QTRY_COMPARE_WITH_TIMEOUT(window.caption("txtDOB"), typed, kTimeout);
        }
        QCOMPARE(window.caption("lblCommAreaContent"), QString());
        QCOMPARE(window.caption("lblBO1Content"), QStringLiteral("Your Name | 01 Jan 1996 | 0"));
    }
};

QTEST_MAIN(TestRealInput)
#include "test_real_input.moc"
