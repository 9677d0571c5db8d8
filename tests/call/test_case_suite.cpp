// SPDX-License-Identifier: MIT
// `commarea test` end to end: suites of cases through COBOL programs compiled by `cobc -m`.
#include "run_commarea.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Drives the `test` command through runCommarea and judges it by exit status, report and error
// text. Two argument builders give the leading arguments, one for the sample program and one for
// the misbehaving one, and the tests append options and case files to them. Cases are JSON, one
// object to a line, mostly written into a temporary directory that lives as long as the test
// function. The tests expect status 0 when the cases pass, 1 when one fails, and 2 when a case
// file or the usage is refused.
QString module(const char *name) {
    // CALL_MODULES is a string literal that the compiler joins to the one after it, so
    // module("misbehave") gives that directory followed by "/misbehave.so".
    return QStringLiteral(CALL_MODULES "/%1.so").arg(QLatin1StringView(name));
}

const QString kMisbehave = QStringLiteral(CONVERTER_TEST_DIR "/misbehave.cpy");
const QString kMisbehaveValues = QStringLiteral(CONVERTER_TEST_DIR "/misbehave_values.cpy");
const QString kSampleCases = QStringLiteral(SAMPLE_CASES);

// The list ends with the program and the copybook, so a caller can append case files at once.
// Options appended here come after these positional arguments, and the command has to accept them
// there.
QStringList sampleArguments() {
    return {QStringLiteral("test"),         QStringLiteral("--module"),
            QStringLiteral(SAMPLE_MODULE),  QStringLiteral("--codepage"),
            QStringLiteral("037"),          QStringLiteral("sampupd"),
            QStringLiteral(SAMPLE_COPYBOOK)};
}

// The timeout of one second bounds the cases that loop on purpose. The default copybook serves the
// cases that set every field themselves; kMisbehaveValues serves those that lean on VALUE clauses.
QStringList misbehaveArguments(const QString &copybook = kMisbehave) {
    return {QStringLiteral("test"),
            QStringLiteral("--module"),
            module("misbehave"),
            QStringLiteral("--timeout"),
            QStringLiteral("1"),
            QStringLiteral("misbehave"),
            copybook};
}

// Gives back the path, or an empty string when the file cannot be opened or takes fewer bytes than
// given. The QFile closes on return, so the content is on disk before the command reads it. The
// directory must outlive the use of the path, since its destructor removes the file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

