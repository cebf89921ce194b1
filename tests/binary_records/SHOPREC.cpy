       01  STOCK-RECORD.
           05  STOCK-NO            PIC 9(4) COMP.
           05  STOCK-QTY           PIC S9(4) COMP.
           05  STOCK-COUNT         PIC 9(4) COMP-5.
           05  STOCK-PRICE         PIC S9(3)V99 COMP-3.
           05  STOCK-NAME          PIC X(10).
