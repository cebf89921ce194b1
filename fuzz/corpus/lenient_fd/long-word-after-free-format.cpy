      >>SOURCE FORMAT FREE
FD  file description
      *>  Fixed length, 60 bytes, standard labels
      *> ======================================TION                                CUSTFD
000020ÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿÿ FD  CUSTOMER-FILE        CUSTOMER-FILE
    RECORD CONTAINS 60 CHARACTERS.
