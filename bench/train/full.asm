; Korvan benchmark source, variant full, seed 7
; 8000 lines, 160 labels

; constants
kb0: equ 83
kb1: equ 0x27
kb2: equ 66h
kb3: equ 10100111b
kb4: equ $0D
kb5: equ 19
kb6: equ 8Ah
kb7: equ 0x19
kb8: equ 94
kb9: equ 96h
kb10: equ 15
kb11: equ 130
kb12: equ 55
kb13: equ $0A
kb14: equ 23
kb15: equ 112
kw0: equ $01B0*4
kw1: equ 302
kw2: equ 03E9h
kw3: equ $0183
kw4: equ $08E1
kw5: equ 1754
kw6: equ 0102h
kw7: equ $0D4A
kw8: equ 2332
kw9: equ 523
kw10: equ kw9+3373
kw11: equ 03A2h
kw12: equ 2599
kw13: equ 2585
kw14: equ 0963h
kw15: equ 0F39h
kd0: equ 8
kd1: equ 74
kd2: equ 75
kd3: equ 51
kd4: equ 7
kd5: equ 29
kd6: equ 6
kd7: equ 72
; macros
	macro copy_block src,dst,len
	ld hl,src
	ld de,dst
	ld bc,len
	ldir
	endm
	macro delay count
	ld b,count
1	djnz 1B
	endm
	macro add_a_to_hl
	add a,l
	ld l,a
	adc a,h
	sub l
	ld h,a
	endm
	macro store_word addr,value
	ld hl,value
	ld (addr),hl
	endm
	macro fill_mem addr,cnt,val
	ld hl,addr
	ld b,cnt
	ld a,val
1	ld (hl),a
	inc hl
	djnz 1B
	endm

	org $1000
rand_0:
	jr rand_0
	rra
	dec c		; advance pointer
	ld a,i
	dec ix		; advance pointer
	ld (hl),kb15
	word update_95
	ld c,h
	rrca
	jp rand_0
	dec h
	set 3,h
	defb 10110010b,112,'V',00h,kb2,kb3+50
	inc hl		; select the bank
	pop de
; fetch the byte
	ld r,a
	jr rand_0
; save state
	dw update_95,line_29,sort_69
	inc (ix-5)
	jr rand_0
	inc (ix-124)
	djnz rand_0
	ld h,e
	rrc (ix+115)
	inc (iy+51)
	ld iy,rand_0
	res 5,d
	ld e,e
	ld de,(0A760h)		; update the counter
; fetch the byte
	ld a,(rand_0)
	set 4,a
	im 1
	dec bc
	ld d,b
	ld b,(hl)
	ld (iy+68),kb1
	ld d,1100111b
	ld ix,(rand_0)		; set up registers
	jr c,rand_0
	add hl,sp
	byte 47h,$1B,82h,%11000011,kb9,'S'		; check for end
	xor (hl)
	ld a,(de)
; select the bank
	jr z,5F
	ld a,(hl)
5	inc hl
	ld (hl),15h
	ld (iy+126),a
	jr read_1
	ex (sp),iy
	inc ix		; main loop
	or (ix+62)
; next entry
	inc (ix+121)
	ld b,60
5	add a,c
	djnz 5B
	dw rand_0,update_95,rand_0
	byte "Player two",13,10,0
	ld (ix-22),kb9-kb0
	word update_95,rand_0
	ld l,d
	inc b
	or (hl)
	xor (ix+50)
	ld bc,joy_38+kw2
	ld a,l
	ld (hl),d
	byte "Press any key"
	jr read_1
	ld h,c
	ld (hl),kb8*2/3
	call update_95
	sla e
	sub 0AFh
	ldi
	add ix,sp
	dec l
	bit 4,e
	db "Options",'!'		; select the bank
	dz "Score: "
	ld (kw0),ix
	bit 4,(ix)
	ld (hl),h		; copy the block
	ld (buffer_86+31),a		; test the bit
	ld c,e
read_1:
	add hl,de		; copy the block
	inc (hl)
	outd
	ld r,a
	inc ix
	copy_block rand_0,update_95,update_95
	pop iy
	dec d
	cp 40
	ld e,$9E
	store_word update_95,62D4h
	dec a
	adc hl,bc
	rrc d
	ld (35874),a
	db "Paused",'!'
	otdr
	out (c),a
	rrc (ix-101)
	ld e,h
	adc a,(hl)
	adc hl,de
	res 1,(hl)
	sub (ix+kd3)
	jp z,rand_0
	im 1
	inc (hl)
	add_a_to_hl
	ld i,a
	sla a
	ld a,r
	ld d,$68
	daa		; main loop
	jr read_1
	im 2
	call pixel_20
	and (hl)
; update the counter
	add hl,de
	ld a,b
	sbc a,b
	res 5,c
	ld b,e
	db 198,kb5,kb7,kb6,kb5+145,11001100b,183,98
	ld (update_95),a
	ld e,(hl)
	inc b
	ld r,a
	sbc a,(hl)
	add ix,bc
	jr nz,6F
	inc a
6	inc hl
	bit 1,c
	ld l,kb7		; update the counter
	ld (kw8),a
	defw border_14,key_78,rand_0
	jp m,update_95
	ld (iy+95),0BCh
	add a,(hl)
	jp (iy)
	pop af
	ld (ix),c		; update the counter
	inc hl
	ret
; compute offset
	sbc a,(hl)
	ld (iy+113),kb15
	ld (ix-61),53
	ld h,kb13
	add a,(ix-112)
	ex af,af'
	ld b,d
	byte kb8,111,'K',$78,0x51,199,0F0h
; set up registers
	out (kb12),a
	ld b,29
3	rlca
	djnz 3B
	dw rand_0
input_2:	dz "Score: "

	res 4,(ix+kd3)
	ld hl,0x18C8
	dz "Try again"
	inc (ix+23)
	add ix,ix
	ld b,(ix+88)
	jr nc,input_2
	defb '9',kb10
	or d
	rla
	ld (update_95+5),ix
	ld iy,rand_0+kw8
	ret c
	rld
	out (10100111b),a
	byte "Well done",0
	ex de,hl
	bit 6,(ix)
	ld (de),a		; wait for interrupt
	or (ix+58)
	and e
	push af
; test the bit
	jr nc,input_2
	adc hl,bc
	pop bc
	ld h,(iy-106)
	defb "GAME OVER",13,10,0
	ld (0E0E9h),hl
	add ix,sp
	byte "Sound off",0
	call rand_0
	ex af,af'
	ld hl,5F2Ch
	xor (iy-22)
	dw (read_1-rand_0)/2,(read_1-rand_0)/2
	ld a,231
	ldd
	scf
	ld (rand_0),ix
	inc (hl)
	jr timer_3
	scf
	add hl,bc
	jr timer_3
	jp z,update_95
	ld hl,(update_95+47)
	ld hl,(rand_0)
	dec (iy+126)
	sbc a,a
	call rand_0
	ld (ix+96),h
	jp $+3
	jr z,1F
	xor 0ffh
1	inc hl
	ld e,a
	ld a,%10000100

; main loop
	inc sp
; select the bank
	defb "Press any key",'!'
	ld b,l
	bit 2,(ix+kd3)
	srl l
	ret
	ld l,b		; set up registers
	jp $+3		; copy the block
	ret
	dw update_95
	ex af,af'
	jp update_95
	rlca
; restore state
	ld (7F01h),sp
	ld d,d
	set 2,d
	ret
	call update_95
	or (ix+2)
	ld bc,rand_0
	inc c
	pop hl
	ld e,d
	sbc a,(hl)
	inc b
	jp (iy)
	ld e,a
	ld d,c
	ld h,d
	defm "Press any key",13,10,0
	ld e,(ix-61)
	ld (hl),$0E		; store the result
	delay 10b
	ld sp,ix
timer_3:
	ld l,kb14+184
	ld b,(hl)
	set 1,(ix+115)
	ld l,d
	ld ix,(kw8)
	ld sp,ix
	dec (hl)
	byte "Player two"
	sub 94h
	byte "Sound on",13,10,0
	rrd
	set 2,a
	pop bc
	push de
	ld (ix-89),e
	rlc e
	bit 2,(hl)		; update the counter
	sla (hl)
	jr c,6F
	neg
6	inc hl
	bit 7,(ix-35)		; next entry
	ld d,d
	ld d,0EDh
	bit 4,e
	ld b,e
	ld c,(hl)
	or (ix-14)
	ld (update_95+42),a
	fill_mem update_95,kb7*2/3,kb0
	inc sp
	ld bc,(0B427h)
	jp rand_0
	dec b
	jr write_4
	rept 6
	adc hl,sp
	add ix,ix
	endr
	jp rand_0
	cpl
	ex af,af'
	dec c
	dec d
	cp (hl)
	ld c,h		; update the counter
	ld sp,update_95+kw3
	sbc a,kb8
	out (c),a
	jr write_4
	ld sp,(kw3)
	res 1,(iy+73)
	add iy,iy		; store the result
	ld (iy+111),'O'		; clear the flag
	set 3,(ix)
	ld (iy-112),'7'
	inc iy
; next entry
	ld sp,rand_0+(read_1-rand_0)/2
	ccf
	indr
	rld
write_4:
	ld e,36h
	ld (update_95),bc
	ld c,c
	ld (ix+105),kb4
	ld b,c
	dec l		; clear the flag
	ld (hl),d
	db "Joystick",'!'		; compute offset
	jr write_4
	djnz write_4
	ld sp,hl
	ei
	inc l
	ld (de),a
	ldd
	ld (de),a
	dec sp
	sub (ix-89)

	sub 8Ah
	inc d
	cpl
	ld ($D890),ix
	ld i,a
	jr write_4
	ld bc,input_2+(timer_3-input_2)/2
	ld a,kb10+49
	jp po,update_95
	ld hl,update_95+kw14
	ld d,l
	res 7,a
	ld a,(bc)
	ld e,b
	push bc
	defs 14,10110010b
	jr write_4
	jr write_4
	jr line_5
	ld bc,fill_65+kw12
	ld (update_95),sp
	jr line_5
	ld (iy+kd2),kb8-kb7
	add_a_to_hl
	ld a,(de)
	djnz line_5
	ld (update_95),ix
	or kb4
	pop hl		; store the result
	ld (hl),b
	ld a,(rand_0)		; set up registers
	defw (timer_3-read_1)/2
	ld l,d
	jp rand_0
; select the bank
	ld l,'K'
	daa
	xor 'X'
	ld h,a
	push iy
	ds 8
	ld a,e
	or 1Ch
	sbc a,(iy)
	ret		; clear the flag
	add ix,sp
	ind
	jp m,rand_0
	bit 3,(ix+kd5)
	cp (iy+kd2)
	pop iy
	ret
	inc (ix+18)
	inc (ix-101)
	ld a,(iy+14)
	copy_block update_95,room_25,calc_40
	ld h,181
	in b,(c)
	add iy,sp		; update the counter
	jp $+3
	jp update_95
	jr line_5
	inc de
	srl h
	jp rand_0		; restore state
	inc b
	call rand_0
	ld a,i
line_5:
; store the result
	ld (rand_0),ix
	rept 4
	inc h
	or d
	endr
	cpi
	out (c),d
	add iy,iy		; clear the flag
	sla c
	ld b,kb14+104
	ld h,0x9A
	jp z,wait_58
	ld sp,rand_0+kw13
	ld (hl),a
	pop af
	bit 3,c
	jr z,6F
	inc a
6	inc hl
	jr line_5
	set 5,l
	ldir
	ld a,r
	adc hl,bc
	defb "Press any key"
	pop hl
	rst 16
	push iy
	ld (iy+92),'R'
; store the result
	daa
	pop ix
	ld d,kb11*2/3
	res 0,(hl)
	defw rand_0,rand_0,45964,(write_4-timer_3)/2
	ld (hl),l
	ld de,(update_95+28)
	db "Insert coin"
	ld r,a
	delay kb11+6
	set 2,(hl)
	ld c,d
	ld e,kb2
	call rand_0
	jr line_5

	ld (rand_0+41),bc
	ld (update_95),de
	dec d
	byte 137,18h,'X'
	ld (update_95),iy
	add hl,sp
	add hl,de
	ld (iy+50),d
	jr wait_6
	ld (iy+113),'U'
	dec (iy+97)
	ex de,hl
	rept 6
	dec l
	inc iy
	endr
	sla (iy+36)		; update the counter
	dec l
	xor (iy+109)
	ld d,d
	ld d,e
	ld (ix),l
	jp $+3
	sub h
	ld (iy+65),224
	ld (8A5Bh),hl
	ld (de),a
	ld e,(hl)
wait_6:
	ld b,107
8	srl d
	djnz 8B
	bit 7,(iy-122)
	rept 5
	add ix,de
	inc bc
	endr
	ld a,(kw14)
	ld b,218
1	rlca
	djnz 1B
	jr attr_7
	ld (update_95),a
	sbc a,(hl)
	ld (iy-23),0x82
	set 4,a
	dec c		; update the counter
	jp (hl)
	ld (ix+2),'0'
	ld a,(hl)
	ld sp,iy
	add a,63
	ld b,144
8	ldi
	djnz 8B
	ld l,(hl)
	rld
	ld e,b
	ld l,(hl)
	add hl,de
	ld a,%01110111
	push iy
	defb 149,'F',0x4C,205,kb3+85,kb9-kb2,'B'
	db "Player two"
	pop hl		; save state
	and c
	ld de,rand_0
	pop af

	ld e,'W'		; check for end
	jr wait_6
	rrc d		; compute offset
	inc sp
	ld (hl),c
	byte 1Bh
	djnz .l6
	ld (hl),56
	ld b,199
4	srl d
	djnz 4B
	push ix
	ld i,a
	rlca
; test the bit
	ld c,(hl)
.l6
	sub kb2-kb10
	dec (iy+16)
attr_7:
	ret
	ld a,(bc)
	rld
	rrd
	jr attr_7
	rept 8
	sub (ix+12)
	srl a
	endr
	byte 0FAh,kb15*2/3,99h,109,0EEh
	ld (rand_0),iy
	delay 10101010b
	ld r,a
	rld
	add a,7Dh
	or kb8*2/3		; clear the flag
	word rand_0,update_95,rand_0,60145
	db 8Fh,0Dh,kb2*2/3,'X',kb8,$FD,kb11
	cpir
	jr attr_7
	dw border_14+kw10,div_10,swap_90
	sla (hl)
	and (iy+70)
	adc a,(hl)
; copy the block
	db kb3+40,1011010b,kb3,kb12,kb10+103,172,49h
	bit 5,e		; set up registers
	jp (ix)
	ld c,7Ah
	in e,(c)
	out (c),e
	ld a,r
	ld bc,rand_0+kw2
	ex af,af'
	store_word update_95,$+82
	dec d
	cpl
	ld sp,iy
	ld d,(ix+70)
	add iy,de
	ld hl,input_2+(timer_3-input_2)/2
	scf
	ld d,kb2
	sub (hl)
	res 0,b
	rrca
	jp pe,rand_0
	cp d
	ex af,af'
	jr z,6F
	xor 0ffh
6	inc hl
	dec (iy+kd4)
	ld (hl),kb12-kb13
	add a,c
	ld e,a		; next entry
	add iy,sp
	ld d,53
	ccf
	res 0,(ix-62)
	rld
	sub e
	ld c,b
	ld ix,(rand_0)
	fill_mem irq_30,4Eh,'G'
	bit 2,h
	nop		; set up registers
	retn
	ldir
	sub c
	sub (ix+22)
	ld a,(hl)
	ld (hl),a
	jp c,rand_0		; advance pointer
	add hl,de
	ldir

	srl c
	ld d,kb11		; select the bank
	sbc hl,hl
; set up registers
	dec bc
	res 2,b
	jp z,crc_76
	rst 24
	jr joy_8
	ld l,d
	defs 13
; advance pointer
	jp (hl)
	jp update_95		; set up registers
	ld b,185
2	rlca
	djnz 2B
	defb 0xD1,%00110000,'U',kb0+100,kb7+28
joy_8:	jp (ix)
	ld a,b
	djnz joy_8
	rept 4
	set 5,c
	endr
	pop bc
	ld bc,rand_0
	ld (ix),d
	ld e,(ix-126)		; save state
	set 7,b
	xor b
.l8:
	call crc_50
	ld a,(rand_0)
	ld iy,rand_0		; store the result
	ld l,l
	jr .l8
	ld (iy+kd5),l
	sub h
	and (ix+77)
	dw update_95,kw6*4+kb6,rand_0
	ld (irq_30),a		; update the counter
	ld c,h
	dec d
	db "GAME OVER",0
	call p,update_95
	byte 110101b
	jr nz,3F
	xor 0ffh
3	inc hl
	rlca
	dec (ix-65)
	jp update_95
	push af
	rr l
	rrc e		; advance pointer
	sub (hl)
	jp nc,rand_0
	rrd
	xor (hl)
	ld l,(ix-30)
	res 3,d
	ld h,e
	jr nz,joy_8
	add iy,bc		; set up registers
	ld b,(hl)
	bit 0,b
	ld a,(rand_0)
	ld d,c
	rept 2
	res 5,(hl)
	dec c
	inc a
	endr
	sub (hl)
	ld sp,hl
	ldd
	sub 234
	inc c
	ld ix,update_95
	ld (rand_0+51),iy
	ld a,r		; main loop
	ld l,kb14+8
	dec (hl)
	ld h,e
	rept 8
	inc (hl)
	sra (hl)
	dec (iy+80)
	endr
	ld (25103),ix
	ld ix,(update_95+44)
	add a,d
	inc de
	sbc a,(iy+92)
	db "Options",0
	ld (update_95),iy
	ld (ix+kd7),d
	ds 11,214		; compute offset
	ld (hl),kb10+59
	ld hl,rand_0+kw11
	srl (ix+13)
	push hl
	ld (iy+14),$58
	dz "Insert coin"
	rrc b
	ld c,d		; next entry
	ld iy,(kw12)
	rrc l
	adc a,(iy-59)
	add a,(iy)
	ld (bc),a
	jr pixel_9
	rl (hl)
	and (hl)
	inc h
	jr z,pixel_9
pixel_9:
	out (c),c
	jr pixel_9
	or kb8
	ld ix,kw10*4+kb5
	ld a,(ix+51)
	ld ix,(kw13)
	copy_block rand_0,update_95,input_2+(line_5-input_2)/2
	rst 28h
	ld (rand_0),de
	jr pixel_9
	ld a,(iy-71)
	jr pixel_9
	ld sp,52873
	ex de,hl
	neg		; store the result
	call update_71
	jr pixel_9
	ld sp,kw7*4+kb10
	jr nc,pixel_9
	res 5,(iy-94)
; clear the flag
	dec sp
	set 6,d
	ld a,(update_95)		; advance pointer
	delay 116
	ld c,h
	push de		; store the result
	sbc a,kb2-kb1		; save state

	jr nz,div_10
	ld h,65h
	cp 'B'
	ld c,kb1
	sla (ix-6)
	add a,'Y'
	inc sp
	add hl,hl
	block 7
	ind
	ld a,r
	dec e
	ld h,e
	adc a,%10001101
	bit 7,(hl)		; store the result
	ld l,d
	rra
	jp rand_0
	inc l
	ld i,a
	res 0,(iy)		; main loop
	jr div_10
	cpl
	in c,(c)
	ld e,(hl)
	ld c,c
	byte "Loading..."
	or kb15
	res 1,(hl)
	ld e,(iy+25)
	jr nc,div_10
	sbc a,(iy+98)
	pop bc
	cp 'L'
	ld l,(hl)
	rept 2
	inc h
	endr
	ld l,(hl)
	ld l,'A'
	ld (hl),h
	ccf
