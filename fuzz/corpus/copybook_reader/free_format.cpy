       >>SOURCE FORMAT IS FREE
*> A shipment in free format: code may start in any column and run
*> past column 72.
01 SHIPMENT-RECORD.
  05 SHIP-ID PIC X(12).   *> a comment after the code
  05 SHIP-WEIGHT PIC S9(5)V9(3) COMP-3.
05 SHIP-ROUTE.
      10 SHIP-FROM PIC X(5).
      10 SHIP-TO PIC X(5).
      10 SHIP-LEG OCCURS 3 TIMES.                                                  15 LEG-CODE PIC X(2).
         15 LEG-DAYS PIC 9(3) COMP.
  05 SHIP-NOTE PIC X(40) VALUE "A LONG NOTE, "-
     "CONTINUED ON THE NEXT LINE".
  05 SHIP-STATUS PIC X.
     88 SHIP-DELIVERED VALUE "D".
