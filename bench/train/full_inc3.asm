; included part 3
tape_72:
	jr nc,tape_72
	dz "High score"
	bit 2,(ix+kd4)
	jp $+3
	db "Keyboard"
	block 13
	push bc
	adc a,(hl)
	rl e		; check for end
	and (hl)
	ld d,(iy+kd3)
	ld b,53
1	srl d
	djnz 1B
	adc a,(hl)
; update the counter
	set 5,(hl)
	cpdr
	ld sp,hl
	set 1,e
	jp c,update_95
	ld sp,25694		; select the bank
	ret
	ld h,b
	ld e,%00010001
	ld hl,rand_0
	ldir
	ld b,130
2	add a,c
	djnz 2B
	add ix,bc
	call update_95
	ld hl,4E15h
	set 0,(ix-79)
	ld (hl),186
	ld sp,iy
	jr nc,5F
	inc a
5	inc hl
	add iy,sp
	defs 4
	srl (hl)
	djnz pixel_73
; test the bit
	ret
	jr c,pixel_73
	set 2,(hl)
	ret p
	sub kb3-kb14
	res 6,(ix+kd5)
	ld sp,hl
	call nz,update_95
	sub (hl)
	fill_mem update_95,kb7-kb14,220
	bit 6,c
	res 1,(ix-5)
	ds 5,0A9h
	ex (sp),hl
	jr pixel_73
	bit 3,(hl)
	jp (hl)
	ld sp,iy
	xor (iy+65)
	ld b,151
6	srl d
	djnz 6B
	res 0,(hl)		; clear the flag
	out (c),l
	ld h,d
	ld (ix+kd6),'C'
	jp rand_0
	scf
	rlca
	call update_95
	rst 20h
	set 1,(iy+127)
	and 'F'
	dw (score_44-border_34)/2,rand_0,(wait_58-room_25)/2
	defw (disk_43-loop_24)/2,update_95,rand_0,706Bh
	ld h,kb7
	res 0,e
pixel_73:
	jr nc,pixel_73
	adc a,kb8
	adc a,l
	ld (ix-96),248
	db "Player two"
	ld b,e
	cpl
	push af
	jr pixel_73
	out (c),e
	cp b
	sbc a,e
	ld c,c
	set 6,l		; fetch the byte
	dec ix
	in e,(c)
	jr pixel_73
	rrd
	xor (hl)
	and (ix-126)
	inc sp
	ld sp,ix		; fetch the byte
	rl l
; check for end
	xor (hl)		; main loop
	ld (ix-39),1101010b
	ld l,0x28
	pop bc		; store the result
	add hl,hl
	jr pixel_73
	daa
	jp $+3
	sbc a,0DDh
	or $6D
	rla
	bit 3,e
	ld h,b
	ex af,af'
	call update_95
	ld bc,update_95
	adc a,d
	rr (hl)
	ex de,hl
	ld hl,kw3*4+kb11
	sra (ix+121)
	or b
	dz "Player one"
	ld hl,$+683
; set up registers
	out (kb8),a
	call z,update_95
	sla d
	jr attr_74
	ld e,l
	adc hl,hl
	ld hl,rand_0
	inc c
	ld (ix),87h
	block 14,0Ch
	jp $+3
	ret nc
	sub (hl)
	out (c),e
	ld c,kb12
; advance pointer
	dec (ix)
	srl c
	srl h
	cpdr
	defw update_95-0BCh,kw6*4+kb6,(timer_60-joy_38)/2
	jr .l73
	sub h
	bit 1,d
	ex de,hl		; main loop
	inc ix
	add hl,de
	scf
	dec bc

	ld (hl),$02		; wait for interrupt
	out (kb14+186),a
	ld h,(iy-47)
	res 3,h
	dec de
	ld e,h
; copy the block
	ld (bc),a
; store the result
	db 89
	dec hl
	ld b,c
	add hl,sp
.l73
	inc a
	ld e,c
	jp $+3
	bit 7,a		; test the bit
; store the result
	call load_52
	add a,(iy+115)		; advance pointer
	rra
attr_74:
	delay kb4+5
	ret nc
	ld hl,(update_95)
	ld bc,update_95-%11101101		; store the result
	ld l,(ix+15)
	rrc c
	ld b,a
	push af		; select the bank
	ld c,88
	or (hl)		; next entry

	jr nc,9F
	ld a,(hl)
9	inc hl
	ld a,(39504)		; compute offset
	ldd
	ld bc,(update_95)
	cpdr
	inc h
	ld (ix+19),d
	ret
	dw (text_59-calc_40)/2		; clear the flag
	ld a,(update_95)
	ld de,update_95
	jp $+3
	call update_95
	daa
	xor (iy+117)
	add a,(iy+50)
	ld bc,update_95+kw7
	dec a
	defm "GAME OVER"
	xor h
	rla
	inc bc
	ld (clear_45),iy
	sra h
	cp b
	pop af
	ld i,a
	db "High score",13,10,0
	jr attr_74

	word update_95,check_17
	ex af,af'
	sub (ix+24)
	ld (de),a
	add hl,de
	or d		; check for end
	dw (char_48-attr_15)/2,rand_0,(timer_60-attr_46)/2
	jr attr_74
	dec d
	sbc a,e
	db "Insert coin"
; copy the block
	jr calc_75
	jp $+3
	ld hl,update_95		; copy the block
	cpl
	rra
	ld d,'S'
	call pe,rand_0
	daa
