      * A view longer than the item it redefines, below 01: its group
      * grows to hold it, as IBM's compiler lays it out.
       01  LONG-RECORD.
           05  LONG-CODE              PIC X(4).
           05  LONG-VIEW REDEFINES LONG-CODE PIC X(6).
           05  LONG-END               PIC X(2).
