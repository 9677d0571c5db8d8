      * A CommArea fragment with no 01 level: the top items form one
      * record named after the copybook.
           05  REQUEST-CODE            PIC X(4).
           05  REQUEST-USER            PIC X(8).
           05  REQUEST-KEY.
               10  KEY-BRANCH          PIC 9(3).
               10  KEY-ACCOUNT         PIC 9(10) COMP-3.
           05  REQUEST-AMOUNT          PIC S9(9)V99 COMP-3.
           05  REQUEST-RETURN-CODE     PIC S9(4) COMP.
