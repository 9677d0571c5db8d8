// SPDX-License-Identifier: MIT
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
        // Eight bytes at a time while each is one character of one byte, as in most text:
        // written first, kept when none was a zero of the table.
        for (; i + 8 <= count; i += 8) {
            const unsigned char *run = bytes + i;
            bool single = true;
            for (int k = 0; k < 8; ++k) {
                out[k] = m_single[run[k]];
                single = single && out[k] != 0;
            }
            if (!single)
                break;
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
    std::array<char, 256> m_single{}; // the byte of output, 0 when it is more or escaped
};

} // namespace converter
