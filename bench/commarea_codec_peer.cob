      * SPDX-License-Identifier: MIT
      * The CommArea codec in COBOL: the default record encoded and
      * decoded with MOVE and INSPECT CONVERTING, timed by itself.
      *
      *   commarea_codec_peer TABLES ITERATIONS REPEATS
      *
      * TABLES is one 512-byte record: X'00' to X'FF' in order, then
      * the ISO-8859-1 byte of each code page 037 byte. For each of
      * REPEATS runs of ITERATIONS records it prints "encode NS" and
      * "decode NS", the nanoseconds per record.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. commarea-codec-peer.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TABLES-FILE ASSIGN USING TABLES-PATH
               ORGANIZATION SEQUENTIAL
               FILE STATUS IS TABLES-STATUS.

       DATA DIVISION.
       FILE SECTION.
       FD  TABLES-FILE
           RECORD CONTAINS 512 CHARACTERS.
       01  TABLES-RECORD              PIC X(512).

       WORKING-STORAGE SECTION.
           COPY sample_commarea.

       01  TABLES-PATH                PIC X(4096).
       01  TABLES-STATUS              PIC XX.
       01  TRANSLATION-TABLES.
           05  EBCDIC-BYTES           PIC X(256).
           05  LATIN1-OF-EBCDIC       PIC X(256).

       01  RECORD-NAME                PIC X(30) VALUE "Your Name".
       01  RECORD-DATE-OF-BIRTH       PIC 9(8) VALUE 19960101.
       01  RECORD-YEARS-SERVICE       PIC S9(4) COMP-5 VALUE 0.

       01  ARGUMENT-TEXT              PIC X(12).
       01  ITERATIONS                 PIC 9(9) COMP-5.
       01  REPEATS                    PIC 9(9) COMP-5.

      * CURRENT-DATE counts hundredths of a second.
       01  CLOCK-READING.
           05  FILLER                 PIC X(8).
           05  CLOCK-HOURS            PIC 99.
           05  CLOCK-MINUTES          PIC 99.
           05  CLOCK-SECONDS          PIC 99.
           05  CLOCK-HUNDREDTHS       PIC 99.
           05  FILLER                 PIC X(5).
       01  HUNDREDTHS-OF-DAY          PIC 9(8) COMP-5.
       01  STARTED-AT                 PIC 9(8) COMP-5.
       01  ELAPSED-HUNDREDTHS         PIC S9(8) COMP-5.
       01  NANOSECONDS-PER-RECORD     PIC Z(8)9.999.

       PROCEDURE DIVISION.
       MAIN.
           ACCEPT TABLES-PATH FROM ARGUMENT-VALUE
           ACCEPT ARGUMENT-TEXT FROM ARGUMENT-VALUE
           COMPUTE ITERATIONS = FUNCTION NUMVAL(ARGUMENT-TEXT)
           ACCEPT ARGUMENT-TEXT FROM ARGUMENT-VALUE
           COMPUTE REPEATS = FUNCTION NUMVAL(ARGUMENT-TEXT)
           PERFORM READ-TABLES
           PERFORM REPEATS TIMES
               PERFORM START-CLOCK
               PERFORM ENCODE-RECORD ITERATIONS TIMES
               PERFORM STOP-CLOCK
               DISPLAY "encode " FUNCTION TRIM(NANOSECONDS-PER-RECORD)
               PERFORM START-CLOCK
               PERFORM DECODE-RECORD ITERATIONS TIMES
               PERFORM STOP-CLOCK
               DISPLAY "decode " FUNCTION TRIM(NANOSECONDS-PER-RECORD)
           END-PERFORM
           STOP RUN.

       READ-TABLES.
           OPEN INPUT TABLES-FILE
           READ TABLES-FILE INTO TRANSLATION-TABLES
           IF TABLES-STATUS NOT = "00"
               DISPLAY FUNCTION TRIM(TABLES-PATH)
                   ": file status " TABLES-STATUS UPON SYSERR
               MOVE 1 TO RETURN-CODE
               STOP RUN
           END-IF
           CLOSE TABLES-FILE.

       ENCODE-RECORD.
           MOVE RECORD-NAME TO SAMPLE-NAME
           INSPECT SAMPLE-NAME CONVERTING LATIN1-OF-EBCDIC
               TO EBCDIC-BYTES
           MOVE RECORD-DATE-OF-BIRTH TO SAMPLE-DATE-OF-BIRTH
           MOVE RECORD-YEARS-SERVICE TO SAMPLE-YEARS-SERVICE.

       DECODE-RECORD.
           MOVE SAMPLE-NAME TO RECORD-NAME
           INSPECT RECORD-NAME CONVERTING EBCDIC-BYTES
               TO LATIN1-OF-EBCDIC
           MOVE SAMPLE-DATE-OF-BIRTH TO RECORD-DATE-OF-BIRTH
           MOVE SAMPLE-YEARS-SERVICE TO RECORD-YEARS-SERVICE.

       START-CLOCK.
           PERFORM READ-CLOCK
           MOVE HUNDREDTHS-OF-DAY TO STARTED-AT.

      * A run that passes midnight reads an earlier clock at its end.
       STOP-CLOCK.
           PERFORM READ-CLOCK
           COMPUTE ELAPSED-HUNDREDTHS = HUNDREDTHS-OF-DAY - STARTED-AT
           IF ELAPSED-HUNDREDTHS < 0
               ADD 8640000 TO ELAPSED-HUNDREDTHS
           END-IF
           COMPUTE NANOSECONDS-PER-RECORD ROUNDED =
               ELAPSED-HUNDREDTHS * 10000000 / ITERATIONS.

       READ-CLOCK.
           MOVE FUNCTION CURRENT-DATE TO CLOCK-READING
           COMPUTE HUNDREDTHS-OF-DAY =
               ((CLOCK-HOURS * 60 + CLOCK-MINUTES) * 60
                   + CLOCK-SECONDS) * 100 + CLOCK-HUNDREDTHS.
