/* SPDX-License-Identifier: MIT */
/* Decode: a table from each code page byte to its JSON text, the packed date's nibbles
 * straight to digits, the halfword by a table of digit pairs, the keys as literals. Encode:
 * the keys in the order decode writes them, the name by a table, the digits straight into
 * nibbles. No checks beyond the shape of the line. */
#include "sample_loops.h"

#include "json_text_table.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* NAME is both the width of the name and, as the name starts at offset 0, the offset where it
   ends. The date takes the five bytes 30 to 34 and the years the two bytes 35 and 36, which fills
   the 37 of SAMPLE_RECORD. */
enum { NAME = 30, DATE = 30, YEARS = 35, SPACE = 0x40 };

/* Each entry is eight bytes wide because decode copies a whole entry every time; textLength says
   how many of them count. */
static char text[256][8];
static unsigned char textLength[256];
/* The inverse of latin1. Where two code page bytes share a Latin-1 code the higher byte wins, and
   a code that no byte maps to stays 0. */
static unsigned char fromLatin1[256];
/* The digits of 00 to 99 end to end with no terminator: the pair for v starts at 2 * v, so 47 is
   at 94. */
static char pairs[200];

static void buildText(const unsigned char *latin1) {
    buildJsonTextTable(latin1, text, textLength);
    for (int byte = 0; byte < 256; ++byte)
        fromLatin1[latin1[byte]] = (unsigned char)byte;
}

/* Must finish before the first decode or encode: both read these static tables, which are filled
   here without a lock. */
void sampleLoopsInit(const unsigned char latin1[256]) {
    buildText(latin1);
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = (char)('0' + i / 10);
        pairs[2 * i + 1] = (char)('0' + i % 10);
    }
}

/* Yields the position after the copy. It names out twice, so pass a plain variable, and s must be
   a literal, since sizeof counts its characters. */
#define LITERAL(out, s) (memcpy((out), (s), sizeof(s) - 1), (out) + sizeof(s) - 1)

static char *writeHalfword(char *out, int value) {
    /* The negation is done in int, so -32768 becomes 32768 without overflow. */
    unsigned magnitude = (unsigned)(value < 0 ? -value : value);
    if (value < 0)
        *out++ = '-';
    /* After the first digit the other four are written as two full pairs, which keeps inner zeros:
       10005 gives "1", "00", "05". */
    if (magnitude >= 10000) {
        *out++ = (char)('0' + magnitude / 10000);
        magnitude %= 10000;
        memcpy(out, pairs + 2 * (magnitude / 100), 2);
        memcpy(out + 2, pairs + 2 * (magnitude % 100), 2);
        return out + 4;
    }
    if (magnitude >= 1000) {
        memcpy(out, pairs + 2 * (magnitude / 100), 2);
        memcpy(out + 2, pairs + 2 * (magnitude % 100), 2);
        return out + 4;
    }
    if (magnitude >= 100) {
        *out++ = (char)('0' + magnitude / 100);
        memcpy(out, pairs + 2 * (magnitude % 100), 2);
        return out + 2;
    }
    if (magnitude >= 10) {
        memcpy(out, pairs + 2 * magnitude, 2);
        return out + 2;
    }
    *out++ = (char)('0' + magnitude);
    return out;
}

/* The nine digits of the unsigned packed date, without its leading zeros. */
static char *writeDate(char *out, const unsigned char *packed) {
    char digits[10];
    for (int at = 0; at < 4; ++at) {
        digits[2 * at] = (char)('0' + (packed[at] >> 4));
        digits[2 * at + 1] = (char)('0' + (packed[at] & 0x0F));
    }
    digits[8] = (char)('0' + (packed[4] >> 4));
    int first = 0;
    /* Stops at the last digit, so that a date of zeros is still written as "0", a valid JSON
       number. */
    while (first < 8 && digits[first] == '0')
        ++first;
    memcpy(out, digits + first, 9);
    return out + 9 - first;
}

