      * A customer: a number, a name, two bytes of FILLER, a packed
      * balance with two decimals.
       01  CUST-REC.
           05  CUST-ID                PIC 9(4).
           05  CUST-NAME              PIC X(8).
           05  FILLER                 PIC X(2).
           05  CUST-BALANCE           PIC S9(5)V99 COMP-3.
