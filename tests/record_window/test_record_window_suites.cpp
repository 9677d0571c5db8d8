// SPDX-License-Identifier: MIT
// Test cases from the record window, offscreen: a call saved as a case that `commarea test`
// then passes, and fails once its expectation is changed; Run Tests… showing the failed cases
// first with what differs, a program that loops ending as a timeout, and Cancel ending a run.
#include "call_layouts.h"
#include "components/registration.h"
#include "record_window_fixture.h"
#include "run_commarea.h"
#include "support/call_processes.h"
#include "workflow/call_program_dialog.h"
#include "workflow/program_choice.h"
#include "workflow/record_window_calls.h"
#include "workflow/run_tests_dialog.h"
#include "workflow/save_case_dialog.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// In milliseconds. The timeouts given to the programs are separate values, set in the dialogs.
constexpr int kTimeout = 30000;

// A record of the layout with those fields' values, written by the layout's own encoder.
QByteArray recordOf(const FieldLayout &layout, const QHash<QString, QString> &values) {
    // Fields are matched by their bare name, not by path, so a name must be unique in the layout.
    // A key that matches no field is passed over silently; a value the encoder refuses gives an
    // empty record, which the caller has to check.
    QByteArray bytes = layout.blankRecord();
    for (const FieldReading &field : layout.read(bytes))
        if (values.contains(field.field) &&
            !layout.write(bytes, field, values[field.field]).isEmpty())
            return {};
    return bytes;
}

// What a test needs to call one program both ways: through the window, which takes the layout
// object, and through `commarea test`, which builds its own layout from the copybook and the
// options. The two must agree, or a case saved by one would be read differently by the other.
struct Program {
    std::shared_ptr<const FieldLayout> layout;
    QString module;
    QString name;
    QStringList options; // of `commarea test`, for the layout's dialect
};

Program sample() {
    return {sampleLayout(),
            QStringLiteral(SAMPLE_MODULE),
            QStringLiteral("sampupd"),
            {QStringLiteral("--dialect"), QStringLiteral("ibm")}};
}

// Unlike the sample, this one also needs the code page on the command line, since its records are
// in ASCII.
Program misbehave() {
    return {misbehaveLayout(),
            QStringLiteral(MISBEHAVE_MODULE),
            QStringLiteral("misbehave"),
            {QStringLiteral("--dialect"), QStringLiteral("ibm"), QStringLiteral("--codepage"),
             QStringLiteral("ascii")}};
}

// A new registry on each call, returned by value, so tests share no components through it.
automation::Registry registry() {
    automation::Registry components;
    registerComponents(components);
    return components;
}

QString copybookOf(const Program &program) {
    return program.layout->fileName();
}

// The cases file with the first case's expected field changed.
bool changeExpectation(const QString &path, const QString &field, const QJsonValue &value) {
    // Only the first line is read, and the file is then written anew with that line alone, so
    // further cases would be lost. It suits a file that holds the one case just saved.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
    file.close();
    QJsonObject expect = line.value(QStringLiteral("expect")).toObject();
    // A field the case does not expect is an error here: adding it would test a new expectation
    // instead of a changed one.
    if (!expect.contains(field))
        return false;
    expect.insert(field, value);
    line.insert(QStringLiteral("expect"), expect);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Compact form keeps the object on one line, which the cases file needs as it holds one case
    // per line.
    return file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') > 0;
}

// A file that cannot be opened gives a visible text, so a failure message tells it from an empty
// file.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

Q_DECLARE_METATYPE(QJsonValue)

class TestRecordWindowSuites : public QObject {
    Q_OBJECT

