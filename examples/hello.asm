; Hello world for the ZX Spectrum: prints one line on the upper screen
; through the ROM and returns to BASIC.
; A tape that loads and runs it: korvan hello.asm --tap=hello.tap --tap-loader

CHAN_OPEN   EQU 1601h           ; ROM: make stream A the current channel
UPPER       EQU 2               ; stream 2 is the upper part of the screen

            ORG 8000h
start       ld a,UPPER
            call CHAN_OPEN
            ld hl,message
next        ld a,(hl)           ; a 0 byte ends the text
            or a
            ret z
            rst 10h             ; ROM: print the character in A
            inc hl
            jr next

message     DB "Hello, world!",13,0
