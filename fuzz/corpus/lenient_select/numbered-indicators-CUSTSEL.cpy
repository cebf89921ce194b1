000010/ CUSTOMER MASTER FILE CONTROL                                    CUSTSEL
000020      SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE                     CUSTSEL
000030          ORGANIZATION IS INDEXED                                 CUSTSEL
000040          ACCESS MODE IS DYNAMIC                                  CUSTSEL
000050          RECORD KEY IS CUST-ID                                   CUSTSEL
000060          ALTERNATE RECORD KEY IS CUST-NAME                       CUSTSEL
000070              WITH DUPLICATES                                     CUSTSEL
000080D         ALTERNATE RECORD KEY IS CUST-CITY                       CUSTSEL
000090D             WITH DUPLICATES                                     CUSTSEL
000100          FILE STATUS IS CUST-STATUS.                             CUSTSEL
