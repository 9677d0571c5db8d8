// SPDX-License-Identifier: MIT
#include "components/test_suite.h"

#include "components/sample_commarea.h"
#include "platform/automation.h"
#include "runner/shipped_examples.h"

#include <converter/failure.h>
#include <test_suite/case_file.h>
#include <test_suite/case_runner.h>
#include <test_suite/case_saver.h>
#include <test_suite/case_verdict.h>
#include <test_suite/suite_layout.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <optional>
#include <utility>

namespace {

// The ending as Mox.Program's Ending names it.
std::optional<runner::Ending> endingNamed(const QString &name) {
    // The match is exact and case-sensitive: "stopped run" gives StoppedRun, while "Stopped run"
    // or an empty name finds no entry. SaveCase turns that nullopt into an error that quotes the
    // name.
    static const std::pair<QLatin1StringView, runner::Ending> kNames[] = {
        {QLatin1StringView("returned"), runner::Ending::Returned},
        {QLatin1StringView("stopped run"), runner::Ending::StoppedRun},
        {QLatin1StringView("runtime error"), runner::Ending::RuntimeError},
        {QLatin1StringView("signal"), runner::Ending::Signalled},
        {QLatin1StringView("timed out"), runner::Ending::TimedOut},
        {QLatin1StringView("cancelled"), runner::Ending::Cancelled}};
    for (const auto &[known, ending] : kNames)
        if (name == known)
            return ending;
    return std::nullopt;
}

// Runs work, raising what it throws as the component's error.
template <typename Work> void raising(Work &&work) {
    // Only these two types are translated. Anything else work throws passes through unchanged, and
    // statements after the throwing one in work do not run, which SaveCase and Run rely on to
    // leave their properties unset.
    try {
        work();
    } catch (const converter::Failure &failure) {
        throw automation::Error(QString::fromStdString(failure.what()));
    } catch (const runner::CallError &error) {
        throw automation::Error(error.message());
    }
}

// Builds one entry of the Results array: the run supplies the ending, return code and displayed
// lines, the verdict supplies passed and the differences. The key names are what readers of
// Results look up, so they must stay in step with the shape given in the header.
QJsonObject caseResult(const suite::TestCase &testCase, const suite::CaseRun &run,
                       const suite::Verdict &verdict) {
    QJsonArray differences;
    for (const suite::Difference &difference : verdict.differences)
        differences.append(QJsonObject{{QStringLiteral("field"), difference.what},
                                       {QStringLiteral("expected"), difference.expected},
                                       {QStringLiteral("actual"), difference.actual}});
    QJsonArray displays;
    // Displayed lines are decoded as UTF-8, so bytes that are not valid UTF-8 show up as
    // replacement characters.
    for (const QByteArray &line : run.displays)
        displays.append(QString::fromUtf8(line));
    return {{QStringLiteral("name"), testCase.name},
            {QStringLiteral("file"), testCase.file},
            {QStringLiteral("line"), qint64(testCase.line)},
            {QStringLiteral("passed"), verdict.passed()},
            {QStringLiteral("ends"), QString(suite::endingName(suite::endingOf(run.outcome)))},
            {QStringLiteral("returnCode"), run.outcome.returnCode},
            {QStringLiteral("differences"), differences},
            {QStringLiteral("displays"), displays}};
}

// An argument as a POSIX shell takes it back: in single quotes unless it needs none.
QString shellWord(const QString &word) {
    // The pattern needs at least one character, so an empty word is not plain and comes out as ''
    // instead of vanishing from the command line.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_./=:@%+,-]+$"));
    if (kPlain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

TestSuite::TestSuite() = default;

TestSuite::~TestSuite() = default;

QString TestSuite::sampleModule() const {
    return runner::shippedExample(QStringLiteral("sampupd.so"));
}

QString TestSuite::sampleCopybook() const {
    // The leading :: picks the free function. Without it the name would find this member, which
    // would call itself without end.
    return ::sampleCopybook();
}

QString TestSuite::commandLine() const {
    QStringList words{QStringLiteral("commarea"), QStringLiteral("test")};
    // The dialect's words are the codec options' names: "ibm codepage=037" is
    // --dialect ibm --codepage 037.
    const QStringList dialect =
        (m_dialect.isEmpty() ? QStringLiteral("ibm") : m_dialect).split(u' ', Qt::SkipEmptyParts);
    // A dialect of nothing but blanks splits into an empty list; value(0) then gives an empty
    // string, and the qMin below keeps sliced within range. A word without "=" is passed as an
    // option with an empty value.
    words << QStringLiteral("--dialect") << dialect.value(0);
    for (const QString &word : dialect.sliced(qMin<qsizetype>(1, dialect.size())))
        words << QStringLiteral("--") + word.section(u'=', 0, 0) << word.section(u'=', 1);
    if (!m_record.isEmpty())
        words << QStringLiteral("--record=") + m_record;
    if (m_sourceFormat == QLatin1StringView("free"))
        words << QStringLiteral("--free");
    if (!m_module.isEmpty())
        words << QStringLiteral("--module") << m_module;
    // Ten is the value m_timeoutSeconds starts with, so a change to that default has to be made
    // here too.
    if (m_timeoutSeconds != 10)
        words << QStringLiteral("--timeout") << QString::number(m_timeoutSeconds);
    // The operands go last, in the order program, copybook, cases file. The name is trimmed as Run
    // trims it. The copybook goes by its file name, whereas Run uses the text in m_copybook, so
    // the two agree only while the file holds that text.
    words << m_name.trimmed() << m_copybookName << m_casesFile;
    QStringList quoted;
    for (const QString &word : words)
        quoted << shellWord(word);
    return quoted.join(u' ');
}

void TestSuite::SaveCase(const QByteArray &returned) {
    const std::optional<runner::Ending> ending = endingNamed(m_caseEnding);
    if (!ending)
        throw automation::Error(
            QStringLiteral("'%1' is not an ending of Mox.Program's").arg(m_caseEnding));
    if (m_casesFile.isEmpty())
        throw automation::Error(QStringLiteral("No cases file is set"));
    // The finished call is put together again from the Case properties and the returned bytes, so
    // the caller must set those properties for this call before saving it.
    runner::CallOutcome outcome;
    outcome.ending = *ending;
    outcome.commarea = returned;
    outcome.returnCode = m_caseReturnCode;
    raising([&] {
        const suite::SuiteLayout layout({m_copybook, m_copybookName,
                                         m_sourceFormat == QLatin1StringView("free"), m_record,
                                         m_dialect});
        suite::CaseSaver saver(layout.plan(), layout.initial());
        saver.append(m_casesFile, m_caseName.trimmed(), m_caseGiven, outcome);
        // Reached only once the append has succeeded; after an error m_notes still holds the notes
        // of the last case saved.
        m_notes = saver.notes().join(u'\n');
    });
}

void TestSuite::Run(QVariant &) {
    if (m_name.trimmed().isEmpty())
        throw automation::Error(QStringLiteral("No program name is set"));
    if (m_timeoutSeconds <= 0)
        throw automation::Error(QStringLiteral("The timeout must be at least one second"));
    // Each run gets a fresh object, so cancelling one run does not carry over to the next. This
    // local pointer keeps it alive for the raw pointer in settings and for the final cancelled()
    // after the calls.
    const auto cancel = std::make_shared<suite::RunCancel>();
    {
        const std::lock_guard lock(m_cancelLock);
        m_cancel = cancel;
    }
    // Runs on every way out, errors included, so that a later Cancel finds no run instead of
    // cancelling a finished one.
    const auto forget = qScopeGuard([this] {
        const std::lock_guard lock(m_cancelLock);
        m_cancel.reset();
    });
    // Cleared before any work, so a run that raises an error leaves Results empty and not showing
    // the run before it.
    m_results.clear();
    QJsonArray results;
    std::size_t total = 0;
    raising([&] {
        const suite::SuiteLayout layout({m_copybook, m_copybookName,
                                         m_sourceFormat == QLatin1StringView("free"), m_record,
                                         m_dialect});
        suite::CaseFileReader reader(layout.plan(), layout.initial(), false);
        const std::vector<suite::TestCase> cases = reader.read(m_casesFile);
        total = cases.size();
        suite::RunSettings settings;
        settings.module = m_module;
        settings.program = m_name.trimmed();
        settings.timeoutSeconds = m_timeoutSeconds;
        settings.jobs = QThread::idealThreadCount();
        settings.cancel = cancel.get();
        // The callback appends to results without a lock and in the order it is called, so it
        // needs runCases to make these calls one at a time and in the file's order.
        suite::runCases(
            cases, settings, [&](const suite::TestCase &testCase, const suite::CaseRun &run) {
                // A call cancelled says nothing of the program.
                if (run.outcome.ending != runner::Ending::Cancelled)
                    results.append(caseResult(testCase, run,
                                              suite::judge(testCase, run, layout.plan().codec())));
            });
    });
    // Cancelled cases are counted in total but not listed: with five cases read and two cancelled,
    // total is 5 and cases has three entries.
    m_results = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("total"), qint64(total)},
                                  {QStringLiteral("cancelled"), cancel->cancelled()},
                                  {QStringLiteral("cases"), results}})
            .toJson(QJsonDocument::Compact));
}

void TestSuite::Cancel(QVariant &) {
    // The lock is held through cancel(), so Run cannot drop the pointer between the test and the
    // call. Run takes it only to set and reset the pointer, so Cancel does not wait for the cases.
    // With no run under way nothing happens, and the request is not remembered.
    const std::lock_guard lock(m_cancelLock);
    if (m_cancel)
        m_cancel->cancel();
}
