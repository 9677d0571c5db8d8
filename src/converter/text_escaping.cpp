// SPDX-License-Identifier: MIT
#include "text_escaping.h"

#include <array>

namespace converter {
namespace {

// Evaluated at compile time, so testing a byte is one array lookup. Bytes from 0x7F up stay false,
// which lets UTF-8 sequences through untouched.
constexpr std::array<bool, 256> jsonSpecialBytes() {
    std::array<bool, 256> special{};
    for (int byte = 0; byte < 0x20; ++byte)
        special[byte] = true;
    special['"'] = true;
    special['\\'] = true;
    return special;
}

constexpr auto kJsonSpecial = jsonSpecialBytes();

void appendJsonEscape(std::string &out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (byte) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    default:
        out += "\\u00";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

} // namespace

void appendJsonString(std::string &out, std::string_view utf8) {
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Plain char may be signed, and a byte above 0x7F would then be a negative index into the
        // table.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (!kJsonSpecial[byte])
            continue;
        // Plain bytes are copied a run at a time. For a"b the quote at i = 1 flushes a, then its
        // escape is written and runStart becomes 2; the append after the loop writes b.
        out.append(utf8.data() + runStart, i - runStart);
        appendJsonEscape(out, byte);
        runStart = i + 1;
    }
    out.append(utf8.data() + runStart, utf8.size() - runStart);
    out += '"';
}

void appendCsvField(std::string &out, std::string_view utf8) {
    // An empty field has nothing to quote and adds nothing to out. With a quote inside, a"b
    // becomes "a""b".
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string_view::npos;
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace converter
