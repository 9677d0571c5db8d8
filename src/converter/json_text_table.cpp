// SPDX-License-Identifier: MIT
#include "json_text_table.h"

#include "converter/text_escaping.h"

#include <string>

namespace converter {

// Runs each of the 256 byte values through appendJsonString once and keeps what lies between the
// quotes. A result of one byte goes into m_single too; any other size leaves '\0' there, which
// sends write to the entries.
JsonTextTable::JsonTextTable(const copybook::CodePage &page) {
    for (int byte = 0; byte < 256; ++byte) {
        std::string quoted;
        appendJsonString(quoted, page.utf8(static_cast<unsigned char>(byte)));
        const std::string inside = quoted.substr(1, quoted.size() - 2);
        Entry &entry = m_entries[std::size_t(byte)];
        std::memcpy(entry.bytes, inside.data(), inside.size());
        entry.size = static_cast<std::uint8_t>(inside.size());
        m_single[std::size_t(byte)] = inside.size() == 1 ? inside.front() : '\0';
    }
}

} // namespace converter
