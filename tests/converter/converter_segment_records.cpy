      * The records of converter_segments.cpy as 01 records of their
      * own, each as long as its type.
       01  SEG-HEADER-RECORD.
           05  SEG-TYPE               PIC X.
           05  SEG-HEADER.
               10  HDR-DATE           PIC 9(8).
       01  SEG-DETAIL-RECORD.
           05  SEG-TYPE               PIC X.
           05  SEG-DETAIL.
               10  DTL-ITEM           PIC X(6).
               10  DTL-AMOUNT         PIC S9(5)V99 COMP-3.
       01  SEG-TRAILER-RECORD.
           05  SEG-TYPE               PIC X.
           05  SEG-TRAILER.
               10  TRL-COUNT          PIC 9(4).
