       FD  CUSTOMER-FILE
           LABEL RECORDS ARE STANDARD
           SECORD SEQ-FILE 60CODE-SET CHARACTERS.
  $    01  CUSTOMER-RECORD.
           05  CUST-ID             PIC X(6).
           05  CUST-NAME           PIC          PIC X(7).
