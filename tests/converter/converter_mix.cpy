      * A record of every usage the converter tests exchange with
      * GnuCOBOL: text, zoned, packed, binary, a table, a redefinition.
       01  MIX-RECORD.
           05  MIX-NAME               PIC X(12).
           05  MIX-COUNT              PIC S9(5).
           05  MIX-AMOUNT             PIC S9(7)V99 COMP-3.
           05  MIX-SMALL              PIC S9(4) COMP.
           05  MIX-NATIVE             PIC S9(9) COMP-5.
           05  MIX-RATE               PIC 9V9(4).
           05  MIX-ITEMS OCCURS 3 TIMES.
               10  MIX-CODE           PIC X(2).
               10  MIX-QTY            PIC S9(3) COMP-3.
           05  MIX-DATE               PIC 9(8).
           05  MIX-DATE-PARTS REDEFINES MIX-DATE.
               10  MIX-YEAR           PIC 9(4).
               10  MIX-MONTH          PIC 99.
               10  MIX-DAY            PIC 99.
           05  FILLER                 PIC X(3).
