       IDENTIFICATION DIVISION.
       PROGRAM-ID.    KESTRILX.
       AUTHOR.       KESTRIL GENERATOR.
       *>DATE-WRITTEN.  Jan 05, 2020.
       *>LAST-REVISION. Jan 07, 2020.

       *> Copies records between text files and indexed files.

       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SEQ-FILE ASSIGN TO SEQ-PATH-NAME
                  ORGANIZATION IS LINE SEQUENTIAL.

           SELECT ISAM-FILE ASSIGN TO ISAM-PATH-NAME
                  ORGANIZATION IS INDEXED
                  ACCESS MODE IS DYNAMIC
                  RECORD KEY IS CUSTOMER-ACCOUNT-NUMBER-BRANCH OF
                  ISAM-FILE
                  ALTERNATE RECORD KEY IS CUSTOMER-SALES-REGION-DISTRICT
                  OF ISAM-FILE
                  WITH DUPLICATES
                  ALTERNATE RECORD KEY IS
                  CUSTOMER-POSTAL-REGION-DISTRICT OF ISAM-FILE.

       DATA DIVISION.
       FILE SECTION.

       FD  SEQ-FILE
           .
       01  SEQ-RECORD.
                  05  CUSTOMER-ACCOUNT-NUMBER-BRANCH  PIC X(10).
                  05  CUSTOMER-SALES-REGION-DISTRICT  PIC X(4).
                  05  CUSTOMER-POSTAL-REGION-DISTRICT PIC X(8).
                  05  CUSTOMER-NAME                   PIC X(30).

       FD  ISAM-FILE
           .
       01  ISAM-RECORD.
                  05  CUSTOMER-ACCOUNT-NUMBER-BRANCH  PIC X(10).
                  05  CUSTOMER-SALES-REGION-DISTRICT  PIC X(4).
                  05  CUSTOMER-POSTAL-REGION-DISTRICT PIC X(8).
                  05  CUSTOMER-NAME                   PIC X(30).

       WORKING-STORAGE SECTION.
       01  REPLY          PIC X.
       01   SEQ-PATH-NAME PIC X(80) value "SEQ_PATH_NAME".
       01  ISAM-PATH-NAME PIC X(80) value "ISAM_PATH_NAME".
       01  RECORDS-ADDED  PIC 9(7)  VALUE ZERO.
       01  RECORDS-READ   PIC 9(7)  VALUE ZERO.
       01  SEQ-FILE-EOF   PIC X     VALUE ZERO.
       01  LOAD-OR-DUMP   PIC X(08) VALUE "DUMP    ".

       PROCEDURE DIVISION.
       000-MAINLINE SECTION.
       000-ENTRY.
           MOVE ZERO TO  RETURN-CODE.

           ACCEPT  SEQ-PATH-NAME FROM ENVIRONMENT "SEQ_PATH_NAME"
               ON EXCEPTION DISPLAY " "
               DISPLAY "Environment variable SEQ_PATH_NAME missing!"
               DISPLAY " "
               MOVE 8 TO RETURN-CODE
               STOP RUN.

           ACCEPT ISAM-PATH-NAME FROM ENVIRONMENT "ISAM_PATH_NAME"
               ON EXCEPTION DISPLAY " "
               DISPLAY "Environment variable ISAM_PATH_NAME missing!"
               DISPLAY " "
               MOVE 8 TO RETURN-CODE
               STOP RUN.

           IF  LOAD-OR-DUMP = "DUMP"
               PERFORM 100-DUMP-ROUTINE
               PERFORM 200-PRESS-ANY-KEY
               STOP RUN
           END-IF.

       *> LOAD and APPEND procedure

           OPEN INPUT SEQ-FILE.

           IF  LOAD-OR-DUMP = "APPEND"
               OPEN I-O ISAM-FILE
           ELSE
               OPEN OUTPUT ISAM-FILE
           END-IF.

       000-LOOP.
           READ SEQ-FILE RECORD
                AT END GO TO 000-EOF
           END-READ.

           IF  SEQ-RECORD = SPACES OR LOW-VALUES
               GO TO 000-LOOP.

           WRITE ISAM-RECORD FROM SEQ-RECORD.
           ADD 1 TO  RECORDS-ADDED.
           GO TO 000-LOOP.

       000-EOF.
           DISPLAY RECORDS-ADDED " records loaded to "ISAM-PATH-NAME.
           DISPLAY " ".
           CLOSE SEQ-FILE, ISAM-FILE.
           PERFORM 200-PRESS-ANY-KEY
           STOP RUN.

       100-DUMP-ROUTINE SECTION.
       100-ENTRY.
           OPEN INPUT ISAM-FILE.
           MOVE ZERO TO RECORDS-READ.
           OPEN OUTPUT SEQ-FILE.
       100-LOOP.
           MOVE SPACES TO SEQ-RECORD, ISAM-RECORD.
           READ ISAM-FILE
                AT END GO TO 100-EOF
           END-READ

           ADD  1  TO  RECORDS-READ.
           WRITE SEQ-RECORD FROM ISAM-RECORD
           GO TO 100-LOOP.

       100-EOF.
           DISPLAY RECORDS-READ " records written to "SEQ-PATH-NAME
           DISPLAY " ".
           CLOSE SEQ-FILE, ISAM-FILE.
           PERFORM 200-PRESS-ANY-KEY
           STOP RUN.

       200-PRESS-ANY-KEY SECTION.
       200-ENTRY.
           DISPLAY 'Press any key to continue'.
           ACCEPT REPLY.
