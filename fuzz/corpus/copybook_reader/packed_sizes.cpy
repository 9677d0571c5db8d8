      * Packed decimal numbers: n digits take n/2+1 bytes, with and
      * without a sign, whole and with fractions.
       01  PACKED-FIELDS.
           05  PACK-1                  PIC 9 COMP-3.
           05  PACK-S2                 PIC S99 COMP-3.
           05  PACK-4                  PIC 9(4) PACKED-DECIMAL.
           05  PACK-S5                 PIC S9(5) USAGE PACKED-DECIMAL.
           05  PACK-9                  PIC 9(9) COMP-3.
           05  PACK-S10                PIC S9(10) COMPUTATIONAL-3.
           05  PACK-17                 PIC 9(17) COMP-3.
           05  PACK-S18                PIC S9(18) COMP-3.
           05  PACK-S7V2               PIC S9(7)V99 COMP-3.
           05  PACK-V5                 PIC SV9(5) COMP-3.
           05  PACK-31                 PIC S9(31) COMP-3.
           05  PACK-38                 PIC S9(20)V9(18) COMP-3.
