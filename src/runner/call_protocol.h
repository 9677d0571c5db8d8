// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// What the caller and the helper that runs a program share: one block of memory, passed to
// the helper as a file descriptor, that holds this header and then the CommArea. The
// helper writes its progress here as it goes, so that the caller reads how far the program
// got and the bytes it left, however the helper ends.
namespace runner {

inline constexpr int kSharedMemoryDescriptor = 3;
inline constexpr std::uint32_t kProtocolMagic = 0x43414C4CU; // "CALL"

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
    char message[480];   // NUL-terminated
    char lastException[256]; // NUL-terminated: the runtime's last exception and where
};

inline constexpr std::size_t kCommAreaOffset = sizeof(SharedHeader);

} // namespace runner
