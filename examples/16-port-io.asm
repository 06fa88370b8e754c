; Read two input ports and write their sum to an output port
;
; Reads a byte from port 01 and one from port 02 (IN), adds them and sends
; the sum to port 03 (OUT). A copy of the sum goes to 9000.
; In the window, type the two input bytes into the memory grid's IO Port
; column (the Data cells beside the ports 01 and 02) before you press Run.
; Port 03 then shows the sum.
; Example  25 at port 01 and 17 at port 02 give 3C at port 03 and at 9000.
;
; Input  --port 01=25 --port 02=17
; Expect 9000=3C A=3C B=25

        IN 01           ; A = the byte at port 01
        MOV B,A
        IN 02           ; A = the byte at port 02
        ADD B
        OUT 03          ; port 03 = the sum
        STA 9000
        HLT
