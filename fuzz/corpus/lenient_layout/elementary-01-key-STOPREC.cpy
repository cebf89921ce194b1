       01  STOP-ACCOUNT                PIC X(10).
