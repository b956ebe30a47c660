; Every instruction form korvan assembles, documented and undocumented, and
; every pseudo-instruction: the T-states test runs each line's bytes in
; libz80ex. Jump targets lie outside the line's own bytes.
        org 8000h
far     equ 9000h

; 8-bit loads
        macro loads8 dst
        ld dst,b
        ld dst,c
        ld dst,d
        ld dst,e
        ld dst,h
        ld dst,l
        ld dst,a
        ld dst,(hl)
        ld dst,(ix+5)
        ld dst,(iy-3)
        ld dst,12h
        ld (hl),dst
        ld (ix+1),dst
        ld (iy-1),dst
        endm
        loads8 b
        loads8 c
        loads8 d
        loads8 e
        loads8 h
        loads8 l
        loads8 a

        macro halves dst
        ld dst,ixh
        ld dst,ixl
        ld dst,iyh
        ld dst,iyl
        endm
        halves b
        halves c
        halves d
        halves e
        halves a

        macro tohalf half
        ld half,b
        ld half,c
        ld half,d
        ld half,e
        ld half,a
        ld half,34h
        endm
        tohalf ixh
        tohalf ixl
        tohalf iyh
        tohalf iyl
        ld ixh,ixl
        ld ixl,ixh
        ld ixh,ixh
        ld iyl,iyh
        ld iyh,iyl
        ld iyl,iyl

        ld (hl),56h
        ld (ix+2),56h
        ld (iy+2),56h
        ld a,(bc)
        ld a,(de)
        ld (bc),a
        ld (de),a
        ld a,(1234h)
        ld (1234h),a
        ld a,i
        ld a,r
        ld i,a
        ld r,a

; 16-bit loads
        macro loads16 pair
        ld pair,1234h
        ld pair,(1234h)
        ld (1234h),pair
        endm
        loads16 bc
        loads16 de
        loads16 hl
        loads16 sp
        loads16 ix
        loads16 iy
        ld sp,hl
        ld sp,ix
        ld sp,iy

; 16-bit load pseudo-instructions
        macro copies pair
        ld pair,bc
        ld pair,de
        ld pair,hl
        ld pair,(ix+4)
        ld pair,(iy-4)
        ld (ix+4),pair
        ld (iy-4),pair
        endm
        copies bc
        copies de
        copies hl
        ld bc,ix
        ld bc,iy
        ld de,ix
        ld de,iy
        ld ix,bc
        ld ix,de
        ld iy,bc
        ld iy,de
        ld hl,ix
        ld hl,iy
        ld ix,hl
        ld iy,hl
        ld ix,iy
        ld iy,ix
        ld ix,ix
        ld iy,iy
        ld bc,(hl)
        ld de,(hl)
        ld (hl),bc
        ld (hl),de

; LDI and LDD with operands
        macro steps op
        op a,(hl)
        op b,(hl)
        op c,(hl)
        op d,(hl)
        op e,(hl)
        op h,(hl)
        op l,(hl)
        op a,(ix+1)
        op e,(iy+1)
        op a,(bc)
        op a,(de)
        op (bc),a
        op (de),a
        op (hl),b
        op (hl),a
        op (hl),7
        op (ix+1),c
        op (iy+1),a
        op (ix+1),9
        op (iy+1),9
        endm
        steps ldi
        steps ldd
        ldi bc,(hl)
        ldi de,(hl)
        ldi bc,(ix+1)
        ldi de,(iy+1)
        ldi hl,(ix+1)
        ldi (hl),bc
        ldi (hl),de
        ldi (ix+1),bc
        ldi (iy+1),de
        ldi (ix+1),hl

; block instructions
        ldi
        ldd
        ldir
        lddr
        cpi
        cpd
        cpir
        cpdr
        ini
        ind
        inir
        indr
        outi
        outd
        otir
        otdr

; 8-bit arithmetic and logic
        macro alu op
        op b
        op c
        op d
        op e
        op h
        op l
        op a
        op a,b
        op (hl)
        op (ix+1)
        op (iy-1)
        op 12h
        op ixh
        op ixl
        op iyh
        op a,iyl
        endm
        alu add
        alu adc
        alu sub
        alu sbc
        alu and
        alu xor
        alu or
        alu cp

; 16-bit arithmetic, SUB HL,rr included
        macro alu16 op
        op hl,bc
        op hl,de
        op hl,hl
        op hl,sp
        endm
        alu16 add
        alu16 adc
        alu16 sbc
        alu16 sub
        add ix,bc
        add ix,de
        add ix,ix
        add ix,sp
        add iy,bc
        add iy,de
        add iy,iy
        add iy,sp

        macro steps8 op
        op b
        op c
        op d
        op e
        op h
        op l
        op a
        op (hl)
        op (ix+1)
        op (iy-1)
        op ixh
        op ixl
        op iyh
        op iyl
        op bc
        op de
        op hl
        op sp
        op ix
        op iy
        endm
        steps8 inc
        steps8 dec

; fixed encodings
        ccf
        cpl
        daa
        di
        ei
        exa
        exx
        halt
        neg
        nop
        rla
        rlca
        rld
        rra
        rrca
        rrd
        scf
        reti
        retn
        im 0
        im 1
        im 2

; exchange, input and output, stack
        ex de,hl
        ex af,af'
        ex af
        ex (sp),hl
        ex (sp),ix
        ex (sp),iy
        in a,(12h)
        in b,(c)
        in c,(c)
        in d,(c)
        in e,(c)
        in h,(c)
        in l,(c)
        in a,(c)
        in f,(c)
        in (c)
        out (12h),a
        out (c),b
        out (c),c
        out (c),d
        out (c),e
        out (c),h
        out (c),l
        out (c),a
        out (c),0
        push bc
        push de
        push hl
        push af
        push ix
        push iy
        pop bc
        pop de
        pop hl
        pop af
        pop ix
        pop iy
        push af,bc,de,hl,ix,iy
        pop af,bc,de,hl,ix,iy

; jumps, calls, returns
        macro conditional cond
        jp cond,far
        call cond,far
        ret cond
        endm
        conditional nz
        conditional z
        conditional nc
        conditional c
        conditional po
        conditional pe
        conditional p
        conditional m
        jp far
        jp (hl)
        jp (ix)
        jp (iy)
        jp hl
        call far
        ret
        jr $+64
        jr nz,$+64
        jr z,$+64
        jr nc,$+64
        jr c,$+64
        djnz $+64
        rst 0
        rst 8
        rst 10h
        rst 18h
        rst 20h
        rst 28h
        rst 30h
        rst 38h

; bits, shifts and rotates
        macro operands op
        op b
        op c
        op d
        op e
        op h
        op l
        op a
        op (hl)
        op (ix+1)
        op (iy-1)
        endm
        macro copying op
        operands <op>
        op (ix+1),b
        op (iy+1),c
        op (ix+1),d
        op (iy+1),e
        op (ix+1),h
        op (iy+1),l
        op (ix+1),a
        endm
        copying rlc
        copying rrc
        copying rl
        copying rr
        copying sla
        copying sra
        copying sll
        copying srl
        sli b
        macro bits n
        operands <bit n,>
        copying <res n,>
        copying <set n,>
        endm
        bits 0
        bits 1
        bits 2
        bits 3
        bits 4
        bits 5
        bits 6
        bits 7

; 16-bit shift and rotate pseudo-instructions
        macro pairs op
        op bc
        op de
        op hl
        endm
        pairs rl
        pairs rr
        pairs sla
        pairs sra
        pairs sll
        pairs srl
