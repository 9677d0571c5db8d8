#include <QProcess>
#include <QTest>

// A failure that escapes a handler or start-up ends the program with the error report.
class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void failureEndsTheProgramWithTheReport_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        QTest::newRow("error in an event handler")
            << QStringLiteral(FAILING_HANDLER_PROBE) << QStringLiteral("Handler failed");
        QTest::newRow("class missing at start-up")
            << QStringLiteral(MISSING_BUFFER_CLASS_PROBE)
            << QStringLiteral("Cannot create object 'Mox.Buffer': no such class");
    }
    void failureEndsTheProgramWithTheReport() {
        QFETCH(QString, program);
        QFETCH(QString, message);
        QProcess process;
        process.start(program, QStringList());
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
