      *> The customer file with a key for each way it is looked up.
           SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CUST-ID
               ALTERNATE RECORD KEY IS CUST-NAME
                   WITH DUPLICATES
                   SUPPRESS WHEN SPACES
               ALTERNATE RECORD KEY IS CUST-CITY
                   WITH DUPLICATES
                   SUPPRESS WHEN SPACES
               ALTERNATE RECORD KEY IS CUST-REP
                   WITH DUPLICATES
                   SUPPRESS WHEN SPACES
               ALTERNATE RECORD KEY IS CUST-BALANCE
                   WITH DUPLICATES
                   SUPPRESS WHEN ZEROES
               FILE STATUS IS CUST-STATUS.
