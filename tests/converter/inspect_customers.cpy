      * A customer: a name, a city, an amount in zoned digits and a
      * packed balance, 46 bytes.
       01  CUST.
           05  CUST-NAME              PIC X(20).
           05  CUST-CITY              PIC X(16).
           05  CUST-AMOUNT            PIC 9(6).
           05  CUST-BALANCE           PIC S9(7) COMP-3.
