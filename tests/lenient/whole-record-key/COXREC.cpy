      *> Cross-reference: each region, code and name once.
       01  COX-RECORD.
           05  COX-REGION          PIC X(4).
           05  COX-CODE            PIC X(6).
           05  COX-NAME            PIC X(10).