    // Runs the cases file through the window's Tools ▸ Run Tests… and waits for the table.
    static RunTestsDialog *runTests(FieldWindow &window, const QString &cases, int timeout) {
        // Only the cases file and the timeout are filled in. Module and program name come from
        // what was remembered for the layout, so a test must call ProgramChoice::rememberFor
        // before this.
        auto *entry = window.findChild<QAction *>(QStringLiteral("runTests"));
        if (!entry)
            return nullptr;
        entry->trigger();
        auto *dialog = window.findChild<RunTestsDialog *>();
        if (!dialog)
            return nullptr;
        dialog->findChild<QLineEdit *>(QStringLiteral("casesFile"))->setText(cases);
        dialog->findChild<QSpinBox *>(QStringLiteral("timeout"))->setValue(timeout);
        // The click only starts the run and the dialog is returned at once. A test then waits with
        // ended(), or does something while the run is under way, as cancelEndsTheRun does.
        dialog->findChild<QPushButton *>(QStringLiteral("run"))->click();
        return dialog;
    }
    // Run being enabled again marks the end, which relies on the click having disabled it. False
    // means the run was still going after kTimeout.
    static bool ended(RunTestsDialog &dialog) {
        return QTest::qWaitFor(
            [&] { return dialog.findChild<QPushButton *>(QStringLiteral("run"))->isEnabled(); },
            kTimeout);
    }
    static QString summaryOf(RunTestsDialog &dialog) {
        return dialog.findChild<QLabel *>(QStringLiteral("summary"))->text();
    }

    // Suites are handed to both entries: Call Program… uses them to save a call as a case, and Run
    // Tests… to run the cases.
    static void offerAll(FieldWindow &window) {
        offerProgramCalls(window, programsFrom(registry()), suitesFrom(registry()));
        offerTestRuns(window, suitesFrom(registry()));
    }

private slots:
    // Set before any test runs, so that calls from the dialogs and from `commarea test` find the
    // same helper.
    void initTestCase() { qputenv("COMMAREA_CALL_HELPER", CALL_HELPER); }

