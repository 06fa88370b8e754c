; Add two four-digit BCD numbers with DAA
;
; Each number has four decimal digits, two to a byte, the low pair first.
; The first number is at 9000 and 9001, the second at 9002 and 9003. The
; sum goes to 9004 and 9005 and its fifth digit (0 or 1) to 9006.
; ADD and ADC add in binary; DAA right after each turns the byte back into
; two decimal digits and sets CY when they pass 99.
; In the window, type the four bytes into the memory grid from 9000 on
; before you press Run.
; Example  8475 + 3869 = 12344, so 9004 holds 44, 9005 holds 23 and 9006
; holds 01.
;
; Input  --mem 9000=75,84,69,38
; Expect 9004=44,23,01 A=01

        LDA 9000        ; the low digit pair of the first number
        MOV B,A
        LDA 9002        ; the low digit pair of the second number
        ADD B           ; 75 + 69 = DE in binary
        DAA             ; 44, carry 1 (75 + 69 = 144)
        STA 9004
        LDA 9001        ; the high digit pairs
        MOV B,A
        LDA 9003
        ADC B           ; 84 + 38 + 1 = BD in binary
        DAA             ; 23, carry 1 (84 + 38 + 1 = 123)
        STA 9005
        MVI A,00
        ACI 00          ; A = the last carry
        STA 9006
        HLT
