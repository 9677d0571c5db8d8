      * Binary numbers at the edges of their sizes: 1-4 digits take two
      * bytes, 5-9 four, 10-18 eight, in every spelling of the usage.
       01  BINARY-FIELDS.
           05  BIN-1                   PIC 9 COMP.
           05  BIN-4                   PIC 9(4) COMP.
           05  BIN-S4                  PIC S9(4) COMPUTATIONAL.
           05  BIN-5                   PIC 9(5) COMP-4.
           05  BIN-S5                  PIC S9(5) COMPUTATIONAL-4.
           05  BIN-9                   PIC 9(9) BINARY.
           05  BIN-S9                  PIC S9(9) USAGE BINARY.
           05  BIN-10                  PIC 9(10) USAGE IS COMP.
           05  BIN-S10                 PIC S9(10) COMP.
           05  BIN-18                  PIC 9(18) COMP.
           05  BIN-S18                 PIC S9(18) COMP.
           05  BIN-FRACTION            PIC S9(3)V9(2) COMP.
           05  BIN-FRACTION-8          PIC S9(12)V9(6) BINARY.
           05  BIN-TABLE               PIC S9(4) COMP OCCURS 3.
