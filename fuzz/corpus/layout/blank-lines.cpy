

       01  R.

           05  F PIC X.
   
