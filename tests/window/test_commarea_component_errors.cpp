// SPDX-License-Identifier: MIT
#include "commarea_menu.h"
#include "components/sample.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "platform/error_report.h"
#include "support/context_menu.h"
#include "workflow/commarea_actions.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps what the handler that failed reports, where the platform's error report would end
// the program. What no handler caught would unwind through Qt and end this test.
class ReportedFailures {
public:
    ReportedFailures() {
        platform::setHandlerFailureReport([this](const QString &message) { messages << message; });
    }
    ~ReportedFailures() { platform::setHandlerFailureReport({}); }
    ReportedFailures(const ReportedFailures &) = delete;
    ReportedFailures &operator=(const ReportedFailures &) = delete;

    QStringList messages;
};

// A business object that cannot read any CommArea.
class FailingSample : public Sample {
    Q_OBJECT

public:
    Q_INVOKABLE void BuildObject(QVariant &) {
        throw automation::Error(QStringLiteral("the component failed"));
    }
};

const QString kFailure = QStringLiteral("the component failed");

} // namespace

// Only a CommArea opened from a file makes a component's failure to read it a message in a
// box; a CommArea that object 1 built still ends in the error report.
class TestCommAreaComponentErrors : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void failureGoesWhereItsCommAreaCameFrom_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("reports");
        QTest::newRow("built by object 1") << QStringList{"build"} << 0 << 1;
        QTest::newRow("opened from a file") << QStringList{"open"} << 1 << 0;
        QTest::newRow("built after one was opened") << QStringList{"open", "build"} << 1 << 1;
        QTest::newRow("opened after one was built") << QStringList{"build", "open"} << 1 << 1;
    }
    void failureGoesWhereItsCommAreaCameFrom() {
        QFETCH(QStringList, steps);
        QFETCH(int, boxes);
        QFETCH(int, reports);
        QVERIFY(m_folder.isValid());
        const QString path = m_folder.filePath(QStringLiteral("record.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(37, '\x40')) == 37);
        file.close();

        automation::Registry registry = realComponents();
        registry.add<FailingSample>(QStringLiteral("MoxBOS.Sample"));
        Form1Fixture window(registry);
        MessageBoxWatcher watcher;
        ReportedFailures reported;
        for (const QString &step : steps) {
            if (step == u"build") {
                window.click("lblBO1Content");
                window.click("cmdBuildComm");
            } else {
                openCommAreaFile(window, path);
            }
            window.click("cmdBuildBO");
            QCOMPARE(window.caption("lblBO2Content"), QStringLiteral("Nothing"));
        }
        QTRY_COMPARE(watcher.shown.size(), boxes);
        for (const MessageBoxWatcher::Shown &box : watcher.shown)
            QVERIFY2(box.text.endsWith(kFailure), qPrintable(box.text));
        QCOMPARE(reported.messages.size(), reports);
        for (const QString &report : reported.messages)
            QVERIFY2(report.endsWith(kFailure), qPrintable(report));
    }
};

QTEST_MAIN(TestCommAreaComponentErrors)

#include "test_commarea_component_errors.moc"
