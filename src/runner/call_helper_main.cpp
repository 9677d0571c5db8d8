// SPDX-License-Identifier: MIT
// Runs COBOL programs for a caller, each call in a child process of its own, on the
// CommArea that the caller shares with it (see call_protocol.h). GnuCOBOL's runtime is
// loaded and started once, here, so that a call costs a fork rather than a start.
#include "call_protocol.h"
#include "descriptor_passing.h"

#include <cstddef>
#include <libcob.h>

#include <dlfcn.h>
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
#include <cstring>

namespace {

using runner::SharedHeader;
using runner::Stage;

constexpr int kHelperFailed = 125;

SharedHeader *sharedHeader = nullptr;
struct sigaction runtimeHandlers[NSIG];
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The runtime reports a fatal signal and then exits with a status of its choosing: the
// signal is noted first, for the caller, and the runtime's handler runs as before.
void noteSignal(int signal, siginfo_t *info, void *context) {
    sharedHeader->signal = signal;
    const struct sigaction &runtime = runtimeHandlers[signal];
    if (runtime.sa_flags & SA_SIGINFO) {
        runtime.sa_sigaction(signal, info, context);
    } else if (runtime.sa_handler != SIG_DFL && runtime.sa_handler != SIG_IGN) {
        runtime.sa_handler(signal);
    }
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void noteFatalSignals() {
    struct sigaction noting {};
    noting.sa_sigaction = noteSignal;
    noting.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&noting.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &noting, &runtimeHandlers[signal]);
}

void copyText(char *to, std::size_t room, const char *from) {
    std::snprintf(to, room, "%s", from ? from : "");
}

// The runtime's record of the last exception the program raised, such as a size error
// on a division by zero that the program did not handle, and where when it was compiled
// with -debug; empty when it raised none.
void noteLastException(SharedHeader &header) {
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
    std::snprintf(header.lastException, sizeof header.lastException, "%.*s%s%.*s", statusSize,
                  reinterpret_cast<const char *>(status->data), locationSize > 0 ? " at " : "",
                  locationSize, reinterpret_cast<const char *>(location->data));
}

// The call in the child: the program on the block's CommArea; the exit status is the
// program's, or the runtime's, unless the program comes back.
int runCall(int sharedMemory) {
    struct stat shared {};
    if (fstat(sharedMemory, &shared) != 0 || std::size_t(shared.st_size) < runner::kCommAreaOffset)
        return kHelperFailed;
    void *const memory = mmap(nullptr, std::size_t(shared.st_size), PROT_READ | PROT_WRITE,
                              MAP_SHARED, sharedMemory, 0);
    if (memory == MAP_FAILED)
        return kHelperFailed;
    auto &header = *static_cast<SharedHeader *>(memory);
    if (header.magic != runner::kProtocolMagic ||
        runner::kCommAreaOffset + header.commareaLength > std::size_t(shared.st_size))
        return kHelperFailed;
    header.module[sizeof header.module - 1] = '\0';
    header.program[sizeof header.program - 1] = '\0';
    unsigned char *const commarea = static_cast<unsigned char *>(memory) + runner::kCommAreaOffset;
    sharedHeader = &header;
    // Loaded into the global scope, the module's programs are the first that the runtime
    // finds by name; without one, it searches COB_LIBRARY_PATH.
    if (header.module[0] != '\0' && !dlopen(header.module, RTLD_NOW | RTLD_GLOBAL)) {
        copyText(header.message, sizeof header.message, dlerror());
        header.stage = Stage::ModuleDidNotLoad;
        return kHelperFailed;
    }
    using Entry = int (*)(unsigned char *);
    const auto entry = reinterpret_cast<Entry>(cob_resolve_cobol(header.program, 0, 0));
    if (!entry) {
        copyText(header.message, sizeof header.message, cob_resolve_error());
        header.stage = Stage::ProgramNotFound;
        return kHelperFailed;
    }
    header.stage = Stage::Running;
    const int returnCode = entry(commarea);
    header.returnCode = returnCode;
    noteLastException(header);
    header.stage = Stage::Returned;
    std::fflush(nullptr);
    cob_tidy();
    return 0;
}

// The next request's descriptors; false at the end of the caller's requests.
bool receiveRequest(int (&descriptors)[runner::kRequestDescriptors]) {
    char byte = 0;
    const runner::Received request =
        runner::receiveWithDescriptors(runner::kServiceDescriptor, &byte, 1, descriptors);
    return request.bytes > 0 && request.withDescriptors;
}

// The child's pidfd, or none with the reason fork gave.
void sendChild(int pidfd, int error) {
    runner::sendWithDescriptors(runner::kServiceDescriptor, &error, sizeof error,
                                pidfd >= 0 ? std::span<const int>(&pidfd, 1)
                                           : std::span<const int>());
}

} // namespace

int main() {
    // A caller that ends takes the helper and its calls with it, rather than leave a
    // program looping.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    cob_init(0, nullptr);
    noteFatalSignals();
    int descriptors[runner::kRequestDescriptors];
    while (receiveRequest(descriptors)) {
        const pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(runner::kServiceDescriptor);
            dup2(descriptors[runner::kStandardOutput], STDOUT_FILENO);
            dup2(descriptors[runner::kStandardError], STDERR_FILENO);
            _exit(runCall(descriptors[runner::kSharedMemory]));
        }
        const int error = child < 0 ? errno : 0;
        for (const int descriptor : descriptors)
            close(descriptor);
        // The helper reaps the child itself, so its pidfd names it until then.
        const int pidfd = child > 0 ? int(syscall(SYS_pidfd_open, child, 0)) : -1;
        sendChild(pidfd, child > 0 && pidfd < 0 ? errno : error);
        if (pidfd >= 0)
            close(pidfd);
        int status = 0;
        if (child > 0) {
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        send(runner::kServiceDescriptor, &status, sizeof status, MSG_NOSIGNAL);
    }
    return 0;
}
