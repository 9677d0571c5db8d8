      * Condition names: single values, several values, ranges, and the
      * figurative constants.
       01  ACCOUNT-STATUS.
           05  ACCOUNT-TYPE            PIC X.
               88  ACCOUNT-PERSONAL    VALUE 'P'.
               88  ACCOUNT-BUSINESS    VALUES ARE 'B' 'C' 'G'.
               88  ACCOUNT-LETTER      VALUE IS 'A' THRU 'Z'.
           05  ACCOUNT-BALANCE         PIC S9(7)V99 COMP-3 VALUE ZERO.
               88  BALANCE-NEGATIVE    VALUE -9999999.99 THROUGH -0.01.
               88  BALANCE-ZERO        VALUE ZERO.
               88  BALANCE-SMALL       VALUES 0.01 THRU 99.99,
                                              100 THRU 999.99.
           05  ACCOUNT-NOTE            PIC X(10) VALUE SPACES.
               88  NOTE-EMPTY          VALUE SPACE, LOW-VALUE.
               88  NOTE-FULL           VALUE HIGH-VALUES.
           05  ACCOUNT-FLAGS.
               88  FLAGS-CLEAR         VALUE ALL '0'.
               10  FLAG-FROZEN         PIC 9 VALUE 0.
                   88  IS-FROZEN       VALUE 1.
               10  FLAG-CLOSED         PIC 9 VALUE 0.
                   88  IS-CLOSED       VALUE 1.
           05  ACCOUNT-HEX             PIC X(2) VALUE X'00FF'.
               88  HEX-MARK            VALUE X'FFFF'.
           05  ACCOUNT-QUOTE           PIC X VALUE QUOTE.
