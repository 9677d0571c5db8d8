      * One area seen three ways, a group redefined by a field and a
      * field redefined by a group; the second record redefines the
      * first and is longer, as a level-01 item may be.
       01  PAYMENT-RECORD.
           05  PAYMENT-TYPE            PIC X.
           05  PAYMENT-DETAIL.
               10  CARD-NUMBER         PIC X(16).
               10  CARD-EXPIRY         PIC 9(4).
           05  BANK-DETAIL REDEFINES PAYMENT-DETAIL.
               10  BANK-SORT-CODE      PIC 9(6).
               10  BANK-ACCOUNT        PIC 9(8).
           05  CASH-DETAIL REDEFINES PAYMENT-DETAIL
                                       PIC X(20).
           05  PAYMENT-AMOUNT          PIC S9(9)V99 COMP-3.
           05  PAYMENT-DATE            PIC 9(8).
           05  PAYMENT-DATE-PARTS REDEFINES PAYMENT-DATE.
               10  PAYMENT-YEAR        PIC 9(4).
               10  PAYMENT-MONTH       PIC 99.
               10  PAYMENT-DAY         PIC 99.
           05  PAYMENT-REFERENCE       PIC X(12).
           05  PAYMENT-REF-NUMBER REDEFINES PAYMENT-REFERENCE
                                       PIC 9(12).
       01  PAYMENT-RAW REDEFINES PAYMENT-RECORD.
           05  RAW-BYTES               PIC X(60).
