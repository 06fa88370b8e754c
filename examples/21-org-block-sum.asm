; Add a block of bytes in a program at ORG 2000H (extended syntax)
;
; Written in the extended syntax (CPU > Extended Syntax in the window,
; --syntax extended for pelmora-run). The program stands at 2000, where
; many trainer kits keep the user's programs, and names its count and its
; addresses with EQU. It adds the COUNT bytes from DATA on into DE and
; stores the 16-bit sum, low byte first, at RESULT, just after the data.
; The run starts at START, the label END names.
; Example  11 + 22 + 33 + 44 + F0 = 019A.
;
; Input  --syntax extended --mem 9000=11,22,33,44,F0
; Expect 9005=9A,01 A=9A C=00 D=90 E=05 H=01 L=9A PC=2018

COUNT   EQU 5
DATA    EQU 9000H
RESULT  EQU DATA+COUNT

        ORG 2000H
START:  LXI H,DATA
        MVI C,COUNT
        LXI D,0             // DE = the sum
NEXT:   MOV A,E
        ADD M
        MOV E,A
        JNC NOCARRY
        INR D               /* a carry into the high byte */
NOCARRY INX H
        DCR C
        JNZ NEXT
        XCHG                ; HL = the sum
        SHLD RESULT
        HLT
        END START
