000010/ CUSTOMER MASTER FILE DESCRIPTION                                CUSTFD
000020 FD  CUSTOMER-FILE                                                CUSTFD
000030     LABEL RECORDS ARE STANDARD                                   CUSTFD
000040D    RECORD CONTAINS 61 CHARACTERS                                CUSTFD
000050     RECORD CONTAINS 60 CHARACTERS.                               CUSTFD
