// SPDX-License-Identifier: MIT
#include "program_caller.h"

#include "runner/call_protocol.h"
#include "runner/child_output.h"
#include "runner/helper_location.h"

#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

extern char **environ;

namespace runner {
namespace {

QString systemError(const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1StringView(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// A descriptor closed with its owner, kept above the standard ones and the shared one, so
// that the child's own numbers can be given to it without one overwriting another.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {
        if (m_fd >= 0 && m_fd <= kSharedMemoryDescriptor) {
            m_fd = fcntl(fd, F_DUPFD_CLOEXEC, kSharedMemoryDescriptor + 1);
            ::close(fd);
        }
    }
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// The block the child runs the program on: the header, then the CommArea.
class SharedBlock {
public:
    explicit SharedBlock(const QByteArray &commarea)
        : m_size(kCommAreaOffset + std::size_t(commarea.size())),
          m_fd(memfd_create("commarea", MFD_CLOEXEC)) {
        if (m_fd.get() < 0 || ftruncate(m_fd.get(), off_t(m_size)) != 0)
            throw CallError(systemError("cannot make memory to share with the program"));
        m_memory = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd.get(), 0);
        if (m_memory == MAP_FAILED)
            throw CallError(systemError("cannot map memory to share with the program"));
        header() = SharedHeader{};
        header().magic = kProtocolMagic;
        header().commareaLength = std::uint32_t(commarea.size());
        std::memcpy(bytes(), commarea.constData(), std::size_t(commarea.size()));
    }
    ~SharedBlock() {
        if (m_memory != MAP_FAILED)
            munmap(m_memory, m_size);
    }
    int descriptor() const { return m_fd.get(); }
    SharedHeader &header() { return *static_cast<SharedHeader *>(m_memory); }
    char *bytes() { return static_cast<char *>(m_memory) + kCommAreaOffset; }
    QByteArray commarea() { return QByteArray(bytes(), qsizetype(header().commareaLength)); }
    QString message() {
        header().message[sizeof header().message - 1] = '\0';
        return QString::fromLocal8Bit(header().message);
    }
    QString lastException() {
        header().lastException[sizeof header().lastException - 1] = '\0';
        return QString::fromLocal8Bit(header().lastException);
    }

private:
    std::size_t m_size;
    Descriptor m_fd;
    void *m_memory = MAP_FAILED;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

Pipe makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw CallError(systemError("cannot make a pipe for the program's output"));
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The helper on the shared block, its standard output and error on the pipes, with no
// input, the default signal dispositions and no signal blocked.
pid_t spawnHelper(const QString &helper, const CallRequest &request, const SharedBlock &block,
                  const Pipe &out, const Pipe &err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), 2);
    posix_spawn_file_actions_adddup2(&actions, block.descriptor(), kSharedMemoryDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigfillset(&mask);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(helper);
    const QByteArray module = QFile::encodeName(request.module);
    const QByteArray program = request.program.toLocal8Bit();
    char *const arguments[] = {const_cast<char *>(path.constData()),
                               const_cast<char *>(module.constData()),
                               const_cast<char *>(program.constData()), nullptr};
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, path.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        throw CallError(systemError("cannot start the helper that runs programs"));
    }
    return pid;
}

int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return int(std::max<std::int64_t>(0, std::min<std::int64_t>(left.count(), 1 << 30)));
}

} // namespace

ProgramCaller::ProgramCaller() : m_cancel(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ProgramCaller::~ProgramCaller() {
    if (m_cancel >= 0)
        ::close(m_cancel);
}

void ProgramCaller::cancel() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_cancel, &one, sizeof one);
}

