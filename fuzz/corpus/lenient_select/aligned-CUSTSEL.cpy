           SELECT CUSTOMER-FILE     ASSIGN TO CUSTFILE
               ORGANIZATION         IS INDEXED
               ACCESS MODE          IS DYNAMIC
               RECORD KEY           IS CUST-ID
               ALTERNATE RECORD KEY IS CUST-NAME
                                    WITH DUPLICATES
               FILE STATUS          IS CUST-STATUS.
