; Move a block of bytes
;
; Copies the 5 bytes from 9000 to 9004 into 9100 to 9104, one byte at a
; time, with HL pointing into the source and DE into the destination.
; Change the count in MVI C to move another number of bytes (01 to FF;
; 00 moves 256). The copy runs upwards, so a destination that starts
; inside the source block would overwrite bytes before they are copied.
; In the window, type the bytes into the memory grid from 9000 on before
; you press Run, and watch them appear in the column from 9100.
; Example  11 22 33 44 55 at 9000 appear at 9100 to 9104.
;
; Input  --mem 9000=11,22,33,44,55
; Expect 9100=11,22,33,44,55 A=55 C=00 H=90 L=05 D=91 E=05

        LXI H,9000      ; the source
        LXI D,9100      ; the destination
        MVI C,05        ; the number of bytes
NEXT:
        MOV A,M
        STAX D
        INX H
        INX D
        DCR C
        JNZ NEXT
        HLT
