       01  PART-RECORD.
           05  PART-NUMBER         PIC X(8).
           05  PART-DESCRIPTION    PIC X(24).
           05  PART-ON-HAND        PIC 9(5).
           05  PART-BIN            PIC X(3).
       01  PART-KEY                PIC X(8).
