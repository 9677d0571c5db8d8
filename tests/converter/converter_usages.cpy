      * Every usage beyond IBM's classic ones, as a program compiled
      * with GnuCOBOL lays them out.
       01  USAGE-RECORD.
           05  USAGE-TINY             BINARY-CHAR.
           05  USAGE-BYTE             BINARY-CHAR UNSIGNED.
           05  USAGE-SHORT            BINARY-SHORT SIGNED.
           05  USAGE-WORD             BINARY-SHORT UNSIGNED.
           05  USAGE-LONG             BINARY-LONG.
           05  USAGE-ULONG            USAGE BINARY-LONG UNSIGNED.
           05  USAGE-DOUBLE           BINARY-DOUBLE.
           05  USAGE-UDOUBLE          BINARY-DOUBLE UNSIGNED.
           05  USAGE-UNSIGNED-PACKED  PIC 9(5) COMP-6.
           05  USAGE-PACKED-CENTS     PIC 9(4)V99 COMP-6.
           05  USAGE-BYTES            PIC X(3) COMP-X.
           05  USAGE-DIGITS           PIC 9(7) COMP-X.
           05  USAGE-SIGNED-DIGITS    PIC S9(3) COMP-X.
           05  USAGE-SINGLE           FLOAT-SHORT.
           05  USAGE-LONG-FLOAT       FLOAT-LONG.
           05  USAGE-ADDRESS          USAGE POINTER.
           05  USAGE-SUBSCRIPT        USAGE INDEX.
           05  USAGE-WIDE             PIC N(4).
           05  USAGE-TAIL             PIC X(2).
