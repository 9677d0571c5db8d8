// SPDX-License-Identifier: MIT
#pragma once

#include <stdio.h>
#include <string.h>

// The JSON text of each byte of a code page, given the page as latin1 character codes by byte:
// the character in UTF-8, escaped as JSON escapes it; the length of each beside it.
static inline void buildJsonTextTable(const unsigned char *latin1, char text[256][8],
                                      unsigned char textLength[256]) {
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned c = latin1[byte];
        char *out = text[byte];
        int length = 0;
        if (c == '"' || c == '\\') {
            length = sprintf(out, "\\%c", c);
        } else if (c < 0x20) {
            const char *named = strchr("\b\f\n\r\t", (int)c);
            length = named && c ? sprintf(out, "\\%c", "bfnrt"[named - "\b\f\n\r\t"])
                                : sprintf(out, "\\u%04x", c);
        } else if (c < 0x80) {
            out[length++] = (char)c;
        } else {
            out[length++] = (char)(0xC0 | c >> 6);
            out[length++] = (char)(0x80 | (c & 0x3F));
        }
        textLength[byte] = (unsigned char)length;
    }
}
