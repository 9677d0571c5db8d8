      * SPDX-License-Identifier: MIT
      * Shows the Sample's CommArea as it comes, then changes a field
      * of each usage and shows it as it goes: the name (code page
      * 037) to "CHANGED", the date of birth (packed) one year later,
      * the years of service (binary) doubled.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. call-sample.

       DATA DIVISION.
       LINKAGE SECTION.
           COPY sample_commarea.

       PROCEDURE DIVISION USING SAMPLE-COMMAREA.
           DISPLAY "IN SAMPLE-DATE-OF-BIRTH=" SAMPLE-DATE-OF-BIRTH
           DISPLAY "IN SAMPLE-YEARS-SERVICE=" SAMPLE-YEARS-SERVICE
      *    Blanks of code page 037, then "CHANGED" in it.
           MOVE ALL X"40" TO SAMPLE-NAME
           MOVE X"C3C8C1D5C7C5C4" TO SAMPLE-NAME(1:7)
           ADD 10000 TO SAMPLE-DATE-OF-BIRTH
           MULTIPLY 2 BY SAMPLE-YEARS-SERVICE
           DISPLAY "OUT SAMPLE-DATE-OF-BIRTH=" SAMPLE-DATE-OF-BIRTH
           DISPLAY "OUT SAMPLE-YEARS-SERVICE=" SAMPLE-YEARS-SERVICE
           GOBACK.
