; ZX Spectrum: eight colour bars written straight into the screen's
; attributes, then the border changes colour on each of 50 frames. It calls
; no ROM routine, so it runs from a snapshot as well as from a tape.
; korvan bars.asm --sna=bars.sna  (or --z80=bars.z80, --tap=bars.tap --loader)

ATTRS       EQU 5800h           ; 24 rows of 32 attribute bytes
FRAMES      EQU 50

            ORG 8000h
start       ld hl,ATTRS
            ld c,24             ; rows
row         xor a               ; paper 0 (black) on the left
bar         ld b,4              ; each bar is 4 cells wide
cell        ld (hl),a
            inc hl
            djnz cell
            add a,8             ; the next paper colour
            cp 64
            jr nz,bar
            dec c
            jr nz,row
            ei
            ld b,FRAMES
frame       halt                ; wait for the next frame
            ld a,b
            and 7
            out (0FEh),a        ; border colour
            ld hl,frames
            inc (hl)
            djnz frame
done        jr done

frames      DB 0                ; frames counted