    // A call saved from Call Program… is a case that `commarea test` passes against the same
    // program, and fails once what it expects is changed, naming the field.
    void savedCallPassesCommareaTest_data() {
        // Each row gives one way for a program to end, the word the case must store for it, and a
        // change that must make the case fail.
        QTest::addColumn<bool>("sampleProgram");
        QTest::addColumn<QString>("values"); // field=value,...
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("ends");
        QTest::addColumn<QString>("changedField");
        QTest::addColumn<QJsonValue>("changedTo");
        QTest::newRow("GOBACK") << true << "SAMPLE-NAME=pat q. smith,SAMPLE-YEARS-SERVICE=41" << 60
                                << "goback"
                                << "SAMPLE-NAME" << QJsonValue("SOMEONE ELSE");
        // The program adds one to the counter, so the saved case expects 6. Changing that to 5,
        // the value sent, must fail.
        QTest::newRow("STOP RUN with RETURN-CODE 7")
            << false << "CALL-MODE=S,CALL-COUNTER=5" << 60 << "stop-run"
            << "CALL-COUNTER" << QJsonValue(5);
        // The timeout is the expected ending here, so the unchanged case passes although the
        // program never finishes. Only the counter's changed value makes it fail.
        QTest::newRow("a loop stopped at its timeout")
            << false << "CALL-MODE=L,CALL-COUNTER=5" << 1 << "timeout"
            << "CALL-COUNTER" << QJsonValue(99);
    }
    void savedCallPassesCommareaTest() {
        QFETCH(bool, sampleProgram);
        QFETCH(QString, values);
        QFETCH(int, timeout);
        QFETCH(QString, ends);
        QFETCH(QString, changedField);
        QFETCH(QJsonValue, changedTo);
        const OwnSettings settings;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Program program = sampleProgram ? sample() : misbehave();
        QHash<QString, QString> given;
        // Pairs are split at commas, so a value cannot hold one. Only the first equals sign
        // divides, and later ones stay in the value.
        for (const QString &pair : values.split(u','))
            given.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        const QByteArray sent = recordOf(*program.layout, given);
        QVERIFY(!sent.isEmpty());

        FieldWindow window(program.layout);
        window.showCommArea(sent);
        offerAll(window);
        window.findChild<QAction *>(QStringLiteral("callProgram"))->trigger();
        auto *call = window.findChild<CallProgramDialog *>();
        QVERIFY(call);
        call->findChild<QLineEdit *>(QStringLiteral("module"))->setText(program.module);
        call->findChild<QLineEdit *>(QStringLiteral("programName"))->setText(program.name);
        call->findChild<QSpinBox *>(QStringLiteral("timeout"))->setValue(timeout);
        // The button is shown because suites were offered, but there is nothing to save until a
        // call has ended.
        auto *save = call->findChild<QPushButton *>(QStringLiteral("saveCase"));
        QVERIFY(!save->isHidden());
        QVERIFY(!save->isEnabled());
        call->findChild<QPushButton *>(QStringLiteral("call"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), kTimeout);

        save->click();
        auto *saving = call->findChild<SaveCaseDialog *>();
        QVERIFY(saving);
        // The file does not exist yet, so saving has to create it. The space in its name must also
        // survive being passed to the command.
        const QString cases = dir.filePath(QStringLiteral("saved cases.jsonl"));
        saving->findChild<QLineEdit *>(QStringLiteral("caseName"))->setText(QStringLiteral("call"));
        saving->findChild<QLineEdit *>(QStringLiteral("casesFile"))->setText(cases);
        // After Save the dialog may be destroyed or only hidden, and either counts as closed. If
        // it is still visible, its problem label gives the reason.
        const QPointer<SaveCaseDialog> open(saving);
        saving->findChild<QPushButton *>(QStringLiteral("save"))->click();
        QVERIFY2(!open || !open->isVisible(),
                 qPrintable(open->findChild<QLabel *>(QStringLiteral("problem"))->text()));
        const auto *told = call->findChild<QLabel *>(QStringLiteral("savedCase"));
        QVERIFY2(told->text().startsWith(QStringLiteral("Saved as the case \"call\"")),
                 qPrintable(told->text()));
        // The whole file is parsed as one object, which works because exactly one case was saved.
        const QJsonObject line = QJsonDocument::fromJson(contents(cases)).object();
        QCOMPARE(line.value(QStringLiteral("ends")).toString(), ends);

        // Options come first, then program, copybook and cases file by position. The timeout is
        // the one used in the dialog, so a loop is stopped here as it was there.
        QStringList arguments = QStringList{QStringLiteral("test")} + program.options;
        arguments << QStringLiteral("--module") << program.module << QStringLiteral("--timeout")
                  << QString::number(timeout) << program.name << copybookOf(program) << cases;
        const CommareaRun passing = runCommarea(arguments);
        QVERIFY2(passing.status == 0, passing.out + passing.err + contents(cases));
        QVERIFY(passing.out.endsWith("1 passed, 0 failed\n"));

        QVERIFY(changeExpectation(cases, changedField, changedTo));
        // The arguments are the same as before, so the changed expectation is the only difference
        // between the two runs. Status 1 stands for a failed case, and the output must name the
        // field.
        const CommareaRun failing = runCommarea(arguments);
        QVERIFY2(failing.status == 1, failing.out + failing.err);
        QVERIFY2(failing.out.contains(changedField.toUtf8() + ": expected"), failing.out);
    }

