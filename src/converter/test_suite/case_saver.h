// SPDX-License-Identifier: MIT
#pragma once

#include "test_suite/case_file.h"
#include "test_suite/case_recorder.h"

#include <converter/record_plan.h>

#include <runner/program_caller.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

// A call made elsewhere saved as a case that `commarea test` runs again: its given fields are
// those of the record sent, what it expects every field of the record that came back, with
// how the call ended and, when it came back, its RETURN-CODE.
namespace suite {

class CaseSaver {
public:
    CaseSaver(const converter::RecordPlan &plan, std::string initial);

    // The case's line, read back and judged against the call before it is given, so that a
    // line that could not pass is never written: throws converter::UsageFailure saying why.
    std::string line(const QString &name, const QByteArray &sent,
                     const runner::CallOutcome &outcome);
    // Adds the case's line to the cases file, which is made when it is not there and written
    // aside and renamed into place when it is. Throws converter::UsageFailure for a file that
    // is not a cases file of the record, or holds a case of that name already.
    void append(const QString &path, const QString &name, const QByteArray &sent,
                const runner::CallOutcome &outcome);
    // What the user should know of the last case: bytes of the record sent that no field of
    // the case gives.
    const QStringList &notes() const { return m_notes; }

private:
    const converter::RecordPlan &m_plan;
    std::string m_initial;
    CaseRecorder m_recorder;
    QStringList m_notes;
};

} // namespace suite
