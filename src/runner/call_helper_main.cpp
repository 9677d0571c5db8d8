// SPDX-License-Identifier: MIT
// Runs COBOL programs for a caller, each call in a child process of its own, on the
// CommArea that the caller shares with it (see call_protocol.h). GnuCOBOL's runtime is
// loaded and started once, here, so that a call costs a fork rather than a start.
//
// Each child leads a process group of its own, and whatever the program starts (CALL
// "SYSTEM", a command run in the background) is in it unless it leaves by setsid: when
// the call ends, however it ends, the whole group is killed, so nothing outlives it.
#include "call_protocol.h"
#include "descriptor_passing.h"

#include <cstddef>
#include <libcob.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

using runner::Report;
using runner::Stage;

constexpr int kHelperFailed = 125;

// The child's own: what it last reported, and the socket it reports on.
Report report{};
int reportSocket = -1;
struct sigaction runtimeHandlers[NSIG];
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Sent whole each time, so that the last that arrives says all; never waits, since the
// child must end whatever became of the socket.
void sendReport() {
    send(reportSocket, &report, sizeof report, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void copyText(char *to, std::size_t room, const char *from) {
    std::snprintf(to, room, "%s", from ? from : "");
}

// The runtime reports a fatal signal and then exits with a status of its choosing: the
// signal is reported first, and the runtime's handler runs as before.
void noteSignal(int signal, siginfo_t *info, void *context) {
    report.signal = signal;
    sendReport();
    const struct sigaction &runtime = runtimeHandlers[signal];
    if (runtime.sa_flags & SA_SIGINFO) {
        runtime.sa_sigaction(signal, info, context);
    } else if (runtime.sa_handler != SIG_DFL && runtime.sa_handler != SIG_IGN) {
        runtime.sa_handler(signal);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Every error the runtime reports comes here before it stops the run; the reason is the
// call's, so the runtime does not also print it.
int noteRuntimeError(char *reason) {
    report.runtimeError = 1;
    std::snprintf(report.message, sizeof report.message, "libcob: error: %s", reason);
    sendReport();
    return 0;
}

// STOP RUN, the runtime's stop after an error, and a program's own exit all end here, with
// the status whole: the exit status that reaches the helper keeps only its low 8 bits.
void noteExit(int status, void *) {
    if (report.stage == Stage::Running) {
        report.stage = Stage::Exited;
        report.returnCode = status;
    }
    sendReport();
}

void watchTheRuntime() {
    struct sigaction noting {};
    noting.sa_sigaction = noteSignal;
    noting.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&noting.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &noting, &runtimeHandlers[signal]);
    int (*errorProcedure)(char *) = noteRuntimeError;
    const unsigned char install = 0;
    cob_sys_error_proc(&install, &errorProcedure);
    on_exit(noteExit, nullptr);
}

// The runtime's record of the last exception the program raised, such as a size error
// on a division by zero that the program did not handle, and where when it was compiled
// with -debug; empty when it raised none.
void noteLastException() {
    const cob_field *status = cob_intr_exception_status();
    const cob_field *location = cob_intr_exception_location();
    auto trimmed = [](const cob_field *field) {
        std::size_t size = field->size;
        while (size > 0 && (field->data[size - 1] == ' ' || field->data[size - 1] == '\0'))
            --size;
        return int(size);
    };
    const int statusSize = trimmed(status);
    if (statusSize == 0)
        return;
    const int locationSize = trimmed(location);
    std::snprintf(report.lastException, sizeof report.lastException, "%.*s%s%.*s", statusSize,
                  reinterpret_cast<const char *>(status->data), locationSize > 0 ? " at " : "",
                  locationSize, reinterpret_cast<const char *>(location->data));
}

// The CommArea as the program sees it: the block, with no page mapped on either side.
unsigned char *mapCommArea(int sharedMemory, std::size_t length) {
    const runner::BlockLayout layout(length);
    struct stat shared {};
    if (fstat(sharedMemory, &shared) != 0 || std::size_t(shared.st_size) != layout.size)
        return nullptr;
    const std::size_t reserved = layout.size + 2 * layout.page;
    void *const region = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return nullptr;
    unsigned char *const block = static_cast<unsigned char *>(region) + layout.page;
    if (mmap(block, layout.size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, sharedMemory, 0) ==
        MAP_FAILED)
        return nullptr;
    return block + layout.front;
}

// The call in the child: the program on the block's CommArea; the exit status is the
// program's, or the runtime's, unless the program comes back.
int runCall(const runner::Request &request, int sharedMemory) {
    report.magic = runner::kProtocolMagic;
    report.stage = Stage::Starting;
    unsigned char *const commarea = mapCommArea(sharedMemory, request.commareaLength);
    close(sharedMemory);
    if (!commarea)
        return kHelperFailed;
    // Loaded into the global scope, the module's programs are the first that the runtime
    // finds by name; without one, it searches COB_LIBRARY_PATH.
    if (request.module[0] != '\0' && !dlopen(request.module, RTLD_NOW | RTLD_GLOBAL)) {
        copyText(report.message, sizeof report.message, dlerror());
        report.stage = Stage::ModuleDidNotLoad;
        sendReport();
        return kHelperFailed;
    }
    using Entry = int (*)(unsigned char *);
    const auto entry = reinterpret_cast<Entry>(cob_resolve_cobol(request.program, 0, 0));
    if (!entry) {
        copyText(report.message, sizeof report.message, cob_resolve_error());
        report.stage = Stage::ProgramNotFound;
        sendReport();
        return kHelperFailed;
    }
    report.stage = Stage::Running;
    sendReport();
    watchTheRuntime();
    const int returnCode = entry(commarea);
    report.returnCode = returnCode;
    noteLastException();
    report.stage = Stage::Returned;
    std::fflush(nullptr);
    cob_tidy();
    sendReport();
    return 0;
}

// The group of the call under way, for the handlers that end the helper.
volatile sig_atomic_t callGroup = 0;

// A helper told to end takes the call under way with it, whole, rather than leave a
// program looping. A caller that ends closes the socket, which ends the helper too: the
// parent-death signal would come when the caller's thread that started the helper ends,
// not the caller.
void endWithTheCall(int signal) {
    if (callGroup > 0)
        kill(-pid_t(callGroup), SIGKILL);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// The runtime's own, for the children: a program ends by them as the runtime has it.
struct sigaction runtimeEndings[std::size(kEndingSignals)];

void endCallsWithTheHelper() {
    struct sigaction ending {};
    ending.sa_handler = endWithTheCall;
    sigemptyset(&ending.sa_mask);
    for (std::size_t at = 0; at < std::size(kEndingSignals); ++at)
        sigaction(kEndingSignals[at], &ending, &runtimeEndings[at]);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void restoreRuntimeEndings() {
    for (std::size_t at = 0; at < std::size(kEndingSignals); ++at)
        sigaction(kEndingSignals[at], &runtimeEndings[at], nullptr);
}

struct Call {
    runner::Request request{};
    int descriptors[runner::kRequestDescriptors] = {-1, -1, -1};
};

// The next request, with its texts ended; false at the end of the caller's requests.
bool receiveRequest(Call &call) {
    for (;;) {
        const runner::Received received = runner::receiveWithDescriptors(
            runner::kServiceDescriptor, &call.request, sizeof call.request, call.descriptors);
        if (received.bytes <= 0)
            return false;
        // A Stop that comes after its call has ended is for no call.
        if (received.bytes != sizeof call.request || !received.withDescriptors ||
            call.request.kind != runner::MessageKind::Request ||
            call.request.magic != runner::kProtocolMagic) {
            if (received.withDescriptors)
                for (const int descriptor : call.descriptors)
                    close(descriptor);
            continue;
        }
        call.request.module[sizeof call.request.module - 1] = '\0';
        call.request.program[sizeof call.request.program - 1] = '\0';
        return true;
    }
}

// Whether the child has ended; it is left to reap, so that its process group lasts.
bool hasEnded(pid_t child) {
    siginfo_t info{};
    while (waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
        if (errno != EINTR)
            return true;
    }
    return info.si_pid == child;
}

// Waits for the child to end, ending its group at a Stop or when the caller is gone. The
// child's pidfd wakes the wait; without one, it looks again every few milliseconds.
void awaitEnd(pid_t child) {
    const int pidfd = int(syscall(SYS_pidfd_open, child, 0));
    constexpr int kLookAgainMs = 20;
    pollfd watched[] = {{runner::kServiceDescriptor, POLLIN, 0}, {pidfd, POLLIN, 0}};
    while (!hasEnded(child)) {
        if (poll(watched, 2, pidfd >= 0 ? -1 : kLookAgainMs) < 0 && errno != EINTR)
            break;
        if (watched[0].revents == 0)
            continue;
        runner::Stop stop{};
        const ssize_t got = recv(runner::kServiceDescriptor, &stop, sizeof stop, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR) ||
            (got == sizeof stop && stop.kind == runner::MessageKind::Stop)) {
            kill(-child, SIGKILL);
            if (got <= 0)
                watched[0].fd = -1;
        }
    }
    if (pidfd >= 0)
        close(pidfd);
}

// The last whole report the child sent.
bool lastReport(int socket, Report &into) {
    bool reported = false;
    Report received{};
    for (;;) {
        const ssize_t got = recv(socket, &received, sizeof received, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return reported;
        if (got == sizeof received) {
            into = received;
            reported = true;
        }
    }
}

// Kills whatever the program started and reaps it all: the helper is their reaper once
// their parents have gone. Returns the child's wait status.
int endGroup(pid_t child) {
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    while (waitpid(-child, nullptr, 0) > 0 || errno == EINTR) {
    }
    callGroup = 0;
    // Any that left the group and have ended since.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    return status;
}

void serve(Call &call) {
    int reports[2];
    const bool haveReports = socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, reports) == 0;
    const pid_t child = haveReports ? fork() : -1;
    if (child == 0) {
        restoreRuntimeEndings();
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(runner::kServiceDescriptor);
        close(reports[0]);
        reportSocket = reports[1];
        // Pipes the program writes to wait for their reader, as a terminal would.
        dup2(call.descriptors[runner::kStandardOutput], STDOUT_FILENO);
        dup2(call.descriptors[runner::kStandardError], STDERR_FILENO);
        _exit(runCall(call.request, call.descriptors[runner::kSharedMemory]));
    }
    const int error = !haveReports || child < 0 ? errno : 0;
    if (child > 0) {
        setpgid(child, child);
        callGroup = child;
    }
    for (const int descriptor : call.descriptors)
        close(descriptor);
    if (haveReports)
        close(reports[1]);
    const runner::Started started{runner::MessageKind::Started, error};
    send(runner::kServiceDescriptor, &started, sizeof started, MSG_NOSIGNAL);
    if (child < 0) {
        if (haveReports)
            close(reports[0]);
        return;
    }
    awaitEnd(child);
    runner::Ended ended{};
    ended.kind = runner::MessageKind::Ended;
    ended.waitStatus = endGroup(child);
    ended.reported = lastReport(reports[0], ended.report) ? 1 : 0;
    close(reports[0]);
    send(runner::kServiceDescriptor, &ended, sizeof ended, MSG_NOSIGNAL);
}

} // namespace

int main() {
    cob_init(0, nullptr);
    endCallsWithTheHelper();
    Call call;
    while (receiveRequest(call))
        serve(call);
    return 0;
}
