       FD  CUSTOMER-FILE
           COPY RECSIZE.
