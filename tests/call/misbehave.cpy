      * The CommArea of the program that ends in every way a program
      * can: what to do, and a counter it adds one to first.
       01  MODE-AREA.
           05  CALL-MODE               PIC X.
           05  CALL-COUNTER            PIC 9(4).
