       01  WIDE.
           05  N1  PIC N(4) JUSTIFIED RIGHT.
           05  G1  PIC G(2).
           05  G2  PIC NN USAGE IS DISPLAY-1.
           05  M1  PIC X(8).
