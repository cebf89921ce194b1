000010/ CUSTOMER MASTER RECORD                                          CUSTREC
000020 01  CUSTOMER-RECORD.                                             CUSTREC
000030     05  CUST-ID             PIC X(6).                            CUSTREC
000040     05  CUST-NAME           PIC X(20).                           CUSTREC
000050     05  CUST-CITY           PIC X(14).                           CUSTREC
000060     05  CUST-BALANCE        PIC 9(7)V99.                         CUSTREC
000070D    05  CUST-TRACE          PIC X(4).                            CUSTREC
000080     05  CUST-REP            PIC X(4).                            CUSTREC
000090     05  FILLER              PIC X(7).                            CUSTREC
