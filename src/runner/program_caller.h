// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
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
    QString runtimeMessage; // the runtime's own lines, "libcob: ..."
    QString lastException;  // Returned: the last exception the program raised, if any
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
    using OutputLine = std::function<void(const QByteArray &line)>;

    ProgramCaller();
    ~ProgramCaller();
    ProgramCaller(const ProgramCaller &) = delete;
    ProgramCaller &operator=(const ProgramCaller &) = delete;

    // Runs the program to its end; throws CallError when it could not be run.
    CallOutcome call(const CallRequest &request, const OutputLine &output = {});
    // Ends the call under way, or the next one, from any thread.
    void cancel();

private:
    class Helper;
    Helper &helper();

    int m_cancel; // an eventfd that cancel() signals
    // The helper that runs the calls, started at the first and again after one that ended.
    std::unique_ptr<Helper> m_helper;
};

// How the call ended, in a sentence for a person: "SAMPUPD returned RETURN-CODE 0".
QString describeOutcome(const QString &program, const CallOutcome &outcome);
// Whether the program came back on its own: by GOBACK or STOP RUN.
bool endedNormally(const CallOutcome &outcome);

} // namespace runner
