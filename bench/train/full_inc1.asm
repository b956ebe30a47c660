; included part 1
loop_24:
	ld a,c
	bit 6,(ix-70)
	in e,(c)
	db kb9,96,kb15*2/3
	defm "Joystick",'!'
	push hl
	ld l,a		; test the bit
	ccf
	call update_95
	rrd
	dz "Player two"
	ld a,r
	dec a
	srl (iy+42)
	store_word update_95,$3212
	db "Sound off",0
	ld c,$4B		; check for end
	dec (ix-43)
	set 5,e
	ccf
	byte "Loading..."
	ld b,'N'
; set up registers
	ld a,(de)
	dw map_82,$+207
	ld hl,enemy_37+kw6
	bit 0,(iy+74)
	add hl,de
	rr (ix-76)
	fill_mem joy_38,0E9h,kb4
	rst 56
	ld l,(ix+23)
	djnz loop_24
	ld b,a
	res 3,(iy-13)
	rst 16		; main loop
.l24:
	neg
	ccf
	sla (iy-5)
	sub (hl)
	jp m,disk_43
	ld (de),a
	ld d,e
; save state
	ld a,kb0-kb13
	adc a,11000111b
	jr nc,9F
	neg
9	inc hl
	ld sp,rand_0+kw14
	dec hl		; advance pointer
	dec a
	jr nc,room_25
	rra
	ld b,(ix+68)
	sbc a,'2'
	ld h,a
	inc (hl)
	dw 201Fh,rand_0+kw10,(enemy_18-line_5)/2,update_95
	ld a,l
	ex af,af'
	ld iy,(update_95)
	ld l,(iy+66)
	ld (update_95),ix
	rrd
	add ix,sp
	ld sp,ix
	jr room_25
	copy_block update_95,rand_0,menu_79
	rept 7
	bit 3,b
	res 3,c
	set 6,(hl)
	endr
	ld h,127
	ld b,39
5	rlca
	djnz 5B
	inc c
room_25:	ld e,10110010b
	ld b,kb12
	fill_mem rand_0,'O','3'
	jr nc,sprite_26
	ld b,a
	jr z,2F
	ld a,(hl)
2	inc hl
	add ix,ix
	inc hl		; test the bit
	jr room_25
	sub (hl)
	jp rand_0
	inc iy
	push hl		; test the bit
	ld sp,ix
	dec l
	out (c),h
	res 0,(iy+71)
	bit 5,(hl)
	xor l
	ld bc,kw4*4+kb8
	rst 8
	ld h,(iy-58)
	xor %00000110		; check for end
	add hl,sp		; compute offset
	set 2,d
	jr sprite_26
	sub 6Ah		; advance pointer
	ld c,'U'
	ex (sp),hl		; next entry
	ex af,af'
	in e,(c)
	jp (ix)
	jr room_25
	add a,kb5-kb10
; main loop
	ld a,i
	im 0
	dz "Well done"
	set 5,(hl)
	jr nc,7F
	neg
7	inc hl
	adc hl,sp
	store_word update_95,0A288h
	neg
	ex (sp),ix
	push de
	ret		; check for end
	ld (hl),e
	dec bc		; main loop
	inc c
	ld hl,rand_0
	inc e
	or a
	dec a
	ld ix,check_17+(enemy_18-check_17)/2
	ld l,l
	inc e
sprite_26:
	or (ix-126)
	res 2,a
	inc d
	out (c),e
	ld c,(hl)
	ex (sp),iy
	add hl,de
	cpdr
	dz "Level complete"
	pop hl
; wait for interrupt
	call z,rand_0
	dec (hl)
	ld i,a
	jr nz,sprite_26
	ld b,238
1	srl d
	djnz 1B
	jp (hl)
	defw (loop_24-copy_13)/2
	jr sprite_26
	ld (iy+69),'K'
	jp update_95

	jr font_27

	ld a,l
	ld (iy+91),'Y'
	ld a,'E'
	ld (bc),a
	ld b,c
	pop de
	inc a
	ld a,r
	add a,c
	ld e,(iy-94)
	db 57,'E'
	jr sprite_26
	jr font_27
; restore state
	ld b,45
7	add a,c
	djnz 7B
	ld de,kw1*4+kb4
	dec l		; save state
	ex de,hl
	inir
	bit 6,(iy+kd7)
	ld l,b
	ds 2,69h
	ld sp,iy
	ld sp,hl
	adc hl,de		; select the bank
	ret m
	ld c,c
	and (hl)
	jp z,update_95
	push de
	jp update_95
	add hl,bc

	block 8
	res 2,(hl)
	rra
	ld de,mul_85
	defw rand_0-187,fill_65
	dec de
	dec a
	ld e,240
	push ix
	defm "Player two",0
	ld a,r
	push de
; wait for interrupt
	inc (hl)
	res 7,(hl)
	ld d,(ix+kd2)
	jr font_27
	ld (ix+kd3),0FCh
	ld a,(kw7)
	res 5,a		; check for end
