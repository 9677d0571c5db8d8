// SPDX-License-Identifier: MIT
#include <QProcess>
#include <QTest>

namespace {

using Environment = QHash<QString, QString>;

// The program's environment: this one, without any display unless the row gives one.
QProcessEnvironment environment(const Environment &set) {
    // systemEnvironment() returns a copy, so the removals and insertions below change only what
    // the child gets, not the environment of the test itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each of these can give a Qt program a window system. Left in, a developer's DISPLAY or a
    // build machine's QT_QPA_PLATFORM=offscreen would let the rows without a display open a
    // window.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    // The row's values go in after the removals; the other way round, the DISPLAY or
    // QT_QPA_PLATFORM that a row sets would be taken out again.
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

// Empty, so environment() only removes: the child sees none of the four display variables.
const Environment noDisplay;
const Environment offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
// DISPLAY is set but is meant to name no running server, so the program gets past "no display" and
// fails on connecting. The row that uses it looks for ":987" in the error.
const Environment unreachableDisplay{{QStringLiteral("DISPLAY"), QStringLiteral(":987")}};

// The version macro must expand to a string literal, since it is joined to its neighbours at
// compile time. The newline at the end makes the comparison cover the whole first line, so a
// longer version number does not pass.
const QString kVersionLine = QStringLiteral("commarea-demo " COMMAREA_VERSION "\n");

} // namespace

// The command line is answered, or refused, before a window is opened.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Supplies the rows that answers() runs on, one run per row. The values of a row must follow
    // the order and the types of the columns declared here, and answers() fetches them by the same
    // names.
    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Environment>("env");
        // In the rows below 0 means the question was answered, 2 that the arguments or the files
        // they name were refused, and 1 that all was accepted but no window could be opened.
        QTest::addColumn<int>("exitCode");
        // An empty text in this column or the next demands that the stream be empty; it does not
        // mean "not checked". An empty errorPart checks nothing.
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
        // Qt's own option and its value must be taken out before the rest is read, or "offscreen"
        // would count as a copybook.
        QTest::newRow("-v after a Qt option")
            << QStringList{"-platform", "offscreen", "-v"} << noDisplay << 0 << kVersionLine
            << QString() << QString();
        QTest::newRow("unknown option without a display")
            << QStringList{"--bogus"} << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'bogus'.\nUsage: ") << QString();
        QTest::newRow("unknown short option on offscreen")
            << QStringList{"-x"} << offscreen << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'x'.\nUsage: ") << QString();
        // The error wins over the request for help: exit code 2, and nothing on standard output.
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
        // The expected text stops after the first code page, so a longer list of pages does not
        // break this row.
        QTest::newRow("a code page not known")
            << QStringList{"--codepage", "9999", QStringLiteral(COMMAREA_GOOD_COPYBOOK)}
            << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: code page '9999' is not one of 037,") << QString();
        QTest::newRow("a framing not known")
            << QStringList{"--records", "vbx", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString() << QStringLiteral("commarea-demo: --records: 'vbx' is not one of")
            << QString();
        // The message says --records even when the option was given as --framing.
        QTest::newRow("a framing not known, by the option's first name")
            << QStringList{"--framing", "vbx", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString() << QStringLiteral("commarea-demo: --records: 'vbx' is not one of")
            << QString();
        QTest::newRow("spanned records, which only the converter reads")
            << QStringList{"--records", "vbs", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString()
            << QStringLiteral("commarea-demo: --records vbs: the record window reads no spanned "
                              "records; commarea decode does.")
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
        QTest::newRow("a dialect not known")
            << QStringList{"--dialect", "vax", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString()
            << QStringLiteral(
                   "commarea-demo: --dialect: 'vax' is not one of ibm, gnucobol.\nUsage: ")
            << QString();
        // Exit code 1, not 2, is the proof here: the values in capitals and the copybook were
        // accepted, and only the missing display stopped the program.
        QTest::newRow("the codec options in capitals, as before")
            << QStringList{"--dialect",     "GNUCOBOL",
                           "--records=RDW", "--binary",
                           "FULL",          "--binary-size",
                           "2-4-8",         QStringLiteral(COMMAREA_GOOD_COPYBOOK)}
            << noDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: no display") << QString();
        QTest::newRow("a codec option of the converter's that the window does not take")
            << QStringList{"--keep-blanks", QStringLiteral(COMMAREA_GOOD_COPYBOOK)} << noDisplay
            << 2 << QString()
            << QStringLiteral("commarea-demo: Unknown option 'keep-blanks'.\nUsage: ") << QString();
        QTest::newRow("a file of records that is not there")
            << QStringList{QStringLiteral(COMMAREA_GOOD_COPYBOOK), "/nonexistent/records.dat"}
            << noDisplay << 2 << QString()
            << QStringLiteral("commarea-demo: /nonexistent/records.dat: no such file\n")
            << QString();
        QTest::newRow("a folder for the file of records")
            << QStringList{QStringLiteral(COMMAREA_GOOD_COPYBOOK), "/"} << noDisplay << 2
            << QString() << QStringLiteral("commarea-demo: /: a folder, not a file") << QString();
        // This text ends in a newline and answers() allows just one newline for exit code 1, so
        // here it is the whole of standard error.
        QTest::newRow("no display")
            << QStringList() << noDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: no display (neither DISPLAY "
                              "nor WAYLAND_DISPLAY is set)\n")
            << QString();
        // The words between the fixed start and the display's name are left open; only ":987" must
        // turn up somewhere in the error.
        QTest::newRow("a display that cannot be reached")
            << QStringList() << unreachableDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: ") << QStringLiteral(":987");
        // The name "nosuch" in the error shows that the option's value arrived, since the
        // environment names no such platform.
        QTest::newRow("Qt's -platform option reaches Qt")
            << QStringList{"-platform", "nosuch"} << unreachableDisplay << 1 << QString()
            << QStringLiteral("commarea-demo: cannot open a window: ") << QStringLiteral("nosuch");
    }

    void answers() {
        QFETCH(QStringList, arguments);
        // The alias is needed here: a macro would split QHash<QString, QString> at its comma into
        // two arguments.
        QFETCH(Environment, env);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errorStart);
        QFETCH(QString, errorPart);

        QProcess program;
        program.setProcessEnvironment(environment(env));
        program.start(QStringLiteral(COMMAREA_DEMO), arguments);
        // Also false when the program could not be started. A program that wrongly opens a window
        // and stays in its event loop fails here after 30 seconds.
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        // Both streams, parted by a bar, as the message of each failed check below. It is a named
        // variable so that the bytes outlive the constData() pointers.
        const QByteArray shown = (out + u'|' + err).toUtf8();

        // Comes before the exit code, which means nothing after a crash.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, shown.constData());
        QVERIFY2(program.exitCode() == exitCode, shown.constData());
        // Every text starts with an empty one, so startsWith alone would pass for any output. With
        // output empty, the second half therefore asks that out be empty too.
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
        // The option doubles as the failure message, so a failed run names the one that is
        // missing.
        for (const char *option :
             {"-h, --help", "-v, --version", "-platform", "--codepage", "--dialect", "--binary",
              "--record", "--framing", "--free", "COPYBOOK"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // The codec options are the converter's: the same names and the same help.
    void codecOptionsAreTheConverters() {
        const QString demo = helpOf(QStringLiteral(COMMAREA_DEMO));
        const QString converter = helpOf(QStringLiteral(COMMAREA_PROGRAM));
        // The value's name is part of what is looked up, and must match in both programs' help as
        // well.
        for (const char *option : {"--codepage <NAME>", "--dialect <NAME>", "--binary-size <SIZES>",
                                   "--binary <RANGE>", "--record <NAME>", "--free", "--records"}) {
            const QString described = descriptionOf(converter, QLatin1String(option));
            // Without this check, an option missing from both helps would compare as two equal
            // empty texts and pass.
            QVERIFY2(!described.isEmpty(), option);
            QCOMPARE(descriptionOf(demo, QLatin1String(option)), described);
        }
    }

private:
    // Returns an empty text when the program does not start or finish; the caller then finds no
    // description in it and fails.
    static QString helpOf(const QString &program) {
        QProcess process;
        process.setProcessEnvironment(environment(noDisplay));
        process.start(program, {QStringLiteral("--help")});
        if (!process.waitForFinished(30000))
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The words that describe the option in a help text, however they are wrapped: from
    // after its value's name to the next option.
    static QString descriptionOf(const QString &help, const QString &option) {
        // Walks the lines once: skips to the option's own line, gathers words from there, and
        // stops at the next option or at a blank line.
        const QStringList lines = help.split(u'\n');
        QStringList words;
        bool inside = false;
        for (const QString &line : lines) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(u'-')) {
                if (inside)
                    break;
                // The blank or comma after the name keeps a shorter name from matching a longer
                // one: "--record" does not match a line that starts with "--records". The name
                // must also stand first on its line.
                inside = trimmed.startsWith(option + u' ') || trimmed.startsWith(option + u',');
                if (!inside)
                    continue;
                // The description stands after the names and the value's name.
                const qsizetype gap = trimmed.indexOf(QStringLiteral("  "));
                // Two blanks mark the end of the names: in "--free  Some words" the gap is at 6
                // and "Some words" is kept. With no gap, mid() starts at the end and gives
                // nothing, and the description comes from the lines below.
                words << trimmed.mid(gap < 0 ? trimmed.size() : gap).simplified();
            } else if (inside) {
                // A blank line ends the option's text, so a section that follows the last option
                // is not added to it.
                if (trimmed.isEmpty())
                    break;
                words << trimmed;
            }
        }
        // One blank between the pieces makes the wrapping vanish: "a b" over "c" and "a" over "b
        // c" both give "a b c".
        return words.join(u' ');
    }
};

// Runs the tests under a QCoreApplication, so the test program itself needs no display while it
// checks how another one does without.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
