; Subtract one byte from another and keep the borrow
;
; Subtracts the byte at 9001 from the byte at 9000, with HL pointing at
; the bytes in turn. The difference goes to 9002 and the borrow (00 or 01)
; to 9003. A borrow means the second byte was the larger one, and the
; difference is then negative, in two's complement (DB stands for -25).
; In the window, type the two bytes into the memory grid at 9000 and 9001
; before you press Run.
; Example  35 - 5A = -25 (hex), so 9002 holds DB and 9003 holds 01.
;
; Input  --mem 9000=35,5A
; Expect 9002=DB,01 A=01 H=90 L=03 CY=0

        LXI H,9000      ; HL points at the first byte
        MOV A,M
        INX H
        SUB M           ; A = A - the second byte, CY = the borrow
        INX H
        MOV M,A         ; 9002 = the difference
        MVI A,00
        RAL             ; A = the borrow, shifted in from CY (CY becomes 0)
        INX H
        MOV M,A         ; 9003 = the borrow
        HLT
