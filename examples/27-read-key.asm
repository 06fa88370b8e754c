; Read a key of the kit's keypad and show it on a digit
;
; The keypad and the digits hang on an 8279 at C0 and C1 (--device
; 8279@C0). The program builds the segment table of the digits 0 to F at
; 9100, waits until the status says the FIFO holds a key (bits 2 to 0),
; reads it (command 40, then the data port), keeps it at 9000 and shows it
; on the leftmost digit through the table. The keys 0 to F give the bytes
; 00 to 0F.
; In the window, press a key of the Kit window's keypad while it runs.
; Example  the key 5 shows 5 and leaves 05 at 9000.
;
; Input  --device 8279@C0 --keys 5
; Expect 9000=05 DISPLAY=5

        LXI H,9100      ; the segments of 0 to F
        MVI M,3F
        INX H
        MVI M,06
        INX H
        MVI M,5B
        INX H
        MVI M,4F
        INX H
        MVI M,66
        INX H
        MVI M,6D
        INX H
        MVI M,7D
        INX H
        MVI M,07
        INX H
        MVI M,7F
        INX H
        MVI M,6F
        INX H
        MVI M,77
        INX H
        MVI M,7C
        INX H
        MVI M,39
        INX H
        MVI M,5E
        INX H
        MVI M,79
        INX H
        MVI M,71
        MVI A,00        ; 8 digits, left entry
        OUT C1
        MVI A,90        ; write from digit 0
        OUT C1
KEY:
        IN C1           ; the status
        ANI 07          ; keys in the FIFO
        JZ KEY
        MVI A,40        ; read the FIFO
        OUT C1
        IN C0           ; the key
        STA 9000
        MOV L,A         ; its segments
        MVI H,91
        MOV A,M
        OUT C0          ; on digit 0
        HLT
