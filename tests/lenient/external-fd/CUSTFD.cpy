      *> One file for every program of the run unit that declares it.
       FD  CUSTOMER-FILE
           IS EXTERNAL
           RECORD CONTAINS 60 CHARACTERS.
