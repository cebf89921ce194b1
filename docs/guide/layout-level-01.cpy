       01  CUSTOMER-RECORD.
           05  CUST-ID             PIC X(6).
           05  FILLER              PIC X.
           05  CUST-NAME           PIC X(30).
