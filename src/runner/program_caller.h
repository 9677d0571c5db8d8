// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

// Calls a COBOL program with a CommArea, each call in a child process that runs it through
// GnuCOBOL's runtime, so that no program can take the caller down. The CommArea is memory
// shared with the child: its bytes come back however the program ends.
namespace runner {

struct CallRequest {
    QString module;  // a shared object to load first; empty: COB_LIBRARY_PATH alone
    QString program; // the name it is called by, as CALL gives it
    QByteArray commarea;
    double timeoutSeconds = 10;
};

enum class Ending {
    Returned,     // GOBACK or EXIT PROGRAM
    StoppedRun,   // STOP RUN, with RETURN-CODE as the status
    RuntimeError, // the runtime stopped the program with a message
    Signalled,    // a signal ended it
    TimedOut,
    Cancelled,
};

struct CallOutcome {
    Ending ending = Ending::Returned;
    QByteArray commarea;    // what the program left in it
    int returnCode = 0;     // Returned and StoppedRun
    int signal = 0;         // Signalled (and TimedOut, Cancelled: the signal sent)
    QString runtimeMessage; // RuntimeError: the runtime's reason, "libcob: error: ..."
    QString lastException;  // Returned: the last exception the program raised, if any
    QStringList warnings;   // the runtime's warnings, "libcob: warning: ...", the first few
    // How far the program wrote outside the CommArea, where the bytes around it show it:
    // 0 when it did not.
    qint64 bytesPastEnd = 0;
    qint64 bytesBeforeStart = 0;
    // The program's output between the first and the last part kept, which was not shown.
    qint64 linesLeftOut = 0;
    qint64 bytesLeftOut = 0;
};

// What a line of the call's output is.
enum class OutputKind {
    Program,        // a line the program wrote, to standard output or standard error
    RuntimeWarning, // a warning of the runtime's: "libcob: warning: ..."
    LeftOut,        // in place of the lines left out: how many there were
};

// A program that cannot be found, a module that does not load, or a call that cannot be
// made at all: nothing ran.
class CallError : public std::runtime_error {
public:
    explicit CallError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class ProgramCaller {
public:
    // Each line the program writes, to standard output or standard error, without its end.
    // Of a call's output the first and the last 64 KiB are handed on, the first as they
    // come; between them a line of kind LeftOut says how much was not.
    using OutputLine = std::function<void(const QByteArray &line, OutputKind kind)>;

    ProgramCaller();
    ~ProgramCaller();
    ProgramCaller(const ProgramCaller &) = delete;
    ProgramCaller &operator=(const ProgramCaller &) = delete;

    // Runs the program to its end; throws CallError when it could not be run.
    CallOutcome call(const CallRequest &request, const OutputLine &output = {});
    // Ends the call under way, from any thread; with none under way, does nothing.
    void cancel();

private:
    class Helper;
    class CancelRegistration;
    Helper &helper();

    std::mutex m_cancelLock;
    int m_cancel = -1; // the eventfd of the call under way, which cancel() signals
    // The helper that runs the calls, started at the first and again after one that ended.
    std::unique_ptr<Helper> m_helper;
};

// How the call ended, in a sentence for a person: "SAMPUPD returned RETURN-CODE 0".
QString describeOutcome(const QString &program, const CallOutcome &outcome);
// Whether the program came back on its own, by GOBACK or STOP RUN, and wrote only its
// CommArea.
bool endedNormally(const CallOutcome &outcome);

} // namespace runner
