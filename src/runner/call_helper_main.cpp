// SPDX-License-Identifier: MIT
// Runs one COBOL program in a process of its own, on the CommArea that the caller shares
// with it (see call_protocol.h): commarea-call-helper MODULE PROGRAM, with MODULE empty to
// find the program on COB_LIBRARY_PATH alone.
#include "call_protocol.h"

#include <cstddef>
#include <libcob.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

int main(int argc, char **argv) {
    if (argc != 3)
        return kHelperFailed;
    // A caller that ends takes its call with it, rather than leave a program looping.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct stat shared {};
    if (fstat(runner::kSharedMemoryDescriptor, &shared) != 0 ||
        std::size_t(shared.st_size) < runner::kCommAreaOffset)
        return kHelperFailed;
    void *const memory = mmap(nullptr, std::size_t(shared.st_size), PROT_READ | PROT_WRITE,
                              MAP_SHARED, runner::kSharedMemoryDescriptor, 0);
    if (memory == MAP_FAILED)
        return kHelperFailed;
    auto &header = *static_cast<SharedHeader *>(memory);
    if (header.magic != runner::kProtocolMagic ||
        runner::kCommAreaOffset + header.commareaLength > std::size_t(shared.st_size))
        return kHelperFailed;
    unsigned char *const commarea = static_cast<unsigned char *>(memory) + runner::kCommAreaOffset;

    sharedHeader = &header;
    cob_init(0, nullptr);
    noteFatalSignals();
    const char *const module = argv[1];
    const char *const program = argv[2];
    // Loaded into the global scope, the module's programs are the first that the runtime
    // finds by name; without one, it searches COB_LIBRARY_PATH.
    if (*module != '\0' && !dlopen(module, RTLD_NOW | RTLD_GLOBAL)) {
        copyText(header.message, sizeof header.message, dlerror());
        header.stage = Stage::ModuleDidNotLoad;
        return kHelperFailed;
    }
    using Entry = int (*)(unsigned char *);
    const auto entry = reinterpret_cast<Entry>(cob_resolve_cobol(program, 0, 0));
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
    _exit(0);
}