size_t sampleDecode(const unsigned char *records, size_t count, char *out) {
    char *cursor = out;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char *record = records + i * SAMPLE_RECORD;
        cursor = LITERAL(cursor, "{\"SAMPLE-NAME\":\"");
        int end = NAME;
        /* Only trailing blanks go; a name of blanks alone becomes an empty string, and encode pads
           it back. */
        while (end != 0 && record[end - 1] == SPACE)
            --end;
        for (int at = 0; at < end; ++at) {
            /* A copy of fixed size, whatever the text's length. The cursor moves by the real
               length, so the surplus bytes are overwritten by the next character or by the literal
               after the name. */
            memcpy(cursor, text[record[at]], 8);
            cursor += textLength[record[at]];
        }
        cursor = LITERAL(cursor, "\",\"SAMPLE-DATE-OF-BIRTH\":");
        cursor = writeDate(cursor, record + DATE);
        cursor = LITERAL(cursor, ",\"SAMPLE-YEARS-SERVICE\":");
        /* The high byte comes first, and the cast to int16_t brings back the sign: FF FE is 65534,
           then -2. */
        cursor = writeHalfword(cursor, (int16_t)(record[YEARS] << 8 | record[YEARS + 1]));
        cursor = LITERAL(cursor, "}\n");
    }
    return (size_t)(cursor - out);
}

static int hexDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

/* One character of the name's JSON string at *at, as its Latin-1 code. */
static unsigned nameCharacter(const char **at) {
    const unsigned char *p = (const unsigned char *)*at;
    if (p[0] == '\\') {
        /* The letter's place in this list picks the character at the same place in the list below:
           n is at 5, where the line feed stands. For u the result is not used. */
        const char *named = strchr("\"\\/bfnrt", p[1]);
        *at += 2;
        if (p[1] != 'u')
            return (unsigned)"\"\\/\b\f\n\r\t"[named - "\"\\/bfnrt"];
        *at += 4;
        return (unsigned)(hexDigit((char)p[4]) << 4 | hexDigit((char)p[5]));
    }
    if (p[0] < 0x80) {
        *at += 1;
        return p[0];
    }
    *at += 2;
    /* Joins the two bytes of a UTF-8 sequence: C3 A9 gives 3 << 6 | 29 hexadecimal, which is E9. */
    return (unsigned)((p[0] & 0x03) << 6 | (p[1] & 0x3F));
}

/* Returns from the function that uses it on a mismatch, and otherwise moves at past the text, so
   at must be a variable. */
#define EXPECT(at, s)                                                                              \
    do {                                                                                           \
        if (memcmp((at), (s), sizeof(s) - 1) != 0)                                                 \
            return (size_t)-1;                                                                     \
        (at) += sizeof(s) - 1;                                                                     \
    } while (0)

size_t sampleEncode(const char *lines, size_t size, unsigned char *out) {
    const char *at = lines;
    const char *const end = lines + size;
    size_t count = 0;
    while (at < end) {
        unsigned char *record = out + count * SAMPLE_RECORD;
        EXPECT(at, "{\"SAMPLE-NAME\":\"");
        /* An escaped quote begins with a backslash, so it does not end the name. A name of more
           than 30 characters stops the loop early, and the EXPECT after it then refuses the line. */
        int length = 0;
        while (*at != '"' && length < NAME)
            record[length++] = fromLatin1[nameCharacter(&at)];
        memset(record + length, SPACE, (size_t)(NAME - length));
        EXPECT(at, "\",\"SAMPLE-DATE-OF-BIRTH\":");
        const char *digits = at;
        while (*at >= '0' && *at <= '9')
            ++at;
        /* Nine digit nibbles then the sign F, the last digit the high nibble of the last byte. */
        unsigned char nibbles[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F};
        /* Fills from the right, so a shorter date gets its leading zeros back: 10203045 becomes 01
           02 03 04 5F. Of more than nine digits only the last nine are kept. */
        for (const char *digit = at - 1, *stop = at - 9 > digits ? at - 9 : digits; digit >= stop;
             --digit)
            nibbles[8 - (at - 1 - digit)] = (unsigned char)(*digit - '0');
        for (int byte = 0; byte < 5; ++byte)
            record[DATE + byte] = (unsigned char)(nibbles[2 * byte] << 4 | nibbles[2 * byte + 1]);
        EXPECT(at, ",\"SAMPLE-YEARS-SERVICE\":");
        const int negative = *at == '-';
        at += negative;
        int value = 0;
        while (*at >= '0' && *at <= '9')
            value = value * 10 + (*at++ - '0');
        value = negative ? -value : value;
        /* Shifting the unsigned value keeps the two's complement bits: -2 is stored as FF FE. */
        record[YEARS] = (unsigned char)((unsigned)value >> 8);
        record[YEARS + 1] = (unsigned char)value;
        EXPECT(at, "}\n");
        /* Counted only once the whole line has matched; a refused line may leave part of a record
           at out. */
        ++count;
    }
    return count;
}
