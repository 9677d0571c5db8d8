      * Every sign form of a zoned number, on its own and from a group.
       01  SIGNED-AMOUNTS.
           05  AMOUNT-UNSIGNED         PIC 9(5).
           05  AMOUNT-DEFAULT          PIC S9(5).
           05  AMOUNT-TRAILING         PIC S9(5) SIGN TRAILING.
           05  AMOUNT-LEADING          PIC S9(5) SIGN IS LEADING.
           05  AMOUNT-TRAIL-SEP        PIC S9(5) SIGN TRAILING SEPARATE.
           05  AMOUNT-LEAD-SEP         PIC S9(3)V99
                               SIGN IS LEADING SEPARATE CHARACTER.
           05  AMOUNT-ONE-DIGIT        PIC S9 SIGN LEADING SEPARATE.
           05  SIGNED-GROUP SIGN IS TRAILING SEPARATE CHARACTER.
               10  GROUP-AMOUNT-1      PIC S9(4).
               10  GROUP-AMOUNT-2      PIC S99V9 SIGN LEADING.
               10  GROUP-TEXT          PIC X(2).
               10  GROUP-COUNT         PIC 9(3).
