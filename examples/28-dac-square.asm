; A square wave on a DAC for the scope
;
; A DAC (a DAC0800 on the lab's board) hangs on port A of an 8255 at 80 to
; 83 (--device 8255@80). The program writes FF and 00 to it in turn,
; holding each for 100 rounds of a delay loop, four periods in all, and
; stops with the DAC at 00.
; In the window, open the Kit window's scope on port 80 and press Run.
; Example  the DAC goes FF 00 FF 00 FF 00 FF 00.
;
; Input  --device 8255@80
; Expect PORT80=00 C=00

        MVI A,80        ; every port an output
        OUT 83
        MVI C,04        ; four periods
PERIOD:
        MVI A,FF        ; high
        OUT 80
        CALL HOLD
        MVI A,00        ; low
        OUT 80
        CALL HOLD
        DCR C
        JNZ PERIOD
        HLT
HOLD:
        MVI B,64        ; 100 rounds
AGAIN:
        DCR B
        JNZ AGAIN
        RET
