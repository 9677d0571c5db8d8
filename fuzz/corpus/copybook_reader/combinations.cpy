      * Clauses in combination: redefinitions inside a table, a table
      * inside a redefinition, signs and usages from groups over tables,
      * and a counted table of edited items at the end.
       01  COMBINED-RECORD.
           05  COMB-COUNT              PIC 9(3) COMP-3.
           05  COMB-ENTRY OCCURS 3 TIMES INDEXED BY COMB-IX.
               10  COMB-KIND           PIC X.
                   88  COMB-IS-AMOUNT  VALUE 'A'.
               10  COMB-VALUE          PIC X(8).
               10  COMB-AMOUNT REDEFINES COMB-VALUE
                                       PIC S9(13)V99 COMP-3.
               10  COMB-PARTS REDEFINES COMB-VALUE.
                   15  COMB-PART       PIC S9(3) COMP OCCURS 4.
               10  FILLER              PIC X(2).
           05  COMB-BLOCK.
               10  COMB-TEXT           PIC X(24).
           05  COMB-TABLE-VIEW REDEFINES COMB-BLOCK.
               10  COMB-CELL OCCURS 2.
                   15  COMB-CELL-ID    PIC 9(4) COMP.
                   15  COMB-CELL-SUM   PIC S9(5)V99
                                       SIGN LEADING SEPARATE.
                   15  FILLER          PIC X(2).
           05  COMB-SIGNED SIGN TRAILING SEPARATE.
               10  COMB-ROW OCCURS 2.
                   15  COMB-ROW-A      PIC S9(3).
                   15  COMB-ROW-B      PIC S9V9 COMP-3.
           05  COMB-PACKED-GROUP USAGE PACKED-DECIMAL.
               10  COMB-PACK           PIC S9(4) OCCURS 3.
           05  COMB-TAIL OCCURS 0 TO 9 DEPENDING ON COMB-COUNT.
               10  COMB-TAIL-CODE      PIC XX JUSTIFIED RIGHT.
               10  COMB-TAIL-EDIT      PIC Z9.99 BLANK WHEN ZERO.
