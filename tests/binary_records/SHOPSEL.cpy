           SELECT STOCK-FILE ASSIGN TO "stock.dat"
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS STOCK-NO
               ALTERNATE RECORD KEY IS STOCK-NAME
                   WITH DUPLICATES
               FILE STATUS IS STOCK-STATUS.
