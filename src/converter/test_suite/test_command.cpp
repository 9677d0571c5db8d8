// SPDX-License-Identifier: MIT
#include "test_command.h"

#include "test_suite/case_file.h"
#include "test_suite/case_recorder.h"
#include "test_suite/case_runner.h"
#include "test_suite/case_verdict.h"
#include "test_suite/junit_report.h"
#include "test_suite/text_report.h"

#include <converter/codec_choice.h>
#include <converter/failure.h>

#include <copybook/initial_record.h>
#include <copybook/reader.h>

#include <QSaveFile>
#include <QThread>

#include <cstdio>
#include <memory>

namespace suite {
namespace {

// Runs the cases of a suite through a program and either records the results or judges them. run
// builds one plan from the copybook's record and shares it between reading, recording and judging.
// It reads the cases, then gives them to runCases with a callback that takes a case and its run.
// When recording, the callback passes lines to RecordedCases, which needs a commit at the end;
// otherwise it prints a report, counts the verdict and feeds the JUnit report.
void print(FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// stdio buffers, so a failed write may show only at the flush; both are checked, and each report
// is out before the next begins.
void write(FILE *stream, const std::string &text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0)
        throw converter::DataFailure(QStringLiteral("cannot write the output"));
}

std::string initialBytes(const copybook::Record &record, const copybook::Dialect &dialect,
                         const QString &fileName) {
    try {
        return copybook::initialRecord(record, dialect);
    } catch (const copybook::FieldError &error) {
        // Puts the copybook's file name before the field's message, since the field error is
        // raised from the record alone.
        throw converter::UsageFailure(QStringLiteral("%1: %2").arg(fileName, error.message()));
    }
}

// Where --record writes: standard output, or a file written aside and renamed into place
// once every case is in it.
class RecordedCases {
public:
    // An empty path leaves m_file null, which add and commit take to mean standard output. Opening
    // here makes an unwritable path fail before the first case runs.
    explicit RecordedCases(const QString &path) {
        if (path.isEmpty())
            return;
        m_file = std::make_unique<QSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly))
            throw converter::UsageFailure(
                QStringLiteral("%1: cannot write: %2").arg(path, m_file->errorString()));
    }
    void add(const std::string &line) {
        if (!m_file)
            write(stdout, line);
        else if (m_file->write(line.data(), qint64(line.size())) != qint64(line.size()))
            fail();
    }
    // QSaveFile discards what was written if it is destroyed uncommitted, so an exception during
    // the run leaves an existing file as it was.
    void commit() {
        if (m_file && !m_file->commit())
            fail();
    }

private:
    [[noreturn]] void fail() const {
        throw converter::DataFailure(
            QStringLiteral("%1: cannot write: %2").arg(m_file->fileName(), m_file->errorString()));
    }
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace

int run(const SuiteOptions &options) {
    const copybook::Dialect dialect = converter::dialectOf(options.codec);
    const copybook::Copybook book = converter::readCopybook(options.copybookPath, options.codec);
    const copybook::Record &record =
        converter::chooseCommAreaRecord(book, options.codec.recordName);
    copybook::CodecOptions codecOptions;
    codecOptions.keepTrailingBlanks = options.codec.keepBlanks;
    const converter::RecordPlan plan(record, dialect, codecOptions);

    // Every case file is read and checked before the first call.
    CaseFileReader reader(plan, initialBytes(record, dialect, book.fileName),
                          options.codec.keepBlanks);
    std::vector<TestCase> cases;
    for (const QString &path : options.caseFiles)
        for (TestCase &testCase : reader.read(path))
            cases.push_back(std::move(testCase));
    for (const QString &warning : reader.warnings())
        print(stderr, QStringLiteral("commarea: %1\n").arg(warning));

    RunSettings settings;
    settings.module = options.module;
    settings.program = options.program;
    settings.timeoutSeconds = options.timeoutSeconds;
    // A jobs value of 4 stays 4; 0 or less becomes the thread count Qt suggests for the machine.
    settings.jobs = options.jobs > 0 ? options.jobs : QThread::idealThreadCount();

    if (options.record) {
        CaseRecorder recorder(plan);
        RecordedCases out(options.outputPath);
        runCases(cases, settings, [&](const TestCase &testCase, const CaseRun &run) {
            out.add(recorder.line(testCase, run));
        });
        out.commit();
        // Recording compares nothing with the expected fields, so no case can count as failed
        // here.
        return 0;
    }
    JunitReport junit(options.program);
    int passed = 0;
    int failed = 0;
    // The counters are plain ints without a lock, so this callback must not run on two threads at
    // once.
    runCases(cases, settings, [&](const TestCase &testCase, const CaseRun &run) {
        const Verdict verdict = judge(testCase, run, plan.codec());
        ++(verdict.passed() ? passed : failed);
        write(stdout, caseReport(testCase, run, verdict));
        junit.add(testCase, run, verdict);
    });
    write(stdout, summaryLine(passed, failed));
    if (!options.junitPath.isEmpty())
        junit.write(options.junitPath);
    return failed == 0 ? 0 : converter::kExitBadData;
}

} // namespace suite
