      * An order with a variable number of lines: the table is the last
      * item of the record, its count comes before it.
       01  ORDER-MESSAGE.
           05  ORDER-HEADER.
               10  ORDER-NUMBER        PIC X(10).
               10  ORDER-DATE          PIC 9(8).
               10  ORDER-LINE-COUNT    PIC S9(4) COMP.
               10  ORDER-STATUS        PIC X.
           05  ORDER-LINES.
               10  ORDER-LINE OCCURS 1 TO 50 TIMES
                       DEPENDING ON ORDER-LINE-COUNT
                       INDEXED BY LINE-IX.
                   15  LINE-PRODUCT    PIC X(12).
                   15  LINE-QUANTITY   PIC S9(5) COMP-3.
                   15  LINE-PRICE      PIC S9(7)V99 COMP-3.
                   15  LINE-NOTES      PIC X(4) OCCURS 2.
