      * SPDX-License-Identifier: MIT
      * The reference for commarea call: a GnuCOBOL driver that calls
      * the sample program with CALL for each Sample record of a file
      * and writes the record it gets back, as a driver written for
      * one program would.
      *
      *   call_driver INPUT OUTPUT     (sampupd on COB_LIBRARY_PATH)
       IDENTIFICATION DIVISION.
       PROGRAM-ID. call-driver.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RECORDS-FILE ASSIGN USING INPUT-PATH
               ORGANIZATION SEQUENTIAL
               FILE STATUS IS RECORDS-STATUS.
           SELECT RESULTS-FILE ASSIGN USING OUTPUT-PATH
               ORGANIZATION SEQUENTIAL.

       DATA DIVISION.
       FILE SECTION.
       FD  RECORDS-FILE
           RECORD CONTAINS 37 CHARACTERS.
       01  RECORD-IN                  PIC X(37).
       FD  RESULTS-FILE
           RECORD CONTAINS 37 CHARACTERS.
       01  RECORD-OUT                 PIC X(37).

       WORKING-STORAGE SECTION.
       01  INPUT-PATH                 PIC X(4096).
       01  OUTPUT-PATH                PIC X(4096).
       01  RECORDS-STATUS             PIC XX.
       01  PROGRAM-NAME               PIC X(8) VALUE "sampupd".
           COPY sample_commarea.

       PROCEDURE DIVISION.
           ACCEPT INPUT-PATH FROM ARGUMENT-VALUE
           ACCEPT OUTPUT-PATH FROM ARGUMENT-VALUE
           OPEN INPUT RECORDS-FILE OUTPUT RESULTS-FILE
           PERFORM UNTIL RECORDS-STATUS = "10"
               READ RECORDS-FILE
                   AT END CONTINUE
                   NOT AT END
                       MOVE RECORD-IN TO SAMPLE-COMMAREA
                       CALL PROGRAM-NAME USING SAMPLE-COMMAREA
                       WRITE RECORD-OUT FROM SAMPLE-COMMAREA
               END-READ
           END-PERFORM
           CLOSE RECORDS-FILE RESULTS-FILE
           STOP RUN.
