      * Binary items of one and two digits, as a program compiled
      * with GnuCOBOL's default options lays them out: one byte each.
       01  SMALL-RECORD.
           05  SMALL-CODE             PIC X(3).
           05  SMALL-TINY             PIC S99 COMP-5.
           05  SMALL-DIGIT            PIC 9 COMP-5.
           05  SMALL-PAIR             PIC S99 BINARY.
           05  SMALL-ONE              PIC 9 COMP.
           05  SMALL-HALF             PIC S9(4) COMP-5.
           05  SMALL-SCALED           PIC S9V9 COMP.
