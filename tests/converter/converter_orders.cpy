      * An order with as many lines as its count says.
       01  ORDER-RECORD.
           05  ORDER-ID               PIC 9(4).
           05  ORDER-LINE-COUNT       PIC 9(2).
           05  ORDER-LINES OCCURS 0 TO 5 TIMES
                   DEPENDING ON ORDER-LINE-COUNT.
               10  ORDER-SKU          PIC X(3).
               10  ORDER-PRICE        PIC S9(3)V99 COMP-3.
