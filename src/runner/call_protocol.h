// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// What the caller and the helper that runs programs share. The helper loads and starts
// GnuCOBOL's runtime once, then serves calls on a socket (descriptor 3): each request
// brings, as descriptors, a block of memory and the two pipes for the program's output, and
// the helper runs the call in a fresh child of its own. It answers with a pidfd of that
// child, then with the child's wait status once it has ended.
//
// The block holds this header, then the CommArea. The child writes its progress here as
// it goes, so that the caller reads how far the program got and the bytes it left, however
// the child ends.
namespace runner {

inline constexpr int kServiceDescriptor = 3;
inline constexpr std::uint32_t kProtocolMagic = 0x43414C4CU; // "CALL"
// The descriptors a request brings, in this order.
enum RequestDescriptor { kSharedMemory, kStandardOutput, kStandardError, kRequestDescriptors };

enum class Stage : std::uint32_t {
    Starting = 0,
    ModuleDidNotLoad, // message holds the loader's reason
    ProgramNotFound,  // message holds the runtime's reason
    Running,          // the program was entered and has not come back
    Returned,         // by GOBACK or EXIT PROGRAM; returnCode holds RETURN-CODE
};

struct SharedHeader {
    std::uint32_t magic;
    Stage stage;
    std::int32_t returnCode;
    std::uint32_t commareaLength;
    std::int32_t signal; // a signal that ended the program, which the runtime turns into an exit
    char module[4096];   // NUL-terminated; empty: the program is found on COB_LIBRARY_PATH
    char program[256];   // NUL-terminated
    char message[480];   // NUL-terminated
    char lastException[256]; // NUL-terminated: the runtime's last exception and where
};

inline constexpr std::size_t kCommAreaOffset = sizeof(SharedHeader);

} // namespace runner