// A file that cannot be opened gives empty bytes here, not a test failure of its own.
QByteArray sampleCases() {
    QFile file(kSampleCases);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output that ends in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b" and
// "". Only that last piece is dropped, so blank lines inside the report still count. Empty output
// gives an empty list, on which back() must not be called.
QList<QByteArray> reportLines(const QByteArray &out) {
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table for
// the slot of the same name without the suffix, which then runs once for each row.
class TestCaseSuite : public QObject {
    Q_OBJECT

private slots:
    void sampleSuitePasses();
    void casesReportWhatDiffers_data();
    void casesReportWhatDiffers();
    void junitReportParses();
    void recordedCasesPassAgain();
    void manyJobsReportInTheCasesOrder();
    void badCaseFilesNameTheFileAndLine_data();
    void badCaseFilesNameTheFileAndLine();
    void badUsage_data();
    void badUsage();
};

void TestCaseSuite::sampleSuitePasses() {
    const CommareaRun run = runCommarea(sampleArguments() << kSampleCases);
    QVERIFY2(run.status == 0, run.out + run.err);
    const QList<QByteArray> lines = reportLines(run.out);
    // At least one case line besides the summary is needed, or the loop below would check nothing.
    QVERIFY(lines.size() > 1);
    // Stops one short of the end, because the last line is the summary.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith("ok   "), lines.at(i));
    // The count comes from the report itself: five lines mean four cases and "4 passed, 0 failed".
    // An extra line of any other kind would break either this or the loop.
    QCOMPARE(lines.back(), QByteArray::number(lines.size() - 1) + " passed, 0 failed");
}

// Each row gives the arguments without the case file, the cases, the exit status and lines that
// must stand in the report.
void TestCaseSuite::casesReportWhatDiffers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("cases");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArrayList>("expectedLines");

    // This is only the front of a case. It ends in a comma with the outer brace still open, and
    // each row adds one more member and the closing brace.
    const QByteArray sampleCase =
        R"({"name":"one more year","given":{"SAMPLE-NAME":"ada","SAMPLE-YEARS-SERVICE":41},)";
    // The program adds one to the years, so 41 given comes back as 42 and an expectation of 43 has
    // to fail.
    QTest::newRow("a wrong value names the field, the expected and the actual value")
        << sampleArguments() << sampleCase + R"("expect":{"SAMPLE-YEARS-SERVICE":43}})" << 1
        << QByteArrayList{"FAIL one more year", "    SAMPLE-YEARS-SERVICE: expected 43, actual 42",
                          "0 passed, 1 failed"};
    // The blanks are dropped on the expected side as well: "ADA  " with two of them still matches.
    QTest::newRow("text is compared without its trailing blanks")
        << sampleArguments() << sampleCase + R"("expect":{"SAMPLE-NAME":"ADA  "}})" << 0
        << QByteArrayList{"ok   one more year", "1 passed, 0 failed"};
    // The parentheses keep the option inside the argument list; without them it would go to the
    // row as a column of its own. The field comes back 30 characters long, the three of ADA and 27
    // blanks, so "ADA" alone no longer matches.
    QTest::newRow("with --keep-blanks, with them")
        << (sampleArguments() << QStringLiteral("--keep-blanks"))
        << sampleCase + R"("expect":{"SAMPLE-NAME":"ADA"}})" << 1
        << QByteArrayList{"FAIL one more year", "    SAMPLE-NAME: expected \"ADA\", actual \"ADA" +
                                                    QByteArray(27, ' ') + "\""};
    QTest::newRow("a wrong RETURN-CODE")
        << sampleArguments() << sampleCase + R"("return-code":8})" << 1
        << QByteArrayList{"FAIL one more year", "    return-code: expected 8, actual 0"};
    // The changed counter is compared even though the program ends the run instead of returning:
    // what it stored before stopping has to reach the report.
    QTest::newRow("displays found in order among the program's")
        << misbehaveArguments()
        << QByteArray(R"({"name":"stops","given":{"CALL-MODE":"S","CALL-COUNTER":0},)"
                      R"("ends":"stop-run","return-code":7,"displays":["stopping the run"],)"
                      R"("expect":{"CALL-COUNTER":1}})")
        << 0 << QByteArrayList{"ok   stops"};
    // The expected lines are joined by " | " in the message, and what the program did display
    // follows on lines of its own. One line found is not enough when the second is missing.
    QTest::newRow("a display that is missing, with what the program displayed")
        << misbehaveArguments()
        << QByteArray(R"({"name":"stops","given":{"CALL-MODE":"S","CALL-COUNTER":0},)"
                      R"("ends":"stop-run","displays":["stopping the run","and more"]})")
        << 1
        << QByteArrayList{"FAIL stops",
                          "    displays: expected stopping the run | and more, actual not "
                          "displayed in that order",
                          "    display: stopping the run"};
    // Both cases run the same endless loop. The first names the timeout as its ending and passes;
    // the second names none, which stands for goback or stop-run, and so fails.
    QTest::newRow("a program that loops ends as timeout")
        << misbehaveArguments()
        << QByteArray(R"({"name":"loops","given":{"CALL-MODE":"L","CALL-COUNTER":0},)"
                      R"("ends":"timeout"})"
                      "\n"
                      R"({"name":"expected back","given":{"CALL-MODE":"L","CALL-COUNTER":0}})")
        << 1
        << QByteArrayList{"ok   loops", "FAIL expected back",
                          "    ends: expected goback or stop-run, actual timeout",
                          "1 passed, 1 failed"};
    // An ending of "error" that was expected is a pass, so the command still exits with 0.
    QTest::newRow("a CALL that fails at run time ends as error")
        << misbehaveArguments()
        << QByteArray(R"({"name":"calls nothing","given":{"CALL-MODE":"C","CALL-COUNTER":0},)"
                      R"("ends":"error"})")
        << 0 << QByteArrayList{"ok   calls nothing"};
    // The first case has no "given", so its fields hold what the copybook's VALUE clauses set. The
    // second replaces the counter alone and leaves the mode to its VALUE. The program adds one: 7
    // becomes 8.
    QTest::newRow("the CommArea starts from the VALUE clauses")
        << misbehaveArguments(kMisbehaveValues)
        << QByteArray(R"({"name":"counts on","expect":{"CALL-MODE":"G","CALL-COUNTER":42},)"
                      R"("ends":"goback","return-code":0})"
                      "\n"
                      R"({"name":"given over them","given":{"CALL-COUNTER":7},)"
                      R"("expect":{"CALL-COUNTER":8}})")
        << 0 << QByteArrayList{"ok   counts on", "ok   given over them"};
    // 42.00 and 42 are the same number, so the written form of the expected value must not matter.
    QTest::newRow("numbers compared by value at the picture's scale")
        << misbehaveArguments(kMisbehaveValues)
        << QByteArray(R"({"name":"scaled","expect":{"CALL-COUNTER":42.00}})") << 0
        << QByteArrayList{"ok   scaled"};
}

void TestCaseSuite::casesReportWhatDiffers() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, cases);
    QFETCH(int, status);
    QFETCH(QByteArrayList, expectedLines);
    QTemporaryDir dir;
    // The rows leave out the final newline, which is added here for all of them.
    const QString path = writeFile(dir, QStringLiteral("cases.jsonl"), cases + '\n');
    QVERIFY(!path.isEmpty());
    const CommareaRun run = runCommarea(arguments << path);
    QVERIFY2(run.status == status, run.out + run.err);
    const QList<QByteArray> lines = reportLines(run.out);
    // Whole lines are compared, indentation and blanks included, but neither their order nor
    // further lines in the report matter. A row may therefore list just the lines it is about.
    for (const QByteArray &expected : expectedLines)
        QVERIFY2(lines.contains(expected), expected + "\nnot in:\n" + run.out);
}

