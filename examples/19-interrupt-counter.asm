; Count RST 7.5 interrupts while a main loop runs
;
; Needs the whole documented 8085 (CPU > Full 8085 Instruction Set in the
; window, --full-8085 for pelmora-run). The program puts a JMP to its
; handler at the RST 7.5 vector 003C (a byte there other than 00 counts as
; code), unmasks RST 7.5 alone (SIM with 0B), enables interrupts and loops
; until B reaches 3. The handler adds one to B, enables interrupts again
; and returns into the loop.
; In the window, open CPU > Interrupts... and press RST 7.5 three times
; while the program runs.
; Example  three RST 7.5 edges give B = 03.
;
; Input  --full-8085 --interrupt RST7.5@20 --interrupt RST7.5@40 --interrupt RST7.5@60
; Expect B=03 003C=C3,18,80 SP=FFF0 PC=8017

        MVI A,C3        ; JMP
        STA 003C        ; at the RST 7.5 vector
        LXI H,8018      ; the handler's address
        SHLD 003D
        MVI A,0B        ; mask set enable, 6.5 and 5.5 masked, 7.5 open
        SIM
        EI
        MVI B,00        ; the count of interrupts
LOOP:
        MOV A,B
        CPI 03
        JNZ LOOP
        HLT
        INR B           ; 8018, the handler
        EI
        RET
