      *> A shop's own program for its stock file, whose binary and
      *> packed fields put line feeds, carriage returns and NUL bytes
      *> into records. WRITE makes the file: items 0 to 47, the
      *> quantity in binary (10 is a line feed, 13 a carriage return,
      *> 0 two NUL bytes), the count in native binary, the price packed
      *> (an even item's price is negative and ends in x"0D").
      *> READ reads it along each key into a record sequential file:
      *> by-no.out in item order, by-name.out in name order.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SHOP.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY SHOPSEL.
           SELECT LIST-FILE ASSIGN TO LIST-NAME
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  STOCK-FILE.
           COPY SHOPREC.
       FD  LIST-FILE.
       01  LIST-RECORD             PIC X(19).
       WORKING-STORAGE SECTION.
       01  STOCK-STATUS            PIC XX.
       01  LIST-NAME               PIC X(40).
       01  MODE-WORD               PIC X(8).
       01  ITEM                    PIC 9(4) COMP.
       01  NAME-DIGIT              PIC 9.
       PROCEDURE DIVISION.
           ACCEPT MODE-WORD FROM COMMAND-LINE
           IF MODE-WORD = "WRITE"
               PERFORM WRITE-STOCK
           ELSE
               PERFORM READ-STOCK
           END-IF
           STOP RUN.

       WRITE-STOCK.
           OPEN OUTPUT STOCK-FILE
           PERFORM VARYING ITEM FROM 0 BY 1 UNTIL ITEM > 47
               MOVE ITEM TO STOCK-NO STOCK-QTY
               COMPUTE STOCK-COUNT = 47 - ITEM
               IF FUNCTION MOD (ITEM, 2) = 0
                   COMPUTE STOCK-PRICE = ITEM * -0.1
               ELSE
                   COMPUTE STOCK-PRICE = ITEM * 0.1
               END-IF
               MOVE FUNCTION MOD (ITEM, 5) TO NAME-DIGIT
               MOVE SPACES TO STOCK-NAME
               STRING "NAME " NAME-DIGIT DELIMITED BY SIZE
                   INTO STOCK-NAME
               WRITE STOCK-RECORD
               IF STOCK-STATUS NOT = "00" AND NOT = "02"
                   DISPLAY "WRITE STATUS " STOCK-STATUS
                   MOVE 1 TO RETURN-CODE
               END-IF
           END-PERFORM
           CLOSE STOCK-FILE.

       READ-STOCK.
           OPEN INPUT STOCK-FILE
           MOVE "by-no.out" TO LIST-NAME
           OPEN OUTPUT LIST-FILE
           MOVE 0 TO STOCK-NO
           START STOCK-FILE KEY IS >= STOCK-NO
           PERFORM LIST-RECORDS
           CLOSE LIST-FILE
           MOVE "by-name.out" TO LIST-NAME
           OPEN OUTPUT LIST-FILE
           MOVE LOW-VALUES TO STOCK-NAME
           START STOCK-FILE KEY IS >= STOCK-NAME
           PERFORM LIST-RECORDS
           CLOSE LIST-FILE
           CLOSE STOCK-FILE.

       LIST-RECORDS.
           PERFORM UNTIL STOCK-STATUS NOT = "00" AND NOT = "02"
               READ STOCK-FILE NEXT
               IF STOCK-STATUS = "00" OR "02"
                   WRITE LIST-RECORD FROM STOCK-RECORD
               END-IF
           END-PERFORM.
