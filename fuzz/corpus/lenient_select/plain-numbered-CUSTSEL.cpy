000100*  CUSTOMER MASTER - INDEXED BY CUSTOMER NUMBER                   CUSTSEL
000200     SELECT CUSTOMER-FILE ASSIGN TO CUSTFILE                      CUSTSEL
000300         ORGANIZATION IS INDEXED                                  CUSTSEL
000400         ACCESS MODE IS DYNAMIC                                   CUSTSEL
000500         RECORD KEY IS CUST-ID                                    CUSTSEL
000600         ALTERNATE RECORD KEY IS CUST-NAME                        CUSTSEL
000700             WITH DUPLICATES                                      CUSTSEL
000800         FILE STATUS IS CUST-STATUS.                              CUSTSEL
