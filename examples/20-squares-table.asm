; Look up a square in a table laid out with DB (extended syntax)
;
; Written in the extended syntax (CPU > Extended Syntax in the window,
; --syntax extended for pelmora-run). The squares of 0 to 15 stand in a
; table of DB bytes after the code; the program reads the number at 9000,
; keeps its low four bits, looks its square up and stores it at 9001.
; Numbers with a T suffix are decimal, the others hexadecimal.
; Example  the square of 0C (12) is 144, that is 90.
;
; Input  --syntax extended --mem 9000=0C
; Expect 9001=90 A=90 D=00 E=0C H=80 L=1D PC=8010

NUMBER  EQU 9000H
SQUARE  EQU NUMBER+1

        LDA NUMBER          ; the number
        ANI 0FH             ; 0 to 15
        MOV E,A
        MVI D,0
        LXI H,SQUARES
        DAD D               ; HL = the square's place in the table
        MOV A,M
        STA SQUARE
        HLT
SQUARES DB 0, 1, 4, 9, 16T, 25T, 36T, 49T
        DB 64T, 81T, 100T, 121T, 144T, 169T, 196T, 225T
        END
