      * SPDX-License-Identifier: MIT
      * The far end of a sample CommArea: a COBOL program that reads
      * and writes the record through the shipped copybook.
      *
      *   commarea_peer print COMMAREAS
      *     prints each 37-byte CommArea of the file as one line
      *     NAME|CCYYMMDD|+YYYYY (the name in ISO-8859-1, 30 wide)
      *   commarea_peer write LINES COMMAREAS
      *     writes one CommArea for each line of that form
      *
      * Exits with status 1 when a file cannot be read or written and
      * with status 2 on a wrong command line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. commarea-peer.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
      *    Fixed-length records: a CommArea may hold X'0A' anywhere.
           SELECT COMMAREA-FILE ASSIGN USING COMMAREA-PATH
               ORGANIZATION SEQUENTIAL
               FILE STATUS IS COMMAREA-STATUS.
           SELECT LINE-FILE ASSIGN USING LINE-PATH
               ORGANIZATION LINE SEQUENTIAL
               FILE STATUS IS LINE-STATUS.

       DATA DIVISION.
       FILE SECTION.
       FD  COMMAREA-FILE
           RECORD CONTAINS 37 CHARACTERS.
           COPY sample_commarea.

       FD  LINE-FILE.
       01  INPUT-LINE.
           05  INPUT-NAME             PIC X(30).
           05  FILLER                 PIC X.
           05  INPUT-DATE-OF-BIRTH    PIC 9(8).
           05  FILLER                 PIC X.
           05  INPUT-YEARS-SERVICE    PIC S9(5) SIGN LEADING SEPARATE.

       WORKING-STORAGE SECTION.
       01  RUN-MODE                   PIC X(8).
       01  COMMAREA-PATH              PIC X(4096).
       01  LINE-PATH                  PIC X(4096).
       01  COMMAREA-STATUS            PIC XX.
       01  LINE-STATUS                PIC XX.

       01  PRINT-LINE.
           05  PRINT-NAME             PIC X(30).
           05  FILLER                 PIC X VALUE "|".
           05  PRINT-DATE-OF-BIRTH    PIC 9(8).
           05  FILLER                 PIC X VALUE "|".
           05  PRINT-YEARS-SERVICE    PIC +9(5).

      * Code page 037 and ISO-8859-1 hold the same 256 characters.
      * EBCDIC-BYTES holds X'00' to X'FF' in order, LATIN1-OF-EBCDIC
      * the ISO-8859-1 byte of each. The table is written out here,
      * not shared with the components, so that the two check each
      * other.
       01  EBCDIC-BYTES               PIC X(256).
       01  BYTE-ORDINAL               PIC 9(3) COMP.
       01  LATIN1-OF-EBCDIC.
           05  FILLER PIC X(16) VALUE
               X"000102039C09867F978D8E0B0C0D0E0F".
           05  FILLER PIC X(16) VALUE
               X"101112139D8508871819928F1C1D1E1F".
           05  FILLER PIC X(16) VALUE
               X"80818283840A171B88898A8B8C050607".
           05  FILLER PIC X(16) VALUE
               X"909116939495960498999A9B14159E1A".
           05  FILLER PIC X(16) VALUE
               X"20A0E2E4E0E1E3E5E7F1A22E3C282B7C".
           05  FILLER PIC X(16) VALUE
               X"26E9EAEBE8EDEEEFECDF21242A293BAC".
           05  FILLER PIC X(16) VALUE
               X"2D2FC2C4C0C1C3C5C7D1A62C255F3E3F".
           05  FILLER PIC X(16) VALUE
               X"F8C9CACBC8CDCECFCC603A2340273D22".
           05  FILLER PIC X(16) VALUE
               X"D8616263646566676869ABBBF0FDFEB1".
           05  FILLER PIC X(16) VALUE
               X"B06A6B6C6D6E6F707172AABAE6B8C6A4".
           05  FILLER PIC X(16) VALUE
               X"B57E737475767778797AA1BFD0DDDEAE".
           05  FILLER PIC X(16) VALUE
               X"5EA3A5B7A9A7B6BCBDBE5B5DAFA8B4D7".
           05  FILLER PIC X(16) VALUE
               X"7B414243444546474849ADF4F6F2F3F5".
           05  FILLER PIC X(16) VALUE
               X"7D4A4B4C4D4E4F505152B9FBFCF9FAFF".
           05  FILLER PIC X(16) VALUE
               X"5CF7535455565758595AB2D4D6D2D3D5".
           05  FILLER PIC X(16) VALUE
               X"30313233343536373839B3DBDCD9DA9F".

       PROCEDURE DIVISION.
       MAIN.
           PERFORM VARYING BYTE-ORDINAL FROM 1 BY 1
                   UNTIL BYTE-ORDINAL > 256
               MOVE FUNCTION CHAR(BYTE-ORDINAL)
                   TO EBCDIC-BYTES(BYTE-ORDINAL:1)
           END-PERFORM
           ACCEPT RUN-MODE FROM ARGUMENT-VALUE
           EVALUATE RUN-MODE
               WHEN "print"
                   ACCEPT COMMAREA-PATH FROM ARGUMENT-VALUE
                   PERFORM PRINT-COMMAREAS
               WHEN "write"
                   ACCEPT LINE-PATH FROM ARGUMENT-VALUE
                   ACCEPT COMMAREA-PATH FROM ARGUMENT-VALUE
                   PERFORM WRITE-COMMAREAS
               WHEN OTHER
                   DISPLAY "usage: commarea_peer print COMMAREAS"
                       UPON SYSERR
                   DISPLAY "       commarea_peer write LINES COMMAREAS"
                       UPON SYSERR
                   MOVE 2 TO RETURN-CODE
           END-EVALUATE
           STOP RUN.

       PRINT-COMMAREAS.
           OPEN INPUT COMMAREA-FILE
           PERFORM CHECK-COMMAREA-STATUS
      *    Status 04 is a short last record: not a CommArea.
           READ COMMAREA-FILE
           PERFORM UNTIL COMMAREA-STATUS NOT = "00"
               PERFORM PRINT-COMMAREA
               READ COMMAREA-FILE
           END-PERFORM
           IF COMMAREA-STATUS NOT = "10"
               PERFORM CHECK-COMMAREA-STATUS
           END-IF
           CLOSE COMMAREA-FILE.

       PRINT-COMMAREA.
           MOVE SAMPLE-NAME TO PRINT-NAME
           INSPECT PRINT-NAME CONVERTING EBCDIC-BYTES
               TO LATIN1-OF-EBCDIC
           MOVE SAMPLE-DATE-OF-BIRTH TO PRINT-DATE-OF-BIRTH
           MOVE SAMPLE-YEARS-SERVICE TO PRINT-YEARS-SERVICE
           DISPLAY PRINT-LINE.

       WRITE-COMMAREAS.
           OPEN INPUT LINE-FILE
           PERFORM CHECK-LINE-STATUS
           OPEN OUTPUT COMMAREA-FILE
           PERFORM CHECK-COMMAREA-STATUS
           READ LINE-FILE
           PERFORM UNTIL LINE-STATUS NOT = "00"
               PERFORM WRITE-COMMAREA
               READ LINE-FILE
           END-PERFORM
           IF LINE-STATUS NOT = "10"
               PERFORM CHECK-LINE-STATUS
           END-IF
           CLOSE LINE-FILE
           CLOSE COMMAREA-FILE.

       WRITE-COMMAREA.
           MOVE INPUT-NAME TO SAMPLE-NAME
           INSPECT SAMPLE-NAME CONVERTING LATIN1-OF-EBCDIC
               TO EBCDIC-BYTES
           MOVE INPUT-DATE-OF-BIRTH TO SAMPLE-DATE-OF-BIRTH
           MOVE INPUT-YEARS-SERVICE TO SAMPLE-YEARS-SERVICE
           WRITE SAMPLE-COMMAREA
           PERFORM CHECK-COMMAREA-STATUS.

       CHECK-COMMAREA-STATUS.
           IF COMMAREA-STATUS NOT = "00"
               DISPLAY FUNCTION TRIM(COMMAREA-PATH)
                   ": file status " COMMAREA-STATUS UPON SYSERR
               MOVE 1 TO RETURN-CODE
               STOP RUN
           END-IF.

       CHECK-LINE-STATUS.
           IF LINE-STATUS NOT = "00"
               DISPLAY FUNCTION TRIM(LINE-PATH)
                   ": file status " LINE-STATUS UPON SYSERR
               MOVE 1 TO RETURN-CODE
               STOP RUN
           END-IF.
