      * A ledger entry of the usages a record window edits: text,
      * zoned and packed decimal, binary halfword and native binary,
      * and a table of postings.
       01  LEDGER-ENTRY.
           05  LEDGER-ACCOUNT          PIC X(10).
           05  LEDGER-HOLDER           PIC X(20).
           05  LEDGER-BALANCE          PIC S9(7)V99 COMP-3.
           05  LEDGER-POSTINGS         PIC S9(5).
           05  LEDGER-BRANCH           PIC 9(4) COMP.
           05  LEDGER-SEQUENCE         PIC S9(9) COMP-5.
           05  LEDGER-RECENT OCCURS 2 TIMES.
               10  LEDGER-DAY          PIC 9(8).
               10  LEDGER-AMOUNT       PIC S9(5)V99 COMP-3.
           05  FILLER                  PIC X(4).
