; Add two 16-bit numbers
;
; Adds the 16-bit number at 9000 and 9001 to the one at 9002 and 9003,
; each stored low byte first as the 8085 keeps them. The sum goes to 9004
; and 9005 (low byte first) and the carry (00 or 01) to 9006.
; In the window, type the four bytes into the memory grid from 9000 on
; before you press Run.
; Example  A5F0 + 7B3C = 1212C (hex), so 9004 holds 2C, 9005 holds 21
; and 9006 holds 01.
;
; Input  --mem 9000=F0,A5,3C,7B
; Expect 9004=2C,21,01 H=21 L=2C D=A5 E=F0 A=01

        LHLD 9000       ; HL = the first number (L from 9000, H from 9001)
        XCHG            ; DE = the first number
        LHLD 9002       ; HL = the second number
        DAD D           ; HL = HL + DE, CY = the carry out of bit 15
        SHLD 9004       ; the sum, low byte first
        MVI A,00
        ACI 00          ; A = CY
        STA 9006        ; the carry
        HLT
