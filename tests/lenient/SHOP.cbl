       IDENTIFICATION DIVISION.
       PROGRAM-ID. CUSTINQ.
      *> Looks up one customer by number and shows the record.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY CUSTSEL.
       DATA DIVISION.
       FILE SECTION.
           COPY CUSTFD.
           COPY CUSTREC.
       WORKING-STORAGE SECTION.
       01  CUST-STATUS             PIC XX.
       PROCEDURE DIVISION.
           OPEN INPUT CUSTOMER-FILE
           MOVE "C00100" TO CUST-ID
           READ CUSTOMER-FILE
               KEY IS CUST-ID
               INVALID KEY DISPLAY "NO CUSTOMER " CUST-ID
               NOT INVALID KEY DISPLAY CUSTOMER-RECORD
           END-READ
           CLOSE CUSTOMER-FILE
           STOP RUN.
