// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <csignal>
#include <stdexcept>

// The two ways a run fails, each with the exit status it ends with.
namespace converter {

class Failure : public std::runtime_error {
public:
    Failure(int status, const QString &message)
        : std::runtime_error(message.toStdString()), m_status(status) {}
    int status() const { return m_status; }

private:
    int m_status;
};

inline constexpr int kExitBadData = 1;
inline constexpr int kExitBadUsage = 2;

// Bad data: a record or line that does not convert, an input that cannot be read.
struct DataFailure : Failure {
    explicit DataFailure(const QString &message) : Failure(kExitBadData, message) {}
};

// The reader of the output went away (a closed pipe): bad data's status, and nothing to say,
// as the run of a pipeline that stops reading early wants.
struct ClosedOutput : DataFailure {
    ClosedOutput() : DataFailure(QString()) {}
};

// Makes a write to a pipe whose reader has gone a failed write, which the run ends at with
// ClosedOutput, rather than a signal that kills the process.
inline void ignoreClosedPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

// Bad usage: options, a copybook that does not read, a file that is not there.
struct UsageFailure : Failure {
    explicit UsageFailure(const QString &message) : Failure(kExitBadUsage, message) {}
};

} // namespace converter
