      *> An order with up to five lines; ORD-HEADER is its first three
      *> fields together.
       01  ORDER-RECORD.
           05  ORD-NUMBER          PIC X(8).
           05  ORD-CUSTOMER        PIC X(6).
           05  ORD-DATE            PIC 9(8).
           05  ORD-LINE-COUNT      PIC 9.
           05  ORD-LINE            OCCURS 1 TO 5 TIMES
                                   DEPENDING ON ORD-LINE-COUNT
                                       OF ORDER-RECORD
                                   ASCENDING KEY IS ORD-ITEM
                                   INDEXED BY ORD-IX.
               10  ORD-ITEM        PIC X(4).
               10  ORD-QUANTITY    PIC 9(3).
       66  ORD-HEADER RENAMES ORD-NUMBER THRU ORD-DATE.
       66  ORD-WHO RENAMES ORD-CUSTOMER.
