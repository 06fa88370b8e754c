; Compare two blocks of bytes
;
; Compares the 6 bytes from 9000 with the 6 bytes from 9010. When all are
; equal, 9020 gets 00. At the first difference, 9020 gets FF, and 9021 and
; 9022 get the address of the differing byte in the first block (low byte
; first); HL holds that address too.
; In the window, type the two blocks into the memory grid before you press
; Run.
; Example  50 45 4C 4D 4F 52 against 50 45 4C 4D 4F 41 (the texts PELMOR
; and PELMOA) differ in the sixth byte, so 9020 holds FF and 9021 and 9022
; hold 05 90, the address 9005.
;
; Input  --mem 9000=50,45,4C,4D,4F,52 --mem 9010=50,45,4C,4D,4F,41
; Expect 9020=FF,05,90 A=FF C=01 H=90 L=05 D=90 E=15 Z=0

        LXI H,9000      ; the first block
        LXI D,9010      ; the second block
        MVI C,06        ; the number of bytes
NEXT:
        LDAX D
        CMP M
        JNZ DIFFER
        INX H
        INX D
        DCR C
        JNZ NEXT
        MVI A,00        ; every byte is equal
        STA 9020
        HLT
DIFFER:
        MVI A,FF
        STA 9020
        SHLD 9021       ; where the blocks differ
        HLT