; advance pointer
	bit 3,d
	dw rand_0,(joy_8-wait_6)/2,rand_0,wait_6+(attr_7-wait_6)/2
	ld hl,rand_0-39
	ccf		; store the result
	inc c
	pop iy
	dec hl
	copy_block update_95,rand_0,input_2+(write_4-input_2)/2
	ld (kw10),a
div_10:
	ld a,l
	jr div_10
	ld b,h
	inc l
	cp l
	ld h,l
	ld (update_95),a		; next entry
	ld b,236
9	ld (hl),a
	djnz 9B
	sbc hl,de		; store the result
	cp 0F7h
; check for end
	byte "Insert coin",0		; wait for interrupt
	jp p,rand_0
	ld b,'1'
	ld (hl),194
	set 5,(ix-53)
	add ix,ix
	ld hl,(update_95+38)
	adc hl,sp
	ini
	ld (update_95),iy
	rla
	and d

	dec d
	im 0
	ld (iy+112),b
	ld l,143
	ld b,98
	ld (hl),e
	dw rand_0
	ld h,l
	ld c,(hl)
	bit 5,h
	add hl,hl		; compute offset
	byte 'Y',kb9,0F5h,0C2h,'L',kb15
	ini
	db "Hello world"		; next entry
	ld (update_95),hl
	dec d
	ld hl,$+562
	jr nc,6F
	neg
6	inc hl
	jr div_10
	sub (ix+kd3)
	sbc a,(ix+95)
	store_word rand_0,rand_0+(joy_8-rand_0)/2
	rld		; check for end
	ld (ix+80),c
	out (c),h
	ld h,kb7*2/3
	ld sp,update_95+kw5
	jr nc,1F
	ld a,(hl)
1	inc hl
	ld b,(ix-117)
	ld (rand_0+9),a		; save state
	add_a_to_hl
	ld a,c
	halt
	pop af
	ld (iy-117),kb7+72
	inc sp		; save state
	defw (pixel_9-line_5)/2
	in e,(c)
	cp kb6
	jr game_11
	cp (hl)
	ld (kw9),hl
	jr game_11
	ld a,l
	im 1
	add ix,ix
	adc a,kb6
	ld (ix+51),e
	jr game_11
	ld a,(de)
	cp l
	ld b,a
	ld b,44
; fetch the byte
	ld bc,(rand_0)
	pop bc
	rst 30h
	im 1
	dec de
	ldir
	djnz game_11
game_11:
	ld a,104
; copy the block
; fetch the byte
	inc bc
	ld (bc),a
	ld l,l		; copy the block
; update the counter
	ret p
	dec (hl)
	ld d,'Y'
	ld h,b
	set 6,(hl)
	ld d,kb7+32
	ld (rand_0),iy
	ld a,e
	ld c,h
	jr z,2F
	inc a
2	inc hl
	dw (div_10-read_1)/2
	jr game_11
	ld h,kb8+128
	ld iy,(update_95+11)		; store the result
	and (hl)
	res 3,(iy+kd3)
	ld (ix),kb5+93
	ld (rand_0+24),ix
	jr move_12
	word (div_10-joy_8)/2,update_95,rand_0
	dw $B804
	dec iy
	ld (ix+kd2),kb6+62
	ld (ix+84),kb9*2/3		; advance pointer
	ld (tape_62),sp		; compute offset
	ld sp,hl
	jr move_12
	ld d,h
	ld sp,hl
	sla a
	or 0ABh
	jp nz,div_10

	in d,(c)
	ex af,af'
	jr game_11
	ld c,l
	ld c,'V'
	ex af,af'
	ld c,e		; fetch the byte

	ex (sp),hl
	in a,(0FBh)		; set up registers
	call rand_0
; main loop
	sra (hl)
	jp (ix)		; select the bank
	cp (ix-104)
	add ix,bc
	push af
	rl h
	jp $+3
	dec ix
	jp (hl)
	rst 0
; clear the flag
	pop de
	xor kb3*2/3
	defb "Level complete"
	ld c,a
move_12:	ld a,a
	inc c
	ld (hl),a
	dec c
	jp (ix)
	inc iy
	jr move_12
	ld d,d		; copy the block
	rst 10h		; select the bank
	ld a,b		; select the bank
	ld b,224
4	rlca
	djnz 4B
	jr copy_13

	ld (update_95+47),de		; test the bit
	pop af
	ret
	ld e,b
	ld (hl),c
.l12
	cp (iy-32)
	ld de,rand_0
	ld sp,ix
	ld (hl),kb13+182
; store the result
	otir
	adc a,l
	add hl,hl
	word update_95,kw13*4+kb11
	ld sp,iy
	ld (0FB38h),a
	ld b,%00101000
	add iy,bc		; next entry
	ld e,c
	ld c,h
	ld e,d		; select the bank
	ld ix,(update_95)
	or c
	ld l,(hl)
	daa		; fetch the byte
	and (ix+56)
	sbc hl,sp		; set up registers
	out (0A1h),a
	jr c,copy_13
	inc sp
	ld l,kb6
	ld d,11
	jr c,copy_13
	ld sp,hl
	ex de,hl
	byte 117
	res 4,(hl)		; wait for interrupt
	xor h
	call m,update_95
	ld sp,(831Eh)
	ld c,c

	ld (iy-128),29
	db 3Ch,'L'
	inc de
	cp (hl)
	push iy
	byte "Joystick"
copy_13:	push af
	ld a,(rand_0)
	scf
	ld h,l
	delay 0F9h
	nop
	dec e
	ld b,kb8+34
	rr h
	defb "Options",0
	otir
	ld bc,%101110111000011
; clear the flag
	ld e,c		; store the result
	set 4,c
	push de
	ld e,0ABh
	jr border_14
	ret
	ld a,(map_55)
	ld (hl),h		; set up registers
	ld e,(ix-62)
	ld (de),a
	res 3,(iy+120)
	ld bc,update_95
	ld e,l
	scf
	push bc
	defm "Insert coin",0
	xor d
; wait for interrupt
	ret pe
	sbc a,(hl)
	db 224,kb6,0x6D
	ld e,(iy+108)
	ld (iy+34),d
	dw (move_12-div_10)/2,find_56
	ld a,d
	ld (bc),a
	jr copy_13
	res 0,c
	ld sp,ix
	dec (hl)		; copy the block
	set 5,(hl)
	defs 9		; main loop
	ld b,168
7	add a,c
	djnz 7B
	byte 'H','B',243
	jr nz,copy_13
	ld (kw0),a
	ld h,l
	rst 20h
	and (ix+61)
	ld (update_95+13),a
	jr border_14
	jr border_14
	add hl,bc
	ex de,hl
	and d
	rr d
	ld (kw11),a
	add iy,sp
	rla		; advance pointer
	and 46
	dw update_95
	inc a
	ex de,hl
	ld l,(hl)
	indr
	jr border_14
	rrd
border_14:	ld e,b		; select the bank
	ld ix,($CF03)
	dec a
	inc (iy+53)
	ld e,d
; test the bit
	rst 30h
	jr c,border_14
	rlc e
	ret nz
	inc d
	jp nz,rand_0
	defw print_68,$+946
	dc "Loading..."
	ld b,h
	ccf
	bit 5,(ix+65)		; main loop
	ld l,(iy)
	ld l,a
	ini
	rla
	jp (hl)		; set up registers
	bit 7,(hl)
	call update_95		; restore state
	cpl
	ld hl,rand_0
	sub c
	defw tape_72+kw5,update_95		; store the result
	in a,(c)
	call update_95
	rl (hl)
	rst 10h
	pop af
	inc c
	ld a,(bc)
	call nz,update_95		; test the bit
	db "Insert coin",0
	dec a
	dc "Hello world"
	ex de,hl
	pop ix
	jr border_14
	ld (input_54),iy
	bit 1,(ix-29)
	bit 4,e		; compute offset
	ld (update_95+54),a
	ld (ix),a
	or d
	defw update_95,rand_0
	in a,(kb2-kb12)		; save state
	ld a,l		; main loop
	out (kb13),a
	ld a,(rand_0+58)
	add_a_to_hl
	ld (bc),a
	inc b
	jr attr_15
	ld (iy-53),'Q'
	ld (hl),d
	ld r,a
	ld (iy+31),e
	db "Joystick",'!'
	ld sp,ix		; save state
	or (hl)
	call write_4
	inc a
	ret c
	ld c,0F0h
	ld b,(hl)
	ld h,h
	ld de,0D797h
	add hl,de
	in b,(c)
	ld sp,ix
attr_15:
	ex de,hl
	ret
	store_word rand_0,input_2+(game_11-input_2)/2
	ld e,(ix-90)
	cpl
	ld hl,rand_0
	cpi
	add hl,hl
	ccf
	djnz attr_15
	ld h,kb9-kb2
	ld d,(ix+kd4)
	jr c,attr_15
	ld bc,(rand_0)
	cpl
	ld e,0x53
	djnz attr_15
	inc hl
	ld a,r
	jr attr_15
	djnz attr_15
	jp (ix)
; advance pointer
	dec bc
	ld hl,rand_0+kw8
	dw rand_0,font_27,rand_0,rand_0
	ld d,b
	dz "Sound on"
	pop hl
	ld c,d
	ld (kw3),a
	defm 66,101b,89,57
	db "Sound on"
	jr attr_15
	ld sp,rand_0+kw1		; fetch the byte
	add hl,sp
	jr nz,attr_15
	adc hl,de		; wait for interrupt
	call z,rand_0
; compute offset
	indr
	ld de,update_95		; copy the block
	sbc a,(iy+kd1)
	ld h,16
	dec (hl)		; update the counter
	dec bc
	ld h,h
	pop hl
	ret nz		; fetch the byte
	ld b,2Dh
	set 7,(iy+46)
	ld h,a
	res 5,a
	sub kb2
	cp d
	dz "Sound off"
	or (hl)
	ld (ix+122),d
	push bc
	push iy
	inc l
	ld h,a
	dec (ix+97)		; next entry
	ld d,(hl)
	ld (hl),a
	bit 6,(hl)
	ld b,131
5	srl d
	djnz 5B
	ld bc,joy_8+(pixel_9-joy_8)/2
	ld d,b
	defm 26h,$ED
	byte "Loading...",'!'
	xor 26h
	inc h
	rept 6
	inc a
	set 3,(ix+17)
	srl d
	endr
door_16:	dec (iy+70)
	db 11010000b,10111b,'Q','G',kb13,kb10,143
	pop hl		; update the counter
	defw font_83+kw10,(attr_15-line_5)/2,(copy_13-wait_6)/2		; save state
	cpl
	ld a,(hl)
	ld sp,ix		; next entry
	ccf
	adc a,b
	rept 4
	rrca
	sbc a,l
	endr
	ld sp,56755
	rrd
	cp (hl)
	daa
	ld c,a
	sbc a,(ix-79)
	delay kb1
	dz "Sound on"
	call update_95		; update the counter
	delay kb12
	ld h,1010011b
	lddr
	inc sp
	ld b,(iy+118)
	ld h,(iy+75)
	add_a_to_hl
	retn
	ld c,d
; store the result
	ei
	rld		; set up registers
	ret nc		; compute offset
	add hl,bc
	dec (hl)
	out (c),e
	dec bc
	out (c),a
	inc (hl)
	ld i,a
	rlc (hl)
	sbc hl,sp
	add iy,de
	rept 3
	sbc a,l
	rrca
	endr
	ld (rand_0),ix
	jp update_95
	dec b
	ld (crc_50),bc
	adc hl,de
	ld (update_95+47),a
	ld b,l
	push de
	ld b,190
8	inc hl
	djnz 8B
	ex (sp),hl
	rld
	ld d,kb10		; update the counter
	indr
	djnz check_17
	ds 8
; wait for interrupt
	sbc hl,bc
	set 3,c
	push hl
	byte "Player two",'!'		; store the result
	ld a,e
	bit 3,(iy+82)
	call update_95
check_17:
	ret nc
; fetch the byte
	cp b
	ld (de),a
	word rand_0
	jr nc,4F
	ld a,(hl)
4	inc hl
	bit 3,(hl)
	rlca
	bit 0,e
	pop hl
	ld (iy-67),0x9E
	bit 1,(hl)
	in a,(c)		; store the result
	call rand_0
	set 4,l
	res 5,a
	defb 'A',kb15,'J',kb10+237		; save state
	rld
	ld a,r
	inc de
	in a,(kb4)
	dec (hl)
	defs 7,0xFC
	ld e,76
	call m,update_95		; main loop
	ld (hl),d
	ld l,(hl)
	dec a
	xor '0'
	ex de,hl
	push ix		; advance pointer
	rr l
	ld d,d		; advance pointer
	set 3,(ix)
; compute offset
	add_a_to_hl
	jr .l17
	djnz .l17
	im 0
	ld (ix+kd2),44
	ld hl,update_95
	push de
.l17
	ld a,kb3+20
	jp .l17
	add_a_to_hl
	ld sp,ix
	add iy,sp
	inc sp		; copy the block
	ld (update_95),ix		; select the bank
	rrd
	ld sp,hl
	rst 16
	ld d,l
	ret
	and b
	set 1,h
	rst 28h
	res 5,e
	ld (rand_0),bc
	ld b,(ix-24)
	cpir		; set up registers
	ld (iy+64),kb14
	dec h
	ld e,a
	im 0
	ld i,a		; advance pointer
	ld b,b		; update the counter
	jr enemy_18
	add a,kb10
	ld (iy+kd5),e
	im 1
	djnz enemy_18
	jr nc,5F
	xor 0ffh
5	inc hl
	dec (hl)
	or (hl)
	ld d,(ix-92)
enemy_18:
	adc a,kb12*2/3
	scf
	adc a,(iy-91)
	ld a,(rand_0+42)
	ld a,(hl)		; store the result
	jp $+3
	inc de
	cp (hl)
	ld (rand_0),a		; clear the flag
	djnz enemy_18
	ld e,(ix-108)
	ld a,(de)		; store the result
; restore state
	ld (hl),0EEh
	dec b
	jr c,enemy_18
; main loop
	defs 12
	rept 7
	inc h
	endr
	ld sp,iy
	ld d,e
	rst 30h
	or (hl)
	ld l,79
	cp 0x8C
	inc a
	call crc_76		; restore state
	ld (hl),c
	dec ix
	sbc a,(ix+kd1)
	im 2
	push bc
	jp p,update_95
	dec hl
	ret
	inc bc
	scf
	ld l,(hl)
	ld c,(iy+36)
	ld (iy-6),h
	ld e,'5'
	xor d
	ld a,(bc)
	defw rand_0,(check_17-door_16)/2,(write_4-rand_0)/2,rand_0
	in b,(c)
	ld i,a
	ld c,kb2-kb1
	ld (bc),a
	ld a,r
	di
	in a,(1001101b)
	add hl,hl
	im 2
	xor c
	byte "Insert coin",'!'
	ret
	cp (iy-54)
	or (hl)
	rst 32		; advance pointer
	out (c),b
	ld (ix+55),kb14
	dec sp
	bit 0,(iy-50)
	inc de		; set up registers
	call check_17
	rra
	add hl,de
	rept 2
	dec a
	srl a
	res 7,b
	endr
	push bc
	pop ix
	ld h,l
	call joy_47
	sla b
	defb "Loading...",13,10,0
	ld a,(rand_0)		; next entry
	add ix,ix		; store the result
	ld d,l
	ld c,e
	copy_block rand_0,update_95,0E819h
	ret
	rlca
	add hl,sp
	res 7,d
	ld r,a
	djnz copy_19
copy_19:	adc hl,sp
	ret m
	call update_95
	dec ix
	ld bc,9581		; store the result
	xor 'F'
	in d,(c)
	fill_mem rand_0,kb14+209,3Fh
	out ('E'),a
	djnz copy_19
	ld h,0AEh		; wait for interrupt
	cpi
	db "Press any key",0
	inc ix
	add iy,de
	ld h,86
	call update_95
	defw update_95,update_95,fill_65
	dc "Hello world"
	cpl
	add hl,sp
	bit 6,(hl)
	ld a,(bc)
	im 1
	jr pixel_20
	set 4,(iy+116)
	sla c
	ld b,(hl)
	jp nc,font_27
	add ix,bc
	out (c),l
	sbc a,kb9*2/3
	xor (ix-43)
	rst 08h		; test the bit
	ld l,(iy+47)
	set 6,h
	adc a,(iy-127)		; next entry
	sub (hl)
	add ix,ix
	ld l,kb4
	jp update_95
	ld d,e
	jr c,copy_19
	ld d,kb11-kb0
	inc iy
	ex de,hl
	rld
	ld a,kb10+173
	word update_95+kw5,23117,update_95
	jr pixel_20
	defm "Score: ",0
	res 3,(iy+96)
	dec d
	call update_95
	neg
	ld a,41		; test the bit
	db "Player one",'!'
	push af
	add ix,bc
	ld sp,rand_0-%10110101		; compute offset
	rst 18h
	xor 0B2h
	jp rand_0
	ret m
	and (ix-103)
	xor 0E0h

	ex af,af'
	rlca
	sbc a,8Ah
	adc hl,bc
	ld a,(bc)
	bit 1,(hl)
	cp (hl)		; update the counter
	ld bc,update_95
pixel_20:	scf
	sbc a,(iy+kd5)
	adc a,kb12+159
	jr pixel_20
	ex (sp),iy
	in b,(c)
	or (iy)
	call p,rand_0
	daa
	adc a,0F4h
; save state
	inc (hl)
	djnz pixel_20
	ld e,(hl)		; copy the block
	sub l
	push bc
	store_word update_95,rand_0-137
	in a,(kb14)
; select the bank
	add iy,sp
; check for end
	ret po
	word (check_17-copy_13)/2
	im 1
	ld a,h
	ld c,c		; next entry
	ld de,(0A2AEh)		; save state
	rlc a
	rra
	ld hl,rand_0
	jp rand_0
	defw update_95,rand_0-%10101111
	srl d
	inc iy
	dec d
	ld h,(iy+kd5)
	jp (iy)
	ld sp,update_95
	ld b,h
	ld iy,(kw13)
	cp l
	inc sp
	rst 8
	pop hl
	push ix
	ld c,(ix+kd5)
	pop de
	djnz pixel_20
	ld h,h
	inc h
	rla
	sub (hl)
	ld ix,(rand_0)
	word rand_0,update_57,rand_0,update_95
	bit 0,c
	inc c
	ld c,kb5
	sbc a,(hl)
	jp po,rand_0
	ld d,$50
	ld (iy-112),86
	set 2,(hl)
	inc e
	ld a,(ix-76)
	ld b,64
9	inc hl
	djnz 9B
	xor kb9-kb1
	pop de
	set 6,b
	jp write_64
	ld (kw11),hl
	add a,(ix+46)
	inc bc
title_21:
	jp (ix)
	jp (iy)
	dec bc
	jp z,update_95
	jr title_21
	adc a,kb15
	db "Sound on",13,10,0
	bit 3,(iy+87)
	xor (hl)
	ld h,e
; save state
	add a,(hl)
	dec hl
	ld h,%01101110
	retn
	cp (hl)
	ld ix,0F0EFh
	cpdr
	ld a,(update_95)
	sla (iy+106)
	in e,(c)
	pop bc		; main loop
	ld a,(bc)
	dz "Sound off"
	jr title_21
	ld b,d		; test the bit
	res 7,(hl)
	im 2
	ld hl,47781
	ld bc,$+624
	ex af,af'
	ld b,69
4	srl d
	djnz 4B
	ld b,%10110000
	ld l,c
	retn		; copy the block
; clear the flag
	call rand_0
	dc "Options"
	ld (bc),a
	rrd
	set 2,(hl)
	ld a,19		; test the bit
; next entry
	ld a,h
	jp update_95
	xor (hl)
	ld d,(hl)
