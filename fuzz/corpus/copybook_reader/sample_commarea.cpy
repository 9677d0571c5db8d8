      * The CommArea of a sample business object: 37 bytes.
       01  SAMPLE-COMMAREA.
           05  SAMPLE-NAME            PIC X(30).
           05  SAMPLE-DATE-OF-BIRTH   PIC 9(8) COMP-3.
           05  SAMPLE-YEARS-SERVICE   PIC S9(4) COMP.
