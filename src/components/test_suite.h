// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

namespace suite {
class RunCancel;
}

// Mox.TestSuite: cases files of CommArea cases, JSON lines as `commarea test` reads them,
// saved from a call and run through a COBOL program, each call in a process of its own.
// Copybook (its text), CopybookName, Record, SourceFormat and Dialect say how the cases lay out
// the record; Module, Name and TimeoutSeconds which program runs them; CasesFile which file.
// Run may run on a thread of its own while Cancel comes from another.
class TestSuite : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Copybook MEMBER m_copybook)
    // The copybook's file, which messages and CommandLine name.
    Q_PROPERTY(QString CopybookName MEMBER m_copybookName)
    // The 01 record; empty: the copybook's first.
    Q_PROPERTY(QString Record MEMBER m_record)
    // "fixed" or "free".
    Q_PROPERTY(QString SourceFormat MEMBER m_sourceFormat)
    // As a program publishes it: "ibm codepage=037 binary=full"; empty: the mainframe's.
    Q_PROPERTY(QString Dialect MEMBER m_dialect)
    // A module to load first; empty: the program is found on COB_LIBRARY_PATH.
    Q_PROPERTY(QString Module MEMBER m_module)
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(qint16 TimeoutSeconds MEMBER m_timeoutSeconds)
    Q_PROPERTY(QString CasesFile MEMBER m_casesFile)
    // The sample program's module and its record's copybook, as Mox.Program offers them.
    Q_PROPERTY(QString SampleModule READ sampleModule CONSTANT)
    Q_PROPERTY(QString SampleCopybook READ sampleCopybook CONSTANT)
    // What SaveCase saves: the case's name, the record the call was given, and how the call
    // ended, as Mox.Program's Ending and ReturnCode say.
    Q_PROPERTY(QString CaseName MEMBER m_caseName)
    Q_PROPERTY(QByteArray CaseGiven MEMBER m_caseGiven)
    Q_PROPERTY(QString CaseEnding MEMBER m_caseEnding)
    Q_PROPERTY(qint16 CaseReturnCode MEMBER m_caseReturnCode)
    // After SaveCase: what the user should know of the case saved, one note a line.
    Q_PROPERTY(QString Notes READ notes)
    // The `commarea test` command that runs CasesFile as Run does, quoted for a shell.
    Q_PROPERTY(QString CommandLine READ commandLine)
    // After Run: a JSON object, {"total": cases read, "cancelled": bool, "cases": [{"name",
    // "file", "line", "passed", "ends", "returnCode", "differences": [{"field", "expected",
    // "actual"}], "displays": [lines]}]}, the cases in the file's order.
    Q_PROPERTY(QString Results READ results)

public:
    TestSuite();
    ~TestSuite() override;

    QString sampleModule() const;
    QString sampleCopybook() const;
    QString notes() const { return m_notes; }
    QString commandLine() const;
    QString results() const { return m_results; }

    // Appends the call as a case to CasesFile: given the fields of CaseGiven, expecting every
    // field of the record that came back. A case that could not pass, a name the file holds
    // already, or a file that is no cases file of the record raises an error and writes nothing.
    Q_INVOKABLE void SaveCase(const QByteArray &returned);
    // Runs every case of CasesFile; its argument is empty. A cases file or copybook that does
    // not read, or a program that cannot be run, raises an error.
    Q_INVOKABLE void Run(QVariant &unused);
    // Ends the run under way: no case starts after it; its argument is empty.
    Q_INVOKABLE void Cancel(QVariant &unused);

private:
    QString m_copybook;
    QString m_copybookName;
    QString m_record;
    QString m_sourceFormat = QStringLiteral("fixed");
    QString m_dialect;
    QString m_module;
    QString m_name;
    qint16 m_timeoutSeconds = 10;
    QString m_casesFile;
    QString m_caseName;
    QByteArray m_caseGiven;
    QString m_caseEnding;
    qint16 m_caseReturnCode = 0;
    QString m_notes;
    QString m_results;
    std::mutex m_cancelLock;
    std::shared_ptr<suite::RunCancel> m_cancel; // of the run under way
};

inline constexpr auto kTestSuiteProgId = "Mox.TestSuite";