; advance pointer
	inc e
	inc c
	ld sp,iy
	rlca
	in a,(0xAB)
	bit 1,l
	dw map_55,rand_0+kw13,update_95,rand_0
	dw (door_16-write_4)/2,rand_0,wait_58,kw5*4+kb6
	ld c,e
	dec (iy+kd2)
	ld (kw13),de
	db "Keyboard"
	ld hl,(update_95)
	neg
	dz "High score"
	dc "Ready"
	ld a,d
	ld b,(iy+96)
	jp (iy)
	adc a,(hl)
	ld (char_48),ix
	cp 91
	add hl,sp
	cp (ix+kd2)
	dec c
	ld a,h
	ld h,46h
	add iy,iy
	call rand_0		; select the bank
	ld (iy-108),l
	ld sp,iy
	inc b
	ld sp,ix
	ex (sp),ix
	set 1,(hl)
	jr c,update_22
	ld b,a
	in a,(kb12)		; clear the flag
	and 96h
	jr c,update_22
	im 2		; select the bank
	ld a,b
update_22:
	jr nz,8F
	ld a,(hl)
8	inc hl
	ex (sp),ix		; copy the block
	db "Joystick",'!'
	ld a,d
	dz "GAME OVER"
	jp rand_0
	ld de,(rand_0)
	ld a,(hl)
	ld (iy-74),kb13+241		; select the bank
	jp rand_0
	adc a,c		; select the bank
	ld i,a
	call rand_0
	cpl
	push bc
	and (ix+26)
	and kb11-kb13		; restore state
	ld (hl),%01000111		; check for end
	jp font_66
	call text_59
	ld (rand_0),hl
	jp update_95
; main loop
	ld h,'L'
	bit 4,h
	ld (iy-122),0EEh
	xor 'A'		; test the bit
	sbc a,a
	byte "Hello world",13,10,0
	scf		; advance pointer
	ld l,h
	ld a,(rand_0)
	jp $+3
	jr c,3F
	neg
3	inc hl
	ld c,c
	res 1,(hl)
	pop de
	ex (sp),iy
	ld e,d
	in a,(c)
	out (c),c
	dc "Hello world"
	ld de,read_1+(title_21-read_1)/2
	rld
	ld b,l
	ld ix,(kw4)		; advance pointer
	or (hl)
	ld sp,hl
	and (ix+56)
	ret nz
	ld a,kb6+109
	dec c
	bit 5,l		; advance pointer
	xor d
	set 6,l
	ld sp,ix
	ld (hl),kb0*2/3
	res 7,(ix)
; check for end
	ld b,73
7	add a,c
	djnz 7B
	delay 136
	cp (hl)
	rla
	push hl
	out (c),a
	add hl,sp
	jr attr_23
	fill_mem update_95,kb0-kb1,kb13
	ld l,46h
	fill_mem rand_0,kb15*2/3,36
	ld d,kb3
	ld h,kb2
	ld hl,div_10+(border_14-div_10)/2
	ld r,a
attr_23:
	res 2,(hl)
	ld hl,0xDCA3
	ldi
	rept 3
	inc (hl)
	endr
; update the counter
	bit 0,a
.l23
	jr nz,4F
	neg
4	inc hl
	ld b,(hl)
	cp (hl)
	ld hl,(timer_67)
	ld h,(iy+57)
	ld c,kb12
	add ix,de
	inc e
	inc sp		; wait for interrupt
	djnz loop_24
	ld a,c
	jr z,attr_23
	rld
	set 2,(iy+5)
	ld a,(update_95)
	ld a,kb8*2/3
	ld sp,ix
	ld (iy+31),e
; save state
	rra
	rra
; set up registers
	ld a,(bc)
	add a,(iy+34)
	ex (sp),hl
	push hl
	defb "Loading...",0
	ld (rand_0+44),hl		; store the result
	sbc hl,bc
	and '8'
	jr nz,.l23
	ld (kw11),a
	pop bc
	ld a,c
	add ix,ix
	ld a,'T'
	sub 0x5D
	dc "Ready"		; fetch the byte
	ld (hl),c
	copy_block rand_0,rand_0,update_95
	ld sp,door_16+(check_17-door_16)/2
	dec sp
	ld (iy+69),e
	ld hl,kw8*4+kb2
	ld a,(hl)		; fetch the byte
	ld b,(hl)
	dec e
	pop af		; restore state
	ld hl,kw8*4+kb7
	sbc hl,de
	sbc a,(ix+55)
	exx
	dec hl
	include "full_inc1.asm"
font_27:
	ex de,hl
	push de
	rra
	jr font_27
	ret
	jr font_27
	ld (hl),c
	jp pe,move_41
	ld e,l
	ld b,e
	im 2
	jp c,update_95
	ld h,l
	out (c),h		; advance pointer
	djnz font_27
	rld
	ld bc,rand_0
	defb kb15-kb2,kb12*2/3,kb3-kb1,'K'
	add_a_to_hl
	add ix,bc
	adc hl,bc
	jr nc,font_27

	push af
	add hl,bc
	inc e
	and (ix+7)		; wait for interrupt
	ld (update_95),sp
	jr font_27
	jr z,font_27
; save state
	rla
	xor h
	in h,(c)
	word update_95-0x33,update_95,update_95
	ld b,e
	ld (de),a
	ld a,(rand_0)
	inc hl
	dw rand_0		; copy the block
	inc de
	call pe,update_95
	adc hl,bc
	ld a,r
	ld e,'T'
	ex af,af'
	cpdr
	jr nz,.l27
	dec bc
	db "Keyboard",13,10,0
	rrd
	adc hl,sp
	jr .l27
	sub (hl)
	ld b,220
4	rlca
	djnz 4B
	jp $+3
	cp d
	ld (iy-33),e
	add a,(hl)
	ld ix,(update_95+35)
	jp sqrt_88
	rrd		; select the bank
	ld (bc),a
	jr nz,game_28
	cpir

	ld (hl),kb1

	ld (ix-120),d
	ld r,a
	ld b,b
	ld (hl),l		; fetch the byte
	sbc a,(iy-82)
	sbc a,(hl)
	ld sp,hl		; restore state
	add a,b
	bit 1,(hl)
	rlc e
	jp pe,rand_0
	ld hl,(update_95)
	rrca
	rld
	and (iy-18)		; fetch the byte
	ld de,kw9*4+kb7
	ld e,(iy+115)
	jr .l27
	db "Options",'!'
	set 7,(hl)
	inc c
	copy_block update_95,rand_0,rand_0
	jr game_28
	add ix,sp
	rrca
.l27
	ld a,(rand_0)
	ld (hl),b
	ex de,hl
	adc a,h		; main loop
	ld (rand_0),de
game_28:	and (hl)
	jp rand_0
	dec hl
	cpdr
	word score_39
	defb "GAME OVER"

	sub c
	ld hl,kw3*4+kb11
	and h
	ld b,(iy+kd3)
	ld d,h
	xor %00101100
	ld c,d
	inc bc
	bit 5,(iy+35)
	ld c,h
	res 2,b		; test the bit
	ret po		; next entry
	dec sp
	pop de
	add hl,de		; store the result
	inc bc
	ld sp,hl

	neg
	block 14
	ld sp,0x8073
	rrca
; wait for interrupt
	word rand_0		; set up registers
	db "Loading...",'!'
	or (hl)
	adc a,kb11-kb2
	defw update_95,find_56,(font_27-title_21)/2,rand_0		; wait for interrupt
	ld h,kb2
	ret pe
	dec a
	inc hl
	ld (rand_0),de		; copy the block
	byte "Keyboard",0
	djnz game_28
	jp update_95
	call rand_0
	push iy
; compute offset
; save state
	inc de
	ld sp,ix
	rst 0
	ld c,(iy-23)
	inc de
	ld r,a		; next entry
	ld b,l
	ld b,167
4	srl d
	djnz 4B
	ld c,(hl)
	add a,b		; clear the flag
	rlc d
	defs 14,164
line_29:	ld b,d
	ld (ix-115),h
	ld (kw8),ix
	ccf
	sla d
	ld a,(kw15)
	dec bc
	adc a,11111000b
	ld b,64
3	add a,c
	djnz 3B
	jr c,8F
	ld a,(hl)
8	inc hl
	adc a,(hl)
	dec de
	copy_block rand_0,loop_24,update_95
	dc "Insert coin"
	jp m,update_95
	rr (hl)
	ld e,(iy+kd3)
	ld (iy),kb0+77
	xor kb9
	djnz irq_30
	bit 0,a
	rst 24
	res 4,e
	sbc a,(hl)
	cpl
; select the bank
	dec (hl)
	ld l,b
	sbc hl,hl
	cp (iy+kd4)
	ld (iy+kd6),'Y'
; update the counter
	inc h
	ld e,%11100000
	res 6,(ix-89)

; advance pointer
	ret
	rrc (iy)
	block 4
	push bc
	call text_59
	add hl,de
	jr line_29
	djnz irq_30
	ld b,h
	adc a,a
	dec hl
	dec (iy-125)
	bit 3,(iy)
	jr irq_30
	ei
	djnz irq_30
	delay kb8
	ld (hl),a
	ld d,e
	call update_95
	rrca
	ld (kw7),ix
	add iy,bc
	call nz,update_95		; advance pointer
	ld c,l
	jr irq_30
	djnz irq_30
	jr nc,7F
	inc a
7	inc hl
	call rand_0
	db "Ready",0
	ld a,l
	ld e,'L'
; save state
irq_30:
	im 2
	ld sp,iy
	and kb5
	ld i,a
	inc b
	ld b,48
	dec c
	scf
	dz "Level complete"
	ld (0F9BDh),bc
	add a,a
	call rand_0		; save state
; check for end
	ld a,h
	jr irq_30
	jp rand_0
	ld (hl),d		; compute offset
	sub (iy+kd5)
	bit 3,(iy+kd3)
	ld a,h
	dw update_95,(game_28-font_27)/2
	ld l,d
	ld a,(hl)
	defb "Lives left",13,10,0
	srl b
	adc a,(iy+kd5)
	ld e,184
	xor kb11
	jp m,rand_0		; store the result
	ld (hl),$0A
	pop hl
	im 2
	ldd
; save state
	lddr
	out (c),e
	jr irq_30
	dec de
; set up registers
	ld e,0BEh
	xor 33
	xor 2
	ld a,a
	ld (hl),0Ch
	ld bc,update_95+kw4
	jr disk_31
	djnz disk_31
	ld h,(iy-112)
	add hl,de
	ld (ix+63),%01100110
	jr nz,irq_30
	defs 7
	ld bc,(line_29)
	rld
	jr disk_31
	inc e
	cpl
	dec c
	ld b,76
	store_word rand_0,update_22+(sprite_26-update_22)/2
	or h
	defm '0','U',kb5*2/3,'6',214
	ld c,(iy+50)
	ld (hl),kb8+1
	ld a,(bc)		; select the bank
	copy_block div_77,update_95,kw4*4+kb3
	add a,kb12
	dec c
	defw rand_0,(door_16-timer_3)/2,crc_50,attr_7
	ld d,d
	rr (hl)		; clear the flag
	defb kb11-kb1,231,kb11-kb7
	srl (hl)
	im 1
	ld (update_95+47),a
	sra l
	ret
	rept 3
	dec bc
	and (hl)
	endr
	dec iy
	ld d,0xC9
	xor kb7
	ex de,hl
	sub 'F'
	dec (iy+85)
	ex (sp),iy
disk_31:
	xor (iy-65)
; set up registers
	jr nz,disk_31
	ld d,0xB8
	jr disk_31
	jr disk_31
	ld hl,attr_7
	jp rand_0
	dec de
	bit 2,l
	ld a,kb8
	rrc (hl)
	dec sp		; advance pointer
	neg
	ld l,(iy+67)
	cpi
	inc (hl)
	ld d,b
	call timer_3
	defm "Well done"
	out (c),h
	res 0,a
	ld hl,(rand_0)

	ld e,(ix+kd4)
	sbc hl,bc
; wait for interrupt
	jr nz,9F
	neg
9	inc hl
	ld (ix),c
	jp $+3
	db $8C
	pop de
	inc de
	ld de,(rand_0+32)
	ld c,e		; set up registers
	and (hl)
	jp update_95
	add hl,bc
	jp rand_0
	ccf
	daa
	call update_95
	dc "Ready"
	rst 16
	sbc a,(ix+87)
	ld d,(iy+kd2)
	jr key_32
	djnz disk_31
	sbc a,%11000111
	exx
	ld d,(hl)
	dec sp
	add hl,bc		; test the bit
	jr disk_31
	and 0E8h
	inc (iy)
	ld de,(wait_6)
	ld a,h		; clear the flag
	in c,(c)
	out (c),c
	ld a,(bc)

	sla (ix-82)
	rla
	inc h		; restore state
	ld c,e
	ld r,a
	out (66),a
	copy_block map_82,update_95,sprite_26+(line_29-sprite_26)/2
	ld iy,(kw13)
	push de
	ex de,hl
	sla d
	adc a,(hl)
	set 4,e
	ld l,'D'		; next entry
	rra
	ld c,b
	rld
	daa		; test the bit
	inc sp
	set 7,(iy+105)
; advance pointer
	djnz key_32
	ld a,(kw14)
	jr key_32
	ld sp,hl
	ld sp,rand_0-83
	dec b
	cpdr		; copy the block
	dw 15571,map_82,rand_0,update_95
	adc a,(hl)
	push hl
	ret
	sbc a,h
	ld hl,rand_0
	call rand_0
key_32:
	cpl
	dec (ix-124)
	ld b,27
2	rlca
	djnz 2B
	call clear_89
	dec sp
	word update_95,18309,rand_0
	add ix,ix
	dw kw13*4+kb11,disk_31,(irq_30-enemy_18)/2,update_95		; check for end
	jp rand_0
	db 'C',kb4+182,'F',0xE5
	add iy,bc
	dec a
	jp update_95
	res 4,(hl)
	ld sp,hl
	ld c,(hl)
	dec (iy+kd0)
	set 0,(ix+31)
	adc hl,de
	out (c),b
	dec l
	ld c,0x0D
	jp m,rand_0
	set 2,(ix-40)
	jr c,key_32
	inc de
	or (hl)
	ld iy,(update_95)
; copy the block
	ld (de),a
	inc a
	bit 0,(hl)
	ld ix,(update_95)		; advance pointer
	jp nc,font_83
	ld e,a
	ld (de),a
	ld d,e
	adc a,$B3		; advance pointer
	ld a,(update_95)
	ld c,b
	add iy,bc
	or kb12*2/3
	set 6,l
	ex (sp),hl
	jr buffer_33
.l32
	jp c,.l32
	ind
	jp $+3
	ld b,99
	ld b,3Eh
	add_a_to_hl
	jr key_32
	sub (ix+62)
	db kb1*2/3,64h,kb3,0AAh,59h
	or a
	ld l,e
	inc c
	ld e,kb13
buffer_33:
	defb 'K'
	add hl,de
	xor (hl)		; test the bit
	rld
	sbc a,c
	jr buffer_33
	ld (iy+122),'Q'
	rld
	set 5,h
	store_word update_95,input_54-11001000b
	ld (update_95+16),hl
	jp m,rand_0
	scf
	cp (iy+42)
	jp p,music_91
	rept 4
	set 7,h
	add a,(hl)
	endr
	ld (hl),e
	ld (ix+55),2Fh		; test the bit
	dec hl
	bit 1,b		; wait for interrupt
	jr buffer_33
	inc l
	ld a,204
	set 7,b		; copy the block
	ld hl,0F48Ah		; save state
	jr buffer_33
	ret c
	bit 7,a
	block 7,141
	bit 6,d
	ld (hl),l
	call update_95
	and (hl)
	ld e,b
	sbc a,'8'
	rrca
; update the counter
	ld (bc),a
	dw update_95+kw2,rand_0,(font_27-attr_15)/2,update_95
	im 1
	ld a,i
	db "Press any key",13,10,0
	ld e,(ix+18)		; copy the block
	cp (iy+72)
	jr border_34
	ld a,(50015)
	or (hl)
	xor (hl)
	or kb3-kb11
	ld a,kb2+133
	ld d,(hl)
	and (hl)
	rrc (iy-42)		; update the counter
	add hl,sp
	dec c		; update the counter
	add ix,sp

	defw music_91
	ld h,c
	word rand_0,rand_0+kw3
	ld (update_95+34),a
	adc a,kb15+83
	ld c,0BAh
	delay kb1
	dec ix
	ld l,kb15-kb2
	dec l
	daa
	ld a,(bc)
	ld a,(kw14)		; update the counter
	ld h,4Dh
	rrca
	add iy,sp
	db "Lives left",'!'
	ret z
	ld e,'V'
	ld d,e
	and '0'
	ld hl,rand_0+kw14		; select the bank
	ld h,e
	push ix
	rld
	and c
	ld (hl),%01111100		; advance pointer
	add hl,bc
	ld iy,kw11*4+kb9		; set up registers
	and kb15+18
	rrd		; store the result
	rld
border_34:	ld a,32h
	ld h,h
	db "Try again",13,10,0
	ret m
	jr .l34
	add ix,bc
	ld a,46h
	inc bc
	ld a,(hl)
	daa
	bit 3,h
	ld b,(hl)
	rst 40
	pop iy
	ld (update_95+59),ix
	bit 0,d
	ret
.l34:
	defw rand_0,update_22+(sprite_26-update_22)/2,update_95
	djnz .l34
	jp (iy)
	reti		; next entry
	ld (update_95+41),sp
	add_a_to_hl
	word 38925,0EB43h,rand_0
	ld a,r		; fetch the byte
	ld (iy),b
	inir
	ld c,178
	res 6,c		; select the bank
	set 4,l
; select the bank
	jr z,fill_35
	ex af,af'
	rrd
	sbc a,(iy+7)		; select the bank
	jr nc,8F
	inc a
8	inc hl
	db "Sound on",'!'
	di
	ld c,'R'
	cpdr
	ld e,'S'
	in a,(0x3B)
	add hl,hl
	ld r,a
	res 6,(iy)
; advance pointer
	inc bc
	jr .l34
	ds 16
	or a
	ld sp,hl
	add iy,iy
	ld l,239
	and (ix+kd6)
	dw rand_0+kw15		; update the counter
fill_35:
	push hl
	ld c,e
	ld b,168
5	inc hl
	djnz 5B
	inc de
	ld sp,iy
	ld b,114
6	srl d
	djnz 6B
	dec (hl)
	ld b,(hl)		; check for end
	ld h,'N'
	pop de
	sub (iy+64)
	add hl,bc
	sbc a,(hl)
	ld (ix+86),29
	bit 1,a
	db 'Z',kb8+50,0C1h,246,kb14,$87,0E7h,61
	scf
; clear the flag
	jr nz,buffer_36
	bit 7,c
	jr buffer_36
	ld b,149
4	add a,c
	djnz 4B
	db "Level complete",13,10,0
	jp (ix)
	neg
; store the result
	pop bc
	ld d,kb2
	ld (hl),e
	nop
	fill_mem rand_0,%10111001,184
	ld h,0x8E
	ld h,0x72
	jr buffer_36
	im 0
	add_a_to_hl
	in a,(0x88)
	add iy,bc
	ccf		; copy the block
	ld (ix-118),kb2
	db kb2,'4',kb8,5,111000b,kb3
	ex af,af'		; restore state
	jp p,rand_0
	djnz buffer_36
	set 4,c
	xor (hl)
	xor (iy+kd3)
	sbc a,176
	dec e
	jr buffer_36
	cp (hl)
	ld e,(hl)
; compute offset
	defw music_91,update_95,rand_0,kw8*4+kb5
	jr buffer_36
	ld h,b		; set up registers
	ld (ix+54),a
	ld d,kb2
	pop bc
	ccf
buffer_36:
	ld a,i
	dec hl
	or (hl)
	cpl
	ld a,h
