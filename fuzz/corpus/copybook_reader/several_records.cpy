      * Several records in one copybook, and independent items.
       77  RECORD-COUNT                PIC S9(8) COMP.
       01  FILE-HEADER.
           05  HEADER-TYPE             PIC X VALUE 'H'.
           05  HEADER-DATE             PIC 9(8).
           05  HEADER-NAME             PIC X(20).
       01  FILE-DETAIL.
           05  DETAIL-TYPE             PIC X VALUE 'D'.
           05  DETAIL-KEY              PIC 9(6).
           05  DETAIL-AMOUNT           PIC S9(11)V99 COMP-3.
       01  FILE-TRAILER.
           05  TRAILER-TYPE            PIC X VALUE 'T'.
           05  TRAILER-COUNT           PIC 9(9) COMP.
           05  TRAILER-TOTAL           PIC S9(13)V99 COMP-3.
       77  LAST-ERROR                  PIC X(40).
       01  FILE-FLAG                   PIC X.
