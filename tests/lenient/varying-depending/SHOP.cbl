       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDADD.
      *> Adds one order without a note: the record is written short.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY ORDSEL.
       DATA DIVISION.
       FILE SECTION.
           COPY ORDFD.
           COPY ORDREC.
       WORKING-STORAGE SECTION.
       01  ORD-STATUS              PIC XX.
       01  ORD-RECORD-LENGTH       PIC 9(4) COMP.
       PROCEDURE DIVISION.
           OPEN I-O ORDER-FILE
           MOVE "O0000999" TO ORD-NUMBER
           MOVE "C00100" TO ORD-CUSTOMER
           MOVE 20240105 TO ORD-DATE
           MOVE 1 TO ORD-LINE-COUNT
           MOVE 24 TO ORD-RECORD-LENGTH
           WRITE ORDER-RECORD
               INVALID KEY DISPLAY "ORDER EXISTS " ORD-NUMBER
           END-WRITE
           CLOSE ORDER-FILE
           STOP RUN.
