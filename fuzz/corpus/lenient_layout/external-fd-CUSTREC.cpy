       01  CUSTOMER-RECORD.
           05  CUST-ID             PIC X(6).
           05  CUST-NAME           PIC X(20).
           05  CUST-CITY           PIC X(14).
           05  CUST-BALANCE        PIC 9(7)V99.
           05  CUST-REP            PIC X(4).
           05  FILLER              PIC X(7).