CallOutcome ProgramCaller::call(const CallRequest &request, const OutputLine &output) {
    if (m_cancel < 0)
        throw CallError(systemError("cannot make the means to cancel a call"));
    if (!request.module.isEmpty() && !QFileInfo(request.module).isFile())
        throw CallError(QStringLiteral("%1: no such module").arg(request.module));
    const QString helper = helperPath();
    SharedBlock block(request.commarea);
    Pipe out = makePipe();
    Pipe err = makePipe();
    const pid_t pid = spawnHelper(helper, request, block, out, err);
    out.write.close();
    err.write.close();
    const Descriptor process(int(syscall(SYS_pidfd_open, pid, 0)));

    ChildOutput programOutput(output);
    CallOutcome outcome;
    enum class Stop { None, TimedOut, Cancelled } stop = Stop::None;
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(std::llround(std::max(0.0, request.timeoutSeconds) * 1000));
    pollfd watched[] = {{out.read.get(), POLLIN, 0},
                        {err.read.get(), POLLIN, 0},
                        {process.get(), POLLIN, 0},
                        {m_cancel, POLLIN, 0}};
    bool exited = false;
    while (!exited) {
        // Once the child is sent its end, only that end is waited for.
        const int wait = stop == Stop::None ? millisecondsLeft(deadline) : -1;
        const int ready = poll(watched, std::size(watched), wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            stop = Stop::TimedOut;
            kill(pid, SIGKILL);
            watched[3].fd = -1;
            continue;
        }
        if (watched[0].revents != 0 && !programOutput.readFrom(watched[0].fd, false))
            watched[0].fd = -1;
        if (watched[1].revents != 0 && !programOutput.readFrom(watched[1].fd, true))
            watched[1].fd = -1;
        if (watched[3].revents != 0 && stop == Stop::None) {
            stop = Stop::Cancelled;
            kill(pid, SIGKILL);
            watched[3].fd = -1;
        }
        // Without a descriptor for the process, its end shows as the end of its output.
        exited =
            process.get() >= 0 ? watched[2].revents != 0 : watched[0].fd < 0 && watched[1].fd < 0;
    }
    // What is left in the pipes; a process the program started may hold them open still.
    if (watched[0].fd >= 0)
        programOutput.readFrom(watched[0].fd, false);
    if (watched[1].fd >= 0)
        programOutput.readFrom(watched[1].fd, true);
    programOutput.finish();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::uint64_t cancels = 0;
    [[maybe_unused]] const auto drained = ::read(m_cancel, &cancels, sizeof cancels);

    outcome.commarea = block.commarea();
    outcome.runtimeMessage = programOutput.runtimeMessage();
    if (stop != Stop::None) {
        outcome.ending = stop == Stop::TimedOut ? Ending::TimedOut : Ending::Cancelled;
        outcome.signal = SIGKILL;
        return outcome;
    }
    const SharedHeader &header = block.header();
    switch (header.stage) {
    case Stage::ModuleDidNotLoad:
        throw CallError(QStringLiteral("%1: the module does not load: %2")
                            .arg(request.module, block.message()));
    case Stage::ProgramNotFound:
        throw CallError(
            QStringLiteral("%1: no such program: %2").arg(request.program, block.message()));
    case Stage::Returned:
        outcome.ending = Ending::Returned;
        outcome.returnCode = header.returnCode;
        outcome.lastException = block.lastException();
        return outcome;
    case Stage::Starting:
    case Stage::Running:
        break;
    }
    if (WIFSIGNALED(status) || header.signal != 0) {
        outcome.ending = Ending::Signalled;
        outcome.signal = header.signal != 0 ? header.signal : WTERMSIG(status);
    } else if (header.stage == Stage::Starting) {
        throw CallError(
            QStringLiteral("the helper that runs programs failed before it ran %1%2")
                .arg(request.program, outcome.runtimeMessage.isEmpty()
                                          ? QString()
                                          : QStringLiteral(": ") + outcome.runtimeMessage));
    } else {
        outcome.ending =
            outcome.runtimeMessage.isEmpty() ? Ending::StoppedRun : Ending::RuntimeError;
        outcome.returnCode = WEXITSTATUS(status);
    }
    return outcome;
}

} // namespace runner
