      * A customer record: groups three deep, FILLER and unnamed items,
      * alphabetic and mixed pictures.
       01  CUSTOMER-RECORD.
           05  CUST-ID                 PIC 9(8).
           05  CUST-NAME.
               10  CUST-FIRST-NAME     PIC A(15).
               10  CUST-INITIAL        PIC A.
               10  CUST-LAST-NAME      PIC X(20).
           05  CUST-ADDRESS.
               10  CUST-STREET.
                   15  CUST-HOUSE-NO   PIC X(6).
                   15  FILLER          PIC X.
                   15  CUST-STREET-NAME
                                       PIC X(25).
               10  CUST-CITY           PIC X(20).
               10  CUST-POST-CODE      PIC X9X9X9.
               10                      PIC XX.
           05  CUST-PHONE.
               10  CUST-AREA-CODE      PICTURE IS 9(3).
               10  CUST-LOCAL-NUMBER   PICTURE 9(7).
           05  FILLER                  PIC X(4).
