; Count the bits that are 1 in a byte
;
; Counts how many of the 8 bits of the byte at 9000 are 1 and stores the
; count at 9001. RLC moves the bits one by one into CY.
; In the window, type the byte into the memory grid at 9000 before you
; press Run.
; Example  B6 is 1011 0110 in binary, five bits are 1, so 9001 holds 05.
;
; Input  --mem 9000=B6
; Expect 9001=05 A=05 B=05 C=00

        LDA 9000
        MVI B,00        ; B = the ones counted
        MVI C,08        ; C = the bits still to look at
NEXTBIT:
        RLC             ; the highest bit into CY
        JNC BITIS0
        INR B
BITIS0:
        DCR C
        JNZ NEXTBIT
        MOV A,B
        STA 9001
        HLT
