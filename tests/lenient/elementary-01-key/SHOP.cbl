       IDENTIFICATION DIVISION.
       PROGRAM-ID. STOPCHK.
      *> Tells whether an account is on the stop list.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY STOPSEL.
       DATA DIVISION.
       FILE SECTION.
           COPY STOPFD.
           COPY STOPREC.
       WORKING-STORAGE SECTION.
       01  STOP-STATUS             PIC XX.
       PROCEDURE DIVISION.
           OPEN INPUT STOP-LIST
           MOVE "4000123456" TO STOP-ACCOUNT
           READ STOP-LIST
               INVALID KEY DISPLAY "ACCOUNT NOT STOPPED"
               NOT INVALID KEY DISPLAY "ACCOUNT STOPPED"
           END-READ
           CLOSE STOP-LIST
           STOP RUN.
