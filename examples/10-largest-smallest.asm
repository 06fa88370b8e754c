; Find the largest and the smallest byte of a list
;
; The number of bytes in the list (01 to FF) is at 9000, the list follows
; from 9001. The largest byte goes to 9010 and the smallest to 9011. The
; bytes count as unsigned numbers, 00 to FF. B holds the largest so far,
; D the smallest, C the bytes still to look at.
; In the window, type the count and the list into the memory grid from
; 9000 on before you press Run.
; Example  the 6 bytes 45 A2 17 F0 03 88 give F0 at 9010 and 03 at 9011.
;
; Input  --mem 9000=06,45,A2,17,F0,03,88
; Expect 9010=F0,03 B=F0 D=03 C=00 H=90 L=06

        LXI H,9000
        MOV C,M         ; C = the count
        INX H
        MOV B,M         ; the first byte is both the largest
        MOV D,M         ; and the smallest so far
        DCR C
        JZ DONE         ; a list of one byte
NEXT:
        INX H
        MOV A,M
        CMP B
        JC NOTLARGER    ; A < B
        MOV B,A         ; a new largest
NOTLARGER:
        CMP D
        JNC NOTSMALLER  ; A >= D
        MOV D,A         ; a new smallest
NOTSMALLER:
        DCR C
        JNZ NEXT
DONE:
        MOV A,B
        STA 9010
        MOV A,D
        STA 9011
        HLT
