; A staircase on a DAC for the scope
;
; A DAC hangs on port A of an 8255 at 80 to 83 (--device 8255@80). The
; program climbs from 00 to FF in six steps of 33 - 00, 33, 66, 99, CC, FF
; - holding each for 100 rounds of a delay loop, twice, and stops at the
; top step.
; In the window, open the Kit window's scope on port 80 and press Run.
; Example  the DAC goes 00 33 66 99 CC FF twice.
;
; Input  --device 8255@80
; Expect PORT80=FF C=00

        MVI A,80        ; every port an output
        OUT 83
        MVI C,02        ; two staircases
CLIMB:
        MVI A,00        ; the bottom step
STEP:
        OUT 80
        MVI B,64        ; hold it for 100 rounds
HOLD:
        DCR B
        JNZ HOLD
        CPI FF          ; the top step
        JZ TOP
        ADI 33          ; the next step
        JMP STEP
TOP:
        DCR C
        JNZ CLIMB
        HLT
