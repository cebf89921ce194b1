      *> Shared with the nested programs of the customer programs.
       FD  CUSTOMER-FILE IS GLOBAL
           LABEL RECORDS ARE STANDARD
           RECORD CONTAINS 60 CHARACTERS.
