      *> Account master: one record per account, with its quarters'
      *> totals and up to three notes.
       01  ACCOUNT-RECORD.
           05  ACCT-ID             PIC X(6).
           05  ACCT-NAME           PIC X(20).
           05  ACCT-BALANCE        PIC S9(7)V99 COMP-3.
           05  ACCT-LIMIT          PIC 9(5)V99  PACKED-DECIMAL.
           05  ACCT-VISITS         PIC 9(4)     COMP.
           05  ACCT-SCORE          PIC S9(4)    COMP-5.
           05  ACCT-RATE           PIC S9V9(4)  SIGN LEADING SEPARATE.
           05  ACCT-DELTA          PIC S9(3).
           05  FILLER              PIC X(2).
           05  ACCT-OPENED.
               10  OPENED-YEAR     PIC 9(4).
               10  OPENED-MONTH    PIC 99.
           05  ACCT-CODE           PIC X(4).
           05  ACCT-CODE-NUMBER    REDEFINES ACCT-CODE PIC 9(4).
           05  ACCT-QUARTER        PIC S9(5)V99 COMP-3 OCCURS 4.
           05  ACCT-FLAG           PIC X OCCURS 3.
               88  FLAG-SET        VALUE "Y".
           05  ACCT-NOTE-COUNT     PIC 9.
           05  ACCT-NOTE OCCURS 0 TO 3 DEPENDING ON ACCT-NOTE-COUNT.
               10  NOTE-DATE       PIC 9(8).
               10  NOTE-AMOUNT     PIC S9(3)V99 COMP-3.
