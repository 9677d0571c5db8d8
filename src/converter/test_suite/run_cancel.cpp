// SPDX-License-Identifier: MIT
#include "run_cancel.h"

#include <algorithm>

namespace suite {

// Passes a cancel on to each enlisted caller. The flag and the list share one mutex, so a caller
// is either in the list when cancel() walks it or sees the flag as it enlists; none slips between.
void RunCancel::cancel() {
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    for (runner::ProgramCaller *caller : m_callers)
        caller->cancelFromNowOn();
}

bool RunCancel::cancelled() const {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

// A null cancel means a run that cannot be cancelled, and nothing is enlisted.
RunCancel::Enlisted::Enlisted(RunCancel *cancel, runner::ProgramCaller &caller)
    : m_cancel(cancel), m_caller(caller) {
    if (!m_cancel)
        return;
    const std::lock_guard lock(m_cancel->m_mutex);
    m_cancel->m_callers.push_back(&m_caller);
    // A call that starts after the run was cancelled ends at once.
    if (m_cancel->m_cancelled)
        m_caller.cancelFromNowOn();
}

// The caller must outlive this object: once it is off the list, cancel() no longer touches it.
RunCancel::Enlisted::~Enlisted() {
    if (!m_cancel)
        return;
    const std::lock_guard lock(m_cancel->m_mutex);
    std::erase(m_cancel->m_callers, &m_caller);
}

} // namespace suite
