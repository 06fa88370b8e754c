; Sort a list of bytes with bubble sort
;
; The number of bytes (01 to FF) is at 9000, the list follows from 9001.
; The list is sorted in place into ascending order, the bytes counting as
; unsigned numbers. Each pass compares every byte with the one after it
; and swaps the two when they are out of order, so the largest byte left
; sinks to the end. Every pass needs one comparison less than the one
; before.
; In the window, type the count and the list into the memory grid from
; 9000 on before you press Run.
; Example  38 0C A1 5F 0C E4 21 become 0C 0C 21 38 5F A1 E4.
;
; Input  --mem 9000=07,38,0C,A1,5F,0C,E4,21
; Expect 9000=07,0C,0C,21,38,5F,A1,E4 B=00 C=00

        LXI H,9000
        MOV B,M         ; B = the count
PASS:
        DCR B           ; the comparisons of this pass
        JZ DONE         ; none left, the list is sorted
        MOV C,B
        LXI H,9001
NEXT:
        MOV A,M
        INX H
        CMP M           ; a byte against the one after it
        JC INORDER
        JZ INORDER
        MOV D,M         ; out of order, swap the two
        MOV M,A
        DCX H
        MOV M,D
        INX H
INORDER:
        DCR C
        JNZ NEXT
        JMP PASS
DONE:
        HLT
