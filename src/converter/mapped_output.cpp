// SPDX-License-Identifier: MIT
#include "mapped_output.h"

#include "converter/failure.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace converter {
namespace {

// Of the file, a window a power of two long: few mappings in all, in address space alone.
constexpr std::int64_t kWindowBytes = std::int64_t(256) << 20;

[[noreturn]] void failWith(int error) {
    throw DataFailure(QStringLiteral("cannot write the output: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error))));
}

std::uintptr_t pageSize() {
    static const auto size = std::uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

// The pages that [from, from + size) of a mapping lies in.
std::pair<void *, std::size_t> pagesOf(char *from, std::size_t size) {
    const std::uintptr_t first = std::uintptr_t(from) / pageSize() * pageSize();
    return {reinterpret_cast<void *>(first), std::uintptr_t(from) + size - first};
}

// Makes the pages of [from, from + size) of a mapping writable at once: a page that the file
// system has no room for is an error here rather than a signal when it is written. Returns
// the error, or 0.
int prepare(char *from, std::size_t size) {
    const auto [pages, length] = pagesOf(from, size);
    if (madvise(pages, length, MADV_POPULATE_WRITE) == 0)
        return 0;
    return errno == EFAULT ? ENOSPC : errno;
}

} // namespace

std::unique_ptr<MappedOutput> MappedOutput::open(QIODevice &out) {
    auto *file = qobject_cast<QSaveFile *>(&out);
    if (!file || !file->flush())
        return nullptr;
    const int handle = file->handle();
    struct stat status {};
    if (handle < 0 || fstat(handle, &status) != 0 || !S_ISREG(status.st_mode))
        return nullptr;
    const off_t start = lseek(handle, 0, SEEK_CUR);
    if (start < 0)
        return nullptr;
    // Whether the kernel maps the file and makes its pages ready on request, tried on the
    // window the output starts in; the file is as long as before afterwards.
    const off_t window = start / kWindowBytes * kWindowBytes;
    if (ftruncate(handle, start + 1) != 0)
        return nullptr;
    void *mapping = mmap(nullptr, std::size_t(kWindowBytes), PROT_READ | PROT_WRITE, MAP_SHARED,
                         handle, window);
    const bool mappable =
        mapping != MAP_FAILED && prepare(static_cast<char *>(mapping) + (start - window), 1) == 0;
    if (mapping != MAP_FAILED)
        munmap(mapping, std::size_t(kWindowBytes));
    if (ftruncate(handle, start) != 0 || !mappable)
        return nullptr;
    return std::unique_ptr<MappedOutput>(new MappedOutput(handle, start));
}

MappedOutput::MappedOutput(int handle, std::int64_t start)
    : m_handle(handle), m_start(start), m_size(start) {}

MappedOutput::~MappedOutput() {
    for (const auto &[index, window] : m_windows)
        munmap(window.bytes, std::size_t(kWindowBytes));
}

char *MappedOutput::windowAt(std::int64_t index) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_windows.find(index); found != m_windows.end())
        return found->second.bytes;
    const std::int64_t from = index * kWindowBytes;
    // A mapping reaches only the file's pages.
    if (from + kWindowBytes > m_size) {
        if (ftruncate(m_handle, from + kWindowBytes) != 0)
            failWith(errno);
        m_size = from + kWindowBytes;
    }
    void *mapping = mmap(nullptr, std::size_t(kWindowBytes), PROT_READ | PROT_WRITE, MAP_SHARED,
                         m_handle, from);
    if (mapping == MAP_FAILED)
        failWith(errno);
    Window &window = m_windows[index];
    window.bytes = static_cast<char *>(mapping);
    window.filled = std::clamp<std::int64_t>(m_start - from, 0, kWindowBytes);
    return window.bytes;
}

void MappedOutput::written(std::int64_t index, std::int64_t bytes) {
    std::lock_guard lock(m_mutex);
    const auto found = m_windows.find(index);
    found->second.filled += bytes;
    if (found->second.filled < kWindowBytes)
        return;
    munmap(found->second.bytes, std::size_t(kWindowBytes));
    m_windows.erase(found);
}

void MappedOutput::write(std::int64_t offset, const char *bytes, std::size_t size) {
    while (size > 0) {
        const std::int64_t index = offset / kWindowBytes;
        const std::int64_t within = offset - index * kWindowBytes;
        const auto piece =
            std::size_t(std::min<std::int64_t>(std::int64_t(size), kWindowBytes - within));
        char *to = windowAt(index) + within;
        if (const int error = prepare(to, piece))
            failWith(error);
        std::memcpy(to, bytes, piece);
        // Its pages stay in the file's cache, no longer the program's; a piece beside it
        // that shares a page maps that page again as it writes it.
        const auto [pages, length] = pagesOf(to, piece);
        madvise(pages, length, MADV_DONTNEED);
        written(index, std::int64_t(piece));
        offset += std::int64_t(piece);
        bytes += piece;
        size -= piece;
    }
}

void MappedOutput::finish(std::int64_t end) {
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[index, window] : m_windows)
            munmap(window.bytes, std::size_t(kWindowBytes));
        m_windows.clear();
    }
    if (ftruncate(m_handle, end) != 0 || lseek(m_handle, end, SEEK_SET) != end)
        failWith(errno);
}

} // namespace converter
