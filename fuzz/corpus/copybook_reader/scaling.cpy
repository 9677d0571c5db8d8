      * Implied decimal points and scaling positions, with repeat
      * counts in the pictures.
       01  SCALED-NUMBERS.
           05  RATE-PERCENT            PIC 9(3)V9(2).
           05  RATE-SIGNED             PIC S9(5)V99.
           05  RATE-FRACTION           PIC V999.
           05  RATE-SMALL              PIC PPP999.
           05  RATE-SMALL-SIGNED       PIC SPP99 COMP-3.
           05  RATE-LARGE              PIC 999PP.
           05  RATE-LARGE-BINARY       PIC S9(4)P(3) COMP.
           05  RATE-REPEATED           PIC S9(2)9(2)V9(1)9.
           05  RATE-SPELLED            PIC S99999V99999 PACKED-DECIMAL.
