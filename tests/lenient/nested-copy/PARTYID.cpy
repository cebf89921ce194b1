           05  :PFX:-ID            PIC X(6).
