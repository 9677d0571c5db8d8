      * A file of several record types told apart by their first byte:
      * a header, details and a trailer, each of its own length.
       01  SEG-RECORD.
           05  SEG-TYPE               PIC X.
           05  SEG-DETAIL.
               10  DTL-ITEM           PIC X(6).
               10  DTL-AMOUNT         PIC S9(5)V99 COMP-3.
           05  SEG-HEADER REDEFINES SEG-DETAIL.
               10  HDR-DATE           PIC 9(8).
           05  SEG-TRAILER REDEFINES SEG-DETAIL.
               10  TRL-COUNT          PIC 9(4).
