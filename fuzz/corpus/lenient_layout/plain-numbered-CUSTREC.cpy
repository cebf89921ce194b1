000100*  CUSTOMER MASTER RECORD  (60 BYTES)                             CUSTREC
000200 01  CUSTOMER-RECORD.                                             CUSTREC
000300     05  CUST-ID             PIC X(6).                            CUSTREC
000400*    NAME AS PRINTED ON STATEMENTS                                CUSTREC
000500     05  CUST-NAME           PIC X(20).                           CUSTREC
000600     05  CUST-CITY           PIC X(14).                           CUSTREC
000700     05  CUST-BALANCE        PIC 9(7)V99.                         CUSTREC
000800     05  CUST-REP            PIC X(4).                            CUSTREC
000900     05  FILLER              PIC X(7).                            CUSTREC
