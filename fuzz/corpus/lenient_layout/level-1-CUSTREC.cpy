       1 CUSTOMER-RECORD.
         5 CUST-ID                PIC X(6).
         5 CUST-NAME              PIC X(20).
         5 CUST-ADDRESS.
           10 CUST-CITY           PIC X(14).
         5 CUST-BALANCE           PIC 9(7)V99.
         5 CUST-REP               PIC X(4).
         5 FILLER                 PIC X(7).