; test the bit
	ld (iy-121),c
	ld (iy+kd3),kb7
	ld (iy),a		; test the bit
	call update_95
	defm "Hello world",'!'
	dec h
	push ix
	inc (hl)
	ld sp,hl
	ld h,l
	ld (hl),c
	inc bc
	inc bc
	inc bc
	byte "Options"
	ld d,(hl)
	byte "GAME OVER",0
	add a,kb7+121
	ld (iy+104),kb2+20
	jr enemy_37
	ld b,139
9	srl d
	djnz 9B
	dec d
	bit 6,l

	ret nc
	add hl,de
	rld
	dw update_95,rand_0+kw11,update_95
	copy_block rand_0,update_95,10889
	rept 6
	bit 4,l
	adc hl,bc
	endr
	rla
	scf
	neg
	add hl,hl
	ld (iy-51),l
	ld sp,rand_0
	ld r,a
	ld e,255
	cp (hl)
	sla (iy-18)
	dw update_95,wait_6+(line_29-wait_6)/2,rand_0,tape_72
	dec (ix+29)
; store the result
	out (c),h
	dec (ix)
; save state
	adc hl,hl
	and e
	sbc a,(hl)
	dec bc
	rld
	inc h		; store the result
	dw update_95
enemy_37:
	inc l
	xor (ix+30)
	or (hl)
	delay 02h
	set 3,(iy+39)
; set up registers
	ld l,a
	jr nc,6F
	neg
6	inc hl
	ld sp,rand_0-139
	add hl,sp
	ld (rand_0),ix
	out (c),h
	or (hl)
	rrc (ix)
	bit 7,(hl)
	adc hl,bc
	pop hl		; compute offset
	store_word update_95,%1110110111110001
	cpl
	rst 10h
	and 0FBh
	ex af,af'
	call rand_0
	ld c,kb5
	jr enemy_37
	ex af,af'
	otdr
	db "Score: ",0
	jp $+3
	ld (hl),kb5+207
	ld l,1000010b		; update the counter
.l37
	ld sp,820
	ld bc,update_95-0x30
	jr z,3F
	xor 0ffh
3	inc hl
	add hl,de		; copy the block
	ld l,(hl)
	rrc (ix+114)
	db "Level complete",0
	xor 20h		; save state
	ld hl,(rand_0)
	dec sp
	jr joy_38
	byte kb12-kb14
	ld a,l
	ld de,(kw2)
	ld hl,kw13*4+kb9
	ld d,d
	rr d		; select the bank
	and (ix+21)
	add a,(hl)
	in h,(c)
	ld hl,update_95
	word update_95
	ds 13,172
	ld c,kb14
	adc a,e
	ld a,kb5
	ld b,b
joy_38:
	im 1
	ld a,h
	adc a,(ix+kd4)
	inc (ix+39)
	adc a,(iy+18)
	ld de,$+1004
	ld d,e
	ccf		; update the counter
	dec (iy+kd2)
	ld (line_29),a		; clear the flag
	out (c),d
	jr joy_38
	rst 08h
	rla
	inc sp
	ld a,(de)
	ld e,7Dh
	call pe,update_95
	in a,(c)		; check for end
	ld d,l
	ld hl,(update_95)		; fetch the byte
	res 1,d
	ld e,l
	ld (ix-8),a
	ld c,e
	cp b
	ld bc,$CC5D
	ld a,c		; save state
	add hl,hl
	jp $+3
	jr c,score_39
	djnz joy_38
	pop de
	ex (sp),iy
	ld (ix-89),h		; check for end
	srl c
	ex (sp),hl
	outd
	set 5,d
	ld (iy+38),27
	ex de,hl
	set 0,a		; select the bank
	out (c),c
	add_a_to_hl
	call z,update_95
	bit 2,(hl)
	ld (kw3),iy
	ld ix,$+304

	ld h,l
	defw rand_0,kw0*4+kb1,rand_0,rand_0
	jp $+3
	inc de
	di
	ld a,(iy+kd7)
	im 1
	ld e,d
	ld bc,0F5A4h
	jr c,5F
	inc a
5	inc hl
	db "Insert coin",0
	ld hl,(update_95)
; next entry
	ld (iy+127),h
	dec ix
	ret nc
	defs 11,32h
	ld sp,ix
	db "Sound on",'!'
	ld b,15
	adc a,(hl)
	add ix,de
	djnz score_39
	ld de,update_95
score_39:
	ld (kw9),a
	rept 6
	inc hl
	rlc b
	endr
	neg
	xor (iy+36)
	rl h		; set up registers
	ld (border_84+44),a
	ld a,($515F)
	ld sp,kw4*4+kb1
	adc hl,sp		; check for end
	inc (hl)
	ld a,(rand_0)
	outi
	byte kb3
	ld b,44
2	add a,c
	djnz 2B

	ld bc,update_95+kw5
	jr nc,6F
	ld a,(hl)
6	inc hl
	ld sp,rand_0+kw9
	word update_95,rand_0,update_95,rand_0
	inc hl
	cpir
	jp (hl)
; fetch the byte
	ld de,$+632
	rept 5
	sla (hl)
	endr
	xor h
	dec c
	defm 244,112,11101100b,kb9-kb2,79h,kb0*2/3
	ex af,af'
	rst 0
	ld (iy+33),kb6-kb8
	bit 6,(ix+87)
	ld b,h
	adc hl,bc
	fill_mem update_95,kb11,kb14
	ld l,(iy+104)
	adc hl,hl
	jp nc,border_84		; check for end
	ld a,(update_95)
	push bc
	delay 'K'
	rld
	ld (bc),a
	sra e
	jr calc_40
	ld l,1110100b
; update the counter
	sbc a,d
	db kb4,'2',$C9,0C0h,237,0x5B
	and (hl)
	jp rand_0
	ld a,a
	inc iy
	djnz calc_40
	jr c,calc_40
	inc sp
	ld l,(hl)
	pop ix		; check for end
	and (hl)
	ld a,(rand_0)
	jr z,5F
	inc a
5	inc hl
	dz "Lives left"		; fetch the byte
	pop de
	dz "Hello world"
	ld (hl),h
	djnz calc_40
	rept 3
	cp 'X'
	endr
	ld l,d
	reti
	ccf
; fetch the byte
	ld de,(over_80)		; select the bank
	inc hl
	defb 0D6h,197,14
	ld sp,iy
	ld (rand_0),a
calc_40:	ld sp,ix
	rlc d
	djnz calc_40
	dw timer_3+(pixel_20-timer_3)/2
	ld a,143
	ld h,d
	ld (hl),a
	cp (hl)
	pop af
	ld (kw5),a
	ld (rand_0),a
	jp rand_0
	ld b,18
	ld (update_95+13),ix		; clear the flag
	ret m		; fetch the byte
	ld e,(iy-111)
	push ix
	ld (ix),'5'		; advance pointer
	ld (iy+kd3),e
	ld (update_95),de
; compute offset
	srl b
	ld c,kb6+76
	out (c),e
; select the bank
	cpl		; wait for interrupt
	inc a
	ex af,af'
	jr calc_40
	ld (iy-26),'Z'
	dec iy
	ld (menu_63+37),sp
	push af
; compute offset
	ld de,update_95+kw4		; set up registers
	ld bc,rand_0+kw13
	ld l,b

	or (ix+74)
	dw update_95,kw9*4+kb4,rand_0
	reti		; set up registers
	sub kb3-kb13
	ld l,%11001110
	dec sp
	inc sp
	inc (hl)
	add ix,ix
	ld c,(iy+85)
	rld
	ld sp,hl
	ld (de),a
	ld a,l
	ld b,(ix+101)
	add a,(ix+39)
	res 2,(iy)
	add ix,bc
	inc bc
	jr calc_40
	ld l,(ix)
	rl d
	ld e,0A4h
	delay 0C9h
	db "Insert coin",0
	jp po,update_95
	ld (update_95),a
	ld (ix+kd7),'W'

	ld (hl),'N'
	ld a,(mul_85+55)
	inc e
	sub h
	push af
	rla
	ld (hl),1
	rst 10h
	neg
	ld d,h
	inc d
	ld (iy+kd6),110011b
	ld h,e
	ld b,(ix+24)		; next entry
	ld b,122
	ld d,a
	jr move_41
	ld b,b
	bit 0,(ix+114)
	jr nc,move_41
	call timer_60
	scf
	dec e
	add iy,iy
	ld e,e
	or 'F'
; copy the block
; next entry
	jr nz,move_41
	copy_block update_95,rand_0,game_28+(buffer_36-game_28)/2
	ld (hl),13h
	pop hl
	push bc
	sbc hl,hl
	set 1,(hl)
	inc bc
	in h,(c)
	dec sp
move_41:
	sbc a,0xF3
	im 2
	inc (iy+31)
	sub (hl)

	dec (hl)
	add hl,sp
	pop iy
	ld l,(ix-107)		; compute offset
	xor kb9-kb0
	rlca
	add a,53
	cpd
	ld (hl),a
	adc a,$5C
	add a,(ix-31)
	in b,(c)
	ld de,(rand_0)
	rst 38h
	call update_95		; fetch the byte
	ld h,(hl)
	im 1
	exx
	ld d,(iy+122)
	and l
	ld (rand_0),a		; compute offset
	bit 7,b		; update the counter
	jp rand_0		; clear the flag
	daa
	ret
	copy_block game_11,update_95,menu_63
	ret
	add_a_to_hl
	ret		; copy the block
	rlc l
	res 4,h
	jr c,over_42
; next entry
	ld a,c
	daa
	dec b
	rrca
	ld sp,hl
	ld b,c
	bit 6,h
	ld b,l
	rept 3
	sla (hl)
	endr
	reti		; main loop
	defm 116,kb7,71,kb7*2/3,kb4,kb7-kb5,8Ah
	add_a_to_hl
	ini
	and kb2
	ld e,kb1
	ld a,(bc)
	djnz over_42
	ld bc,rand_0+kw0
	ld ix,(kw0)
	rst 10h
	or a
	ld c,113
	ld (ix+6),kb11*2/3
	dz "Press any key"
	dec h
	adc a,(ix-69)
	adc a,(hl)
	dec e
	ld sp,hl
; clear the flag
	ld sp,0xA5FB
	ld (rand_0+51),ix
	ld a,(rand_0)
	ld d,253
	bit 1,e
over_42:	xor (iy+102)
	outi		; update the counter

	ld bc,(kw10)		; advance pointer
	ld r,a
	rl l
	ld l,b
	ex af,af'
	jp (hl)		; restore state
	ld a,(kw4)
	djnz .l42
	rlca
	push bc		; save state
	ld (de),a
	ld bc,(update_95)
	ld l,a
	ld b,196
3	rlca
	djnz 3B
	ds 5
	ld d,'F'		; next entry
	ld d,(ix+126)
	dec c
	jr c,over_42
	jp z,rand_0
	ld (iy-86),h
	pop af
	ld b,d
	push bc
	ld d,(ix-81)
	dec b		; restore state
	or (iy+kd1)
	jr over_42
	inc (hl)		; set up registers
	ldir
	db 105,87h,kb1+98,56,'B','R',kb0
	halt
	halt
	jr .l42
	cp (hl)
	neg
	adc a,14
	ld e,(hl)
	add ix,ix
	pop hl
	jp m,update_87		; main loop
	ld (iy+63),kb15*2/3
	jp p,update_95
	jr c,5F
	neg
5	inc hl
	rrca
	inc hl
	halt
	db "Insert coin",'!'		; test the bit
	rlc c
	jr .l42
	ld a,l
	in a,(c)
	ld bc,rand_0
.l42:
	ld b,kb9
	ret nc
	jr disk_43
	dec de
	rlc (hl)
	ld bc,56983
	ld (rand_0+9),a
	dec de		; select the bank
	inir		; compute offset
	rept 2
	sra (ix)
	endr
	set 7,l
	add a,(hl)
disk_43:
	db "Lives left"
	dw timer_3+(copy_19-timer_3)/2
	dw update_95,update_95,update_95,menu_63
	jp z,rand_0		; main loop
	inc sp
	ld h,b
	ld l,a
	reti		; advance pointer
	ld a,(update_95+34)
	jr disk_43
	sub e
	dz "Sound off"
	ld l,$02
	ld ix,(rand_0)
	bit 5,(hl)
	db kb7+171,kb12-kb7
	ld sp,iy
	defw sqrt_88,update_95+kw13
	ld (update_95+8),a
	jp nc,rand_0
	ret
	jp update_95
	dec b
	ret po
	ld (iy+56),%00000110
	or 'U'
	rr (ix+kd3)
	set 6,(iy+126)
	inc l		; clear the flag
	inc c
	jr disk_43
	add hl,sp
	ld (update_95+41),a
	dec (hl)
	ld (div_10),hl
	ex (sp),iy
	defb "Joystick"
	jp (iy)
	out (c),e
	ld a,l
	ld d,(hl)
	jp $+3
	jr nc,disk_43
	ld (bc),a		; check for end
	ld (0xACAC),a
	rlca
	ld a,h		; advance pointer
	call rand_0		; copy the block
	xor (iy+kd1)
	set 1,(hl)
	jr score_44
	set 6,(hl)
	ld (0B54Ah),hl
	word update_95,update_95,rand_0,rand_0
	jr score_44
; advance pointer
	ld a,c
	add hl,hl		; test the bit
	set 1,e
	push iy		; set up registers
	ld i,a		; update the counter
; store the result
	add ix,bc
	rept 5
	add hl,de
	inc hl
	endr
	jr score_44
	word (joy_38-enemy_37)/2,rand_0
	byte "GAME OVER",13,10,0
	adc a,(iy)
	in d,(c)
	jr score_44
score_44:
	in a,(52h)
	call rand_0
	dec l
	rrca
	ld sp,update_95
	jr nz,9F
	neg
9	inc hl
	ret po
	ld b,64
4	ld (hl),a
	djnz 4B
	jr score_44
	rlca
	pop de		; main loop
	ret
	jp border_84
	ret
	jr score_44
	ld de,1CD8h
	ld b,87
8	rlca
	djnz 8B
	in c,(c)
	rept 6
	add ix,ix
	endr
	ld bc,$+167
	ld (iy+44),c
	ld l,d
	dec sp
; compute offset
	add iy,de
	ld (hl),kb9
	ld a,30h
	nop
	ld b,$00
	ex af,af'
	ld sp,vsync_53-0BBh
	jr z,clear_45
	ld (hl),kb4
	jr score_44
	ld c,d
	ld h,d
	dec sp
	pop af
	defb "Player one",13,10,0
	dec a
	dec e
	ld h,(ix+kd3)
	in d,(c)
	ld a,(rand_0)
	rept 4
	adc hl,bc
	endr
	defw (attr_15-pixel_9)/2,rand_0,text_59,(font_27-read_1)/2
	ld c,e		; fetch the byte
	bit 6,(hl)
	res 4,(ix+kd3)
	dec d
	sub (iy-50)
	delay 'R'
	inc sp
	dec h
	db 11000010b,'9',10011101b
	dw kw3*4+kb1,update_95
	and kb2
	rlc (ix+kd2)
	daa
	defw %100101011101110,(disk_31-line_29)/2,font_83		; select the bank
; copy the block
	res 1,(ix+kd4)
; compute offset
	ld c,kb7
	ld (kw13),de

	dec l
	jp update_95
	inc e
	pop af
	jp (iy)
	rld		; clear the flag
	jr c,clear_45
	ld (hl),d
	rst 0
	or kb13+195
	adc a,(ix-4)
	dec l
	db 20h,kb0+66,156,'I'
	add iy,sp
	ex de,hl
	xor l
	sbc a,0x7B
clear_45:
	ld b,110
2	rlca
	djnz 2B
	ld (iy-54),77
	jp $+3
	jp $+3		; test the bit
	res 4,d
; set up registers
	sub (hl)
	ld h,kb6
	inc (iy-14)
	rept 5
	bit 7,d
	adc a,96
	endr
	ld (ix+114),kb10
	defw update_95,(update_22-title_21)/2
	defw update_95,update_95,22195,(over_42-calc_40)/2
	ld d,d
	sub (iy+kd0)
	byte "Ready"
	dec d		; copy the block
	ld (update_95),sp
	add a,(ix-65)
	jp $+3
	jr clear_45
	add_a_to_hl
; check for end
	rst 18h
	ld a,i
	rld
	jr clear_45
	ld d,'Y'
	db 117,kb5,kb2
	cpd
	sbc a,h
	ld c,kb15-kb2
	ld c,(ix-31)
	ld sp,iy
	ld a,r
	ld (iy+41),a
	out (kb3*2/3),a
	ld (iy-32),b
; clear the flag
	call rand_0
	or c
	res 5,(iy-65)
	ld (ix+kd6),kb8*2/3
	ret pe
	push bc
	defw rand_0-3Dh,(div_10-timer_3)/2,kw2*4+kb4
	fill_mem rand_0,kb11,0D3h
	out (c),d
	outd
	ld (hl),8Eh
	add ix,sp		; set up registers
	word $+609		; select the bank
	ld i,a
	ld e,h
	byte "Press any key",13,10,0
	pop bc
	ld b,(ix+45)
	bit 0,(ix+kd5)
	dw (score_44-div_10)/2
	ld (de),a		; select the bank
	add a,$83
	ex (sp),ix
	ld e,$8C
	res 2,(hl)
	scf
	jr attr_46
; set up registers
	rla
	in b,(c)
	dec b
	defm "Player one",0		; main loop
	ld b,156
2	srl d
	djnz 2B
; test the bit
	rra
	rl (iy+kd3)
	rr (iy-10)
	inc hl
	set 0,e
	byte "Try again",0
	call rand_0
	rrc (iy+95)
	di
	ld c,(ix+23)		; main loop
	jr attr_46
	ld a,b
	rlca
	dw update_95,$+473,line_29		; compute offset
	adc a,(hl)
	inc hl
	dw (move_41-title_21)/2
	jp nc,rand_0
	and (hl)
	ld (iy-57),68
	ini
	sub (iy+121)
attr_46:
	set 7,l
	halt
	pop hl
	ret
	ei
	db 7Bh,kb2*2/3,kb8,kb2+128,kb7,'G',$0C
	rl l
	ld bc,$+1
	out (c),c
	ld b,92
3	srl d
	djnz 3B
	jp (ix)
	ds 13
	rlca
	jr attr_46
	ld h,0BAh
	jr attr_46
	jr attr_46
	jr attr_46
	rlc h
	ld b,l
	and (ix+61)
	res 3,h
	jp $+3
	rst 28h		; advance pointer
	jr attr_46
	db "Player two",'!'		; store the result
	jp z,rand_0
	jr nz,attr_46
	ld c,h
	ld b,d
	im 1
	add ix,de
	jr nz,attr_46
	im 0
	ldir
	cp (iy-53)
	rl (hl)
	ld sp,iy		; main loop
	inc h		; set up registers
	fill_mem update_95,$3E,kb5+147
	store_word update_95,move_41+(clear_45-move_41)/2
	reti
	ld (rand_0),de
	jp p,update_95
	ld (hl),d
	dc "High score"
	ld (ix+kd4),h
	ld sp,kw15*4+kb11
	dw (game_11-pixel_9)/2,update_95+kw5,rand_0
	dw update_95,update_95,update_95		; main loop
	ind
	ldd
	add a,(hl)
	ld l,l
	outi
	nop
	add_a_to_hl
	ld a,a
	rrd		; select the bank
	xor (iy+1)
	set 6,d
	rla
	cp kb11
	jr joy_47
	ld l,b
	jr joy_47
	out (c),b
	dec bc
	add a,h
	jp $+3
	ld (iy-29),77h
	ld c,kb9-kb10
	rlca
	out (c),a
	or (ix-3)		; set up registers
	ld e,kb8
	adc hl,bc
	ld de,(update_95)		; store the result
	dec d
	djnz joy_47
	ld h,'O'
	ld (update_95),a
	ld iy,update_95-0BEh
	rst 00h
	and kb0*2/3
