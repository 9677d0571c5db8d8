// SPDX-License-Identifier: MIT
#include <QProcess>
#include <QTest>

namespace {

using Environment = QHash<QString, QString>;

// The program's environment: this one, without any display unless the row gives one.
QProcessEnvironment environment(const Environment &set) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

const Environment noDisplay;
const Environment offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
const Environment unreachableDisplay{{QStringLiteral("DISPLAY"), QStringLiteral(":987")}};

const QString kVersionLine = QStringLiteral("commarea-demo " COMMAREA_VERSION "\n");

} // namespace

// The command line is answered, or refused, before a window is opened.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("env");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");     // the start of standard output
        QTest::addColumn<QString>("errorStart"); // the start of standard error
        QTest::addColumn<QString>("errorPart");  // a part of standard error

        const QString usage = QStringLiteral("Usage: ");
        QTest::newRow("--help without a display")
            << QStringList{"--help"} << noDisplay << 0 << usage << QString() << QString();
        QTest::newRow("-h on offscreen")
            << QStringList{"-h"} << offscreen << 0 << usage << QString() << QString();
        QTest::newRow("--version without a display")
            << QStringList{"--version"} << noDisplay << 0 << kVersionLine << QString() << QString();
        QTest::newRow("-v after a Qt option")
            << QStringList{"-platform", "offscreen", "-v"} << noDisplay << 0 << kVersionLine
            << QString() << QString();
        QTest::newRow("unknown option without a display")
            << QStringList{"--bogus"} << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'bogus'.\nUsage: ") << QString();
        QTest::newRow("unknown short option on offscreen")
            << QStringList{"-x"} << offscreen << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'x'.\nUsage: ") << QString();
        QTest::newRow("unknown option beside --help")
            << QStringList{"--help", "--bogus"} << offscreen << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'bogus'.\nUsage: ") << QString();
        QTest::newRow("a third argument")
            << QStringList{"book.cpy", "records.dat", "more.dat"} << offscreen << 2 << QString()
            << QStringLiteral("commarea-demo: Unexpected argument 'more.dat'.\nUsage: ")
            << QString();
        QTest::newRow("a copybook that is not there")
            << QStringList{"/nonexistent/book.cpy"} << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: /nonexistent/book.cpy") << QString();
        QTest::newRow("a copybook that does not read")
            << QStringList{QStringLiteral(COMMAREA_BAD_COPYBOOK)} << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: " COMMAREA_BAD_COPYBOOK ":") << QString();
        QTest::newRow("a code page not known")
            << QStringList{"--codepage", "9999", QStringLiteral(COMMAREA_GOOD_COPYBOOK)}
            << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: code page '9999' is not one of 037,") << QString();
        QTest::newRow("a framing not known")
            << QStringList{"--records", "vbs", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString() << QStringLiteral("commarea-demo: --records: 'vbs' is not one of")
            << QString();
        QTest::newRow("a framing not known, by the option's first name")
            << QStringList{"--framing", "vbs", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString() << QStringLiteral("commarea-demo: --records: 'vbs' is not one of")
            << QString();
        QTest::newRow("binary sizes not known")
            << QStringList{"--binary-size", "3-6-9", QStringLiteral(COMMAREA_GOOD_COPYBOOK)}
            << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: --binary-size: '3-6-9' is not one of 2-4-8, 1-2-4-8.")
            << QString();
        QTest::newRow("a binary range not known")
            << QStringList{"--binary", "half", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString()
            << QStringLiteral("commarea-demo: --binary: 'half' is not one of picture, full.")
            << QString();
        QTest::newRow("a file of records that is not there")
            << QStringList{QStringLiteral(COMMAREA_GOOD_COPYBOOK), "/nonexistent/records.dat"}
            << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: /nonexistent/records.dat: no such file\n")
            << QString();
        QTest::newRow("a folder for the file of records")
            << QStringList{QStringLiteral(COMMAREA_GOOD_COPYBOOK), "/"} << noDisplay << 2
            << QString() << QStringLiteral("commarea-demo: /: a folder, not a file") << QString();
        QTest::newRow("no display")
            << QStringList() << noDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: no display (neither DISPLAY "
                              "nor WAYLAND_DISPLAY is set)\n")
            << QString();
        QTest::newRow("a display that cannot be reached")
            << QStringList() << unreachableDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: ") << QStringLiteral(":987");
        QTest::newRow("Qt's -platform option reaches Qt")
            << QStringList{"-platform", "nosuch"} << unreachableDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: ") << QStringLiteral("nosuch");
    }

    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(Environment, env);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errorStart);
        QFETCH(QString, errorPart);

        QProcess program;
        program.setProcessEnvironment(environment(env));
        program.start(QStringLiteral(COMMAREA_DEMO), arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        const QByteArray shown = (out + u'|' + err).toUtf8();

        QVERIFY2(program.exitStatus() == QProcess::NormalExit, shown.constData());
        QVERIFY2(program.exitCode() == exitCode, shown.constData());
        QVERIFY2(out.startsWith(output) && (!output.isEmpty() || out.isEmpty()), shown.constData());
        QVERIFY2(err.startsWith(errorStart) && (!errorStart.isEmpty() || err.isEmpty()),
                 shown.constData());
        QVERIFY2(err.contains(errorPart), shown.constData());
        // A failure to open a window is one line, not Qt's advice and a list of plugins.
        if (exitCode == 1)
            QVERIFY2(err.count(u'\n') == 1, shown.constData());
    }

    void helpNamesTheOptions() {
        QProcess program;
        program.setProcessEnvironment(environment(noDisplay));
        program.start(QStringLiteral(COMMAREA_DEMO), {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(30000));
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        for (const char *option :
             {"-h, --help", "-v, --version", "-platform", "--codepage", "--dialect", "--binary",
              "--record", "--framing", "--free", "COPYBOOK"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