void TestCaseSuite::junitReportParses() {
    QTemporaryDir dir;
    QByteArray cases = sampleCases();
    const QByteArray wrong = R"({"name":"wrong on purpose","given":{"SAMPLE-YEARS-SERVICE":1},)"
                             R"("expect":{"SAMPLE-YEARS-SERVICE":5}})";
    // The added case goes last, on a line of its own, so the sample file has to end in a newline.
    cases += wrong + '\n';
    const QString path = writeFile(dir, QStringLiteral("suite.jsonl"), cases);
    const QString xmlPath = dir.filePath(QStringLiteral("results.xml"));
    const CommareaRun run =
        runCommarea(sampleArguments() << QStringLiteral("--junit") << xmlPath << path);
    // The one wrong case makes the status 1, and the XML must be written all the same.
    QCOMPARE(run.status, 1);
    // Counting newlines counts cases only while each line of the file is a case, with no blank
    // lines among them.
    const int caseCount = int(cases.count('\n'));

    QFile file(xmlPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList names;
    QStringList failed;
    // Starting at -1 tells a report without a testsuite element from one that gives a count of 0.
    int tests = -1;
    int failures = -1;
    // A parse error also makes atEnd() true, so the loop ends on broken XML as well; hasError()
    // afterwards tells the two apart.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("testsuite")) {
            tests = xml.attributes().value(QLatin1StringView("tests")).toInt();
            failures = xml.attributes().value(QLatin1StringView("failures")).toInt();
        } else if (xml.name() == QLatin1StringView("testcase")) {
            names << xml.attributes().value(QLatin1StringView("name")).toString();
            // The class name is the case file's name without its extension: suite.jsonl gives
            // "suite".
            QCOMPARE(xml.attributes().value(QLatin1StringView("classname")),
                     QLatin1StringView("suite"));
        } else if (xml.name() == QLatin1StringView("failure")) {
            // A failure element lies inside its testcase, whose name was read just before and is
            // therefore the last in the list.
            failed << names.back();
            // The case gives 1 and the program makes it 2, so the expected 5 shows up against 2.
            QCOMPARE(xml.attributes().value(QLatin1StringView("message")),
                     QLatin1StringView("SAMPLE-YEARS-SERVICE: expected 5, actual 2"));
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(tests, caseCount);
    QCOMPARE(failures, 1);
    QCOMPARE(names.size(), caseCount);
    QCOMPARE(names.back(), QStringLiteral("wrong on purpose"));
    QCOMPARE(failed, QStringList{QStringLiteral("wrong on purpose")});
}

// Records what the programs do as expectations, then runs the recorded file as a suite, which must
// pass against the same programs.
void TestCaseSuite::recordedCasesPassAgain() {
    struct Suite {
        QStringList arguments;
        QByteArray cases;
    };
    // The second suite covers three ways a call can end: by returning, by stopping the run and by
    // a failure at run time. None of its cases states an expectation, so all of them must come
    // from the recording.
    const Suite suites[] = {
        {sampleArguments(), sampleCases()},
        {misbehaveArguments(), R"({"name":"back","given":{"CALL-MODE":"G","CALL-COUNTER":1}})"
                               "\n"
                               R"({"name":"stops","given":{"CALL-MODE":"S","CALL-COUNTER":2}})"
                               "\n"
                               R"({"name":"fails","given":{"CALL-MODE":"C","CALL-COUNTER":3}})"
                               "\n"},
    };
    for (const Suite &suite : suites) {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("cases.jsonl"), suite.cases);
        const QString recorded = dir.filePath(QStringLiteral("recorded.jsonl"));
        // The arguments are copied, since the suite is const and the list is needed again for the
        // replay. Another option has to follow --record here, as it takes a value only after an
        // equals sign.
        const CommareaRun record =
            runCommarea(QStringList(suite.arguments)
                        << QStringLiteral("--record") << QStringLiteral("-o") << recorded << path);
        // Recording succeeds even when a case ends in a run-time error, because that ending is a
        // result to record.
        QVERIFY2(record.status == 0, record.err);
        const CommareaRun replay = runCommarea(QStringList(suite.arguments) << recorded);
        QVERIFY2(replay.status == 0, replay.out + replay.err);
        const QList<QByteArray> lines = reportLines(replay.out);
        // Compares with the number of cases that went in, so a case lost while recording would
        // show: three lines must give "3 passed, 0 failed".
        QCOMPARE(lines.back(), QByteArray::number(suite.cases.count('\n')) + " passed, 0 failed");
    }
}

