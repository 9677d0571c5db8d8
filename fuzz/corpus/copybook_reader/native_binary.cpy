      * Native binary numbers at the edges of their sizes.
       01  NATIVE-FIELDS.
           05  NAT-3                   PIC 9(3) COMP-5.
           05  NAT-S4                  PIC S9(4) COMP-5.
           05  NAT-5                   PIC 9(5) COMP-5.
           05  NAT-S9                  PIC S9(9) COMPUTATIONAL-5.
           05  NAT-10                  PIC 9(10) USAGE COMP-5.
           05  NAT-S18                 PIC S9(18) USAGE IS COMP-5.
           05  NAT-18                  PIC 9(18) COMP-5.
           05  NAT-FRACTION            PIC S9(5)V9(4) COMP-5.
