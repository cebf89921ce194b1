           select customer-file assign to custfile
               organization is indexed
               access mode is dynamic
               record key is cust-id
               alternate record key is cust-name
                   with duplicates
               file status is cust-status.
