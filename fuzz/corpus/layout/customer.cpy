       01  CUSTOMER-RECORD.
           05  CUST-ID             PIC X(6).
           05  FILLER              PIC X.
           05  CUST-NAME           PIC X(30).
           05  FILLER              PIC X.
           05  CUST-CITY           PIC X(20).
           05  FILLER              PIC X.
           05  CUST-COUNTRY        PIC XX.
           05  FILLER              PIC X.
           05  CUST-OPENED         PIC 9(8).
           05  FILLER              PIC X.
           05  CUST-BALANCE        PIC 9(7)V99.
