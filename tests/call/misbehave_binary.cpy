      * The program's CommArea with a small binary item after what the
      * program knows of: GnuCOBOL keeps it in one byte, IBM's compiler
      * in two, so the CommArea's length follows the dialect.
       01  MODE-AREA.
           05  CALL-MODE               PIC X.
           05  CALL-COUNTER            PIC 9(4).
           05  CALL-SMALL              PIC 9(2) COMP.