joy_47:
; check for end
	rrc h
	ld a,l
	cp (iy+kd7)
	fill_mem rand_0,'P',192
	ld d,b
	word update_95
	res 0,d
	ld c,kb12
	res 0,(hl)
	inc d
	ld iy,rand_0+kw5
	ret
	jp (ix)
	jr c,joy_47
	scf
; update the counter
	ld sp,hl
	ld de,rand_0
	fill_mem rand_0,kb7,kb5
	inc bc
	im 1
; fetch the byte
	djnz joy_47
	jr joy_47
	pop bc
	ld (iy-4),%00100011
	rlc (iy+kd2)
	inc a
	ld iy,37469		; check for end
	add hl,sp
	ds 16
	dec c
	jp rand_0
	jr joy_47
	jp pe,update_95
	ex (sp),iy
	ld (de),a
	sbc a,(iy+116)
	jr joy_47
	jr joy_47
	jp (iy)
	ex (sp),iy
	add hl,de
	ret po
	dec (hl)
	add hl,sp
	ld a,kb9+40
	sub l
	rld
	inc (hl)
	dw rand_0,(calc_40-room_25)/2
	rl d
	call nc,irq_30		; clear the flag
	jr char_48
	jp (hl)
	bit 3,(ix+12)
	dec a		; save state
	ld a,(de)
	set 6,d
	inc (hl)
; copy the block
	call update_95
	ld c,a
	call update_95
	inc de
	dec ix
	jr char_48
	out (c),c
	jp c,update_95
	neg
	rept 5
	add ix,ix
	cp (hl)
	add a,h
	endr
	ld (ix+29),kb13
	fill_mem rand_0,9Dh,58
	res 6,(ix-111)		; main loop
	add hl,sp
	cp 65
	ld sp,rand_0
	indr		; clear the flag
	ret		; copy the block
; fetch the byte
	cp l
	sra (hl)
	jr char_48
	ld l,(iy+96)
	pop de
	rst 32
	set 0,a
	and %10000011
	rept 5
	daa
	add hl,bc
	endr
	dc "Keyboard"		; wait for interrupt
	inc iy
	push hl
	include "full_inc2.asm"
menu_51:
	jr menu_51
	dc "Options"
	ld a,r
	set 2,(iy+103)
	dw (room_25-game_11)/2
	ld a,i
	ld d,e
	jp z,update_95
	in d,(c)
; restore state
	ld l,(ix+31)		; update the counter
	ld b,kb6*2/3
	ld h,a
	add ix,sp
	pop hl
	inc bc
	ld a,(check_17)
	res 2,c
	inc (hl)		; compute offset
; compute offset
	rrd
	rept 7
	add ix,bc
	inc d
	set 5,(iy+kd0)
	endr
	ld sp,iy
	rst 8
	rept 5
	add hl,bc
	inc c
	ccf
	endr
	rl a
	adc hl,bc
	adc hl,sp
	in a,(c)
	rla
	sub b
	cpir
	ld a,(update_95)
	ld c,a
	halt
	rrca		; store the result
	out (c),h
	ld (iy+48),l
	dec de
	ld l,kb0*2/3

	ld (hl),14h
	ld (update_95),sp
	rst 10h
	ld sp,ix
	call pe,update_95
	ret p
	adc a,'4'		; next entry
	inc ix
; main loop
; restore state
	ld d,kb15+138
	ld b,'M'
; restore state
	res 1,(hl)
	add hl,hl
	inc sp
	add a,(hl)
	ld b,121
6	rlca
	djnz 6B
	dz "Ready"
	ret
.l51:
	ld d,'T'
	im 1
; advance pointer
	lddr
	dec d
	ld c,d
	ld b,b
	im 1
	jp $+3
	ret m
	sbc a,(iy-13)
	db "Press any key"
	ld (ix+95),156
load_52:
	dec h
	jr load_52
	bit 6,e
	ld a,(rand_0+2)
	inir
	jp update_95
	or (hl)
	dec b
	byte "Paused",'!'
	ld sp,ix
	inc a
	ld (ix-124),73		; advance pointer
	ld (iy-127),h
	sbc a,e
	push af
	ld (update_95),sp
	ret nc
	in d,(c)
	store_word rand_0,kw11*4+kb15
	ld a,(ix+kd1)
	rst 40
	call rand_0		; clear the flag
	ld h,(hl)
	ld b,kb1-kb10
	inc (hl)
	pop bc		; select the bank
	rlca
	jp menu_79		; test the bit
	defw rand_0,buffer_86,$+314,update_95
	jp wait_58
	copy_block update_95,update_95,update_95-81
	ld b,(hl)
	add iy,iy
	jr nc,8F
	inc a
8	inc hl
	set 3,(ix-20)
	cpl
	ld iy,room_25
	cp (ix+20)
	ld b,47
9	ldi
	djnz 9B
	ld (ix+71),b
	db "Score: ",13,10,0
	ld sp,hl		; wait for interrupt
	add iy,de
	jr load_52
	res 4,(hl)
	daa
	ret
	ld (iy+29),d
	djnz vsync_53
	ld a,(ix+kd6)
	byte "Joystick"

	push af
	pop af		; store the result
	dec de
	add a,(hl)
; copy the block
	res 0,(ix+kd1)
	rl e
	ld e,h
	set 4,(ix+87)
	ld sp,iy
	rl (iy+kd0)
	rlc a
; select the bank
	ld b,61
	ld (hl),b
	ld c,b
	jp rand_0
	rst 40
	byte "Hello world",'!'		; set up registers
	dec (iy+40)
	set 4,(hl)
	out (c),d
	db "Press any key"
	sla e
	defw update_95,sort_69
	db 58,kb1+170,0ADh,kb5
	res 4,(hl)
vsync_53:	jp $+3
	ld d,'6'
	add a,c
	jp update_95
	ld a,0DEh
	ld e,(ix+18)
	dw menu_51+kw9
	ld (rand_0+10),a
	jp update_95
; test the bit
	rrd		; copy the block
.l53
	dec d
	jr input_54
	ld d,30h
	rlca
	ld de,(update_95+27)
	byte "Sound off",0
	ld (rand_0+53),hl
	ld a,(de)
	sub (ix+10)
	jr input_54
	add hl,sp
	ld (iy+kd1),c
	and a
	add hl,de
	add a,h
	rr (hl)
	dec (ix+kd1)
	adc a,(iy+85)
	rept 2
	adc hl,sp
	dec c
	rrd
	endr
	and d
	sub (hl)
	outi
	ld ix,(update_95)
	res 0,h		; save state
	call rand_0
	and 4Ch		; main loop
	pop hl
	ld l,41h
	dec a
	scf
	in a,(kb7+25)
	pop hl
	db 40,46h
	dec l
	ld a,h
	res 5,a
	add hl,hl
	add hl,de		; compute offset
	delay 180
	dec (iy+kd7)
	add a,(hl)		; compute offset
; select the bank
	halt
	nop
	ex (sp),iy
	xor (iy+kd0)
	sub (hl)		; restore state
; wait for interrupt
input_54:
; main loop
	pop de
; main loop
	ret
	rrc b
	dec h		; wait for interrupt
	pop de
	sbc a,(iy-90)
	dw 49791,update_95,update_95
	ld (hl),l
	dec bc
	nop
	ld (iy-28),b
	ld bc,0x5CC8
	ld e,(ix+46)		; fetch the byte
	push af
	ld a,(bc)
	jr nz,4F
	ld a,(hl)
4	inc hl
	outi
	ld (update_95),a
	im 2		; main loop
	jr input_54
	dz "GAME OVER"
	push hl
	res 4,(hl)
	inc a
	djnz input_54

	jr input_54
	dw update_95,rand_0-232		; wait for interrupt
	res 5,h
	rept 5
	inc a
	dec e
	dec (ix+69)
	endr
	ld ix,rand_0+kw2
	sbc hl,de
	rst 24
	ld l,h
	sla (iy+13)
	ld bc,update_95
	ld r,a
	call rand_0
	defb %10000010,0x72,10100001b
	ld a,(de)
	ld c,(hl)
	ld a,(update_95)
	add hl,de
	dec (iy)
	dec l
	ex (sp),ix
	add ix,sp
	set 5,(hl)

	ld bc,update_95
	ld a,l		; compute offset
	res 6,c		; next entry
	add hl,hl
	dec hl
	ld e,a
	ld i,a
	ld (hl),kb3+78
	copy_block update_95,update_95,crc_50+(load_52-crc_50)/2
	sub (ix-40)
	defb kb6*2/3,kb1+14,kb11,kb15*2/3,'D','3',kb9

	ld a,112
	db "Well done",'!'
; test the bit
	ld e,kb8+83
	jr nz,map_55
	jr map_55
	dec c
	jr nz,4F
	xor 0ffh
4	inc hl
	dec d
	outd
	jp rand_0
	xor (iy+kd3)
	ld c,$5D
	add hl,hl
	ld c,(iy+73)
	jp nz,update_95
	bit 1,b		; next entry
	inir
map_55:
	ld b,0x25
	sla (ix+kd7)
	ld h,h
	add a,kb8		; update the counter
	ld d,kb9
	call po,update_95
	inc bc
	jp m,rand_0
	push de
	xor (hl)
	rept 3
	adc a,(hl)
	rra
	endr
	xor (hl)
	djnz map_55
	ld a,r
	ld h,b
	db "Well done",0
	ccf
	dec c
	dec (iy-20)
	sbc a,(hl)
	cp (hl)
	ld (bc),a
	im 1
	jr z,4F
	inc a
4	inc hl
	sub c		; check for end
	jr map_55
	ld (rand_0),a
	ld d,67h
	push bc
	ld a,(bc)
	set 5,(hl)
	adc a,69h
	pop bc
	ld (ix+kd0),kb3
	ld l,129
	ld sp,(buffer_33)
	jr find_56
	add hl,sp
	out (c),d
	djnz map_55
; save state
	sub $5D
	ld (de),a
	ccf
	ld a,(rand_0+12)
	dec sp
	jp m,update_95
	inc a
	ld h,h
	bit 6,(hl)
	ld a,'X'		; clear the flag
	ld e,(hl)
	ld b,a
	adc a,(hl)		; restore state

	push af
	inc iy
	adc hl,de
	ld c,l
	word kw2*4+kb6,(clear_45-move_41)/2,rand_0,(loop_24-pixel_20)/2
	set 0,h
	ld (rand_0),a
	ld de,enemy_37+kw14
	ld (ix+20),l		; save state
	ld r,a		; test the bit
	ld c,(iy+kd7)
	ld c,kb13
	ld sp,rand_0
	scf		; clear the flag
	rrc (hl)
	ret c
	set 6,a
	outi		; select the bank
	bit 6,b
	ld (ix+14),l
	jp z,rand_0
	pop hl
	daa
	res 3,(ix+kd5)
	sbc hl,de
	cpi
	ld b,123
5	inc hl
	djnz 5B
	ld bc,(kw9)
	sbc hl,de
	add a,(hl)
	sbc hl,de
	ld e,b
	cp h
	ld (iy-35),e
	ld b,37
2	rlca
	djnz 2B
	ld a,kb14
find_56:
	ld hl,$+854
	inc bc
	sbc hl,bc
	ld b,220
2	ld (hl),a
	djnz 2B
	ld a,9
	ld d,d
	ld (update_95),bc
	ld (iy),$83
	or (hl)
	dw (score_39-room_25)/2
	ld r,a
	inc a
	add ix,sp
	ds 4
; update the counter
	jr find_56
	ld a,i		; check for end
	ld b,1101100b
	rrc d
	defb "Press any key",'!'
; set up registers
	sub kb0		; clear the flag
	jr find_56
	ld d,53
	rept 5
	bit 0,(ix+118)
	res 4,(ix-7)
	rl (iy)
	endr
	jr z,find_56
	push iy
	rld
	fill_mem menu_79,2Fh,'L'
; next entry
	rst 38h
	ld (ix-11),e
	ld hl,rand_0
	ld (9052h),de
	block 4,21h
	store_word update_95,rand_0
	inc l
	jp pe,rand_0
	pop hl
	ld bc,update_95+kw10
	ld (hl),kb14
	ret
	jr update_57
	pop de
	dec bc
	out (%00101011),a
	rla
	ld d,95h
	jp m,update_95
	inc e
	sbc a,85
	jp z,rand_0
	ld a,0B9h
; next entry
	add hl,sp
update_57:	defm "Press any key"		; store the result
	rld		; clear the flag
	jr update_57
	push bc
	word update_95,rand_0,rand_0
	cp 10000001b
	rla
	jp pe,update_95
	ld d,a
	ld a,i
; save state
	ld hl,rand_0
	ld l,d
	ld sp,hl
	ld a,i		; main loop
	pop ix
	out (c),e
	ld c,kb10
	ld de,(0x4A3F)
	jr update_57
	word rand_0
	db kb2+9
	jr nz,3F
	xor 0ffh
3	inc hl
	block 11,0xAA
	ld (bc),a
	rst 0
	ccf
	ld b,kb6
	ld (ix),l
	or (ix-40)
	jr update_57
	adc hl,bc		; restore state
	rept 7
	dec (iy)
	daa
	endr
; save state
; advance pointer
	djnz update_57
	inc hl
	ld ix,0882h
	ld de,update_95-0x1D
	ret po
	neg		; update the counter
	im 0
	call po,update_95
	ex de,hl
	jr z,.l57
	bit 6,(ix+117)
	ld c,(iy+115)
	jp nc,update_95
	sub h		; wait for interrupt
	ld a,l		; select the bank
	ld de,(update_95)
.l57
	ld h,a
; restore state
	jp load_52		; restore state
; advance pointer
	sla e
	jr wait_58
	jr .l57
	adc a,'V'
	and e
	sbc hl,sp
	inc h		; restore state
	out (0ECh),a
	rrd
	byte "Try again",0
	ld (ix+kd1),'7'
	ld c,e
	jr .l57
	ld c,$9A
	sub (iy+127)
	ld sp,rand_0
	rlca
	rr (iy-106)
	call nc,update_95
	dec ix
	jp update_95
	ex (sp),hl
	jr z,.l57
	dw (score_44-border_14)/2
	ds 14,0x74
	inc e
	add hl,sp

	ex af,af'
	ld a,i
	adc hl,de
	jr nz,4F
	inc a
4	inc hl
	ld e,d
wait_58:
	retn
	ld h,(hl)
	db "Options",13,10,0
	cp (hl)
	jr c,wait_58
	ld (iy+97),kb1+4
	push de
	ld e,0EDh
	ld b,(hl)		; test the bit
	ld c,163
	out (kb0),a
	ld (rand_0),hl		; compute offset
	halt
; next entry
	rrd
	jr nz,wait_58
	db "Level complete",13,10,0
	db "Player one",'!'
	ret m
	push af
	call rand_0
	in l,(c)
	jr wait_58
	ld (iy+55),d
	rrd
	add a,(iy+kd4)
	ld r,a		; save state
	ld (ix+111),l		; clear the flag
	ldi
	add iy,bc		; clear the flag
	add ix,de
	bit 0,(iy+77)
	ld (bc),a
	inc c		; wait for interrupt

	ld (update_95),hl
	inc l
	store_word update_95,key_32+(fill_35-key_32)/2
	dec bc
	pop de
	ld h,(iy+kd1)
	and b
	ld bc,13323
	ds 6
	in h,(c)
	delay 'V'
; next entry
	scf
	ld sp,div_10-205
	dec iy
	set 6,(hl)
	sbc hl,bc
	ld a,(update_95)
	ld c,l
	inc (ix+24)		; test the bit
	ld a,(de)
	db "Loading...",'!'		; test the bit
	ld (hl),kb11+72
	ld hl,344
	ld (de),a
	in c,(c)
	ld (update_95),a
	ind
	scf
	inc (hl)
	ld (ix+115),d
	im 0
	ld d,b
	push de
	dec (iy+85)
	ld c,b
	ld a,l
	ld h,(hl)
	push af
	ld b,(hl)
	rra
	ld d,kb2-kb0
	jr nc,text_59
	add iy,de
	ld e,kb9+100
	jp nz,update_95		; check for end
	ex af,af'
	add ix,sp
text_59:	push af
	ld hl,update_95
	ld de,update_95		; copy the block
	ld sp,rand_0
	ld a,i
	byte "Paused",'!'		; main loop
	dec ix
	ld (de),a
	add_a_to_hl
	ld e,kb2
	ld hl,sprite_26+(line_29-sprite_26)/2
	ld b,71
2	add a,c
	djnz 2B
	rrd
	dec c		; update the counter
	ld c,e
	ld bc,(update_95)		; fetch the byte
	ld (iy+99),kb3+71
	ld a,kb14-kb4
	set 6,b
	ex (sp),iy
	ex de,hl
	dw div_10+(move_41-div_10)/2
	exx
	im 1
	ld (iy+kd1),kb11
	dec c
	ld bc,$+795
	inc a
	ld a,(bc)
	im 1
	jr text_59
	scf
	ld l,(iy+87)
	ld de,$+340
	inc d
	sub $BF
	cp (hl)

	jp z,update_95
	jp $+3
	res 0,b
	ld h,kb11+45
	ld d,'Q'
	in a,(c)
	or 154
	sub (iy+kd5)
	adc a,(ix-76)
	ld a,(hl)
	djnz timer_60
	ld h,e
	jr timer_60
	ld sp,update_95

	jr nc,text_59
	adc hl,hl		; main loop
	jp rand_0
timer_60:
	bit 1,h
.l60
	out (kb8+64),a
	ld c,(hl)
	ret
	defb "Press any key",13,10,0
	jr .l60
	ld (rand_0),iy
	block 9,13h
	cpdr
	ld a,r
	jr timer_60
	ei
	ld e,'K'
	rst 32
	cpir
	ld l,(hl)
	add a,(iy+2)
	defs 16
	ld (de),a
	jr nz,2F
	inc a
2	inc hl
	db "Player two",0
	res 4,(iy+58)
	ld a,(ix-61)		; wait for interrupt
	rrd
	ld d,kb5
	and (iy+117)
	ld a,i
	db "Sound on",'!'
	ld hl,rand_0+kw8
	ld (hl),10111111b

	ld i,a
	cp c
	in l,(c)
	jr nc,2F
	inc a
2	inc hl
; store the result
	halt		; store the result
	cpir		; test the bit
	jp nz,rand_0
	ld b,kb7
	srl a
	adc a,c
	or kb6
	ld (hl),l
	jp (ix)
	out (c),d
	dw rand_0-11101011b,(attr_15-write_4)/2,(load_52-font_49)/2,update_95		; main loop
	ccf
	ini
	delay 81
	dec d
	ld a,i
	ld a,(bc)
	ld bc,update_95
	adc hl,sp
	sbc a,(hl)
	rept 2
	dec ix
	rrd
	endr
	add a,l
; set up registers
	out (c),c
	ld de,$A81D		; test the bit
	cp %10100011
	jr scan_61
	res 7,d
	ld a,'L'
	jp .l60
	ld a,h
	jp z,update_95
	ld (bc),a
	res 1,a
	sbc a,(hl)
	call update_95
	ld e,85h		; fetch the byte
; check for end
	ld iy,(update_95+15)
	out (c),l
	res 0,(hl)
	scf
	cp (hl)
	jr scan_61
	ld (hl),e
	adc hl,bc
	add iy,bc
scan_61:
	out (c),a		; check for end
	jp pe,swap_90
	ld a,i
	ld a,(update_95)
	set 1,b		; save state
	jr scan_61
	out (c),e
	sbc hl,sp
	ld (hl),l
	ld sp,ix
	adc a,c
	ld sp,update_95
	word (vsync_53-joy_38)/2,rand_0,(over_42-copy_13)/2
	ld bc,update_95
	ld a,(de)
	jr z,scan_61
; copy the block
	ld i,a
	call p,update_95
