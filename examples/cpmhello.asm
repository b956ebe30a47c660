; Hello world for CP/M 2.2: prints one line through the BDOS and goes
; back to the command processor.  Assemble as a .COM file and run it:
;   korvan cpmhello.asm HELLO.COM        A>HELLO

WBOOT       EQU 0               ; warm boot: reload the command processor
BDOS        EQU 5               ; entry point of the BDOS
C_WRITESTR  EQU 9               ; BDOS function 9: print a string ended by "$"
CR          EQU 13
LF          EQU 10

            ORG 100h            ; CP/M loads and starts a .COM file at 0100h
start       ld c,C_WRITESTR
            ld de,message
            call BDOS
            jp WBOOT

message     DB "Hello, world!",CR,LF,"$"
