#include "form1_fixture.h"
#include "message_box_answerer.h"
#include "xdotool.h"

#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Generous: the X server, xdotool and Qt all take their turn.
constexpr int kTimeout = 10000;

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
        QVERIFY(!boxes.enterIgnored);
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
};

QTEST_MAIN(TestRealInput)
#include "test_real_input.moc"