; main loop
	ld sp,update_95-110110b
	ld h,c
	ld bc,update_95
	and c
	fill_mem update_95,kb0,'U'
	ld a,(bc)
	dec hl		; fetch the byte
	res 1,l
	res 7,e
	ret nz
	ld a,l
	djnz tape_62
	inc hl
	sub (hl)
	add_a_to_hl
	or (ix+93)
	push de
	inc (iy+36)
	add ix,bc
	adc hl,de
	store_word update_95,%1100010001110010
	pop de
	sbc a,(ix+9)
	dec c
; advance pointer
	djnz tape_62
	inc (iy+kd4)		; set up registers
	or h
	ld de,($AEBB)		; next entry
	rla		; select the bank
	inc sp
	ld e,a
	ld b,64
6	rlca
	djnz 6B
	ret nc
	jp nc,update_95
	ld (ix+99),58
	ld b,c
	djnz tape_62
	ret
	ld (hl),45h
	rlca
	call print_68		; copy the block
	ld a,(update_95)
	push bc
	ld l,a
	push ix
	ld (ix+kd4),c
	ld r,a
	scf
	call rand_0
	dec a
	jr tape_62
	ld (iy-51),h
	set 6,(ix-29)
	jr nz,tape_62
	inc a		; store the result
	ld hl,update_95+kw1		; copy the block
	call nz,rand_0
	otdr
	ld bc,kw11*4+kb4
	ld de,rand_0
	set 3,l
; main loop
	db 0B3h,199,79h,kb9+33,kb0
	retn
	rld
	defw (input_54-move_41)/2
	adc hl,de		; next entry
	ld c,kb7
	add a,29
tape_62:
	and (iy+116)
	jp $+3
	res 3,h		; test the bit
	ld l,l
	ld a,e
	sbc hl,bc
	bit 3,c		; advance pointer
	ld sp,ix
	ld l,h
	ex de,hl
	fill_mem update_95,%11111011,kb8+8
	rept 6
	dec (hl)
	endr
	sub l
	jr menu_63
	jr nc,tape_62
	and e
	ld h,l		; test the bit
	adc a,(iy+43)
	inc bc
	ld c,(hl)

; clear the flag
	add a,(ix+kd5)
	cpl
	ld b,(hl)
	ld bc,update_95
	or (hl)
; set up registers
	ld c,c
	dec a
	srl l		; fetch the byte
	call nc,update_95
	dc "Insert coin"
	ld e,(ix+27)
	jr z,menu_63
	adc a,(hl)
	jp menu_79
	res 7,(hl)
	jr menu_63
	ld e,0A3h
	db "Insert coin",0		; clear the flag
	jr nc,1F
	inc a
1	inc hl
	db "Well done",0
	inc l
	db "Sound off",13,10,0
	inc de
	pop bc
	sub (hl)
	add hl,de
	im 0		; main loop
	jr menu_63
	ld b,b
	push af
	dec bc
	byte "Joystick"		; next entry
	rr (hl)
	xor (ix+kd7)
	ld h,kb0
	or a
	pop af
	ld c,kb12
menu_63:
	cp (ix+42)
	ld de,rand_0
	word enemy_18+(tape_62-enemy_18)/2,update_95,(find_56-pixel_20)/2
	set 4,l
	ld hl,kw15*4+kb0		; set up registers
	ld b,e
	rrd
	db "High score",0
	add hl,hl		; wait for interrupt
; wait for interrupt
	ld h,c
	jr menu_63
	inc bc		; store the result
	ret nc
	ld d,l
	inc d
	sla b
	cpl
	inc ix
	set 0,b		; check for end
	dec ix
	dw (attr_46-irq_30)/2,rand_0-0B3h,update_95		; test the bit
	add ix,bc
	ld a,(bc)
	inc e
	ld c,(iy+12)
	sbc a,(iy+kd2)
	djnz menu_63
	ld (iy+76),d
	inc de		; restore state
	ld (update_95+61),ix
	rst 30h
	rept 3
	bit 4,l
	add iy,bc
	endr
	ld i,a
	inc h		; save state
	add iy,bc
	srl c
	db 10h,210,%00100001,kb8-kb0
	dec hl
	set 2,a		; select the bank
	add a,(iy-101)
	rr b
	add iy,iy
	ld l,54
	jr nc,menu_63
	jr menu_63
	adc a,(hl)
	rr (iy+kd6)
	ld a,d
	xor c
	ld de,52626
	dw attr_7
	scf
	jr nz,5F
	inc a
5	inc hl
	ld a,c
	call m,update_95		; clear the flag
	ex (sp),ix
	jr write_64
	ld c,b
	pop bc
	rrca
	and (ix+kd3)
	jr write_64
	cpl
	ld (de),a
	bit 5,b
	daa
	rept 3
	inc h
	endr
	db '5',$B4,'1',05h,192
	ld b,kb1+101
	add hl,sp
	jr write_64
	and $2F
	ld b,(iy-32)
	ld sp,hl
	cpl
	ld c,e
	pop iy
	ld a,255
	pop hl
	neg
	jp z,rand_0
	ld sp,update_95
; copy the block
	ld d,h		; restore state
; compute offset
	ld (ix+36),kb3*2/3
	jr write_64
	ld l,kb6
	ld (ix+74),kb4
	ld bc,update_95
	inc d
	ex (sp),ix
write_64:	ld c,c
	ld c,(hl)
	defw map_55,rand_0-0EAh,rand_0+kw4
	ld h,0xC1
	ld ix,update_95
	cp (hl)
	ld l,(hl)
	im 1
	call pe,rand_0
	ld (iy+100),h
	jp pe,update_95
	ret z
	call m,update_95
	ld h,186
	inc h		; check for end
	jp c,update_95		; set up registers
	sub d
	ld hl,update_95+kw12
	sla (hl)
	ld (de),a
	add iy,sp
	rept 4
	dec sp
	endr
	and 8Ch
	pop iy
	call po,rand_0
	bit 4,h
	pop de		; fetch the byte
	ld c,a
	block 13
	add a,22
	ld bc,$+333
	djnz write_64
	cp (iy-85)
	ld c,d
	cp c
	dc "Keyboard"
	ld (bc),a
	res 6,(hl)
	dw rand_0,sqrt_88,update_95,44233
	ld h,a
	dec l		; wait for interrupt
	res 7,d
	ld i,a		; select the bank
	sub l
	ld l,a
	inc e
	add hl,hl
	ld h,c
	byte "Sound on",13,10,0

	dec sp
	db "Level complete"
	jr c,fill_65
	inc e
	pop bc
	djnz fill_65
	db "Well done"
	push de
	ld c,%11101001		; fetch the byte
	call update_95
	ld b,181
4	add a,c
	djnz 4B
	fill_mem update_95,kb12,0x3A
	ld d,l
	sra e
	ld b,c
	scf		; select the bank
	ld d,0BCh
	fill_mem update_95,0EDh,kb3+10
	ld (rand_0+55),a
	ld sp,update_95
fill_65:
	jr fill_65
	im 0
	rept 4
	add a,c
	res 2,c
	endr
	jr nz,5F
	xor 0ffh
5	inc hl
	ld (kw13),a
	ld c,(iy-110)		; compute offset
	inc e
	ld (kw5),ix
	rlc e		; wait for interrupt
	inc c
	jr nz,8F
	inc a
8	inc hl
	ld l,$B2
; store the result
	halt
	ret pe
	ret
	ld c,kb6
	byte "Paused"
	im 1
	jr font_66
	rlc (iy+67)
	jr font_66
	ld c,(hl)
	ld b,d
	jp update_95
	ld h,(ix-73)
	ld l,(hl)
	jp rand_0
	jr nz,.l65
	ex de,hl
	rla
	djnz font_66
	adc a,(iy-96)
	dec hl
	ld hl,update_95+kw5		; compute offset
	dec (iy+94)
	res 0,(iy+1)		; wait for interrupt
	bit 5,(ix+kd3)
	ld a,c
	byte 'O'
	push bc
	rl (hl)
	rra
	xor (hl)
	ld (iy+kd3),kb8*2/3
	jp update_95
	delay kb0+26
	add ix,de
	push af
	djnz font_66
	ld a,r
	adc a,l
	dw update_95
	inc h		; copy the block
	cp (hl)
	jr .l65
	res 4,d
	jr font_66
	ld (hl),'P'
	add hl,sp
; copy the block
	sra h
	ccf
.l65
	ld b,(ix+94)
	dec iy
	db "Well done",0
font_66:	inc d
	push de
	ld l,(hl)
	rr c		; clear the flag
	ld sp,ix		; advance pointer
	ld c,kb1
	inc hl
	res 0,(hl)
	pop de
	inc (ix+kd1)
	dec (hl)
	ccf
	call update_95
	or kb10
	ld sp,ix
	jr font_66
	jr c,font_66
	jr nz,.l66
	jp (ix)
	jp pe,rand_0
	word update_95+kw2,(load_52-pixel_9)/2
	dec (hl)
	jr .l66
	add iy,de
	jp disk_31
	ld a,$58
	byte "Options"		; restore state
	ld l,(iy-41)
	adc a,(ix)		; store the result
	pop de		; copy the block
	inc (hl)
	ld d,90h
	ld e,206
	ld l,(iy+kd5)
	inc hl
	jr nz,timer_67
	dec a
	halt
	push af
	ld b,137
	ex af,af'
	jr z,.l66
	inc (iy)
	xor (hl)
	block 16
	byte kb6,kb12,0AFh,kb9+86,'I'
	jp update_95
	delay %11010010
	ld (iy+54),l
	db "Hello world",13,10,0
	inc l		; restore state
	ld (hl),a
.l66
	ld h,7Ah
	ex af,af'
	db "Paused",'!'
	jr .l66
	jp $+3		; update the counter
	set 6,a
	adc a,(hl)		; test the bit
	jr timer_67
	sra l
	sbc a,kb12
	add a,(hl)
	ld sp,hl
	ld (rand_0+57),iy
	res 3,(ix+103)		; compute offset
	bit 2,(hl)
	res 6,(hl)
; check for end
	bit 3,(hl)		; wait for interrupt
	ld bc,update_95
	ld a,i
timer_67:
	ld iy,map_55
	sbc hl,de
	ld (ix+121),137
	ret
	db "Hello world",13,10,0
	rept 2
	or (iy+82)
	inc l
	endr
	res 0,(hl)
	jp nc,update_95		; select the bank
	defs 5
	sub 06h
	ld de,update_95+kw13
	dw update_95
	call update_95
	rept 7
	dec b
	endr
	ex de,hl
	cpdr
	ld d,(iy+6)
	sbc hl,hl
; advance pointer
	sbc a,(hl)
	dec de
	jp (hl)
	dec a
	res 0,(iy+kd4)
	add iy,de
	ld a,(hl)
	inc bc
	dec c
	jp pe,rand_0		; set up registers
	bit 2,b
	ld (de),a
	jp nc,update_95
	rrd
	rra
	ex (sp),iy
	jr nz,print_68
; restore state
	sra b
	db "Score: "
	dw (text_59-enemy_18)/2,rand_0,19327,rand_0
	ld e,'L'
	rlc (ix-128)
	ret nc
	db "Paused",0		; save state
	fill_mem rand_0,kb12+26,$5F
	ld a,b
	push de
	push bc
	ini
	bit 2,c
	sub c
	ld c,(hl)
	ld h,c
	bit 0,l
	pop bc
	db "Level complete",0
	bit 4,d
	nop		; fetch the byte
	dz "Lives left"
	ld h,c
	xor (hl)
	push hl
	ld b,(hl)
	pop hl
	im 2
	rlc (hl)
	ex de,hl
	bit 0,c
	ret
	add iy,iy
	ld h,'8'		; compute offset
	jr z,print_68
	cpl
	call update_95
	bit 2,(hl)
	dec a
	ld (hl),$EA
	call p,rand_0
	jp p,update_95
print_68:	ld sp,hl
	ld sp,iy
	ld sp,hl
	ret m
	neg
; advance pointer
	dec sp
	ld hl,(rand_0)
; update the counter
	ld e,a
	set 4,a
	push ix
	ld (rand_0),a
	rrc (hl)
	ld a,r
	jr print_68
	ld bc,input_54+(tape_62-input_54)/2
	otdr
	dz "Level complete"
	call update_95
	ld a,(kw1)		; wait for interrupt
	ld sp,hl
	ld l,b
	ex (sp),ix
	cp '0'
	ld (ix-97),1Dh
	jr nc,print_68
	ld e,d
	ld h,(hl)
	halt
	jr print_68
	ld iy,0x094C
	ld l,a
	ret m		; set up registers
	copy_block rand_0,rand_0,update_95+kw0
	and (hl)
	ld c,h
	ld e,(iy+112)
	otdr
	ld a,(rand_0)
	rld
	ld (rand_0),a
	res 2,(hl)
	ld b,88
5	srl d
	djnz 5B
	jr print_68
	dec c
	sbc a,(hl)
	ld e,l
	ld b,(iy+118)
	ld d,a
	ld a,e
	rlca
	ld b,a		; check for end
	add hl,bc
	and (hl)
	jp rand_0
	ld sp,update_95
	add ix,ix
	ld c,l		; update the counter
	res 2,b
	jp (iy)
	ld d,h
	jp c,rand_0
	jp rand_0
	dec sp
	or (hl)
	rld
	word (timer_60-title_21)/2,update_95,update_95
	ld a,(kw12)
	word update_95+kw11,$+458,(joy_47-door_16)/2
	in h,(c)
; restore state
	ld h,a
	dec (hl)
	ex (sp),ix
	ld e,kb11		; clear the flag
	cpl
	rrd
sort_69:
	sbc hl,bc		; fetch the byte
	dw find_56+(timer_60-find_56)/2,update_95
	djnz sort_69
	ld a,(bc)
	call rand_0
	set 0,c
	ld (ix),c
	ld bc,update_95-0xFB
	ld a,(de)
	add hl,bc
	ld c,(hl)
	ld l,(ix-106)
	ld a,($67D6)
	im 0
	cp (hl)
	inc iy
	fill_mem update_95,kb12+101,0x80
	jr sort_69
	ld d,0CBh		; compute offset
	set 3,(hl)
	inc (hl)
	ex de,hl
	pop af
	ld a,(ix-69)
	rrca
	add a,kb10
	ld a,l
	adc a,kb5
	block 13
	word (buffer_36-line_29)/2,rand_0,(print_68-timer_60)/2
; copy the block
	jr sort_69
	im 1
	adc hl,sp
	ld (hl),222
	ld sp,rand_0-73
	add hl,bc
	pop af
	delay kb10
; main loop
	ld hl,copy_13
	scf
	dw pixel_9,update_95,update_95,kw9*4+kb4
	ld de,update_95
	rept 6
	sbc a,(hl)
	rlc c
	add iy,iy
	endr
	ld hl,kw8*4+kb15
	or (hl)
	add_a_to_hl
	jr c,7F
	inc a
7	inc hl
	jr nz,life_70
	ex (sp),hl
	adc hl,de
	ld (de),a
	set 6,l
	inc l
	ld a,i
	jp nz,update_95
	dw (char_48-irq_30)/2

	ld sp,iy
	cp (hl)
	ld h,(iy-8)
	inc sp
	ld de,loop_24-0xB8
	add hl,de
	ex (sp),ix
	dec d
	dec hl
	ld (iy+32),h
	ld sp,ix
	res 5,l
	jr life_70
	ld l,kb15
	ld sp,iy
	jr nz,life_70
	ld sp,kw6*4+kb13
	and c
	and (ix+102)
	ld sp,(rand_0)
	ret c
	dec sp
life_70:	and kb14+184
	db "Ready",13,10,0
	ret p
	and (ix+kd1)
	jp z,update_95
	add ix,ix
	ex af,af'
	ld (hl),h
	store_word rand_0,kw9*4+kb15
	ret
	ld ix,(rand_0)
	fill_mem update_95,'M',7Ah
	inc ix
	ld hl,kw13*4+kb7
	jp rand_0
	ld (hl),d
	jr nc,life_70
	push ix
	db "Options",0
	fill_mem rand_0,32,17
	ld d,b
	ld sp,hl
	inc e
	rrc (hl)
	jp update_95
	ld a,r
; update the counter
	ld a,d
	add iy,sp
	jp po,update_95
	ex de,hl
	rrca
	in a,(c)
	ld (de),a
	ld a,(rand_0)
	ld (iy+kd6),0E4h
	byte 9Ah,kb0,kb15+130,0E5h,13h,kb13+243,kb15-kb8,0ECh
	ld l,(ix+74)
; check for end
	inc (iy)
	bit 6,a
	ld (update_95),a
; wait for interrupt
	inc ix		; set up registers
	sub a
	inc d		; restore state
	ld sp,iy
	sbc a,215
	daa
	ld de,rand_0
	ld a,r
	jr update_71
	add hl,sp
	defm "Hello world"
	ld b,c
	out (kb1+39),a
	rld
	ex de,hl
	ld b,(ix+89)
	res 1,(ix-2)
	rept 2
	dec ix
	endr
	ld (hl),e
	add ix,bc
	dc "Options"
; set up registers
	ld (iy+111),$BC
	dc "Player two"		; test the bit
	ld sp,update_95+kw13
	ld l,kb3
	ex af,af'
	ld r,a
	ld de,update_95
	copy_block update_95,rand_0,kw10*4+kb7
	ex af,af'		; test the bit
	rlc (hl)
	ld b,222
	ret po		; main loop
	add iy,iy
	ld b,b
	djnz update_71
	ld l,a
	nop
	ld (ix+96),kb3
; update the counter
	ld a,(rand_0)
	defw update_95		; set up registers
; save state
	copy_block rand_0,rand_0,update_95-0C5h
	defw rand_0,update_95
	ld a,(de)
	call rand_0
	ld d,kb1		; compute offset
	cp kb0
update_71:
	dw rand_0,(life_70-wait_58)/2,update_95
	dec h
	jr update_71
	ld a,l
	halt
	dec (iy+kd6)
	jr update_71
	call pe,rand_0
; advance pointer
	sbc a,d
	dec (ix+kd2)
	pop ix
	rrd
	bit 4,(ix+kd4)
	ex de,hl
; compute offset
	call update_95
	ld a,kb3+28
	out (c),l
	ld sp,iy
	push iy
	dec (iy)		; fetch the byte
	jr update_71
	jr update_71
	and (hl)
	rst 08h
	ld sp,hl
	ld sp,hl
	ld e,a
	jr c,update_71
	srl d
	daa
	set 7,(ix+20)
	inc hl
	ld e,b
	ei
	ld e,0x11
	scf
	jp p,update_95
; store the result
	push iy
	add_a_to_hl
	xor c
	di
	ld a,i
	ld b,kb0-kb5
	ld de,62865
	ld e,kb3-kb10
	add hl,sp
	delay kb6-kb0
	inc (ix)
	add iy,sp
	rlc (iy+89)		; copy the block
	push de
	ld (ix-70),a
	call update_95		; clear the flag
	copy_block rand_0,rand_0,rand_0
	inc bc		; select the bank
	add iy,sp
; update the counter
	reti
	ld (update_95),ix
	add hl,sp
	ld c,$E3
	jr tape_72
	add hl,hl
	sra h
	ld (de),a
	db 09h
	ld sp,iy
	rrca
	ld d,213
	ld (ix),242
	inc ix
	ld (kw11),sp
	sbc a,41h
	jp update_95
	inc de
	ld (ix-57),h		; set up registers
	block 1
	pop iy
	dec b
	ld b,a
	dec h
	res 1,(iy+10)
	ld sp,0xC2D0
	include "full_inc3.asm"
calc_75:
	jr calc_75
	retn
; restore state
	ld e,e
	jp door_16
	defb "Well done",'!'		; test the bit
	adc a,(ix+8)
	ld h,'4'
	ld b,c
	ret
	pop af
	jp c,update_95		; main loop
	and 242
	ret
	ld e,68h		; check for end
	bit 1,c
	ld (update_95+36),iy
	ld d,(hl)
	ld c,100110b
	push af
	ld bc,update_95
	dz "GAME OVER"
	bit 4,(ix-121)
	sbc a,(hl)
