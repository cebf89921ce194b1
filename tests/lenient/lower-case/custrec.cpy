       01  customer-record.
           05  cust-id             pic x(6).
           05  cust-name           pic x(20).
           05  cust-city           pic x(14).
           05  cust-balance        pic 9(7)v99.
           05  cust-rep            pic x(4).
           05  filler              pic x(7).
