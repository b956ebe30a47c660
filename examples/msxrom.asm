; MSX cartridge: a 16 KiB ROM in page 1 (4000h-7FFFh). At start-up the
; BIOS finds the "AB" header and calls INIT, which prints a line through
; the BIOS and copies it to RAM at C000h, then stays there.
; The ROM file: korvan msxrom.asm msxrom.rom

CHPUT       EQU 00A2h           ; BIOS: print the character in A
MARK        EQU 0C000h          ; RAM in page 3, where the line is copied

            ORG 4000h
            DB "AB"             ; cartridge header
            DW init             ; INIT
            DW 0, 0, 0          ; no CALL statements, device or BASIC text
            DS 6, 0             ; reserved

init        ld hl,message
next        ld a,(hl)           ; a 0 byte ends the text
            or a
            jr z,copy
            call CHPUT
            inc hl
            jr next
copy        ld hl,message
            ld de,MARK
            ld bc,length
            ldir
done        jr done             ; a game would run here, never returning

message     DB "Hello from Korvan!",13,10,0
length      EQU $-message

            DS 8000h-$, 0FFh    ; the ROM is 16 KiB
