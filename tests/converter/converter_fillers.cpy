      * Named fields under FILLER groups, a table of VALUEd FILLERs
      * redefined by a named table, and a text view of a packed amount.
       01  STATEMENT.
           05  STM-ID                 PIC X(3).
           05  FILLER.
               10  STM-PERIOD-FROM    PIC 9(8).
               10  FILLER             PIC X(2).
               10  FILLER.
                   15  STM-PERIOD-TO  PIC 9(8).
           05  FILLER OCCURS 2.
               10  STM-FLAG           PIC X.
           05  ERR-MESSAGE-VALUES.
               10  FILLER             PIC X(4) VALUE 'E001'.
               10  FILLER             PIC X(4) VALUE 'E002'.
               10  FILLER             PIC X(4) VALUE 'E003'.
           05  ERR-MESSAGE-TABLE REDEFINES ERR-MESSAGE-VALUES
                                      OCCURS 3.
               10  ERR-CODE           PIC X(4).
           05  STM-AMOUNT             PIC S9(13) COMP-3.
           05  STM-AMOUNT-TEXT REDEFINES STM-AMOUNT PIC X(7).
