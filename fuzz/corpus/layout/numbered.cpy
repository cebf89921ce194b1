000100* customer record                                                 CUSTSEL 
000200 01  CUSTOMER-RECORD.                                             CUSTSEL 
000300     05  CUST-ID             PIC X(6).                            CUSTSEL 
000400     05  FILLER              PIC X.                               CUSTSEL 
000500     05  CUST-NAME           PIC X(30).                           CUSTSEL 
000600     05  FILLER              PIC X.                               CUSTSEL 
000700     05  CUST-CITY           PIC X(20).                           CUSTSEL 
000800     05  FILLER              PIC X.                               CUSTSEL 
000900     05  CUST-COUNTRY        PIC XX.                              CUSTSEL 
001000     05  FILLER              PIC X.                               CUSTSEL 
001100     05  CUST-OPENED         PIC 9(8).                            CUSTSEL 
001200     05  FILLER              PIC X.                               CUSTSEL 
001300     05  CUST-BALANCE        PIC 9(7)V99.                         CUSTSEL 
