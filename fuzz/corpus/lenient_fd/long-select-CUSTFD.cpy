      *> ==============================================================
      *>  CUSTMAST  file description
      *>  Fixed length, 60 bytes, standard labels
      *> ==============================================================

       FD  CUSTOMER-FILE
           BLOCK CONTAINS 0 RECORDS
           LABEL RECORDS ARE STANDARD
           RECORD CONTAINS 60 CHARACTERS
           RECORDING MODE IS F
           .
