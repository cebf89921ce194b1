       01  CUSTOMER-RECORD.
           COPY PARTYID REPLACING ==:PFX:== BY ==CUST==.
           05  CUST-NAME           PIC X(20).
           COPY ADDRESS IN COMMON
               REPLACING LEADING ==ADDR== BY ==CUST==.
           05  CUST-BALANCE        PIC 9(7)V99.
           05  CUST-REP            PIC X(4).
           05  FILLER              PIC X(7).
