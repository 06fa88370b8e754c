; Write the first ten Fibonacci numbers
;
; Stores the Fibonacci numbers 0, 1, 1, 2, 3, 5, 8, 13, 21, 34 as bytes
; from 9000 on. B and D hold two numbers in a row, and each step stores B
; and moves on to the pair D, B + D. Change the count in MVI C for more
; numbers (up to 0E, since the 15th number, 377, no longer fits in a byte).
; The program needs no input.
; Example  9000 to 9009 hold 00 01 01 02 03 05 08 0D 15 22 (hex).
;
; Expect 9000=00,01,01,02,03,05,08,0D,15,22 A=59 B=37 D=59 C=00 H=90 L=0A

        LXI H,9000      ; where the numbers go
        MVI C,0A        ; how many numbers
        MVI B,00        ; the first number
        MVI D,01        ; the second number
NEXT:
        MOV M,B
        INX H
        MOV A,B
        ADD D           ; A = the number after D
        MOV B,D
        MOV D,A
        DCR C
        JNZ NEXT
        HLT
