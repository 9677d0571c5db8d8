      * Floating-point items have no picture; a usage on a group applies
      * to every item under it.
       01  MEASUREMENTS.
           05  MEASURE-SHORT           COMP-1.
           05  MEASURE-LONG            USAGE IS COMP-2.
           05  MEASURE-SERIES          COMPUTATIONAL-1 OCCURS 4.
           05  MEASURE-PAIR USAGE COMP-2.
               10  MEASURE-X.
               10  MEASURE-Y.
           05  MEASURE-COUNTS USAGE IS COMP-3.
               10  COUNT-GOOD          PIC S9(7).
               10  COUNT-BAD           PIC S9(3).
               10  COUNT-TEXT          PIC X(3) USAGE DISPLAY.
           05  MEASURE-BINARY BINARY.
               10  BINARY-SMALL        PIC 9(4).
               10  BINARY-LARGE        PIC S9(10).
