; Multiply two bytes by shifting and adding
;
; Multiplies the byte at 9000 by the byte at 9001 and stores the 16-bit
; product at 9002 and 9003 (low byte first). The method is long
; multiplication in binary. For each of the multiplier's 8 bits, from the
; highest down, the product is doubled (DAD H) and, when the bit is 1,
; the multiplicand is added (DAD D).
; In the window, type the two bytes into the memory grid at 9000 and 9001
; before you press Run.
; Example  1F x 2B = 0535 (31 x 43 = 1333), so 9002 holds 35 and 9003
; holds 05.
;
; Input  --mem 9000=1F,2B
; Expect 9002=35,05 H=05 L=35 D=00 E=1F A=2B B=00

        LDA 9000
        MOV E,A
        MVI D,00        ; DE = the multiplicand
        LDA 9001        ; A = the multiplier
        LXI H,0000      ; HL = the product so far
        MVI B,08        ; 8 bits to go
NEXTBIT:
        DAD H           ; product x 2
        RLC             ; the multiplier's next bit into CY
        JNC NOADD
        DAD D           ; the bit is 1, add the multiplicand
NOADD:
        DCR B
        JNZ NEXTBIT
        SHLD 9002       ; the product, low byte first
        HLT             ; after 8 rotations A holds the multiplier again
