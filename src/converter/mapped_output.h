// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

// A file of the run's own written at known offsets by several threads at once. write() to one
// file holds the file's lock while it copies, so that however many threads convert, one at a
// time writes; here each piece is copied into a mapping of the file instead. The file is
// mapped a large window at a time, each mapped once and let go once it is full: mapping and
// unmapping stop every thread's page faults meanwhile. A piece's pages are let go of as soon
// as it is copied, so that the pages mapped at once stay few.
namespace converter {

class MappedOutput {
public:
    // For a file that the run writes aside (a QSaveFile) on a file system that can map it and
    // say beforehand when it has no room; nullptr for any other device, written in order.
    static std::unique_ptr<MappedOutput> open(QIODevice &out);
    ~MappedOutput();
    MappedOutput(const MappedOutput &) = delete;
    MappedOutput &operator=(const MappedOutput &) = delete;

    // Where the output goes on from: past whatever the device was given before.
    std::int64_t start() const { return m_start; }
    // Copies the bytes to that offset of the file; several threads may write pieces that do
    // not overlap at once. Throws DataFailure when the file has no room for them.
    void write(std::int64_t offset, const char *bytes, std::size_t size);
    // Ends the file after the last piece, at end; throws DataFailure.
    void finish(std::int64_t end);

private:
    struct Window {
        char *bytes = nullptr;
        std::int64_t filled = 0; // bytes written into it, those before the start included
    };

    MappedOutput(int handle, std::int64_t start);
    // The window's mapping, made on first use; throws DataFailure.
    char *windowAt(std::int64_t index);
    void written(std::int64_t index, std::int64_t bytes);

    int m_handle;
    std::int64_t m_start;
    std::mutex m_mutex;                       // of all below
    std::int64_t m_size;                      // of the file, as extended so far
    std::map<std::int64_t, Window> m_windows; // mapped, by their index from the file's start
};

} // namespace converter
