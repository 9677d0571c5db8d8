      * SPDX-License-Identifier: MIT
      * A program for the Sample's CommArea, called with it by
      * reference: it upper-cases the name and adds one to the years
      * of service.
      *
      *   commarea call --module sampupd.so --codepage 037 sampupd
      *       sample_commarea.cpy records.jsonl
      *
      * The name is in code page 037, as the CommArea holds it; the
      * letters a to z become A to Z. Years of service that one more
      * would take beyond the picture, S9(4), are refused: they are
      * left as they were, with RETURN-CODE 8 and a line that says so.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. sampupd.

       DATA DIVISION.
       WORKING-STORAGE SECTION.
      * The small and capital letters of code page 037, in order.
       01  SMALL-LETTERS              PIC X(26) VALUE
           X"818283848586878889919293949596979899A2A3A4A5A6A7A8A9".
       01  CAPITAL-LETTERS            PIC X(26) VALUE
           X"C1C2C3C4C5C6C7C8C9D1D2D3D4D5D6D7D8D9E2E3E4E5E6E7E8E9".
       01  SHOWN-YEARS                PIC -(6)9.

       LINKAGE SECTION.
           COPY sample_commarea.

       PROCEDURE DIVISION USING SAMPLE-COMMAREA.
           INSPECT SAMPLE-NAME
               CONVERTING SMALL-LETTERS TO CAPITAL-LETTERS
           IF SAMPLE-YEARS-SERVICE < 9999
               ADD 1 TO SAMPLE-YEARS-SERVICE
               MOVE 0 TO RETURN-CODE
           ELSE
               MOVE SAMPLE-YEARS-SERVICE TO SHOWN-YEARS
               DISPLAY "years of service " FUNCTION TRIM(SHOWN-YEARS)
                   " and one more are beyond PIC S9(4);"
                   " left as they were"
               MOVE 8 TO RETURN-CODE
           END-IF
           GOBACK.
