// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace runner {
class ProgramCaller;
}

// Mox.Program: calls a COBOL program with a CommArea, in a process of its own. Module and
// Name say which program; after Call, Ending, ReturnCode, Outcome and Output say how it
// went. Call may run on a thread of its own while Cancel comes from another.
class Program : public QObject {
    Q_OBJECT
    // A module to load first; empty: the program is found on COB_LIBRARY_PATH.
    Q_PROPERTY(QString Module MEMBER m_module)
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(qint16 TimeoutSeconds MEMBER m_timeoutSeconds)
    // The sample program's module that comes with the program, or empty when it is missing.
    Q_PROPERTY(QString SampleModule READ sampleModule CONSTANT)
    // The copybook of the record the sample program takes, so that it is offered only for
    // records laid out as that one.
    Q_PROPERTY(QString SampleCopybook READ sampleCopybook CONSTANT)
    // "returned", "stopped run", "runtime error", "signal", "timed out" or "cancelled".
    Q_PROPERTY(QString Ending READ ending)
    Q_PROPERTY(qint16 ReturnCode READ returnCode)
    // How the call ended, in a sentence.
    Q_PROPERTY(QString Outcome READ outcome)
    // What the program displayed, one line each.
    Q_PROPERTY(QString Output READ output)

public:
    Program();
    ~Program() override;

    QString sampleModule() const;
    QString sampleCopybook() const;
    QString ending() const { return m_ending; }
    qint16 returnCode() const { return m_returnCode; }
    QString outcome() const { return m_outcome; }
    QString output() const { return m_output; }

    // The CommArea, an array of bytes passed by reference, becomes what the program left in
    // it. A program that cannot be run raises an error and leaves it as it was.
    Q_INVOKABLE void Call(QVariant &commArea);
    // Ends the call under way; its argument is empty.
    Q_INVOKABLE void Cancel(QVariant &unused);

private:
    std::unique_ptr<runner::ProgramCaller> m_caller;
    QString m_module;
    QString m_name;
    qint16 m_timeoutSeconds = 10;
    QString m_ending;
    qint16 m_returnCode = 0;
    QString m_outcome;
    QString m_output;
};

inline constexpr auto kProgramProgId = "Mox.Program";
