; included part 2
char_48:
	jr z,8F
	ld a,(hl)
8	inc hl
	call music_91
	ld e,kb9*2/3
	ex af,af'		; restore state
; store the result
	db "Press any key",0
	defm kb6,0xB1
	ld b,(iy)
	set 7,(ix)
	adc a,(iy+54)		; advance pointer
	reti
	ld c,'2'
	bit 4,(ix+86)
	ld a,(ix+106)
	dw rand_0,score_39,(move_41-buffer_36)/2,update_95
	ld l,0EEh
	fill_mem rand_0,144,0D1h
	dec ix
	pop bc
	set 1,(iy-6)		; update the counter
	add ix,sp		; main loop
	inc sp
	db "Options"
	rld
	ld hl,0xDAA7		; compute offset
	pop de
	ld (kw12),sp
	ld sp,iy
	ld (hl),d
	inc sp
	ld e,247
	ld e,(hl)
	ld d,d
	ld a,(de)
	dec a
	set 7,b
	jp rand_0
	ld b,h
	jr char_48
	sla d
	rept 6
	adc a,kb0
	daa
	endr
	delay 237
	ld (hl),%11011010
	cpdr
	ld (iy+118),h
	sub (iy)
	pop hl
	inc l
	call m,update_95		; copy the block
	ld (iy),kb0-kb12
	push iy
	call update_95
	rra
	ld bc,clear_45+(attr_46-clear_45)/2
	in c,(c)
	ex af,af'
	adc hl,de		; copy the block
	call nz,update_95
	jr font_49
	ld a,(rand_0+14)
	and (ix+74)		; update the counter
	ld b,3Eh
	defm "Score: "
	add a,kb3*2/3
	call z,rand_0
	ld a,(hl)
	jp nc,update_95
	set 3,b
	jr font_49
	res 0,(ix+kd7)
	ld bc,update_95
	adc a,$B5
	copy_block update_95,update_95,kw14*4+kb0
	defw update_95+kw14,update_95,joy_8+(attr_15-joy_8)/2,update_95
	ld a,i
	ld (ix+20),10101010b
	ld bc,rand_0
	jp c,rand_0
	cp e
	rra		; clear the flag
	push bc
	ld sp,hl

	djnz font_49
	cpl
	ld de,update_95-154
	dec de
	inc b
	ld c,kb9
	rrd
	halt		; fetch the byte
	ld (ix+kd1),0x62
	ex af,af'
	ld l,88h
	ld b,b
	ret
	call update_95
font_49:	in a,(c)
	cp (ix+kd5)
	ld b,(iy+42)
	ld a,r
	rrc (ix)
	ld sp,move_41
	ld b,kb2-kb13		; main loop
	add iy,sp
	pop iy
	ld (kw8),de
	sla a
	fill_mem level_81,%11100101,119
	ld d,h
	ld a,h
	ld (ix+23),kb2+116
	ex (sp),hl
	ld b,(hl)
	jr nc,font_49
	ld c,(iy+125)
	copy_block update_95,rand_0,kw5*4+kb14
	add a,163
	ex de,hl
	or (ix+88)
	dec sp
	ld h,(ix+kd1)
	and 225
	ld bc,update_95
	dec a		; test the bit
	jp pe,update_95
	store_word update_95,update_95
	ret c		; check for end
	ld c,b
	in b,(c)
	ld l,l
	push ix
	ex de,hl
	copy_block update_95,over_93,update_95
	inc h
	inc de
	jr z,font_49
	ld de,rand_0+kw1
	inc h
	ex (sp),ix
	ld bc,0AA25h

	rlc a
	ld b,133
5	add a,c
	djnz 5B
	sbc a,l
	inc e
	rlca		; copy the block
	add a,(ix+kd1)
; restore state
	rrca
; select the bank
	pop hl
	dec h
	jp $+3
	add hl,hl
	ld b,c
	ex de,hl
	jr crc_50
	rld
	rld
	ld sp,hl		; next entry
	ld a,kb10-kb4
	dec iy
	inir
	exx
	ld ix,irq_30+kw15
	inc (hl)
	call rand_0
	sra a
	ds 4,0C1h
	pop iy
crc_50:
	outd
	ld sp,ix
	push bc		; advance pointer
	daa
	dec a

	ld ix,(rand_0+24)
	daa
	cp (iy+95)
	sbc a,(hl)		; fetch the byte
	ret po
	ret pe
	defm 0ECh,71h,'0',44h,kb11*2/3,0x17,$B0
	in a,(%00110001)
	dec (ix+41)
	jr crc_50
	otir		; update the counter
	ld (de),a
.l50
	ld a,(ix+90)
	ex af,af'
	sub (ix-15)
	push de
	im 1		; compute offset
	res 5,l		; advance pointer
	inc e
	add ix,bc		; update the counter
	ld (bc),a
	ld e,a
	ld b,b		; clear the flag
	inc bc
	dw 3915h,(move_41-sprite_26)/2
	rept 5
	rlc h
	endr
	dec hl
	add hl,de
	byte "Lives left"
	dec c
	exx
	call nc,rand_0
	ld sp,kw2*4+kb0
	cp (iy+kd3)
	out (10101110b),a
	add_a_to_hl
	jp vsync_53
	ccf
	rept 5
	set 4,e
	sbc a,d
	res 2,a
	endr
	ld e,0EDh		; test the bit
	im 2
	ld (hl),c		; save state
	sub (hl)
	dc "Try again"
	ld (hl),e
	jr .l50
	ld e,(hl)
	ld b,a
	ld b,193
5	srl d
	djnz 5B
	xor l

	rra		; fetch the byte

	or (hl)
	adc a,(ix+kd4)
	jr z,menu_51
	call update_95
	ld (bc),a
	cp (hl)
	dec d
	rra
	res 3,c		; save state
	dec c
	ld l,b
	im 1
	defw rand_0,menu_79,update_95,update_95
	jp z,rand_0
	pop ix
	ld (iy+100),a
