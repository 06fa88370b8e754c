; Divide one byte by another by repeated subtraction
;
; Divides the byte at 9000 by the byte at 9001. The loop subtracts the
; divisor until what is left is smaller than it, counting the subtractions.
; The quotient goes to 9002 and the remainder to 9003. A divisor of 00
; gives FF in both places.
; In the window, type the two bytes into the memory grid at 9000 and 9001
; before you press Run.
; Example  C8 / 0F (200 / 15) gives the quotient 0D (13) and the remainder
; 05, so 9002 holds 0D and 9003 holds 05.
;
; Input  --mem 9000=C8,0F
; Expect 9002=0D,05 A=0D B=0F C=0D CY=1

        LDA 9001
        ORA A           ; is the divisor 00?
        JZ BYZERO
        MOV B,A         ; B = the divisor
        LDA 9000        ; A = the dividend
        MVI C,00        ; C = the quotient
AGAIN:
        CMP B
        JC DONE         ; less than the divisor is left, that is the remainder
        SUB B
        INR C
        JMP AGAIN
DONE:
        STA 9003        ; the remainder
        MOV A,C
        STA 9002        ; the quotient
        HLT
BYZERO:
        MVI A,FF
        STA 9002
        STA 9003
        HLT
