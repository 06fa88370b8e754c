; Look up a seven-segment code in a table
;
; Converts the decimal digit at 9000 (00 to 09) into the code that lights
; it on a seven-segment display (segment a in bit 0 up to segment g in
; bit 6, a 1 lights the segment), and stores the code at 9001.
; The program first writes the table of the ten codes to 9100 to 9109. The
; look-up then adds the digit to the table's start address (DAD D) and
; reads the byte found there.
; In the window, type the digit into the memory grid at 9000 before you
; press Run.
; Example  the digit 04 has the code 66 (segments b, c, f and g).
;
; Input  --mem 9000=04
; Expect 9100=3F,06,5B,4F,66,6D,7D,07,7F,6F 9001=66 A=66 H=91 L=04

        LXI H,9100      ; the table, one code for each digit
        MVI M,3F        ; 0
        INX H
        MVI M,06        ; 1
        INX H
        MVI M,5B        ; 2
        INX H
        MVI M,4F        ; 3
        INX H
        MVI M,66        ; 4
        INX H
        MVI M,6D        ; 5
        INX H
        MVI M,7D        ; 6
        INX H
        MVI M,07        ; 7
        INX H
        MVI M,7F        ; 8
        INX H
        MVI M,6F        ; 9

        LDA 9000        ; the digit
        MOV E,A
        MVI D,00        ; DE = the digit
        LXI H,9100
        DAD D           ; HL = the digit's place in the table
        MOV A,M         ; its code
        STA 9001
        HLT
