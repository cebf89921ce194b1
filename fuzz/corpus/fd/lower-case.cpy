       fd  customer-file,
           block contains 0 records,
           record varying from 10 to 80 characters.
