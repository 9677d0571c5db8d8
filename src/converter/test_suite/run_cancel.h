// SPDX-License-Identifier: MIT
#pragma once

#include <runner/program_caller.h>

#include <mutex>
#include <vector>

// Ends a run of cases from another thread: no case starts after it, and the calls under way
// end as cancelled.
namespace suite {

class RunCancel {
public:
    void cancel();
    bool cancelled() const;

    // A worker's caller, cancelled with the run for as long as it is enlisted.
    class Enlisted {
    public:
        Enlisted(RunCancel *cancel, runner::ProgramCaller &caller);
        ~Enlisted();
        Enlisted(const Enlisted &) = delete;
        Enlisted &operator=(const Enlisted &) = delete;

    private:
        RunCancel *m_cancel;
        runner::ProgramCaller &m_caller;
    };

private:
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    std::vector<runner::ProgramCaller *> m_callers;
};

} // namespace suite
