#pragma once

#include <copybook/codepage.h>

#include <array>
#include <cstdint>
#include <cstring>

// Text fields straight from a code page's bytes to the inside of a JSON string: each byte's
// character as UTF-8, already escaped, so that a byte is one lookup and one copy.
namespace converter {

class JsonTextTable {
public:
    // The longest form a byte takes: "\u001f".
    static constexpr std::size_t kMaxBytes = 6;

    explicit JsonTextTable(const copybook::CodePage &page);

    // Writes the bytes' characters at out, which has room for count * 8 bytes; returns the
    // end of what it wrote.
    char *write(const unsigned char *bytes, std::size_t count, char *out) const {
        std::size_t i = 0;
        // Eight bytes at a time while each is one character of one byte, as in most text.
        for (; i + 8 <= count; i += 8) {
            const unsigned char *run = bytes + i;
            if (!(m_single[run[0]] & m_single[run[1]] & m_single[run[2]] & m_single[run[3]] &
                  m_single[run[4]] & m_single[run[5]] & m_single[run[6]] & m_single[run[7]]))
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = m_entries[run[k]].bytes[0];
            out += 8;
        }
        for (; i < count; ++i) {
            const Entry &entry = m_entries[bytes[i]];
            std::memcpy(out, entry.bytes, sizeof entry.bytes);
            out += entry.size;
        }
        return out;
    }

private:
    struct Entry {
        char bytes[7];
        std::uint8_t size;
    };
    std::array<Entry, 256> m_entries{};
    std::array<unsigned char, 256> m_single{}; // 1 when the byte is one byte of output
};

} // namespace converter