// With eight jobs the cases may finish in any order, but the report has to keep the order of the
// file.
void TestCaseSuite::manyJobsReportInTheCasesOrder() {
    QByteArray cases;
    constexpr int kCases = 60;
    // The first arg() fills both places of %1, the name and the given years, and the second fills
    // %2. Case 7 gives 7 and expects 8, so a result handed to the wrong case would fail.
    for (int i = 0; i < kCases; ++i)
        cases += QStringLiteral(R"({"name":"case %1","given":{"SAMPLE-YEARS-SERVICE":%1},)"
                                R"("expect":{"SAMPLE-YEARS-SERVICE":%2}})"
                                "\n")
                     .arg(i)
                     .arg(i + 1)
                     .toUtf8();
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("many.jsonl"), cases);
    const CommareaRun run =
        runCommarea(sampleArguments() << QStringLiteral("--jobs") << QStringLiteral("8") << path);
    QVERIFY2(run.status == 0, run.out + run.err);
    const QList<QByteArray> lines = reportLines(run.out);
    // One line for each case and one for the summary.
    QCOMPARE(lines.size(), kCases + 1);
    for (int i = 0; i < kCases; ++i)
        QCOMPARE(lines.at(i), "ok   case " + QByteArray::number(i));
}

// Each reason is a part of the message, not the whole. Where only the field is named, the rest of
// the wording is left free.
void TestCaseSuite::badCaseFilesNameTheFileAndLine_data() {
    QTest::addColumn<QByteArray>("badLine");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not JSON") << QByteArray(R"({"name":)") << "not JSON";
    QTest::newRow("not an object") << QByteArray("[1]") << "a case is a JSON object";
    QTest::newRow("no name") << QByteArray(R"({"given":{}})") << "a case needs a \"name\"";
    // The name clashes with the good case that the test puts on the first line of the same file.
    QTest::newRow("a name used before")
        << QByteArray(R"({"name":"first"})") << "a case named \"first\" comes before";
    QTest::newRow("a member that is no part of a case")
        << QByteArray(R"({"name":"x","expected":{}})") << "\"expected\" is not part of a case";
    QTest::newRow("a given field the record lacks")
        << QByteArray(R"({"name":"x","given":{"NO-SUCH":1}})")
        << "given: \"NO-SUCH\" is not a field of SAMPLE-COMMAREA";
    QTest::newRow("a given value of the wrong type")
        << QByteArray(R"({"name":"x","given":{"SAMPLE-YEARS-SERVICE":"7"}})")
        << "given: SAMPLE-YEARS-SERVICE";
    QTest::newRow("an expected field the record lacks")
        << QByteArray(R"({"name":"x","expect":{"NO-SUCH":1}})")
        << "expect: NO-SUCH is not a field of SAMPLE-COMMAREA";
    QTest::newRow("an expected number as text")
        << QByteArray(R"({"name":"x","expect":{"SAMPLE-YEARS-SERVICE":"7"}})")
        << "expect: SAMPLE-YEARS-SERVICE is a number";
    // The JSON number is valid, but the field's picture has no decimal places for 1.5.
    QTest::newRow("an expected number the picture cannot hold")
        << QByteArray(R"({"name":"x","expect":{"SAMPLE-YEARS-SERVICE":1.5}})")
        << "expect: SAMPLE-YEARS-SERVICE";
    QTest::newRow("an ending that is none")
        << QByteArray(R"({"name":"x","ends":"crash"})") << "\"ends\" is one of";
    QTest::newRow("a RETURN-CODE that is not whole")
        << QByteArray(R"({"name":"x","return-code":1.5})") << "\"return-code\" is a whole number";
    QTest::newRow("displays that are not lines")
        << QByteArray(R"({"name":"x","displays":[1]})") << "\"displays\" holds lines";
}

void TestCaseSuite::badCaseFilesNameTheFileAndLine() {
    QFETCH(QByteArray, badLine);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // This file is valid and goes first on the command line, so its cases would be reported first
    // if the command did not check the second file before reporting.
    const QString good = writeFile(dir, QStringLiteral("good.jsonl"), sampleCases());
    // The bad line is the third, after a good case and a blank line.
    const QString bad = writeFile(dir, QStringLiteral("bad.jsonl"),
                                  R"({"name":"first"})"
                                  "\n\n" +
                                      badLine + '\n');
    const CommareaRun run = runCommarea(sampleArguments() << good << bad);
    QCOMPARE(run.status, 2);
    // Nothing at all may be reported, not even for the cases of the good file.
    QVERIFY2(run.out.isEmpty(), run.out);
    const QString err = QString::fromUtf8(run.err);
    // The blank line counts, so the number is that of the line in the file and not of the case.
    QVERIFY2(err.startsWith(QStringLiteral("commarea: %1: line 3: ").arg(bad)), qPrintable(err));
    QVERIFY2(err.contains(reason), qPrintable(err));
}

// Each row spoils one thing in an otherwise usable command line, so the message can be traced to
// that one thing.
void TestCaseSuite::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString cases = kSampleCases;
    QTest::newRow("no cases file") << QStringList{QStringLiteral("test"), QStringLiteral("sampupd"),
                                                  QStringLiteral(SAMPLE_COPYBOOK)}
                                   << "a PROGRAM, a COPYBOOK and a CASES file are needed";
    QTest::newRow("a cases file that is not there")
        << (sampleArguments() << QStringLiteral("/nonexistent/cases.jsonl"))
        << "/nonexistent/cases.jsonl: cannot read";
    QTest::newRow("a module that is not there") << QStringList{QStringLiteral("test"),
                                                               QStringLiteral("--module"),
                                                               QStringLiteral("/nonexistent/x.so"),
                                                               QStringLiteral("sampupd"),
                                                               QStringLiteral(SAMPLE_COPYBOOK),
                                                               cases}
                                                << "/nonexistent/x.so";
    QTest::newRow("a program that is not in the module")
        << QStringList{QStringLiteral("test"),          QStringLiteral("--module"),
                       QStringLiteral(SAMPLE_MODULE),   QStringLiteral("nosuchprog"),
                       QStringLiteral(SAMPLE_COPYBOOK), cases}
        << "nosuchprog";
    // The message has to quote the refused value together with its option.
    QTest::newRow("jobs out of range")
        << (sampleArguments() << QStringLiteral("--jobs=0") << cases) << "--jobs: '0'";
    QTest::newRow("-o without --record")
        << (sampleArguments() << QStringLiteral("-o") << QStringLiteral("x") << cases)
        << "-o is for the cases that --record writes";
    QTest::newRow("a decode option")
        << (sampleArguments() << QStringLiteral("--format=csv") << cases)
        << "--format is not an option of test";
    // --record alone records; with its = it chooses the copybook's record.
    QTest::newRow("a record the copybook lacks")
        << (sampleArguments() << QStringLiteral("--record=trailer") << cases)
        << "holds no record TRAILER; it holds SAMPLE-COMMAREA";
}

// The message is searched for anywhere in the error text, so a row can give just the part that
// matters, such as a path.
void TestCaseSuite::badUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommareaRun run = runCommarea(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err);
}

// No application object is created, so a test added here cannot rely on one. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestCaseSuite)
#include "test_case_suite.moc"
