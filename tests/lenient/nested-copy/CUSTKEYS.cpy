      *> The customer file's keys, for every program that opens it.
               RECORD KEY IS CUST-ID
               ALTERNATE RECORD KEY IS CUST-CITY WITH DUPLICATES