    // What keeps a call from being saved is told, and the cases file is left as it was.
    void saveRefused_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("told");
        // A file of one well-formed case, for the rows where the refusal must come from the new
        // case and not from the file.
        const QByteArray one = "{\"name\":\"taken\",\"given\":{},\"expect\":{}}\n";
        QTest::newRow("a name the file holds") << one << "taken"
                                               << "returned"
                                               << "line 1 is a case named \"taken\" already";
        QTest::newRow("a file that is no cases file") << QByteArray("not a case\n") << "new"
                                                      << "returned"
                                                      << "line 1: column 1: not JSON";
        // The line is valid JSON, but its field is not in the Sample's record: cases already in
        // the file are checked against the layout before a new one is added.
        QTest::newRow("a case of another record")
            << QByteArray("{\"name\":\"x\",\"given\":{\"NO-SUCH\":1}}\n") << "new"
            << "returned"
            << "\"NO-SUCH\" is not a field";
        QTest::newRow("a cancelled call") << one << "new"
                                          << "cancelled"
                                          << "cancelled";
        // The name is two blanks, which must count as none.
        QTest::newRow("no name") << one << "  "
                                 << "returned"
                                 << "a case needs a name";
    }
    void saveRefused() {
        QFETCH(QByteArray, before);
        QFETCH(QString, name);
        QFETCH(QString, ending);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file is written and closed before the suite works on it, so the bytes compared at
        // the end are all on disk.
        const QString cases = dir.filePath(QStringLiteral("cases.jsonl"));
        QFile file(cases);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        file.close();
        const auto layout = sampleLayout();
        const QByteArray record = layout->blankRecord();
        // This test drives the component directly, by property name, with no window and no program
        // run. The ending is therefore just a word it sets.
        const automation::Object suite = suitesFrom(registry())();
        suite.set(QStringLiteral("Copybook"), layout->copybookText());
        suite.set(QStringLiteral("CopybookName"), layout->fileName());
        suite.set(QStringLiteral("CasesFile"), cases);
        suite.set(QStringLiteral("CaseName"), name);
        // The same blank record serves as given and as returned, so the bytes themselves offer no
        // ground for a refusal.
        suite.set(QStringLiteral("CaseGiven"), record);
        suite.set(QStringLiteral("CaseEnding"), ending);
        QVariant returned = record;
        try {
            // SaveCase has to throw. If it returns, QFAIL ends the test; if it throws, the message
            // must contain the row's text.
            suite.call(QStringLiteral("SaveCase"), returned);
            QFAIL("saved");
        } catch (const automation::Error &error) {
            QVERIFY2(error.description().contains(told), qPrintable(error.description()));
        }
        // Compared byte for byte, so a refused save has neither added a line nor rewritten the old
        // ones.
        QCOMPARE(contents(cases), before);
    }

    // Run Tests… shows every case, the failed ones first, each with what differs.
    void runTestsShowsFailedFirst_data() {
        // In both rows the passing case stands first in the file, so the failed one can only come
        // first in the table if the results are reordered.
        QTest::addColumn<bool>("sampleProgram");
        QTest::addColumn<QByteArray>("cases");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QStringList>("failed"); // name, ended, field, expected, actual
        QTest::addColumn<QString>("passed");
        // Both cases send 41 and get 42 back. The second expects 43, while its name matches as
        // ANN, so exactly one field differs.
        QTest::newRow("a field that differs")
            << true
            << QByteArray("{\"name\":\"adds a year\",\"given\":{\"SAMPLE-YEARS-SERVICE\":41},"
                          "\"expect\":{\"SAMPLE-YEARS-SERVICE\":42}}\n"
                          "{\"name\":\"adds two\",\"given\":{\"SAMPLE-NAME\":\"ann\","
                          "\"SAMPLE-YEARS-SERVICE\":41},\"expect\":{\"SAMPLE-NAME\":\"ANN\","
                          "\"SAMPLE-YEARS-SERVICE\":43}}\n")
            << 60 << QStringList{"adds two", "goback", "SAMPLE-YEARS-SERVICE", "43", "42"}
            << "adds a year";
        // The loop's counter does become 6 as expected, yet the case fails: it names no ending,
        // and then only goback or stop-run will do. The difference is listed under "ends" instead
        // of a field.
        QTest::newRow("a program that loops")
            << false
            << QByteArray("{\"name\":\"goes back\",\"given\":{\"CALL-MODE\":\"G\"},"
                          "\"expect\":{\"CALL-COUNTER\":1}}\n"
                          "{\"name\":\"loops\",\"given\":{\"CALL-MODE\":\"L\",\"CALL-COUNTER\":5},"
                          "\"expect\":{\"CALL-COUNTER\":6}}\n")
            << 1 << QStringList{"loops", "timeout", "ends", "goback or stop-run", "timeout"}
            << "goes back";
    }
    void runTestsShowsFailedFirst() {
        QFETCH(bool, sampleProgram);
        QFETCH(QByteArray, cases);
        QFETCH(int, timeout);
        QFETCH(QStringList, failed);
        QFETCH(QString, passed);
        const OwnSettings settings;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("cases.jsonl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(cases) == cases.size());
        file.close();
        const Program program = sampleProgram ? sample() : misbehave();
        // Done before the dialog opens, because runTests sets neither module nor program name.
        ProgramChoice{program.module, program.name, timeout}.rememberFor(program.layout.get());
        FieldWindow window(program.layout);
        offerAll(window);

        RunTestsDialog *dialog = runTests(window, path, timeout);
        QVERIFY(dialog);
        // Waits for the end before the table is read; on a timeout the summary shows how far the
        // run got.
        QVERIFY2(ended(*dialog), qPrintable(summaryOf(*dialog)));
        QCOMPARE(summaryOf(*dialog), QStringLiteral("1 passed, 1 failed"));
        const auto *table = dialog->findChild<QTreeWidget *>(QStringLiteral("results"));
        QCOMPARE(table->topLevelItemCount(), 2);
        const QTreeWidgetItem *first = table->topLevelItem(0);
        QCOMPARE(first->text(RunTestsDialog::CaseColumn), failed[0]);
        QCOMPARE(first->text(RunTestsDialog::ResultColumn), QStringLiteral("failed"));
        QCOMPARE(first->text(RunTestsDialog::EndedColumn), failed[1]);
        // A failed case has one child row for each difference, and a field that matched gets none.
        QCOMPARE(first->childCount(), 1);
        QCOMPARE(first->child(0)->text(RunTestsDialog::FieldColumn), failed[2]);
        QCOMPARE(first->child(0)->text(RunTestsDialog::ExpectedColumn), failed[3]);
        QCOMPARE(first->child(0)->text(RunTestsDialog::ActualColumn), failed[4]);
        QCOMPARE(table->topLevelItem(1)->text(RunTestsDialog::CaseColumn), passed);
        QCOMPARE(table->topLevelItem(1)->text(RunTestsDialog::ResultColumn),
                 QStringLiteral("passed"));
        // A passed case has nothing to explain, so no child rows.
        QCOMPARE(table->topLevelItem(1)->childCount(), 0);
    }

    // Cancel ends the run under way, and the program's processes with it, long before the
    // timeout would; the dialog stays, and runs again.
    void cancelEndsTheRun() {
        const OwnSettings settings;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pids = dir.filePath(QStringLiteral("pids"));
        // The program finds the file for its process ids through this variable, so it is set
        // before the run starts.
        qputenv("MISBEHAVE_PIDS", QFile::encodeName(pids));
        const QString path = dir.filePath(QStringLiteral("cases.jsonl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"name\":\"sleeps\",\"given\":{\"CALL-MODE\":\"Z\"},\"expect\":{}}\n");
        file.close();
        const Program program = misbehave();
        // Much longer than ended() waits, so a run that ends within kTimeout was ended by Cancel
        // and not by the program's own timeout.
        constexpr int kLongTimeout = 600;
        ProgramChoice{program.module, program.name, kLongTimeout}.rememberFor(program.layout.get());
        FieldWindow window(program.layout);
        offerAll(window);

        RunTestsDialog *dialog = runTests(window, path, kLongTimeout);
        QVERIFY(dialog);
        // The program is under way once it has written its processes.
        QTRY_VERIFY_WITH_TIMEOUT(!processesStarted(pids).isEmpty(), kTimeout);
        // The same button cancels while a run is under way and closes the dialog afterwards, so
        // its text is checked on both sides of the click.
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        QVERIFY(ended(*dialog));
        qunsetenv("MISBEHAVE_PIDS");
        // The case that was cut off counts neither as passed nor as failed: 0 of 1 were completed.
        QCOMPARE(summaryOf(*dialog),
                 QStringLiteral("0 passed, 0 failed; cancelled after 0 of 1 cases"));
        QVERIFY(dialog->isVisible());
        // The list is read again after the end, so processes recorded since the first look are
        // checked too. Each gets its own wait, as it may take a moment to disappear.
        for (const QByteArray &pid : processesStarted(pids))
            QTRY_VERIFY2_WITH_TIMEOUT(processGone(pid), pid.constData(), kTimeout);
        QCOMPARE(cancel->text(), QStringLiteral("Close"));
    }
};

// Provides main and runs the private slots in the order they are declared, pairing each test with
// the slot of the same name ending in _data. Renaming one means renaming the other.
QTEST_MAIN(TestRecordWindowSuites)
#include "test_record_window_suites.moc"
