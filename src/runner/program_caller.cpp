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

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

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

// The block the child runs the program on: the header, then the CommArea.
class SharedBlock {
public:
    // When this throws, the destructor does not run, but m_fd is already built and closes the
    // memory's descriptor.
    explicit SharedBlock(const CallRequest &request)
        : m_size(kCommAreaOffset + std::size_t(request.commarea.size())),
          m_fd(memfd_create("commarea", MFD_CLOEXEC)) {
        const QByteArray module = QFile::encodeName(request.module);
        const QByteArray program = request.program.toLocal8Bit();
        // One byte stays free for the closing NUL, which the zeroed header supplies: a path of
        // 4095 bytes fits module's 4096, one of 4096 is refused.
        if (std::size_t(module.size()) >= sizeof SharedHeader::module)
            throw CallError(QStringLiteral("%1: the path is too long").arg(request.module));
        if (std::size_t(program.size()) >= sizeof SharedHeader::program)
            throw CallError(QStringLiteral("%1: the name is too long").arg(request.program));
        if (m_fd.get() < 0 || ftruncate(m_fd.get(), off_t(m_size)) != 0)
            throw CallError(systemError("cannot make memory to share with the program"));
        m_memory = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd.get(), 0);
        if (m_memory == MAP_FAILED)
            throw CallError(systemError("cannot map memory to share with the program"));
        SharedHeader &shared = header();
        shared = SharedHeader{};
        shared.magic = kProtocolMagic;
        shared.commareaLength = std::uint32_t(request.commarea.size());
        std::memcpy(shared.module, module.constData(), std::size_t(module.size()));
        std::memcpy(shared.program, program.constData(), std::size_t(program.size()));
        std::memcpy(bytes(), request.commarea.constData(), std::size_t(request.commarea.size()));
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

// ChildOutput::readFrom reads until nothing is left, so a read end that blocked would keep call()
// from seeing its deadline or a cancel.
Pipe makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw CallError(systemError("cannot make a pipe for the program's output"));
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// A deadline already passed gives 0, so that poll returns at once; a negative number would make it
// wait without limit. The upper bound keeps the count within an int.
int millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return int(std::max<std::int64_t>(0, std::min<std::int64_t>(left.count(), 1 << 30)));
}

// The pidfd goes on naming this child, whereas a bare pid could pass to another process once the
// helper has reaped it.
void killChild(int pidfd) {
    syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
}

const QString kHelperEnded = QStringLiteral("the helper that runs programs ended");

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
    // The helper ends once its socket closes.
    ~Helper() {
        // The socket goes first, as its closing is what makes the helper leave its loop; waiting
        // before that would hang.
        m_socket.reset();
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    // Hands over a call; false when the helper is gone, and has not taken it.
    bool send(const SharedBlock &block, const Pipe &out, const Pipe &err) {
        const int descriptors[kRequestDescriptors] = {block.descriptor(), out.write.get(),
                                                      err.write.get()};
        const char byte = 0;
        return sendWithDescriptors(socket(), &byte, 1, descriptors);
    }

    // The pidfd of the child that runs the call handed over. Throws CallError when the
    // helper could not start one, or ended.
    int child() {
        int error = 0;
        int descriptor = -1;
        const Received reply =
            receiveWithDescriptors(socket(), &error, sizeof error, {&descriptor, 1});
        if (reply.bytes != sizeof error)
            throw CallError(kHelperEnded);
        if (!reply.withDescriptors) {
            // The helper sends a wait status even when it has no child to hand over; it is read
            // here so that it is not taken for a later reply.
            waitStatus();
            throw CallError(systemError("the helper could not start a child for the call", error));
        }
        return descriptor;
    }

    // The wait status of the child, which the helper sends once it has reaped it.
    int waitStatus() {
        int status = 0;
        if (recv(socket(), &status, sizeof status, 0) != sizeof status)
            throw CallError(kHelperEnded);
        return status;
    }

private:
    int socket() const { return m_socket->get(); }

    pid_t m_pid = -1;
    std::unique_ptr<Descriptor> m_socket;
};

// Non-blocking, so that emptying it after a call that nobody cancelled does not wait. A failure is
// kept as -1 and reported by call().
ProgramCaller::ProgramCaller() : m_cancel(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ProgramCaller::~ProgramCaller() {
    m_helper.reset();
    if (m_cancel >= 0)
        ::close(m_cancel);
}

ProgramCaller::Helper &ProgramCaller::helper() {
    if (!m_helper)
        m_helper = std::make_unique<Helper>();
    return *m_helper;
}

// Only adds to the counter that call() polls; the thread inside call() does the killing, so this
// can come from another thread meanwhile.
void ProgramCaller::cancel() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_cancel, &one, sizeof one);
}

