; Compute a factorial
;
; Computes n! for the number n at 9000 (00 to 08) and stores it as a 16-bit
; number at 9001 and 9002 (low byte first). The product starts at 1 and is
; multiplied by n, n - 1, and so on down to 2, each multiplication done by
; repeated addition (DAD). 0! and 1! are 1; 9! no longer fits in 16 bits.
; In the window, type n into the memory grid at 9000 before you press Run.
; Example  8! = 40320 = 9D80 (hex), so 9001 holds 80 and 9002 holds 9D.
;
; Input  --mem 9000=08
; Expect 9001=80,9D H=9D L=80 D=4E E=C0 B=01

        LDA 9000
        MOV B,A         ; B = the next factor
        LXI H,0001      ; HL = the product so far
NEXTFACTOR:
        MOV A,B
        CPI 02
        JC DONE         ; the factors 1 and 0 change nothing
        XCHG            ; DE = the product so far
        LXI H,0000
        MOV C,B
ADDLOOP:
        DAD D           ; HL = DE x B, by adding DE B times
        DCR C
        JNZ ADDLOOP
        DCR B
        JMP NEXTFACTOR
DONE:
        SHLD 9001       ; n!, low byte first
        HLT
