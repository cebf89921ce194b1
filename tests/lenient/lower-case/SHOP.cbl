       identification division.
       program-id. custinq.
      *> looks up one customer by number and shows the record.
       environment division.
       input-output section.
       file-control.
           copy custsel.
       data division.
       file section.
           copy custfd.
           copy custrec.
       working-storage section.
       01  cust-status             pic xx.
       procedure division.
           open input customer-file
           move "C00100" to cust-id
           read customer-file
               key is cust-id
               invalid key display "NO CUSTOMER " cust-id
               not invalid key display customer-record
           end-read
           close customer-file
           stop run.
