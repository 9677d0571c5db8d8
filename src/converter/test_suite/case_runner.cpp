// SPDX-License-Identifier: MIT
#include "case_runner.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace suite {
namespace {

// What the workers share: the next case to take, the runs done, and the first failure.
class RunBoard {
public:
    explicit RunBoard(std::size_t count) : m_runs(count) {}

    // The next case for a worker, or nullopt when there are none or the run has failed.
    std::optional<std::size_t> take() {
        const std::size_t next = m_next.fetch_add(1);
        if (next >= m_runs.size() || m_failed.load())
            return std::nullopt;
        return next;
    }
    void finish(std::size_t index, CaseRun run) {
        std::lock_guard lock(m_mutex);
        m_runs[index] = std::move(run);
        m_changed.notify_all();
    }
    void fail(const runner::CallError &error) {
        std::lock_guard lock(m_mutex);
        if (!m_error)
            m_error = error;
        m_failed = true;
        m_changed.notify_all();
    }
    // Ends the run early: no worker takes another case.
    void stop() { m_failed = true; }
    void workerEnded() {
        std::lock_guard lock(m_mutex);
        ++m_workersEnded;
        m_changed.notify_all();
    }
    // The run of that case once it is done; nullopt when the run failed before it.
    std::optional<CaseRun> awaitRun(std::size_t index, int workers) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock,
                       [&] { return m_runs[index] || m_failed || m_workersEnded == workers; });
        if (!m_runs[index])
            return std::nullopt;
        return std::move(m_runs[index]);
    }
    void awaitWorkers(int workers) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_workersEnded == workers; });
    }
    const std::optional<runner::CallError> &error() const { return m_error; }

private:
    std::atomic<std::size_t> m_next = 0;
    std::atomic<bool> m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<CaseRun>> m_runs;
    std::optional<runner::CallError> m_error;
    int m_workersEnded = 0;
};

CaseRun runOne(runner::ProgramCaller &caller, const TestCase &testCase,
               const RunSettings &settings) {
    runner::CallRequest request;
    request.module = settings.module;
    request.program = settings.program;
    request.commarea = testCase.commarea;
    request.timeoutSeconds = settings.timeoutSeconds;
    CaseRun run;
    QElapsedTimer timer;
    timer.start();
    // The runtime's warnings are the outcome's, not the program's displays.
    run.outcome = caller.call(request, [&](const QByteArray &line, runner::OutputKind kind) {
        if (kind == runner::OutputKind::Program)
            run.displays << line;
        else if (kind == runner::OutputKind::LeftOut)
            run.displays << "[… " + line + " …]";
    });
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

void work(RunBoard &board, const std::vector<TestCase> &cases, const RunSettings &settings) {
    // One caller for each worker: a caller makes one call at a time.
    runner::ProgramCaller caller;
    try {
        while (const std::optional<std::size_t> index = board.take())
            board.finish(*index, runOne(caller, cases[*index], settings));
    } catch (const runner::CallError &error) {
        board.fail(error);
    }
    board.workerEnded();
}

} // namespace

void runCases(const std::vector<TestCase> &cases, const RunSettings &settings,
              const CaseDone &done) {
    if (cases.empty())
        return;
    const int workers =
        int(std::clamp<std::size_t>(std::size_t(std::max(settings.jobs, 1)), 1, cases.size()));
    RunBoard board(cases.size());
    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([&] { work(board, cases, settings); });
    try {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::optional<CaseRun> run = board.awaitRun(i, workers);
            if (!run)
                break;
            done(cases[i], *run);
        }
    } catch (...) {
        board.stop();
        board.awaitWorkers(workers);
        throw;
    }
    board.awaitWorkers(workers);
    threads.clear();
    if (board.error())
        throw *board.error();
}

} // namespace suite
