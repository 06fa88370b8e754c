; Call a subroutine that keeps the caller's registers on the stack
;
; The subroutine SUM adds C bytes from the address in HL and returns the
; sum in A. It saves BC and HL on the stack (PUSH) and restores them
; before it returns (POP, RET), so the caller's registers are unchanged.
; The main program calls it twice, for the 4 bytes from 9000 and for the 4
; bytes from 9004, and stores the sums at 9010 and 9011.
; The stack starts at FFF0. CALL pushes the return address and PUSH the
; registers, so the stack grows down from FFEF to FFEA. Popped bytes stay
; in memory. After the run FFEA to FFEF hold what the second call left
; there, from the bottom up L and H (04 90), C and B (04 00) and the
; return address 8013 (13 80). Add a memory column from FEF0 to see them.
; In the window, type the eight bytes into the memory grid from 9000 on
; before you press Run.
; Example  01+02+03+04 = 0A and 10+20+30+40 = A0, so 9010 holds 0A and
; 9011 holds A0.
;
; Input  --mem 9000=01,02,03,04,10,20,30,40
; Expect 9010=0A,A0 FFEA=04,90,04,00,13,80 A=A0 C=04 H=90 L=04 SP=FFF0 PC=8016

        LXI H,9000      ; 8000  the first block
        MVI C,04        ; 8003  its length
        CALL SUM        ; 8005  returns to 8008
        STA 9010        ; 8008
        LXI H,9004      ; 800B  the second block
        MVI C,04        ; 800E
        CALL SUM        ; 8010  returns to 8013
        STA 9011        ; 8013
        HLT             ; 8016

; SUM adds C bytes from HL on, the sum in A. BC and HL are kept.
SUM:
        PUSH B          ; the caller's B and C
        PUSH H          ; the caller's H and L
        XRA A           ; A = 0
SUMLOOP:
        ADD M
        INX H
        DCR C
        JNZ SUMLOOP
        POP H           ; back in the opposite order
        POP B
        RET
