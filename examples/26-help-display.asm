; Show HELP on the kit's seven-segment digits through an 8279
;
; The kit's digits hang on an 8279 whose data port is C0 and whose command
; port is C1 (--device 8279@C0). The program sets eight digits with left
; entry (command 00), clears the display (D1) and waits while the status
; says the display is unavailable (bit 7), then writes from the leftmost
; digit with auto-increment (90) the segments of H, E, L and P - 76, 79,
; 38, 73 with bit 0 for segment a and bit 6 for segment g.
; Example  the digits show HELP.
;
; Input  --device 8279@C0
; Expect DISPLAY=HELP

        MVI A,00        ; 8 digits, left entry, 2-key lockout
        OUT C1
        MVI A,D1        ; clear the display and the FIFO
        OUT C1
BUSY:
        IN C1           ; the status
        ANI 80          ; display unavailable
        JNZ BUSY
        MVI A,90        ; write from digit 0, one after the other
        OUT C1
        MVI A,76        ; H
        OUT C0
        MVI A,79        ; E
        OUT C0
        MVI A,38        ; L
        OUT C0
        MVI A,73        ; P
        OUT C0
        HLT
