       01  CUSTOMER-RECORD.
           05  CUST-ID             PIC X(6).
           05  CUST-NAME           PIC X(20).
      *>   Counters kept in binary by the shop's programs.
           05  CUST-VISITS         PIC 9(4) COMP.
           05  CUST-CODE           PIC S9(4) USAGE COMP-5.
