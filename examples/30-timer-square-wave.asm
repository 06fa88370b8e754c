; An 8253 square wave in mode 3 that interrupts through RST 7.5
;
; Needs the whole documented 8085 (--full-8085) and an 8253 at 84 to 87
; whose counter 0 output is wired to RST 7.5 (--device
; 8253@84,out0=rst7.5). Counter 0 counts in mode 3 (control word 36) from
; 1000 (03E8), one count every two T-states, so its output is a square wave
; of 2000 T-states. The handler at the RST 7.5 vector 003C counts each
; rising edge in B. The main loop waits for five of them.
; In the window, attach the 8253 in the Kit settings with OUT0 on RST 7.5.
; Example  five periods give B = 05, after 10000 T-states and a little.
;
; Input  --full-8085 --device 8253@84,out0=rst7.5
; Expect B=05 003C=C3,24,80

        MVI A,C3        ; JMP
        STA 003C        ; at the RST 7.5 vector
        LXI H,8024      ; the handler's address
        SHLD 003D
        MVI B,00        ; the count of edges
        MVI A,0B        ; RST 7.5 alone unmasked
        SIM
        EI
        MVI A,36        ; counter 0, LSB then MSB, mode 3, binary
        OUT 87
        MVI A,E8        ; 1000, the low byte
        OUT 84
        MVI A,03        ; and the high byte
        OUT 84
WAIT:
        MOV A,B
        CPI 05
        JNZ WAIT
        HLT
        INR B           ; 8024, the handler
        EI
        RET
