       fd  customer-file
           label records are standard
           record contains 60 characters.
