; Turn a stepper motor one coil at a time through an 8255
;
; The four coils of a stepper motor hang on bits 0 to 3 of port A of an
; 8255 at 80 to 83 (--device 8255@80), through the driver of the lab's
; board. The pattern 88 has one coil on in each half; rotated right it
; gives 44, 22, 11 and 88 again, so each rotation steps the motor by one
; coil. The program makes twelve steps with a delay after each and stops
; with the last coil on.
; In the window, watch the stepper dial of the Kit window turn.
; Example  port A goes 88 44 22 11 three times and stays at 11.
;
; Input  --device 8255@80
; Expect PORT80=11 A=88 B=00

        MVI A,80        ; every port an output
        OUT 83
        MVI B,0C        ; twelve steps
        MVI A,88        ; one coil on
TURN:
        OUT 80
        CALL PAUSE
        RRC             ; the next coil
        DCR B
        JNZ TURN
        HLT
PAUSE:
        PUSH PSW
        MVI C,C8        ; 200 rounds
LOOP:
        DCR C
        JNZ LOOP
        POP PSW
        RET
