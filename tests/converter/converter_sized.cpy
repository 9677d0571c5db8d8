      * A record whose first field holds its own length in bytes, as
      * long as its lines make it.
       01  SIZED-RECORD.
           05  SIZED-LENGTH           PIC 9(4).
           05  SIZED-ID               PIC 9(4).
           05  SIZED-COUNT            PIC 9.
           05  SIZED-LINES OCCURS 0 TO 4 TIMES
                   DEPENDING ON SIZED-COUNT.
               10  SIZED-ITEM         PIC X(5).
               10  SIZED-QTY          PIC S9(3) COMP-3.
