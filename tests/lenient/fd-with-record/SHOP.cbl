       IDENTIFICATION DIVISION.
       PROGRAM-ID. CUSTUPD.
      *> Moves a customer to another city. The file's copylib brings
      *> its record; the layout copylib gives the program its own copy.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY CUSTSEL.
       DATA DIVISION.
       FILE SECTION.
           COPY CUSTFD.
       WORKING-STORAGE SECTION.
       01  CUST-STATUS             PIC XX.
           COPY CUSTREC REPLACING LEADING ==CUST== BY ==WS-CUST==.
       PROCEDURE DIVISION.
           OPEN I-O CUSTOMER-FILE
           MOVE "C00100" TO CUST-ID OF CUSTOMER-RECORD
           READ CUSTOMER-FILE INTO WS-CUSTOMER-RECORD
               INVALID KEY DISPLAY "NO CUSTOMER"
               NOT INVALID KEY
                   MOVE "LEEDS" TO WS-CUST-CITY
                   REWRITE CUSTOMER-RECORD FROM WS-CUSTOMER-RECORD
           END-READ
           CLOSE CUSTOMER-FILE
           STOP RUN.
