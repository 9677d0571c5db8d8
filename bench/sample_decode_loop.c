/* SPDX-License-Identifier: MIT */
/* The Sample's records to JSON lines by one loop written by hand for this record alone: a
 * table from each code page byte to its JSON text, the packed date's nibbles, the binary
 * halfword, an itoa, one output buffer, and no checks. The one-thread converter is measured
 * against it.
 *
 *   sample_decode_loop TABLES INPUT OUTPUT
 *
 * TABLES is the 512 bytes that the peers read: X'00' to X'FF', then the ISO-8859-1 byte of
 * each code page 037 byte. */
#include "json_text_table.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { RECORD = 37, NAME = 30, BLOCK = 1 << 14, LONGEST_LINE = 512 };

static char text[256][8];
static unsigned char textLength[256];

static char *writeInteger(char *out, long value) {
    char digits[24];
    int count = 0;
    unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    if (value < 0)
        *out++ = '-';
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count != 0)
        *out++ = digits[--count];
    return out;
}

#define LITERAL(out, s) (memcpy((out), (s), sizeof(s) - 1), (out) + sizeof(s) - 1)

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s TABLES INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    unsigned char tables[512];
    FILE *tableFile = fopen(argv[1], "rb");
    FILE *in = fopen(argv[2], "rb");
    FILE *out = fopen(argv[3], "wb");
    if (!tableFile || !in || !out || fread(tables, 1, sizeof tables, tableFile) != sizeof tables) {
        perror("sample_decode_loop");
        return 1;
    }
    buildJsonTextTable(tables + 256, text, textLength);
    unsigned char *records = malloc((size_t)BLOCK * RECORD);
    char *lines = malloc((size_t)BLOCK * LONGEST_LINE);
    size_t got;
    while ((got = fread(records, RECORD, BLOCK, in)) != 0) {
        char *cursor = lines;
        for (size_t i = 0; i < got; ++i) {
            const unsigned char *record = records + i * RECORD;
            cursor = LITERAL(cursor, "{\"SAMPLE-NAME\":\"");
            int end = NAME;
            while (end != 0 && record[end - 1] == 0x40)
                --end;
            for (int at = 0; at < end; ++at) {
                memcpy(cursor, text[record[at]], 8);
                cursor += textLength[record[at]];
            }
            cursor = LITERAL(cursor, "\",\"SAMPLE-DATE-OF-BIRTH\":");
            long date = 0;
            for (int at = NAME; at < NAME + 4; ++at)
                date = date * 100 + (record[at] >> 4) * 10 + (record[at] & 0x0F);
            date = date * 10 + (record[NAME + 4] >> 4);
            cursor = writeInteger(cursor, (record[NAME + 4] & 0x0F) == 0x0D ? -date : date);
            cursor = LITERAL(cursor, ",\"SAMPLE-YEARS-SERVICE\":");
            cursor = writeInteger(cursor, (int16_t)(record[35] << 8 | record[36]));
            cursor = LITERAL(cursor, "}\n");
        }
        fwrite(lines, 1, (size_t)(cursor - lines), out);
    }
    return fclose(out) == 0 ? 0 : 1;
}