CallOutcome ProgramCaller::call(const CallRequest &request, const OutputLine &output) {
    if (m_cancel < 0)
        throw CallError(systemError("cannot make the means to cancel a call"));
    if (!request.module.isEmpty() && !QFileInfo(request.module).isFile())
        throw CallError(QStringLiteral("%1: no such module").arg(request.module));
    SharedBlock block(request);
    Pipe out = makePipe();
    Pipe err = makePipe();
    // A helper that has ended since the last call (with the thread that started it, or
    // killed) is started again; one that ends during a call fails that call.
    if (!helper().send(block, out, err)) {
        m_helper.reset();
        if (!helper().send(block, out, err))
            throw CallError(kHelperEnded);
    }
    int child = -1;
    try {
        child = helper().child();
    } catch (const CallError &) {
        // Replies may now be out of step with requests, so the helper is dropped and the next call
        // starts a new one.
        m_helper.reset();
        throw;
    }
    const Descriptor process(child);
    out.write.close();
    err.write.close();

    ChildOutput programOutput(output);
    enum class Stop { None, TimedOut, Cancelled } stop = Stop::None;
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(std::llround(std::max(0.0, request.timeoutSeconds) * 1000));
    // The order is fixed by the indexes below: output, error output, child, cancel. The pidfd
    // turns readable when the child ends, and poll skips an entry whose fd is -1.
    pollfd watched[] = {{out.read.get(), POLLIN, 0},
                        {err.read.get(), POLLIN, 0},
                        {process.get(), POLLIN, 0},
                        {m_cancel, POLLIN, 0}};
    for (;;) {
        // Once the child is sent its end, only that end is waited for.
        const int wait = stop == Stop::None ? millisecondsLeft(deadline) : -1;
        const int ready = poll(watched, std::size(watched), wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            stop = Stop::TimedOut;
            killChild(process.get());
            watched[3].fd = -1;
            continue;
        }
        // At its end a pipe would report a hangup on every poll, so it is taken out of the set.
        if (watched[0].revents != 0 && !programOutput.readFrom(watched[0].fd, false))
            watched[0].fd = -1;
        if (watched[1].revents != 0 && !programOutput.readFrom(watched[1].fd, true))
            watched[1].fd = -1;
        if (watched[3].revents != 0 && stop == Stop::None) {
            stop = Stop::Cancelled;
            killChild(process.get());
            // The counter stays readable until it is read after the loop, so leaving it in the set
            // would wake every poll at once.
            watched[3].fd = -1;
        }
        if (watched[2].revents != 0)
            break;
    }
    // What is left in the pipes; a process the program started may hold them open still.
    if (watched[0].fd >= 0)
        programOutput.readFrom(watched[0].fd, false);
    if (watched[1].fd >= 0)
        programOutput.readFrom(watched[1].fd, true);
    programOutput.finish();
    // Clears a cancel that arrived during this call, which would otherwise stop the next one.
    std::uint64_t cancels = 0;
    [[maybe_unused]] const auto drained = ::read(m_cancel, &cancels, sizeof cancels);
    int status = 0;
    try {
        // Read after a timeout or a cancel as well, or the next call would take this status for
        // its first reply.
        status = helper().waitStatus();
    } catch (const CallError &) {
        m_helper.reset();
        throw;
    }

    CallOutcome outcome;
    outcome.commarea = block.commarea();
    outcome.runtimeMessage = programOutput.runtimeMessage();
    // The stage is not consulted here: a program that came back just before the kill still counts
    // as timed out or cancelled. The CommArea holds whatever it had written by then.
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
    // The child notes a fatal signal before the runtime's handler can turn it into an exit, so the
    // noted one comes first. WTERMSIG serves for one that could not be noted, such as a SIGKILL
    // from elsewhere.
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
        // The program was entered and the process exited without coming back: a "libcob: " line on
        // its error output makes that a runtime error, silence a STOP RUN. An exit status carries
        // only eight bits, so 260 arrives as 4.
        outcome.ending =
            outcome.runtimeMessage.isEmpty() ? Ending::StoppedRun : Ending::RuntimeError;
        outcome.returnCode = WEXITSTATUS(status);
    }
    return outcome;
}

} // namespace runner
