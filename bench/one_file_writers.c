/* SPDX-License-Identifier: MIT */
/* What one file takes from many writers at once, the ceiling of any converter that writes
 * one output file from many threads: WRITERS threads copy BYTES into a mapping of FILE
 * together, each its own pieces of a mebibyte, each piece's pages made ready first, as the
 * converter's threads do. The file is removed afterwards.
 *
 *   one_file_writers FILE WRITERS BYTES */
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

enum { PIECE = 1 << 20, MOST_WRITERS = 256 };

static char *mapping;
static long long total;
static long writers;

static void *writePieces(void *first) {
    char *piece = malloc(PIECE);
    if (!piece)
        return (void *)1;
    memset(piece, '"', PIECE);
    for (long long at = (long)first * (long long)PIECE; at < total;
         at += writers * (long long)PIECE) {
        const long long left = total - at;
        const size_t size = left < PIECE ? (size_t)left : PIECE;
        if (madvise(mapping + at, size, MADV_POPULATE_WRITE) != 0) {
            free(piece);
            return (void *)1;
        }
        memcpy(mapping + at, piece, size);
    }
    free(piece);
    return NULL;
}

int main(int argc, char **argv) {
    if (argc != 4) {
        fputs("usage: one_file_writers FILE WRITERS BYTES\n", stderr);
        return 2;
    }
    writers = atol(argv[2]);
    total = atoll(argv[3]);
    if (writers < 1 || writers > MOST_WRITERS || total < 1) {
        fputs("one_file_writers: 1 to 256 writers, and a size\n", stderr);
        return 2;
    }
    const int file = open(argv[1], O_CREAT | O_TRUNC | O_RDWR, 0600);
    if (file < 0) {
        perror(argv[1]);
        return 1;
    }
    if (total == 0 || ftruncate(file, total) != 0 ||
        (mapping = mmap(NULL, (size_t)total, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)) ==
            MAP_FAILED) {
        perror(argv[1]);
        close(file);
        unlink(argv[1]);
        return 1;
    }
    pthread_t threads[MOST_WRITERS];
    for (long i = 0; i < writers; ++i)
        pthread_create(&threads[i], NULL, writePieces, (void *)i);
    int failed = 0;
    for (long i = 0; i < writers; ++i) {
        void *result;
        pthread_join(threads[i], &result);
        failed |= result != NULL;
    }
    failed |= munmap(mapping, (size_t)total) != 0;
    failed |= close(file) != 0;
    unlink(argv[1]);
    if (failed)
        fprintf(stderr, "one_file_writers: cannot write %s\n", argv[1]);
    return failed;
}
