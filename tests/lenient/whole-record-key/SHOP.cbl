       IDENTIFICATION DIVISION.
       PROGRAM-ID. COXWALK.
      *> Lists the cross-reference along each of its keys.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           COPY COXSEL.
       DATA DIVISION.
       FILE SECTION.
           COPY COXFD.
           COPY COXREC.
       WORKING-STORAGE SECTION.
       01  COX-STATUS             PIC XX.
       01  WALK-KEY                PIC X(12).
       01  WALK-END                PIC X.
       PROCEDURE DIVISION.
           OPEN INPUT COX-FILE
           MOVE "COX-RECORD" TO WALK-KEY
           MOVE LOW-VALUES TO COX-RECORD
           START COX-FILE KEY IS NOT LESS THAN COX-RECORD
               INVALID KEY DISPLAY WALK-KEY "|START " COX-STATUS
               NOT INVALID KEY PERFORM LIST-RECORDS
           END-START
           MOVE "COX-NAME" TO WALK-KEY
           MOVE LOW-VALUES TO COX-RECORD
           START COX-FILE KEY IS NOT LESS THAN COX-NAME
               INVALID KEY DISPLAY WALK-KEY "|START " COX-STATUS
               NOT INVALID KEY PERFORM LIST-RECORDS
           END-START
           CLOSE COX-FILE
           STOP RUN.
       LIST-RECORDS.
           MOVE "N" TO WALK-END
           PERFORM UNTIL WALK-END = "Y"
               READ COX-FILE NEXT RECORD
                   AT END MOVE "Y" TO WALK-END
                   NOT AT END DISPLAY WALK-KEY "|" COX-RECORD
               END-READ
           END-PERFORM.
