           05  ADDR-CITY           PIC X(14).
