; A traffic light junction on an 8255 port
;
; Two roads cross, north-south and east-west, each with a red, an amber
; and a green lamp on port A of an 8255 at 80 to 83 (--device 8255@80), as
; the lab wires them - bit 0 north-south red, bit 1 its amber, bit 2 its
; green, bit 3 east-west red, bit 4 its amber, bit 5 its green. The
; program goes twice through the four phases (0C north-south green, 0A
; amber, 21 east-west green, 11 amber), each held for a delay, and stops
; with every road at red (09).
; Example  the lamps show 0C 0A 21 11 0C 0A 21 11 09.
;
; Input  --device 8255@80
; Expect PORT80=09 C=00

        MVI A,80        ; every port an output
        OUT 83
        MVI C,02        ; two rounds
ROUND:
        MVI A,0C        ; north-south green, east-west red
        CALL SHOW
        MVI A,0A        ; north-south amber
        CALL SHOW
        MVI A,21        ; north-south red, east-west green
        CALL SHOW
        MVI A,11        ; east-west amber
        CALL SHOW
        DCR C
        JNZ ROUND
        MVI A,09        ; every road red
        OUT 80
        HLT
SHOW:
        OUT 80          ; the lamps
        LXI D,0800      ; and a delay of 2048 rounds
HOLD:
        DCX D
        MOV A,D
        ORA E
        JNZ HOLD
        RET
