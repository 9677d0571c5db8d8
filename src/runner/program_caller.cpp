// SPDX-License-Identifier: MIT
#include "program_caller.h"

#include "runner/call_protocol.h"
#include "runner/child_output.h"
#include "runner/descriptor_passing.h"
#include "runner/helper_location.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

// Runs a program in a child of the helper process and reports how it ended. ProgramCaller::call
// fills a SharedBlock, hands it to the Helper with two output pipes, then polls the pipes, the
// child's pidfd and the cancel descriptor until the child has ended. The helper answers a request
// twice, first with the child and then with its wait status, and both must be read in that order
// before the next request. The shared header decides the outcome where it can, the wait status
// otherwise.
extern char **environ;

namespace runner {
namespace {

QString systemError(const char *what, int error = errno) {
    return QStringLiteral("%1: %2").arg(QLatin1StringView(what),
                                        QString::fromLocal8Bit(std::strerror(error)));
}

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Marks itself empty, so that the destructor after an early close does not close a number the
    // system has since given to another file.
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// The block the CommArea lives in, between runs of known bytes (see BlockLayout). Its
// length is the caller's own, never read back from memory the program can reach.
class SharedBlock {
public:
    explicit SharedBlock(const QByteArray &commarea)
        : m_layout(std::size_t(commarea.size())),
          m_fd(memfd_create("commarea", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
        if (m_fd.get() < 0 || ftruncate(m_fd.get(), off_t(m_layout.size)) != 0)
            throw CallError(systemError("cannot make memory to share with the program"));
        // A block that the program made smaller would fault the caller as it reads it.
        fcntl(m_fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
        m_memory = mmap(nullptr, m_layout.size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd.get(), 0);
        if (m_memory == MAP_FAILED)
            throw CallError(systemError("cannot map memory to share with the program"));
        for (std::size_t offset = 0; offset < m_layout.size; ++offset)
            bytes()[offset] = BlockLayout::guardByte(offset);
        std::memcpy(bytes() + m_layout.front, commarea.constData(), m_layout.commareaLength);
    }
    ~SharedBlock() {
        if (m_memory != MAP_FAILED)
            munmap(m_memory, m_layout.size);
    }
    int descriptor() const { return m_fd.get(); }
    QByteArray commarea() const {
        return QByteArray(reinterpret_cast<const char *>(bytes()) + m_layout.front,
                          qsizetype(m_layout.commareaLength));
    }
    // How far before the CommArea the first byte that changed is; 0 when none did.
    qint64 bytesBeforeStart() const {
        for (std::size_t offset = 0; offset < m_layout.front; ++offset) {
            if (bytes()[offset] != BlockLayout::guardByte(offset))
                return qint64(m_layout.front - offset);
        }
        return 0;
    }
    // How far past the CommArea the last byte that changed is; 0 when none did.
    qint64 bytesPastEnd() const {
        for (std::size_t offset = m_layout.size; offset > m_layout.back(); --offset) {
            if (bytes()[offset - 1] != BlockLayout::guardByte(offset - 1))
                return qint64(offset - m_layout.back());
        }
        return 0;
    }

private:
    unsigned char *bytes() const { return static_cast<unsigned char *>(m_memory); }

    BlockLayout m_layout;
    Descriptor m_fd;
    void *m_memory = MAP_FAILED;
};

// The request as the helper is sent it; names that do not fit are refused.
Request requestFor(const CallRequest &call) {
    const QByteArray module = QFile::encodeName(call.module);
    const QByteArray program = call.program.toLocal8Bit();
    Request request{};
    if (std::size_t(module.size()) >= sizeof request.module)
        throw CallError(QStringLiteral("%1: the path is too long").arg(call.module));
    if (std::size_t(program.size()) >= sizeof request.program)
        throw CallError(QStringLiteral("%1: the name is too long").arg(call.program));
    if (call.commarea.size() > std::numeric_limits<std::int32_t>::max())
        throw CallError(QStringLiteral("the CommArea is too long to pass"));
    request.kind = MessageKind::Request;
    request.magic = kProtocolMagic;
    request.commareaLength = std::uint32_t(call.commarea.size());
    std::memcpy(request.module, module.constData(), std::size_t(module.size()));
    std::memcpy(request.program, program.constData(), std::size_t(program.size()));
    return request;
}

struct Pipe {
    Descriptor read;
    Descriptor write;
};

// The program's end waits when the pipe is full, as it would at a terminal; the caller's
// end never does, so that the caller keeps to its deadline.
Pipe makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw CallError(systemError("cannot make a pipe for the program's output"));
    if (fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        throw CallError(systemError("cannot make a pipe for the program's output", error));
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<std::int64_t>(0, std::min<std::int64_t>(left.count(), 1 << 30)));
}

// A helper that has not ended the call this long after it was told to has stopped serving.
constexpr std::chrono::seconds kStopGrace(5);

const QString kHelperEnded = QStringLiteral("the helper that runs programs ended");

// How a call was ended from here.
enum class Halt { None, TimedOut, Cancelled, HelperUnresponsive };

} // namespace

// The helper process and the socket its calls go by.
class ProgramCaller::Helper {
public:
    Helper() {
        int ends[2];
        // Close-on-exec keeps the caller's end out of the helper. Were it open there too, the
        // helper would not see its socket close, and the destructor would wait for ever.
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            throw CallError(systemError("cannot make a socket for the helper"));
        m_socket = std::make_unique<Descriptor>(ends[0]);
        // Closed here when the constructor ends; while the caller held it, a helper that died
        // would not show as the end of the socket.
        const Descriptor theirs(ends[1]);
        const QByteArray path = QFile::encodeName(helperPath());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper's children inherit this input, so a program that reads it meets the end of
        // file at once.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, theirs.get(), kServiceDescriptor);
        // No signal blocked and none ignored, whatever the caller's threads do with them.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t mask;
        sigemptyset(&mask);
        posix_spawnattr_setsigmask(&attributes, &mask);
        sigfillset(&mask);
        posix_spawnattr_setsigdefault(&attributes, &mask);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        char *const arguments[] = {const_cast<char *>(path.constData()), nullptr};
        const int failed =
            posix_spawn(&m_pid, path.constData(), &actions, &attributes, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0)
            throw CallError(systemError("cannot start the helper that runs programs", failed));
    }
    // The helper ends once its socket closes, and with it any call it still runs.
    ~Helper() {
        // The socket goes first, as its closing is what makes the helper leave its loop; waiting
        // before that would hang.
        m_socket.reset();
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    int socket() const { return m_socket->get(); }

    // Hands over a call; false when the helper is gone, and has not taken it.
    bool send(const Request &request, const SharedBlock &block, const Pipe &out, const Pipe &err) {
        const int descriptors[kRequestDescriptors] = {block.descriptor(), out.write.get(),
                                                      err.write.get()};
        return sendWithDescriptors(socket(), &request, sizeof request, descriptors);
    }

    // Waits for the helper to start the call handed over. Throws CallError when it could
    // not start one, or ended.
    void started() {
        Started started{};
        if (recv(socket(), &started, sizeof started, 0) != sizeof started ||
            started.kind != MessageKind::Started)
            throw CallError(kHelperEnded);
        if (started.error != 0)
            throw CallError(
                systemError("the helper could not start a child for the call", started.error));
    }

    void stop() {
        const runner::Stop stop{MessageKind::Stop};
        ::send(socket(), &stop, sizeof stop, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    // The call's end, once the socket has something; throws CallError when the helper ended.
    Ended ended() {
        Ended ended{};
        if (recv(socket(), &ended, sizeof ended, MSG_DONTWAIT) != sizeof ended ||
            ended.kind != MessageKind::Ended)
            throw CallError(kHelperEnded);
        return ended;
    }

    // Ends a helper that no longer answers, and the call it runs with it.
    void kill() { ::kill(m_pid, SIGKILL); }

private:
    pid_t m_pid = -1;
    std::unique_ptr<Descriptor> m_socket;
};

// The eventfd that cancel() signals, for this call only.
class ProgramCaller::CancelRegistration {
public:
    explicit CancelRegistration(ProgramCaller &caller)
        : m_caller(caller), m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (m_fd.get() < 0)
            throw CallError(systemError("cannot make the means to cancel a call"));
        const std::lock_guard lock(m_caller.m_cancelLock);
        m_caller.m_cancel = m_fd.get();
    }
    ~CancelRegistration() {
        const std::lock_guard lock(m_caller.m_cancelLock);
        m_caller.m_cancel = -1;
    }
    int get() const { return m_fd.get(); }

private:
    ProgramCaller &m_caller;
    Descriptor m_fd;
};

ProgramCaller::ProgramCaller() = default;

ProgramCaller::~ProgramCaller() = default;

ProgramCaller::Helper &ProgramCaller::helper() {
    if (!m_helper)
        m_helper = std::make_unique<Helper>();
    return *m_helper;
}

void ProgramCaller::cancel() {
    const std::lock_guard lock(m_cancelLock);
    if (m_cancel < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_cancel, &one, sizeof one);
}

namespace {

// What the call under way is waited on: the program's output, the helper, a cancel.
struct CallWatch {
    Pipe &out;
    Pipe &err;
    int helper;
    int cancel;
    Clock::time_point deadline;
};

// Reads the program's output until the helper says the call has ended, telling the helper
// to stop it at the deadline or a cancel. Every pass looks at the clock and reads no more
// than a slice, so that a program that writes without end is stopped in time all the same.
template <typename Helper>
Halt watchCall(Helper &helper, const CallWatch &watch, ChildOutput &output) {
    Halt stop = Halt::None;
    Clock::time_point giveUp = Clock::time_point::max();
    pollfd watched[] = {{watch.out.read.get(), POLLIN, 0},
                        {watch.err.read.get(), POLLIN, 0},
                        {watch.helper, POLLIN, 0},
                        {watch.cancel, POLLIN, 0}};
    const auto stopWith = [&](Halt why) {
        stop = why;
        helper.stop();
        watched[3].fd = -1;
        giveUp = Clock::now() + kStopGrace;
    };
    for (;;) {
        if (stop == Halt::None && Clock::now() >= watch.deadline)
            stopWith(Halt::TimedOut);
        if (stop != Halt::None && Clock::now() >= giveUp)
            return Halt::HelperUnresponsive;
        const int wait = millisecondsLeft(stop == Halt::None ? watch.deadline : giveUp);
        if (poll(watched, std::size(watched), wait) < 0 && errno != EINTR)
            throw CallError(systemError("cannot wait for the program"));
        for (int stream = 0; stream < 2; ++stream) {
            if (watched[stream].revents != 0 &&
                output.readSlice(watched[stream].fd, stream == 1) == ChildOutput::Read::Ended)
                watched[stream].fd = -1;
        }
        if (watched[3].revents != 0 && stop == Halt::None)
            stopWith(Halt::Cancelled);
        if (watched[2].revents != 0)
            return stop;
    }
}

QString textOf(const char *field, std::size_t size) {
    return QString::fromLocal8Bit(field, qsizetype(strnlen(field, size)));
}

// How the program ended, as the child reported it and the helper saw it end.
void readEnding(const CallRequest &request, const Ended &ended, CallOutcome &outcome) {
    const Report &report = ended.report;
    const bool reported =
        ended.reported != 0 && report.magic == kProtocolMagic && report.stage <= Stage::Last;
    const Stage stage = reported ? report.stage : Stage::Starting;
    const QString message = reported ? textOf(report.message, sizeof report.message) : QString();
    const int status = ended.waitStatus;
    if (stage == Stage::ModuleDidNotLoad)
        throw CallError(
            QStringLiteral("%1: the module does not load: %2").arg(request.module, message));
    if (stage == Stage::ProgramNotFound)
        throw CallError(QStringLiteral("%1: no such program: %2").arg(request.program, message));
    if (WIFSIGNALED(status) || (reported && report.signal > 0 && report.signal < NSIG)) {
        outcome.ending = Ending::Signalled;
        outcome.signal = reported && report.signal > 0 ? report.signal : WTERMSIG(status);
    } else if (stage == Stage::Starting) {
        throw CallError(QStringLiteral("the helper that runs programs failed before it ran %1")
                            .arg(request.program));
    } else if (reported && report.runtimeError != 0) {
        outcome.ending = Ending::RuntimeError;
        outcome.runtimeMessage = message;
        outcome.returnCode = report.returnCode;
    } else if (stage == Stage::Returned) {
        outcome.ending = Ending::Returned;
        outcome.returnCode = report.returnCode;
        outcome.lastException = textOf(report.lastException, sizeof report.lastException);
    } else {
        outcome.ending = Ending::StoppedRun;
        outcome.returnCode = stage == Stage::Exited ? report.returnCode : WEXITSTATUS(status);
    }
}

} // namespace

CallOutcome ProgramCaller::call(const CallRequest &request, const OutputLine &output) {
    const CancelRegistration cancel(*this);
    if (!request.module.isEmpty() && !QFileInfo(request.module).isFile())
        throw CallError(QStringLiteral("%1: no such module").arg(request.module));
    const Request message = requestFor(request);
    const SharedBlock block(request.commarea);
    Pipe out = makePipe();
    Pipe err = makePipe();
    // A helper that has ended since the last call (killed) is started again; one that ends
    // during a call fails that call.
    if (!helper().send(message, block, out, err)) {
        m_helper.reset();
        if (!helper().send(message, block, out, err))
            throw CallError(kHelperEnded);
    }
    try {
        helper().started();
    } catch (const CallError &) {
        m_helper.reset();
        throw;
    }
    out.write.close();
    err.write.close();

    ChildOutput programOutput(output);
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::llround(
                                             std::clamp(request.timeoutSeconds, 0.0, 1e9) * 1000));
    const CallWatch watch{out, err, helper().socket(), cancel.get(), deadline};
    const Halt stop = watchCall(*m_helper, watch, programOutput);
    Ended ended{};
    try {
        if (stop == Halt::HelperUnresponsive)
            m_helper->kill();
        else
            ended = helper().ended();
    } catch (const CallError &) {
        m_helper.reset();
        throw;
    }
    if (stop == Halt::HelperUnresponsive)
        m_helper.reset();
    // What is left in the pipes once everything the program started has ended.
    programOutput.drain(out.read.get(), false);
    programOutput.drain(err.read.get(), true);
    programOutput.finish();

    CallOutcome outcome;
    outcome.commarea = block.commarea();
    outcome.bytesBeforeStart = block.bytesBeforeStart();
    outcome.bytesPastEnd = block.bytesPastEnd();
    outcome.warnings = programOutput.warnings();
    outcome.linesLeftOut = programOutput.linesLeftOut();
    outcome.bytesLeftOut = programOutput.bytesLeftOut();
    if (stop != Halt::None) {
        outcome.ending = stop == Halt::Cancelled ? Ending::Cancelled : Ending::TimedOut;
        outcome.signal = SIGKILL;
        return outcome;
    }
    readEnding(request, ended, outcome);
    return outcome;
}

} // namespace runner
