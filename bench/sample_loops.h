/* SPDX-License-Identifier: MIT */
/* The Sample's records to JSON lines and back by loops written by hand for this record alone,
 * over bytes already in memory: what the converter's own loops are measured against. */
#ifndef SAMPLE_LOOPS_H
#define SAMPLE_LOOPS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SAMPLE_RECORD = 37, SAMPLE_LONGEST_LINE = 512 };

/* latin1: the ISO-8859-1 byte of each code page byte. */
void sampleLoopsInit(const unsigned char latin1[256]);
/* Writes count records' lines at out, which has room for SAMPLE_LONGEST_LINE a record;
 * returns the bytes written. */
size_t sampleDecode(const unsigned char *records, size_t count, char *out);
/* Writes the record of each line of size bytes at out; returns how many, or (size_t)-1 for a
 * line not in the shape decode writes. */
size_t sampleEncode(const char *lines, size_t size, unsigned char *out);

#ifdef __cplusplus
}
#endif

#endif
