      *> ==============================================================
      *>  CUSTMAST  Customer master file
      *>  Primary key .... customer number
      *>  Alternate ...... customer name (not unique)
      *>  Changed 2019-03-11 : file status added
      *> ==============================================================

           SELECT CUSTOMER-FILE
               ASSIGN TO CUSTFILE
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CUST-ID
               ALTERNATE RECORD KEY IS CUST-NAME
                   WITH DUPLICATES
               FILE STATUS IS CUST-STATUS
               .
