      * A wide record with every usage: text, zoned, packed, binary,
      * native binary and floating point, in groups and tables.
       01  WIDE-RECORD.
           05  WIDE-KEY.
               10  WIDE-ID             PIC X(16).
               10  WIDE-VERSION        PIC 9(4) COMP.
               10  WIDE-CREATED        PIC 9(8).
           05  WIDE-PARTY.
               10  WIDE-PARTY-NAME     PIC X(40).
               10  WIDE-PARTY-TYPE     PIC A(1).
               10  WIDE-PARTY-SCORE    PIC S9(3)V9 LEADING SEPARATE.
               10  WIDE-PARTY-RANK     PIC S9(5) TRAILING.
           05  WIDE-AMOUNTS.
               10  WIDE-BALANCE        PIC S9(13)V99 COMP-3.
               10  WIDE-LIMIT          PIC 9(9)V99 COMP-3.
               10  WIDE-RATE           PIC SV9(6) COMP-3.
               10  WIDE-HISTORY        PIC S9(7)V99 COMP-3 OCCURS 12.
           05  WIDE-COUNTERS.
               10  WIDE-SMALL          PIC S9(4) COMP.
               10  WIDE-MEDIUM         PIC S9(9) COMP.
               10  WIDE-LARGE          PIC S9(18) COMP.
               10  WIDE-NATIVE-SHORT   PIC S9(4) COMP-5.
               10  WIDE-NATIVE-LONG    PIC 9(9) COMP-5.
               10  WIDE-NATIVE-WIDE    PIC S9(18) COMP-5.
           05  WIDE-MEASURES.
               10  WIDE-RATIO          COMP-1.
               10  WIDE-PRECISE        COMP-2.
               10  WIDE-SAMPLES        COMP-2 OCCURS 4.
           05  WIDE-ZONED.
               10  WIDE-QUANTITY       PIC 9(7).
               10  WIDE-DELTA          PIC S9(7)V99.
               10  WIDE-WEIGHT         PIC 9(5)V999.
           05  WIDE-PRINTABLE.
               10  WIDE-PRINT-AMOUNT   PIC ZZZ,ZZZ,ZZ9.99-.
               10  WIDE-PRINT-DATE     PIC 99/99/9999.
           05  WIDE-ALTERNATE          PIC X(20).
           05  WIDE-ALTERNATE-PARTS REDEFINES WIDE-ALTERNATE.
               10  WIDE-ALT-CODE       PIC X(4).
               10  WIDE-ALT-NUMBER     PIC S9(15) COMP-3.
               10  WIDE-ALT-REST       PIC X(8).
           05  WIDE-LINES OCCURS 5.
               10  WIDE-LINE-CODE      PIC X(6).
               10  WIDE-LINE-AMOUNT    PIC S9(9)V99 COMP-3.
               10  WIDE-LINE-COUNT     PIC S9(4) COMP.
           05  WIDE-COMMENT            PIC X(60).
