      * Records that VALUE clauses of each kind fill, and records with
      * none, for the record a program starts with.
       01  TEXT-VALUES.
           05  PLAIN                  PIC X(5) VALUE "AB".
           05  APOSTROPHES            PIC X(6) VALUE 'it''s'.
           05  DOUBLED                PIC X(4) VALUE "a""b".
           05  JOINED                 PIC X(4) VALUE "ab" & "cd".
           05  HEXADECIMAL            PIC X(3) VALUE X"414243".
           05  T-RIGHT-SIDE           PIC X(3) JUSTIFIED RIGHT
                                      VALUE "z".
           05  T-LETTERS              PIC A(4) VALUE "abc".
           05  T-LONGEST              PIC X(2) VALUE "xy".
       01  ZONED-VALUES.
           05  Z-UNSIGNED             PIC 9(3) VALUE 7.
           05  Z-NEGATIVE             PIC S9(3) VALUE -12.
           05  Z-POSITIVE             PIC S9(3) VALUE +12.
           05  SCALED                 PIC S9(3)V99 VALUE -1.5.
           05  FRACTION               PIC 9V9(3) VALUE .25.
           05  LEADING-SIGN           PIC S9(3) SIGN LEADING SEPARATE
                                      VALUE -4.
           05  Z-TRAILING-SIGN        PIC S9(3) SIGN TRAILING SEPARATE
                                      VALUE 4.
       01  BINARY-VALUES.
           05  SMALL                  PIC S9(4) COMP VALUE -2.
           05  LARGER                 PIC 9(9) BINARY VALUE 123456.
           05  B-NATIVE               PIC S9(4) COMP-5 VALUE -300.
           05  LONG-SCALED            PIC S9(10)V99 COMP VALUE 1234.56.
           05  TINY                   PIC 9(2) COMP VALUE 42.
       01  PACKED-VALUES.
           05  SIGNED-PACKED          PIC S9(5)V99 COMP-3 VALUE -123.45.
           05  UNSIGNED-PACKED        PIC 9(3) COMP-3 VALUE 5.
           05  EVEN-PACKED            PIC S9(4) COMP-3 VALUE 1234.
       01  FLOAT-VALUES.
           05  F-SINGLE               COMP-1 VALUE 1.5.
           05  F-DOUBLE               COMP-2 VALUE -2.25.
       01  FIGURATIVE-VALUES.
           05  TEXT-ZERO              PIC X(3) VALUE ZERO.
           05  TEXT-SPACES            PIC X(3) VALUE SPACES.
           05  TEXT-HIGH              PIC X(3) VALUE HIGH-VALUES.
           05  TEXT-LOW               PIC X(3) VALUE LOW-VALUE.
           05  TEXT-QUOTES            PIC X(3) VALUE QUOTES.
           05  TEXT-ALL               PIC X(5) VALUE ALL "ab".
           05  TEXT-ALL-ZERO          PIC X(2) VALUE ALL ZEROES.
           05  NUMBER-ZERO            PIC 9(3) VALUE ZERO.
           05  PACKED-ZERO            PIC S9(3) COMP-3 VALUE ZEROES.
           05  BINARY-ZERO            PIC S9(4) COMP VALUE ZEROS.
       01  GROUP-VALUES.
           05  WHOLE                  VALUE "ABCDEFG".
               10  WHOLE-TEXT         PIC X(3).
               10  WHOLE-NUMBER       PIC 9(4).
           05  STARS                  VALUE ALL "*".
               10  STARS-TEXT         PIC X(2).
               10  STARS-NUMBER       PIC 9(2).
           05  SHORT-GROUP            VALUE "Q".
               10  SHORT-TEXT         PIC X(3).
       01  TABLE-VALUES.
           05  ENTRIES                OCCURS 3 TIMES.
               10  ENTRY-CODE         PIC X(2) VALUE "ab".
               10  ENTRY-COUNT        PIC S9(3) COMP-3 VALUE -5.
               10  ENTRY-FREE         PIC X(2).
               10  ENTRY-AMOUNT       PIC 9(2)V9.
       01  DEFAULT-VALUES.
           05  NO-TEXT                PIC X(3).
           05  FILLER                 PIC X(2).
           05  NO-LETTERS             PIC A(2).
           05  NO-ZONED               PIC S9(3)V9.
           05  NO-PACKED              PIC S9(5) COMP-3.
           05  NO-BINARY              PIC 9(4) COMP.
           05  NO-NATIVE              PIC S9(9) COMP-5.
           05  NO-SINGLE              COMP-1.
           05  NO-DOUBLE              COMP-2.
           05  NO-SEPARATE            PIC S9(2) SIGN LEADING SEPARATE.
           05  NO-EDITED              PIC ZZ9.99.
           05  NO-FLOATING-MINUS      PIC -(4)9.
           05  NO-FLOATING-PLUS       PIC +(3)9.
           05  NO-CURRENCY            PIC $$$9.99.
           05  NO-ALL-Z               PIC ZZZ.
           05  NO-COMMAS              PIC ZZ,ZZ9.
           05  NO-CREDIT              PIC 999CR.
           05  NO-STARS               PIC **9.
           05  NO-GROUP.
               10  NO-INNER-TEXT      PIC X(2).
               10  NO-INNER-NUMBER    PIC 9(2).
       01  REDEFINED-VALUES.
           05  ORIGINAL               PIC X(4) VALUE "WXYZ".
           05  OTHER-VIEW             REDEFINES ORIGINAL PIC 9(4).
           05  AFTER-VIEW             PIC 9(2) VALUE 9.
       01  USAGE-VALUES.
           05  SIZED-SIGNED           BINARY-LONG VALUE -5.
           05  SIZED-UNSIGNED         BINARY-SHORT UNSIGNED VALUE 258.
           05  SIZED-NONE             BINARY-DOUBLE.
           05  UNSIGNED-PACKED        PIC 9(5) COMP-6 VALUE 123.
           05  UNSIGNED-PACKED-NONE   PIC 9(3) COMP-6.
           05  BYTE-BINARY            PIC 9(5) COMP-X VALUE 258.
           05  BYTE-BINARY-NONE       PIC X(2) COMP-X.
           05  SHORT-FLOAT            FLOAT-SHORT VALUE 1.5.
           05  LONG-FLOAT-NONE        FLOAT-LONG.
           05  NO-ADDRESS             POINTER.
           05  NATIONAL-TEXT          PIC N(3) VALUE "AB".
           05  NATIONAL-NONE          PIC N(2).
