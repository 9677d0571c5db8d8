      * Text and zoned numbers only, as a file transferred as text
      * from a mainframe holds them.
       01  TRANSFER-RECORD.
           05  TRANSFER-NAME          PIC X(4).
           05  TRANSFER-AMOUNT        PIC S9(3)V99.
           05  TRANSFER-COUNT         PIC 9.
