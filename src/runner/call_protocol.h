// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include <unistd.h>

// What the caller and the helper that runs programs share. The helper loads and starts
// GnuCOBOL's runtime once, then serves calls on a socket (descriptor 3): each request names
// the program and the CommArea's length, and brings, as descriptors, the block of memory the
// CommArea lives in and the two pipes for the program's output. The helper runs the call in
// a fresh child of its own, in a process group of its own, answers Started, and Ended once
// the child and everything it started have ended. A Stop from the caller ends the group.
//
// Nothing the caller decides by lives in memory the program can write: the request is
// copied out of the socket, and the child's report of how the call went comes back through
// the helper. The block holds the CommArea between two runs of known bytes, each a page or
// more, so that the caller sees a write past either end; beyond them the child maps nothing,
// so that a write further off ends the child by a signal.
namespace runner {

inline constexpr int kServiceDescriptor = 3;
inline constexpr std::uint32_t kProtocolMagic = 0x43414C4CU; // "CALL"
// The descriptors a request brings, in this order.
enum RequestDescriptor { kSharedMemory, kStandardOutput, kStandardError, kRequestDescriptors };

enum class MessageKind : std::uint32_t { Request = 1, Stop, Started, Ended };

struct Request {
    MessageKind kind;
    std::uint32_t magic;
    std::uint32_t commareaLength;
    char module[4096]; // NUL-terminated; empty: the program is found on COB_LIBRARY_PATH
    char program[256]; // NUL-terminated
};

struct Stop {
    MessageKind kind;
};

struct Started {
    MessageKind kind;
    int error; // why no child could be started; 0 when one was
};

enum class Stage : std::uint32_t {
    Starting = 0,
    ModuleDidNotLoad, // message holds the loader's reason
    ProgramNotFound,  // message holds the runtime's reason
    Running,          // the program was entered and has not come back
    Returned,         // by GOBACK or EXIT PROGRAM; returnCode holds RETURN-CODE
    Exited,           // the run ended by exit(): returnCode holds the status it was given whole
    Last = Exited,
};

// How far the child got, as it last said. It comes from the child, which the program can
// write anything into: the caller checks each field before it reads it.
struct Report {
    std::uint32_t magic;
    Stage stage;
    std::int32_t returnCode;
    std::int32_t signal;        // a fatal signal the child caught, whatever the runtime did next
    std::uint32_t runtimeError; // nonzero: the runtime reported an error, message holds it
    char message[480];          // NUL-terminated
    char lastException[256];    // NUL-terminated: the runtime's last exception and where
};

struct Ended {
    MessageKind kind;
    int waitStatus;
    std::uint32_t reported; // nonzero: the child sent a report, and report holds its last
    Report report;
};

// The shared block: a page of known bytes, the CommArea, then known bytes to the end of its
// page and a page more.
struct BlockLayout {
    explicit BlockLayout(std::size_t length)
        : commareaLength(length), page(std::size_t(sysconf(_SC_PAGESIZE))), front(page),
          size(front + (length + page - 1) / page * page + page) {}
    std::size_t commareaLength;
    std::size_t page;
    std::size_t front; // where the CommArea starts
    std::size_t size;
    std::size_t back() const { return front + commareaLength; }
    // The known byte at an offset of the block outside the CommArea.
    static unsigned char guardByte(std::size_t offset) {
        return static_cast<unsigned char>(0xA5U ^ (offset * 0x3BU));
    }
};

} // namespace runner
