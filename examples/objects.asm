; Moving objects: a structure describes one object, a macro moves one
; coordinate and bounces it off the edge of the screen, and two modules
; keep the code and the data apart.  Assemble with the label table in the
; listing and a symbol file:
;   korvan -l -s objects.asm

COUNT       EQU 3               ; objects in the table
WIDTH       EQU 248             ; 256 pixels less the width of a sprite
HEIGHT      EQU 184             ; 192 lines less the height of a sprite

            STRUCT obj          ; one object
x           byte                ; position
y           byte
dx          byte 1              ; velocity, added every frame
dy          byte 1
            ENDS

; step pos, vel, limit: pos += vel for the object at IX; when that leaves
; the screen, reverse the velocity and step back instead
            MACRO step pos, vel, limit
            ld a,(ix+pos)
            add a,(ix+vel)
            cp limit
            jr c,.inside
            ld a,(ix+vel)
            neg
            ld (ix+vel),a
            add a,(ix+pos)
.inside     ld (ix+pos),a
            ENDM

            ORG 8000h

            MODULE mover
update      ld ix,table.objects ; move every object one step
            ld b,COUNT
.next       step obj.x, obj.dx, WIDTH
            step obj.y, obj.dy, HEIGHT
            ld de,obj
            add ix,de
            djnz .next
            ret
            ENDMODULE

            MODULE table
objects
ship        obj 10,20,2         ; fast to the right, dy left at 1
rock        obj 100,50,-1
            obj 200,150,-1,-1   ; an object without labels
            ENDMODULE
