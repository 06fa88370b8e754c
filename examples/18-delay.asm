; Switch a lamp on for one second, with a delay from the Delay Designer
;
; Sends 01 to port 01 (the lamp on), waits one second, then sends 00 to
; port 01 (the lamp off). The waiting loop below the first OUT is the text
; that the Delay Designer inserts for 1000 milliseconds, unchanged. Its
; outer loop (B) runs 3 times, its inner loop (DE) A6EF times each.
; The routine takes 3076987 T-states, 1.00002 seconds on an 8085 at
; 3.077 MHz (325 ns a T-state), and the whole program 3077026 T-states.
; It changes A, B, D, E and the flags.
; The program needs no input. Run shows the timing report at the end, and
; port 01 in the memory grid's IO Port column ends at 00.
; Example  the report says 1000033.45 microsec (3077026 T-States).
;
; Expect A=00 B=00 D=00 E=00 Z=1 CY=0 T=3077026

        MVI A,01
        OUT 01          ; the lamp on

mvi b,3
dd_2:
lxi d,A6EF
dd_1:
dcx d
mov a,e
ora d
jnz dd_1
dcr b
jnz dd_2
        MVI A,00
        OUT 01          ; the lamp off
        HLT
