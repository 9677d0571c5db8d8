       01  BAD-RECORD.
           05  BAD-FIELD              PIC.
