; Copy a string in upper case and count its characters (extended syntax)
;
; Written in the extended syntax (CPU > Extended Syntax in the window,
; --syntax extended for pelmora-run). The string is written with DB in
; double quotes and ends with a 0 byte. The subroutine UPCOPY copies it
; from HL to DE, the 0 byte included, with the letters a to z made upper
; case, and counts its characters in B.
; Example  "Pelmora 85" has 10 characters and becomes "PELMORA 85".
;
; Input  --syntax extended
; Expect 9000=50,45,4C,4D,4F,52,41,20,38,35,00 B=0A SP=FFF0 PC=8009

COPY    EQU 9000H

        LXI H,TEXT
        LXI D,COPY
        CALL UPCOPY
        HLT

; UPCOPY copies from HL to DE up to the 0 byte and counts in B
UPCOPY  MVI B,0
AGAIN   MOV A,M
        CPI 'a'
        JC STORE            ; below a
        CPI 'z'+1
        JNC STORE           ; above z
        SUI 'a'-'A'         ; a letter, made upper case
STORE   STAX D
        ORA A
        RZ                  ; the 0 byte is copied too
        INX H
        INX D
        INR B
        JMP AGAIN

TEXT    DB "Pelmora 85", 0
        END
