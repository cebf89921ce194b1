       01  ORDER-RECORD.
           05  ORD-NUMBER          PIC X(8).
           05  ORD-CUSTOMER        PIC X(6).
           05  ORD-DATE            PIC 9(8).
           05  ORD-LINE-COUNT      PIC 99.
           05  ORD-NOTE            PIC X(40).
