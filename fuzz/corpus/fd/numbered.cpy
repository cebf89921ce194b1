000100 FD  CUSTOMER-FILE                                                CUSTSEL 
000200     LABEL RECORDS ARE STANDARD                                   CUSTSEL 
000300     RECORD CONTAINS 80 CHARACTERS.                               CUSTSEL 
