// SPDX-License-Identifier: MIT
#include <QProcess>
#include <QTest>

// A failure that escapes a handler or start-up ends the program with the error report.
class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void failureEndsTheProgramWithTheReport_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString failingHandler = QStringLiteral(FAILING_HANDLER_PROBE);
        QTest::newRow("component error in an event handler")
            << failingHandler << QStringList{"component"} << QStringLiteral("Handler failed");
        QTest::newRow("standard exception in an event handler")
            << failingHandler << QStringList{"standard"} << QStringLiteral("Index out of range");
        QTest::newRow("memory exhausted in an event handler")
            << failingHandler << QStringList{"memory"} << QStringLiteral("std::bad_alloc");
        QTest::newRow("exception of no standard kind in an event handler")
            << failingHandler << QStringList{"other"} << QStringLiteral("Unknown error");
        QTest::newRow("class missing at start-up")
            << QStringLiteral(MISSING_BUFFER_CLASS_PROBE) << QStringList()
            << QStringLiteral("Cannot create object 'Mox.Buffer': no such class");
    }
    void failureEndsTheProgramWithTheReport() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        process.start(program, arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        // Qt may add its own warnings; the report is a line of its own.
        const QStringList errorLines =
            QString::fromUtf8(process.readAllStandardError()).split(u'\n');
        QVERIFY2(errorLines.contains(message), qPrintable(errorLines.join(u'\n')));
        // The box is titled "Form1", and no other window was ever shown beside it.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Form1|%1|0").arg(message));
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "test_error_report.moc"
