// SPDX-License-Identifier: MIT
#include "commarea_menu.h"
#include "components/sample.h"
#include "form1_fixture.h"
#include "message_box_watcher.h"
#include "support/context_menu.h"
#include "workflow/commarea_actions.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps what a handler raises where the event is dispatched, where the platform's error
// report takes it and ends the program.
class RecordingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const automation::Error &error) {
            reported.append(error.message());
            return true;
        }
    }

    QStringList reported;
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

public:
    explicit TestCommAreaComponentErrors(RecordingApplication &application)
        : m_application(application) {}

private:
    RecordingApplication &m_application;
    QTemporaryDir m_folder;

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        m_application.reported.clear();
    }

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
        QCOMPARE(m_application.reported.size(), reports);
        for (const QString &report : m_application.reported)
            QVERIFY2(report.endsWith(kFailure), qPrintable(report));
    }
};

int main(int argc, char **argv) {
    RecordingApplication application(argc, argv);
    TestCommAreaComponentErrors test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "test_commarea_component_errors.moc"
