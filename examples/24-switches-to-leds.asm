; Copy the switches to the LEDs through an 8255
;
; The kit's eight DIP switches hang on port A of an 8255 at 80 to 83
; (--device 8255@80) and its LEDs on port B. The control word 90 makes
; port A an input and ports B and C outputs. The program reads the switches
; once and shows them on the LEDs.
; In the window, set the switches in the Kit window before you press Run.
; Example  the switches at A5 light the LEDs A5.
;
; Input  --device 8255@80 --switches 80=A5
; Expect A=A5 PORT81=A5

        MVI A,90        ; port A in, B and C out
        OUT 83
        IN 80           ; the switches
        OUT 81          ; to the LEDs
        HLT
