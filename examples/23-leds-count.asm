; Count on eight LEDs on an 8255 port, with a delay between counts
;
; The kit's LEDs hang on port B of an 8255 whose ports are 80 to 83
; (--device 8255@80). The control word 80 makes every port an output. The
; program shows 00, 01, 02 and so on up to 0F on the LEDs, and after each
; count waits in a delay loop of 1000 rounds of 24 T-states (about 7.8 ms
; at 3.072 MHz).
; In the window, attach the 8255 in the Kit settings, choose CPU > Clock >
; 1 kHz or slower and watch the LEDs count.
; Example  the LEDs count from 00 to 0F and stay at 0F.
;
; Input  --device 8255@80
; Expect B=10 PORT81=0F

        MVI A,80        ; every port an output
        OUT 83
        MVI B,00        ; the count
NEXT:
        MOV A,B
        OUT 81          ; to the LEDs
        LXI D,03E8      ; 1000 rounds
WAIT:
        DCX D
        MOV A,D
        ORA E
        JNZ WAIT
        INR B
        MOV A,B
        CPI 10
        JNZ NEXT
        HLT
