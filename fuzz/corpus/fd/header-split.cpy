       FD

           CUSTOMER-FILE
           LABEL RECORDS ARE STANDARD.
