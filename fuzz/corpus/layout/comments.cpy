      * old style comment
      *> free comment
       01  R. *> trailing
           05  F PIC X.
