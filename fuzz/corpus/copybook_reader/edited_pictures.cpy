      * Edited pictures are text of their length.
       01  PRINT-LINE.
           05  PRINT-AMOUNT            PIC ZZ,ZZ9.99CR.
           05  PRINT-DEBIT             PIC $$,$$9.99DB.
           05  PRINT-PLUS              PIC +++9.
           05  PRINT-MINUS             PIC -9(3).99.
           05  PRINT-STARS             PIC ***,**9.
           05  PRINT-DATE              PIC 99/99/9999.
           05  PRINT-SPACED            PIC 9(3)B9(3)B0.
           05  PRINT-ZERO-BLANK        PIC Z(5)9 BLANK WHEN ZERO.
           05  PRINT-COUNT             PIC 9(4) BLANK ZERO.
           05  PRINT-FRACTION          PIC Z(3)V99.
           05  PRINT-CODE              PIC XXBXX0X/X.
           05  PRINT-TITLE             PIC X(10) JUSTIFIED RIGHT.
           05  PRINT-NOTE              PIC X(8) JUST.
