           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE
               ORGANIZATION INDEXED
               ACCESS DYNAMIC
               RECORD CUST-ID
               ALTERNATE KEY IS CUST-NAME
                   DUPLICATES
               STATUS CUST-STATUS.
