; Subtract two 16-bit numbers with SUB and SBB
;
; Computes 5A21 - 2C7F in two steps, the low bytes with SUB and the high
; bytes with SBB, which also subtracts the borrow of the first step. Both
; numbers are loaded by the program itself (LXI D and LXI B), so it runs as
; it is. The difference goes to HL and to 9000 and 9001 (low byte first).
; Example  5A21 - 2C7F = 2DA2 (hex), so 9000 holds A2 and 9001 holds 2D.
; The low step borrows (21 - 7F), the high step does not.
;
; Expect 9000=A2,2D H=2D L=A2 A=2D CY=0

        LXI D,5A21      ; DE = the number to subtract from
        LXI B,2C7F      ; BC = the number to subtract
        MOV A,E
        SUB C           ; low bytes, CY = the borrow
        MOV L,A
        MOV A,D
        SBB B           ; high bytes, less the borrow
        MOV H,A
        SHLD 9000       ; the difference, low byte first
        HLT
