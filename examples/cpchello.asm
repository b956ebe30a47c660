; Hello world for the Amstrad CPC: prints one line through the firmware and
; returns to BASIC.
; A tape: korvan cpchello.asm --cdt=cpchello.cdt (then RUN"" on the CPC);
; a disc file: korvan cpchello.asm --amsdos=HELLO.BIN (then RUN"HELLO.BIN")

TXT_OUTPUT  EQU 0BB5Ah          ; firmware: print the character in A

            ORG 4000h
start       ld hl,message
next        ld a,(hl)           ; a 0 byte ends the text
            or a
            ret z
            call TXT_OUTPUT
            inc hl
            jr next

message     DB "Hello from Korvan!",13,10,0
