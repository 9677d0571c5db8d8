      * SPDX-License-Identifier: MIT
      * Writes the records of initial_values.cpy as WORKING-STORAGE
      * holds them before any statement, one after another, in the
      * order the copybook declares them.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. initial-values.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
           COPY "initial_values.cpy".
       PROCEDURE DIVISION.
           DISPLAY TEXT-VALUES WITH NO ADVANCING
           DISPLAY ZONED-VALUES WITH NO ADVANCING
           DISPLAY BINARY-VALUES WITH NO ADVANCING
           DISPLAY PACKED-VALUES WITH NO ADVANCING
           DISPLAY FLOAT-VALUES WITH NO ADVANCING
           DISPLAY FIGURATIVE-VALUES WITH NO ADVANCING
           DISPLAY GROUP-VALUES WITH NO ADVANCING
           DISPLAY TABLE-VALUES WITH NO ADVANCING
           DISPLAY DEFAULT-VALUES WITH NO ADVANCING
           DISPLAY REDEFINED-VALUES WITH NO ADVANCING
           DISPLAY USAGE-VALUES WITH NO ADVANCING
           STOP RUN.
