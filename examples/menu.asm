; A CP/M program with two overlays, each in a file of its own.  The main
; program goes to the file named on the command line; OUTPUT starts a new
; file for each overlay, and SIZE makes every file exactly one 128-byte
; CP/M record long.  Assemble it with
;   korvan menu.asm MENU.COM
; which also writes MENU1.OVL and MENU2.OVL.

WBOOT       EQU 0               ; warm boot: back to the command processor
BDOS        EQU 5               ; entry point of the BDOS
C_WRITESTR  EQU 9               ; BDOS functions: print a string ended by "$",
F_OPEN      EQU 15              ; open the file of an FCB,
F_READ      EQU 20              ; read its next record,
F_SETDMA    EQU 26              ; set the address that records are read to
CR          EQU 13
LF          EQU 10
OVL         EQU 0180h           ; overlays run in the record after the program

            SIZE 128            ; every output file is one record long

            ORG 100h
start       ld a,'1'            ; run MENU1.OVL,
            call overlay
            ld a,'2'            ; then MENU2.OVL
            call overlay
            jp WBOOT

; overlay: load MENUn.OVL, n the digit in A, to OVL and run it there
overlay     ld (fcb+5),a        ; the digit of the file name
            xor a
            ld (fcb+12),a       ; start at extent 0
            ld (fcb+32),a       ; and record 0
            ld de,fcb
            ld c,F_OPEN
            call BDOS
            inc a               ; A = FFh: no such file
            ret z
            ld de,OVL
            ld c,F_SETDMA
            call BDOS
            ld de,fcb
            ld c,F_READ
            call BDOS
            or a                ; A = 0: the record has been read
            ret nz
            jp OVL              ; the overlay returns to our caller

fcb         DB 0,"MENU0   OVL"  ; drive, name and type of the file
            DS 21               ; extent, record count, allocation, record

            OUTPUT "MENU1.OVL"
            PHASE OVL           ; assembled for OVL, stored after the program
            ld de,text1
            ld c,C_WRITESTR
            jp BDOS             ; the BDOS returns to the main program
text1       DB "Overlay 1 at work",CR,LF,"$"
            DEPHASE

            OUTPUT "MENU2.OVL"
            PHASE OVL
            ld de,text2
            ld c,C_WRITESTR
            jp BDOS
text2       DB "Overlay 2 at work",CR,LF,"$"
            DEPHASE
