      * The CommArea of the program that ends in every way a program
      * can, as a caller starts it: to come back, the counter at 41.
       01  MODE-AREA.
           05  CALL-MODE               PIC X VALUE "G".
           05  CALL-COUNTER            PIC 9(4) VALUE 41.
