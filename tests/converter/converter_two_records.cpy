       01  HEADER-RECORD.
           05  HEADER-TAG             PIC X(4).
       01  DETAIL-RECORD.
           05  DETAIL-TAG             PIC X(4).
           05  DETAIL-VALUE           PIC 9(4).