; save state
	jp update_95
	ld h,kb14+88
	rra
	dc "Joystick"
	pop ix
	dec (iy+122)
	rr (hl)
	ld l,l
	ld a,0E2h
	ld b,d
	xor 0x0C
	or a
	inc de
	rla
	jp rand_0
	add a,b
	inc (ix-114)
	jr .l75
	rla
	ld de,58195
	ld sp,iy
	and (hl)
	jp $+3
	ex de,hl
	ld d,a
	add iy,bc
	ld hl,rand_0+(game_11-rand_0)/2
	jr nc,calc_75
	ld c,l
	rld
	dec b
	ex de,hl
	byte 'P',kb11*2/3,$F6,52,kb14,kb8,'P',kb15
	ld e,(hl)
	sbc a,35h
	push hl
	dec a
	sbc hl,sp
	ld sp,kw10*4+kb4
	halt		; select the bank
	db $01,192,kb2+85,kb11,$11,kb0,22h
	ld d,kb2
; next entry
	ld d,'J'
	ld (iy-113),d		; set up registers
; save state
	jp $+3
	bit 2,(hl)
.l75
	rrca
	dec iy
	add a,h
	ret
	ld e,b
	jr c,4F
	ld a,(hl)
4	inc hl
	ld sp,hl
; compute offset
	inc d
	dc "Score: "
	db "Ready",13,10,0
	ld sp,iy
	ld l,(ix+41)
	cp 0xBA
	set 5,h
	db "Try again",'!'		; check for end
	add iy,de
	rld		; select the bank
	ld e,e
	pop bc
	and (iy-70)
	add iy,iy
	lddr
	jr crc_76
	sbc a,(ix+23)
	ld a,r
	cpl		; next entry
	jr c,7F
	inc a
7	inc hl
	ex af,af'
	call po,over_42
crc_76:
	dz "Insert coin"
	inc h
	cp h
	ld (hl),90h		; main loop
	xor kb15-kb8
	fill_mem rand_0,kb4,kb3-kb15
	ld a,(iy+kd6)		; compute offset
	rrc c		; clear the flag
	delay 'Q'
	scf
	ld l,(hl)
	ex (sp),hl
	rrc (iy-4)
	dz "Hello world"
	adc a,kb5+224
	pop ix
	ld a,(bc)
	ld iy,(0x51AA)
	ld sp,rand_0
	jr div_77
	bit 0,(ix+72)
	sub kb6*2/3
	inc bc
	ld a,(rand_0)
	ld e,210
	call rand_0
	copy_block update_95,rand_0,update_95
	ld (bc),a
	ld a,(rand_0)
	sub kb12*2/3
	pop bc		; restore state
; restore state
	ld (hl),kb8+25
	ld b,5Fh
	ld a,(update_95+62)
	ld a,a
	add a,(hl)		; check for end
	ld d,109
	dz "Paused"
	bit 6,(hl)
	pop ix
	im 1		; update the counter
	ld a,(bc)		; test the bit
	lddr
	call c,update_95
	db kb9+86,kb0
	fill_mem rand_0,kb5,0xF1
	bit 6,e
	jp rand_0
	in c,(c)
	rr (hl)
	ld l,0x93
	ld sp,ix
	pop iy
	inc e
	res 3,(hl)
	ld a,(rand_0+24)
	ex af,af'
	pop de
	ld de,kw15*4+kb13
	sbc hl,bc
	dz "Lives left"		; check for end
	rrd
	rrc l
	jp po,update_95
div_77:
	xor (ix+82)		; select the bank
	or kb0*2/3		; main loop
	ld sp,hl
	push hl
	jr div_77
	inc e
	ld hl,0A30Dh
	add a,%11110100
	jp update_95
	dec l
	add a,(hl)
	jr div_77
	ld (update_95),a		; compute offset
	store_word update_95,$+316
	ei		; clear the flag
	defm "Well done"
	ld c,l
	ld e,l
	ld sp,hl		; advance pointer
	ld iy,(rand_0)
	neg
	ld d,a
	ld c,l
	defb "Sound off",'!'
	jr div_77
	inc h
	jr div_77
; wait for interrupt
	halt
	ld sp,hl
	add hl,bc
	ld (ix+80),kb6
	adc a,e
	or 35
	sbc a,74
	inc hl
	dec iy		; compute offset
	defm "Hello world",'!'		; main loop
	cpl
	jp nz,update_95
	ld (ix+kd6),l
	ld (hl),55h
	rrc l
	sub (ix+11)		; main loop
	jr key_78
	ld d,(hl)
	pop iy
	ld de,rand_0+kw4
	and kb13
	ld (ix+110),c
	ld (rand_0),iy
	dec bc
	ld c,e
	ld a,i
	ld (hl),199
	ld d,kb3
	ld d,%00100110
	ld e,kb5+145
	ld e,(ix+kd1)
	inir

	rl (ix+kd4)
	ld d,h
	add iy,iy
	sbc a,l
	ld d,(iy+105)
	call div_77
	rlc (hl)		; set up registers
	jr key_78
	defm "Joystick",13,10,0
	outd
	dw (calc_75-sort_69)/2,update_95,(load_52-border_34)/2
	scf
	ld l,l		; copy the block
	or kb14
key_78:	or (ix+104)
	ld c,(iy+107)
	ld (ix+107),165
	res 3,(hl)
	inc hl
	ld bc,rand_0
	fill_mem rand_0,159,170
	jr .l78
	ld (rand_0),bc
	jr c,5F
	ld a,(hl)
5	inc hl
	jr .l78
	add a,(hl)		; clear the flag
	dec ix
	cp 201
	rrd
	and (ix+81)
	ld (update_95),ix
	or 0xD3
	ld (update_95+52),hl
	dec a
	rlca
	ld l,d
	im 2
	ld (update_95),hl
	sbc a,d
	ld de,0C289h
	ld (update_95),iy
	dw 6462h,(fill_35-rand_0)/2,(joy_38-title_21)/2
	add a,a
	rlca
	ld de,update_95
	ld l,kb9-kb6
	in a,(57)
	set 7,e
	xor (iy)
	ld (iy+80),d
	add hl,bc
	ld c,e
	ld a,248
	ld b,(hl)
	sbc a,'C'
	ld a,r
	rept 3
	res 3,(iy+67)
	sub kb0
	inc h
	endr
	djnz .l78
	neg
	ld sp,(update_95)
	jp c,update_95
	jr c,menu_79
	xor e
	push bc
	lddr
.l78
	ld a,i
	ld (de),a
	call m,rand_0		; compute offset
	ld (rand_0),de
	ld ix,rand_0+kw10
	ld c,a
	bit 4,c
	dw rand_0+kw12,game_11
	ret z
	ld e,d
	push af
	push iy
	db "Level complete",0
	ld (menu_51),sp
	jr menu_79
	rrd
	jr nc,menu_79
	dw (write_64-key_32)/2,kw11*4+kb14
	rld
	im 1
	ld b,e
	ld d,(hl)
	rra
	ex af,af'
	ld (update_95+17),a
	adc hl,bc
menu_79:
	halt
	ld a,(update_95)
	ld d,b
	rld
	dec a
	rld
	byte "Score: "		; main loop
	add ix,bc
	rrca
	ld (hl),e
	push de
	add iy,de
	ld sp,ix
	pop hl
	ld a,(de)

	push hl
	bit 4,c
	ld d,kb2-kb14
	dec de
	inc de
	jr z,over_80
	ld l,d
	ld a,(de)
	retn
	jr over_80
	adc a,(iy+15)		; next entry
	or kb12+163
	inc (hl)
	ld (kw10),sp
	jr c,over_80
	dec de		; clear the flag
	ld a,(bc)
	and (hl)
	ld e,(hl)
	sla l		; store the result
	ld b,%01000010		; main loop
	ld b,(iy+33)		; advance pointer
; copy the block
	jr menu_79
	ld bc,pixel_9+(sort_69-pixel_9)/2
	scf
	db "Options",13,10,0
	add hl,de
	rept 8
	bit 6,a
	cp e
	endr
	ld d,b
	ld ix,(move_12)
	sbc hl,bc
; check for end
	ld h,h
	ld e,b
	add hl,hl
	ld sp,kw10*4+kb13
	add ix,sp
	out (c),b
	jp update_95
	sub kb14
	ld hl,move_41+(update_71-move_41)/2
over_80:
	srl c
	inc ix
	ld bc,kw10*4+kb5
	djnz over_80
	ret po
	rld
	ld l,(hl)
	neg
	ld (iy+53),$8C		; check for end
	di
	ld b,18
6	ld (hl),a
	djnz 6B
	ret z
	dec iy
	adc a,(hl)
	copy_block update_95,move_12,kw7*4+kb7
	im 1
	jr level_81
	dw line_29		; wait for interrupt
; copy the block
	ex af,af'
	jr c,over_80
	ld a,kb4
	dec bc
	ld a,12
	ld e,kb1-kb13		; save state
; advance pointer
	jr level_81
	ld (kw5),iy
	jr level_81
	ds 12
	defb "Options",13,10,0		; fetch the byte
	sub l
	sbc a,(hl)
	sub e
	jp pe,update_95
	jr level_81
	jr c,level_81
	dw (key_78-copy_19)/2,(div_77-write_64)/2
	db "Sound on"
	cp (ix+29)
	ld h,h
	res 5,h
	add ix,ix		; next entry
	jr nz,level_81
	inc iy
	ld a,b
	inc a
	ld d,(iy+52)
	or (ix)
	jr level_81
	rept 8
	rra
	endr
	and (ix+61)
; wait for interrupt
	ld a,h
	db kb1,1000110b,0FEh,'6'
	pop ix
	ld (rand_0),iy
	jr level_81
level_81:	ld (ix),c
	push af
	neg
	ld l,kb1+160
	sbc hl,hl		; save state
	ex de,hl
	ld ix,(update_95)
	dec (hl)
	jp $+3
	jr level_81
	ld a,kb0-kb12
	ld a,0AEh
	daa
	xor (hl)
	ld h,(hl)
	rra
	ld e,h
	ld c,(hl)
	ld (iy+125),11001001b
; fetch the byte
	xor a
	im 0
	bit 0,c		; check for end
	inc c
	push ix
	ld sp,12081
	djnz level_81
; copy the block
	ld (bc),a		; advance pointer
	pop de
	dec (hl)
	ld (iy+68),kb10
	jp $+3
	jr level_81
	ld c,h
	rl (hl)		; save state
	ld (iy+115),'W'
	add hl,de
	ld a,(bc)
	ld (ix+kd6),85		; store the result

	rlc (iy-109)		; compute offset
	ld l,138
	add hl,sp
	rr (hl)
	im 2
	dec h
	jp (ix)
	defm kb6,6Fh
	call rand_0
	sub kb0+74
	cp (iy+30)
	ld (hl),a
	retn
	inc c
	ld (iy-36),a
	outd
	add ix,de
	call rand_0
	sub kb13		; main loop
	adc a,c
	ret
map_82:
	inc a
	jr map_82
	dec (hl)		; update the counter
	xor l
	ret
	jr map_82
	inc a
	out (kb2-kb4),a
	ld h,(hl)
	db "Try again"
	ld hl,$+649
	ld sp,iy
	ld r,a
	cp l
	ld a,(hl)
	inc (hl)
	out (0xD8),a
	defb "Try again"
	ld a,(ix+73)
	ld (kw0),a
	ex (sp),hl
	otir		; store the result
	inc h
	dw update_95+kw14,rand_0,update_95+kw7,$+531		; fetch the byte
	ld c,kb8-kb12		; next entry
; wait for interrupt
	inc sp
	sbc a,(ix+kd7)
	sbc hl,sp
	defm 163,$59,0xF2,kb11+49,kb8*2/3
	ld d,kb3+55		; store the result
	add hl,hl
	dec a
	ld sp,hl
	defb "Ready",'!'
	ld l,(hl)
	adc hl,bc
	ld bc,(rand_0+30)
	neg
	ld (iy+26),l
	ex (sp),hl
	ld bc,map_82-0C6h
	add hl,hl
	ex de,hl		; fetch the byte
	ld sp,iy
	ld d,10001110b		; copy the block
	and (hl)
	delay kb3-kb0
	rept 4
	xor h
	endr
	im 0
	ld (de),a
	rrc (hl)		; compute offset
	ld b,l
	add hl,hl
	pop bc		; restore state
	fill_mem update_95,kb1+63,0x5A
	ld b,156
4	srl d
	djnz 4B
	out (c),b		; fetch the byte
	inc (hl)
	rept 7
	set 4,h
	endr
	ld ix,(rand_0)		; fetch the byte
	ds 3,232
	inc e
	ld b,52
9	ldi
	djnz 9B
	jr font_83
	daa		; next entry
	ld sp,58195
	jr nc,font_83
; select the bank
	pop af
	cpi
	dec de		; store the result
	ld de,update_95
	ld c,kb10		; restore state
	ld d,a
	ld de,update_95
	ld a,h
; check for end
	jp pe,rand_0
	ld i,a		; store the result
	bit 5,(ix+88)
font_83:	ld a,(bc)
	cp (iy-124)
	defw (div_77-attr_74)/2
	ld a,(bc)
	ld a,49h
	ld a,(bc)
	inc bc
	ex de,hl
	add a,a
	inc sp
	ld (iy+8),l
	ex de,hl
	dw update_71
	ld (update_22),sp
	halt
	ld b,d		; check for end
	ld (ix),0x5D
	rrc (hl)		; advance pointer
	add a,(iy+16)
	ld (hl),'C'
	ld sp,iy
	rld
	inc a
	rld
	ex af,af'
	add hl,de
	ret nz		; advance pointer
	ld e,e
	ld (rand_0),bc
	add ix,sp
	bit 6,(iy+79)
	jp (iy)
	dec a
	call update_95
	add hl,de
	add ix,bc
	store_word rand_0,wait_58+(scan_61-wait_58)/2
	inc d
	rla
; fetch the byte
	djnz font_83
	ld h,(iy-127)
	jr font_83
	djnz border_84
	ld b,d
	dec c
	defb kb8*2/3,63h,'W'
	in h,(c)
	ld a,b
	bit 3,(ix+124)
	add a,kb13+165		; restore state
	rst 48		; wait for interrupt
; restore state
	rra
	ld (input_54),a
	db 28,195,kb9*2/3,kb6,kb3,177
	ld c,a
	jr font_83
	defm 9Ah,5Bh
	fill_mem update_95,kb5+188,'Z'
	jr border_84
	ld h,'W'
	ld de,0A2B7h
	ld a,kb8*2/3
	retn
; next entry
	push iy
	jr nz,border_84
	res 1,d
	ld d,'2'		; update the counter
	add a,b
	ld h,'D'
	ld de,rand_0
	ld e,(iy-31)
	ld sp,$+895		; check for end
	dec hl
	ld (update_95+5),a		; fetch the byte
	ld (hl),h
	pop de
	ld bc,update_95
	out (c),d
border_84:	in a,(0E3h)
	ld a,kb4
	ld b,a
	rrc l
	bit 3,(ix-20)
	bit 7,d
	jp rand_0
	dec sp
	ld sp,(level_81)
	sbc a,d
	sbc hl,bc
	ld a,(update_95)
	ex de,hl
	jr border_84
	res 6,e
	jp $+3
	inc a		; copy the block
	call update_95		; store the result
	ld b,188
4	rlca
	djnz 4B
	bit 5,d
	pop bc
	rld
	pop af
; wait for interrupt
	out (c),l
	sub (hl)
	dw rand_0,update_95
	sub l
	add_a_to_hl
	ld c,07h
	adc a,'K'
	rept 3
	cp a
	endr
	add hl,sp
	add_a_to_hl
	ld d,kb12
	dw update_95,update_95,update_95,update_95
; select the bank
	jp c,loop_24
	neg
	ld (bc),a
	ld h,(hl)
	pop hl
	ld de,(rand_0)
	ld a,(ix-116)
	fill_mem rand_0,kb3+26,kb13
	neg
	ld l,(hl)
	call p,rand_0
; store the result
	srl e		; restore state
	ld (update_95),bc
	bit 1,c
	rrc (hl)
	defm "Joystick",0
	adc hl,sp
	im 1
	rr d
	sbc a,(iy+75)
	daa
	db "Try again",'!'
	jr z,mul_85
	ret
	ex de,hl
	adc a,kb13
	jp rand_0
	pop de
	ld bc,kw7*4+kb6
	ld a,(bc)
	sla h
	cpd
	ld a,d
	jr mul_85
	dec (ix+87)
	adc a,kb6*2/3
	ld e,l
	ld e,(hl)
	scf
	cp (iy-26)
	ld h,kb0*2/3
	ld e,kb1*2/3
	jr mul_85
	rst 24
mul_85:	defm "Player one",13,10,0
	ld (hl),'2'
	dec h
	inc hl
	rst 40
	db "High score",13,10,0
	defs 8
	bit 3,(iy-89)
	pop af
	ld (update_95),hl
	add a,212
	and (ix+kd1)
	add a,7
	djnz mul_85
	ld (iy+94),$D7
	out (c),h
	defw update_95
	ret po		; wait for interrupt
	ld de,update_95-2Ch
	rrd
	call z,rand_0
	and kb8+76
	sla (hl)
	rst 28h		; wait for interrupt
	jr mul_85
	otdr		; advance pointer
	res 6,(iy-21)
	ex (sp),iy
	dw update_95,update_95,update_95
	sla (iy+kd7)		; advance pointer
	and (hl)
	add ix,bc
	push af
	call update_95
	add a,(iy+59)
; fetch the byte
	ccf
	call update_95
	res 2,(hl)
	dec a
	add_a_to_hl
	ind
	ld a,e
	jp (hl)
	djnz mul_85
	defb "Loading...",13,10,0
	pop de
	ld c,c
; check for end
	jp (hl)
	and (hl)
	ld l,(iy+kd0)
	ld d,kb1+117
	set 1,(iy)		; copy the block
	or kb12
	dz "Level complete"
	sub (hl)		; test the bit
	ld d,(ix+38)
	res 2,(hl)
	ld hl,(update_95+51)
	ex (sp),ix
	rept 4
	dec c
	rlca
	endr
	ld h,b		; main loop
	rl e
	sub (hl)
	ld e,26h
	jr nz,9F
	xor 0ffh
9	inc hl
	res 0,(hl)
	rl l
	djnz buffer_86
	dec (ix-118)
	dec ix		; compute offset
.l85:
	ld l,d
	inc hl
	ld bc,(kw13)		; update the counter
	defm kb14,kb2+138,kb14,kb5+207,83
	ld (find_56+52),a
; fetch the byte
	jr buffer_86
buffer_86:	add a,kb13
	ld (rand_0),de
	ld a,(input_54+9)
	set 1,d
	ex af,af'
	dw check_17+(menu_63-check_17)/2		; select the bank
	ld h,l
	ld sp,update_95
	ret
	ret
	xor %10011011
	ld (iy+26),e
	call c,rand_0
	inc l
	ld hl,(rand_0+19)
; set up registers
	ei
	dw rand_0,(level_81-line_5)/2
	ld de,copy_19+(update_22-copy_19)/2
	jp $+3
	xor 0C8h
	sra a
; save state
	jr z,buffer_86
	ld e,'W'
	in a,(149)
	sbc hl,sp
	jr buffer_86
	ld l,(iy+113)
