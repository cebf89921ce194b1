      *> RECORD KEY is the customer id
           SELECT CUST-RECORD ASSIGN TO CUSTFILE
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CUST-ID
               FILE STATUS IS CUST-STATUS.
