// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The bytes a chunk converts to, and those it was read into. A writer asks for room once
// for a piece whose size it can bound, then writes it without a check a byte; nothing is
// zeroed in advance, so that reading into it costs only the read.
namespace converter {

class OutputBuffer {
public:
    static constexpr std::size_t npos = std::string::npos;

    const char *data() const { return m_data.get(); }
    char *data() { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    char back() const { return m_data[m_size - 1]; }
    void clear() { m_size = 0; }
    // Cuts back to an earlier size.
    void truncate(std::size_t size) { m_size = size; }
    // Grows or cuts to size; new bytes are left as they are, for a read to fill.
    void resizeForOverwrite(std::size_t size) {
        if (size > m_size)
            reserveMore(size - m_size);
        m_size = size;
    }
    // Drops the first count bytes.
    void dropFront(std::size_t count) {
        std::memmove(m_data.get(), m_data.get() + count, m_size - count);
        m_size -= count;
    }
    void swap(OutputBuffer &other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    // Where the next byte is at or after from, or npos.
    std::size_t find(char byte, std::size_t from = 0) const {
        if (from >= m_size)
            return npos;
        const void *at = std::memchr(m_data.get() + from, byte, m_size - from);
        return at ? std::size_t(static_cast<const char *>(at) - m_data.get()) : npos;
    }
    std::string_view view() const { return {m_data.get(), m_size}; }

    void reserveMore(std::size_t bytes) {
        if (m_capacity - m_size < bytes)
            grow(bytes);
    }
    // Where the next byte goes; room must have been reserved.
    char *end() { return m_data.get() + m_size; }
    void setEnd(char *end) { m_size = std::size_t(end - m_data.get()); }

    void append(const char *bytes, std::size_t count) {
        reserveMore(count);
        copy(end(), bytes, count);
        m_size += count;
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
    // Writes count bytes at cursor, inside room reserved before; returns the end.
    static char *write(char *cursor, const char *bytes, std::size_t count) {
        copy(cursor, bytes, count);
        return cursor + count;
    }
    void push(char byte) {
        reserveMore(1);
        m_data[m_size++] = byte;
    }

private:
    // Most pieces are a key or a number: copies of a known size, two of them overlapping,
    // instead of a call.
    static void copy(char *to, const char *from, std::size_t count) {
        if (count >= 8 && count <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + count - 8, from + count - 8, 8);
        } else if (count > 16 && count <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + count - 16, from + count - 16, 16);
        } else if (count >= 4 && count < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + count - 4, from + count - 4, 4);
        } else if (count < 4) {
            for (std::size_t i = 0; i < count; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, count);
        }
    }

    void grow(std::size_t bytes) {
        std::size_t capacity = m_capacity < 4096 ? 4096 : m_capacity * 2;
        while (capacity - m_size < bytes)
            capacity *= 2;
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size != 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace converter
