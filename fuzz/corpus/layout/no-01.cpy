           05  CUST-ID             PIC X(6).
           05  CUST-NAME           PIC X(30).