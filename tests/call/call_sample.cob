      * SPDX-License-Identifier: MIT
      * Shows the Sample's CommArea as it comes, then changes a field
      * of each usage and shows it as it goes: the name (code page
      * 037) to capitals, the date of birth (packed) one year later,
      * the years of service (binary) doubled.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. call-sample.

       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  SMALL-LETTERS              PIC X(26) VALUE
           X"818283848586878889919293949596979899A2A3A4A5A6A7A8A9".
       01  CAPITAL-LETTERS            PIC X(26) VALUE
           X"C1C2C3C4C5C6C7C8C9D1D2D3D4D5D6D7D8D9E2E3E4E5E6E7E8E9".
       LINKAGE SECTION.
           COPY sample_commarea.

       PROCEDURE DIVISION USING SAMPLE-COMMAREA.
           DISPLAY "IN SAMPLE-DATE-OF-BIRTH=" SAMPLE-DATE-OF-BIRTH
           DISPLAY "IN SAMPLE-YEARS-SERVICE=" SAMPLE-YEARS-SERVICE
           INSPECT SAMPLE-NAME
               CONVERTING SMALL-LETTERS TO CAPITAL-LETTERS
           ADD 10000 TO SAMPLE-DATE-OF-BIRTH
           MULTIPLY 2 BY SAMPLE-YEARS-SERVICE
           DISPLAY "OUT SAMPLE-DATE-OF-BIRTH=" SAMPLE-DATE-OF-BIRTH
           DISPLAY "OUT SAMPLE-YEARS-SERVICE=" SAMPLE-YEARS-SERVICE
           GOBACK.