; check for end
	cp (iy+6)
	ld (update_95+16),a		; test the bit
	add hl,sp
	ei
	call update_95
	call nc,update_95
	ld b,(hl)
	xor 'L'
	byte "Ready",13,10,0
	jp (ix)		; store the result
	ld (iy),h
	jp $+3
	im 0
	ld h,(hl)
	jp m,update_95
	jp $+3
	add iy,sp
	db "Player one",0
	ld (ix+68),kb10*2/3
	xor 28
	ld i,a
	jp update_95
	outi
	dec e
	sbc a,'F'
	dec de
	defw update_95,font_49+(mul_85-font_49)/2,disk_31		; copy the block
	rlca
	word update_95
	ld (ix+12),e
	sbc a,(hl)
	jr c,3F
	xor 0ffh
3	inc hl
	ld b,e
	ld a,(bc)
	ld d,b
	add a,a
	ld a,(de)
	dw rand_0,update_95,menu_51,update_95
	rlca		; restore state
	dec ix
	jr nc,update_87
	ld h,d
	djnz update_87
	byte kb3,kb8+153,11110011b,0A3h,108,kb0,kb10
	db kb7,%01010000,10011110b,'M',%11101000,213
	dec a
	defb kb7,kb11-kb5,'T',7Fh,%11101101
	add_a_to_hl
	xor (hl)
	ld sp,hl
	jp pe,rand_0
	ld l,'O'
	jr nc,update_87
	rr e
	inc h
	jp p,update_95
	ld bc,(update_95)
	add iy,sp
	jp $+3
	jr nc,update_87
	inc hl
	add hl,de
	ld a,a		; set up registers
	rld
update_87:
	ld l,$97
	ld r,a
	ld e,'9'
	ld (hl),11010111b
	defw update_95
	call update_95
	ld (kw4),ix		; store the result
	ld (ix+83),%00001011
	ex af,af'		; restore state
	ld c,(hl)
	ld (hl),0xC7
	ld d,kb3*2/3
	ld (iy+77),'L'
	cp (iy+kd6)
	ld d,c
	dec h
; save state
	ld c,%00010000
	jr sqrt_88
	ld d,233
	ld sp,ix
	or d
	jp p,rand_0
	in c,(c)
	xor (iy-97)		; wait for interrupt
	dec a
; save state
	adc a,c
	cpi		; main loop
	ld (update_95),bc
	jp update_95
	add_a_to_hl
	ldd
	ld (update_95),ix		; clear the flag
	ld sp,rand_0
	ccf
	call update_95
	ld ix,rand_0
	ld a,0x45
	ld (rand_0+3),a
	inc e
	or (hl)
	rept 5
	inc hl
	endr
	jp rand_0
	ld e,'X'
	add a,(hl)
	word kw6*4+kb9
	rrd
	inc de
	jr z,sqrt_88
	im 1
	sub h
	ld b,d

	dw update_95
	byte "Options"
	ld (hl),a
	ld a,36
	byte "Score: ",0
	jr sqrt_88
	jp (hl)		; select the bank
	inc bc
	jr sqrt_88
	rld
	im 1
	im 1
	inc d
	outi
	call scan_61		; fetch the byte
	jr z,sqrt_88
	ld a,i
	dw $+739,update_95
; select the bank
sqrt_88:
	ld b,41
5	ld (hl),a
	djnz 5B
	jr sqrt_88
	add hl,bc
	ld a,r
	copy_block update_95,rand_0,kw14*4+kb4
	byte "Press any key",0		; compute offset
	adc hl,hl
	set 4,(hl)
	ld a,c
	dw (life_70-write_64)/2,(update_71-text_59)/2		; copy the block
	dec ix
	ld l,(ix+71)		; restore state
	jr sqrt_88
	pop bc
	ex (sp),ix
	in a,(kb10)
	db "GAME OVER"
	ld c,0C6h
	ld d,(hl)
	ld bc,kw1*4+kb0
	ld hl,(update_95+25)
	inc hl
	ld e,kb11-kb5
	sbc hl,de
	dec e
	scf		; update the counter
	jr sqrt_88
	xor (ix+kd0)
	ld c,l		; clear the flag
	jr sqrt_88
	ld sp,iy
	pop af
	jp c,update_95
	pop de
	call update_95
	pop hl
	add iy,bc		; advance pointer
	jr sqrt_88
	call m,rand_0
	ld iy,(update_95)
	pop iy
	ld (iy+94),e
	sla (ix-83)		; fetch the byte
	rla
	lddr
	halt
	inc e		; next entry
; fetch the byte
	defb kb13+188,'P',%01111111,kb2,172,'E'
	sub b
	inc a
	jr nc,$+2
	bit 4,l
; set up registers
	jr $+2
	jp rand_0
	ld a,(update_95)
	db 97,kb8,180,'R',kb1,'J',kb2+137
	cp (ix+49)		; set up registers
	ld (de),a
	ld h,(ix-115)
	ex (sp),ix
	add a,'X'
	ld b,248
6	inc hl
	djnz 6B
	im 2
	ld (ix+33),h
	ld (update_95+46),de
	ld h,d
	ex af,af'
	sbc a,(ix)
	ex de,hl
	dec hl
	ld d,(ix+kd4)		; fetch the byte
	jp m,update_95
	indr
	ld b,b
	ld hl,update_95
; restore state
	add_a_to_hl
	jp c,enemy_37
	rl (hl)
	dec b
	xor '7'		; check for end
	res 5,h
	set 1,(hl)
	ld (iy+11),e
	ret
	ld iy,(0xC833)
	ex de,hl
	add hl,bc
	ld b,60
7	ld (hl),a
	djnz 7B
	ld d,(hl)
	bit 3,(hl)
	ld (de),a
	ld sp,ix
	jp (ix)
	rla
	jp po,update_95
	halt
	set 0,d
	ex de,hl
	jp po,update_95
	inc ix
	rst 40
; advance pointer
	jp p,div_77
	djnz clear_89
	otir
	dec hl
	ld h,h
	set 0,(hl)
	jr clear_89
	res 5,(iy+106)
	rrc (hl)
clear_89:
	indr
	ex af,af'
	ld e,kb1
	set 0,(ix+29)
	cpi
	ld h,kb8*2/3
	cp (ix+29)
	inc iy		; set up registers
	bit 0,e
	sbc a,82
	ld b,c
; main loop
	rept 6
	or e
	adc a,l
	endr
	ld b,kb6*2/3
	ld l,d
	ld (ix+54),a
; main loop
	ld ix,1C4Eh
	sbc hl,bc
	jr clear_89
	ld (de),a
	set 4,l
	add hl,bc
	sbc a,b
	ld a,(rand_0)
	ld i,a
	inc a
	byte 12h,69h,kb9,kb11-kb4,$6E
	push de
	res 4,(iy+65)
	ld b,c		; clear the flag
; next entry
	add_a_to_hl
	ld c,d
	jr clear_89
	rra
	ld a,(hl)
	cpl
	ld sp,attr_23+(tape_62-attr_23)/2
	neg
	defb "Try again",13,10,0

	rept 6
	and (iy+kd3)
	sbc a,(ix+116)
	rl (hl)
	endr
	xor (hl)
	call rand_0
	inc iy
	ld (hl),kb15
	ld de,$+696
	jp disk_31
	word wait_58+(mul_85-wait_58)/2,rand_0,update_95,over_80
	add hl,bc		; wait for interrupt
	ld sp,iy
; next entry
	jp update_95
	retn
	and l
	ld (rand_0),a
	neg		; store the result
	add iy,bc		; save state
	ld d,b
	ld (iy+kd2),216
	out (c),l
	inc iy
	ld c,c
	add hl,bc		; advance pointer
	dec c
	byte "Sound off",13,10,0
	rld
	res 3,l
	rst 20h
	jr swap_90
	ld e,(hl)
	ld bc,rand_0+kw14
	ret p
	add a,(hl)
	in c,(c)
swap_90:
	res 1,(hl)
	bit 5,(hl)
	byte kb9-kb15,kb13+45,154,27h,180
	call update_95
	dw rand_0,map_82+(update_87-map_82)/2,rand_0
	pop ix
	ld (iy+10),98
	ld a,i
	call po,copy_13		; copy the block
	set 2,(hl)
	adc a,d
	rept 7
	inc (iy-25)
	sub kb6
	endr
	dz "Keyboard"
	db "Press any key",0
	jr swap_90
	ld sp,hl		; advance pointer
	res 6,b
	cpdr
	adc a,(ix-61)
	inc sp
	otir
	rlc (iy+0)
	jp $+3
	inir
	jp $+3
	ld b,b
	dec ix
	defw div_77,update_95,rand_0,(update_87-crc_76)/2
	ld (update_95+16),bc
	ds 14
	ld b,kb14*2/3
	dw update_95,(sqrt_88-buffer_86)/2,sqrt_88+(clear_89-sqrt_88)/2
	push hl
	rept 3
	sbc a,(iy+kd5)
	endr
	db "Hello world",13,10,0
	dw rand_0+kw4,(pixel_20-attr_15)/2
	ld c,a
	add a,(ix+5)
	sbc hl,de
	jp update_95
	push bc
	ld a,(de)
	dec c
	dec sp
	ld (bc),a
	push hl
	dw kw4*4+kb13,(clear_45-copy_13)/2,rand_0,(over_80-tape_72)/2		; update the counter
	adc hl,bc
	ld ix,life_70-0FFh
	in b,(c)
	dw (score_44-disk_31)/2,update_95,update_95,update_95
	ex af,af'
	ld hl,rand_0
	jp (ix)
	res 0,(iy+kd2)
; fetch the byte
	add iy,bc
	ld a,(hl)
	adc hl,hl
	jr nc,6F
	neg
6	inc hl
	or a
	jr music_91
	ld c,0DBh
	ld de,kw2*4+kb1
	ld a,kb11
	add_a_to_hl
	rld
	ld c,c
	set 5,(hl)
	inc de
	ld (kw10),bc
	ld b,107
1	ld (hl),a
	djnz 1B
	adc hl,bc
	jr c,music_91
music_91:
	xor 0
	ld a,(update_95)
	delay 48h
	reti		; advance pointer
	db "Ready",13,10,0
	ld h,(hl)
	sbc a,88
	sbc hl,sp
	ld (hl),kb0
	sbc hl,sp
	inc c
	ld b,h
; check for end
	dw (update_87-sprite_26)/2
	ld b,(iy+kd3)
	ld sp,timer_3+(calc_75-timer_3)/2
	jp rand_0
	ld l,kb6
	cpdr
	push bc
	ld (hl),e		; test the bit
	ds 6
	srl b
	jr music_91
	jr music_91
	bit 0,(hl)
	add hl,bc
	daa
	bit 2,e
	ld bc,$+849
	xor (iy+61)
	rept 6
	inc d
	dec (iy+kd1)
	dec ix
	endr
	ld e,l
	word (update_87-font_83)/2,line_29,(buffer_86-life_70)/2,update_95
	add ix,sp
	dec a		; wait for interrupt
	jr nz,music_91
	call rand_0
	jr music_91
	rst 48
	ld b,a		; check for end
	defs 2
	dec d
	ld de,sort_69+(over_80-sort_69)/2
	ld sp,update_95-$7B
	ld b,d
; wait for interrupt
	ld de,(update_95)
	dec de
	db "Joystick",13,10,0		; store the result
	bit 7,e
	db 243,kb13,'F'
	ret
	xor (iy-110)
	sbc a,78
	otdr
	jp nz,loop_24
	inc ix
	ld (hl),$AC
	ldir
	jr nc,$+2
	bit 3,c
	ld (ix-116),c
	add ix,ix
	im 1
	ld c,'3'
	neg
	ld sp,ix
	rrc (hl)
	ld a,'0'
	pop af
	jr c,table_92
; select the bank
	in d,(c)
	sbc a,(hl)
; test the bit
	in e,(c)
	exx		; wait for interrupt
	ld sp,iy
	db "Joystick",0
	ld (ix+122),'Q'
	call menu_63
	ld (de),a
	ld (ix+kd2),194
	ld l,(hl)		; copy the block
	rrd		; wait for interrupt
	set 6,a
	inc de
	adc a,h
	rst 28h
	dc "Insert coin"
; check for end
	ld (bc),a
	sra (ix)
	dz "Loading..."
	ld c,(hl)
	db "Options",'!'
	inc (ix-31)
	and (iy-20)
	pop af
; copy the block
	or kb4+67		; wait for interrupt
	out (kb4),a
	ld e,d
	daa
	bit 5,l
	ld b,d
	dw update_95
	ld l,0D2h
	inc d
	ini
	im 0		; restore state

	adc a,'0'
	ld a,'L'
	cp kb11
	dec c
	jp update_95
table_92:
	ds 3
	db "Player one",13,10,0
	neg
	ld a,kb8
	and 2Dh		; copy the block
	add a,(hl)
	ld a,l
	jp p,update_95
	ld e,d		; copy the block
	jr .l92
	call update_95
	djnz .l92
	push de
	jp update_95
	jp update_95		; advance pointer
	ini
	call update_95
	dec iy
	jp (iy)		; compute offset
	inc de
	dc "Loading..."
	ld a,i
; set up registers
	ld e,b
	ld r,a
	jp pe,over_80
	dec bc
	db "Sound on"
; save state
	reti
	ld d,kb12
	byte "Sound off",13,10,0
	ld d,%01001101
	push hl
	ld l,c
	ld (hl),a
	ld e,(hl)
	out (c),a
	ld (iy),kb9+71
	ld (rand_0+9),a
	jp $+3
	add hl,de
	set 5,b
	rl a
	call m,rand_0
	jp m,rand_0
	dec hl
	delay 225
	and (iy+kd0)		; check for end
	inc d
	out (c),d
.l92
	set 5,(iy-127)
	call nc,rand_0		; select the bank
	ret
	pop af
	call c,joy_8
	ld b,237
	and (iy+kd2)
	ld a,r
	ld h,kb7
	im 0
	inc e
	in l,(c)
	jr nz,.l92
	jr .l92
	bit 4,c		; clear the flag
	rrca
	dec de
	store_word update_95,update_95
	add a,b
	ld h,(iy-69)
over_93:
; save state
	rlc (hl)
	srl a
	push af
	dec l
	db "Try again",13,10,0
	xor (hl)
	push af
	add iy,sp

	ld i,a
	dec (iy+86)
	add ix,bc
	out (c),b
	ret z
	in a,(70)
	ld h,d
	ld c,0FFh
	ld e,d
	ld b,(ix+58)
	ret c
	ld a,e
	adc a,(hl)
	dec (ix-46)
	ld c,b
	jp update_95
	ex af,af'		; save state
	inc c
	push hl
	djnz over_93
	ld h,e
	pop de
	sub kb5
	ld sp,63D8h
; check for end
	jp (hl)
	ld bc,(buffer_33)
	ld (ix),b
	ld d,(iy)
	dw update_95,rand_0+kw9
	jr nz,over_93
	call update_95
	ld sp,(kw4)
	add hl,sp
	ld h,(ix-107)
	jp buffer_86
	cp (hl)
	ld (iy+79),'V'		; next entry
	reti
	bit 5,l
	daa
	defb kb13,kb0-kb7,kb14+214,'C',kb14-kb13
	jr over_93
	ld hl,update_95
	rst 20h
	dec bc
	dw 58226,update_95		; copy the block
	jp rand_0
	ld b,c
	ld (text_59),hl
	dec h		; advance pointer
	ld sp,$+963		; test the bit
	ld d,kb5+138
	call nz,update_95
	adc a,c
	ex (sp),ix
; advance pointer
	adc a,(hl)
	res 2,(iy+kd2)
	add a,kb9*2/3
	call nc,rand_0
	ld sp,0303h
	ld l,kb15+27
	ld de,attr_23
	ld (iy-12),kb9+10
	srl a
	ld a,(de)
	rla
	ld b,'X'		; copy the block
	add hl,hl
	rlca
	sub (hl)
	ld hl,rand_0-87h
	defb 'N',$B5,'O',0xDE,'X',kb3		; save state
	and l
	add iy,iy
	set 7,d
	ld c,0Fh
	ld (ix+kd0),'K'
	ld (ix+70),kb11
	pop de
	dw update_95,update_95,(joy_38-game_11)/2,print_68
	jr life_94
; fetch the byte
	and d
; main loop
	rld
	jr life_94
	ld iy,update_95+kw4
	res 0,(ix-95)
	res 3,(hl)
	dec (hl)
	defm "Ready",'!'
	call update_95
	dec c
	jr life_94
	ld a,(kw2)
	ld r,a
	inc (hl)
	rr b		; save state
	add hl,sp
	ld (ix-30),12
	djnz life_94
	ei
	ld a,(bc)
	ccf
	ld (update_95),de
	in a,('7')
	sub d
	db kb15,0xFE,kb9*2/3
	ld a,kb14
life_94:
	jr nz,life_94
	rlca
	sub 64
	jp $+3
	ret
	add a,0xA9
	or l
	jr .l94
	block 7
	ld sp,iy

	ld c,1000101b
	delay 0x4B
; update the counter
	ei
	rrc b
	adc hl,hl		; compute offset
; check for end
	bit 1,b		; wait for interrupt
	inc c
	jr z,7F
	ld a,(hl)
7	inc hl
	dec (hl)
	ex (sp),hl
	ld bc,update_95
	rrd
	pop hl
	ld (ix+39),kb9*2/3
	out (c),b
	inc l
	out (c),h		; restore state
	ld iy,(update_95)
.l94:

	ld (hl),85
	bit 2,(ix+23)
	ld h,56h
	pop de
	ld b,113
5	ld (hl),a
	djnz 5B
	push bc
	rept 6
	add hl,hl
	sbc a,(iy)
	sbc a,(ix+126)
	endr
	sbc hl,sp		; next entry
	ld e,b
	set 5,(ix+52)
	ld (iy-79),%10110010
; check for end
	rept 7
	add hl,sp
	endr
	ld sp,rand_0
	sbc a,(hl)
	byte kb3,%10000100,0C7h,61h,kb10+156,0xEB
	byte '2',$06
	srl d
	ld i,a
	djnz update_95
	inir
	jr .l94
	dec hl
	ld iy,(update_95)		; clear the flag
	rl (hl)
	and (iy+80)
	add hl,de
	or b
	cpl
	retn
	ld e,c
	push hl
	rr (hl)
	jp (iy)
	dec b
	rst 20h
	ld c,(ix+115)
	ld h,(hl)
update_95:
	ccf		; check for end
	inc c
	add a,0xE3		; fetch the byte
; compute offset

	sbc a,(hl)
	djnz update_95
	sub $F7
	ld h,kb0		; wait for interrupt
	halt
	in l,(c)
	ld ix,(kw5)
	ld h,e
	jp po,clear_89
	ld e,l
	jp rand_0
	out (c),h
	rla
	rrd
	push ix
	or (ix+23)
	ld l,'A'
	ld (iy+111),1100101b
	dec sp
; store the result
	jp nc,rand_0		; test the bit
	ld e,h
	ld sp,15716
	daa
	defm "Options",0
	push bc
	inc e
	fill_mem update_95,38h,kb12
	fill_mem rand_0,219,6Bh
	srl (hl)
	ld (hl),h
	ld b,kb14+17
	ld l,a
	push af
	ld (bc),a
	ex de,hl
	jr nz,9F
	ld a,(hl)
9	inc hl
	out (c),l
	ld (ix+19),a		; store the result
	jr nz,8F
	xor 0ffh
8	inc hl
	add a,(ix+96)
	call po,rand_0
	ld (update_95+29),iy
	jp (iy)
	call update_95
	jr c,update_95
	out (c),h
	ld (iy+101),l
	jr z,4F
	ld a,(hl)
4	inc hl
	in b,(c)		; set up registers
	ld d,238		; save state
	res 5,l		; test the bit

	ld (irq_30),sp
	ld l,kb15
	jr $+2
	out (kb10),a
	dc "Keyboard"
; copy the block
	ld c,(hl)
	ex de,hl		; store the result
	out (c),h		; save state
	djnz $+2
	defb 85h,23h,44,'6',kb13
	adc a,(ix+56)
; copy the block
	ld l,l
	daa
	jp $+3
	rr (ix+57)
	nop
