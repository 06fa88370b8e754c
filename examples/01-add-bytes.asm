; Add two bytes and keep the carry
;
; Adds the byte at 9000 to the byte at 9001. The sum goes to 9002 and the
; carry (00 or 01) to 9003.
; In the window, type the two bytes into the memory grid (the Data column
; beside the addresses 9000 and 9001) before you press Run.
; Example  9C + 8B = 127 (hex), so 9002 holds 27 and 9003 holds 01.
;
; Input  --mem 9000=9C,8B
; Expect 9002=27,01 A=01 B=9C CY=0

        LDA 9000        ; A = the first byte
        MOV B,A
        LDA 9001        ; A = the second byte
        ADD B           ; A = A + B, CY = the carry out of bit 7
        STA 9002        ; the sum
        MVI A,00        ; MVI leaves the flags as they are
        ACI 00          ; A = 0 + 0 + CY
        STA 9003        ; the carry
        HLT
