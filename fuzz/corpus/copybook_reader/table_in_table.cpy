      * Monthly sales: a table of regions, each with a table of months,
      * each with a table of weeks.
       01  SALES-SUMMARY.
           05  SALES-YEAR              PIC 9(4).
           05  SALES-REGION OCCURS 4 TIMES INDEXED BY REGION-IX.
               10  REGION-CODE         PIC X(3).
               10  REGION-MONTH OCCURS 12
                       ASCENDING KEY IS MONTH-NUMBER
                       INDEXED BY MONTH-IX.
                   15  MONTH-NUMBER    PIC 99.
                   15  MONTH-TOTAL     PIC S9(7)V99 COMP-3.
                   15  MONTH-WEEK      PIC S9(5) COMP OCCURS 5.
               10  REGION-FLAGS        PIC X OCCURS 3.
           05  SALES-GRAND-TOTAL       PIC S9(11)V99 COMP-3.
