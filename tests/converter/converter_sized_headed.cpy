      * The records of converter_sized.cpy as a GnuCOBOL sequential file
      * of variable records holds them: each led by a header of two
      * bytes of binary length, which leaves the header out, and two of
      * zero.
       01  HEADED-RECORD.
           05  HEADED-LENGTH          PIC 9(4) COMP.
           05  HEADED-ZERO            PIC 9(4) COMP.
           05  FILLER.
               10  SIZED-LENGTH       PIC 9(4).
               10  SIZED-ID           PIC 9(4).
               10  SIZED-COUNT        PIC 9.
               10  SIZED-LINES OCCURS 0 TO 4 TIMES
                       DEPENDING ON SIZED-COUNT.
                   15  SIZED-ITEM     PIC X(5).
                   15  SIZED-QTY      PIC S9(3) COMP-3.
