; Korvan benchmark source, variant common, seed 8
; 8000 lines, 160 labels

; constants
kb0: equ 3Bh
kb1: equ 95
kb2: equ 61h
kb3: equ 21h
kb4: equ 32h
kb5: equ 0B5h
kb6: equ 12
kb7: equ 22
kb8: equ 36
kb9: equ 64
kb10: equ 82h
kb11: equ 36h
kb12: equ $67
kb13: equ 0A5h
kb14: equ 0x08
kb15: equ 1110110b
kw0: equ 503*4
kw1: equ 01D4h*4
kw2: equ 064Fh
kw3: equ 07FBh
kw4: equ 2363
kw5: equ 0x0323
kw6: equ kw5+$0B48
kw7: equ 3417
kw8: equ $0681
kw9: equ 0x017E
kw10: equ 07D2h
kw11: equ 975
kw12: equ 781*4
kw13: equ 0061h
kw14: equ 0B47h
kw15: equ 277*4
kd0: equ 67
kd1: equ 53
kd2: equ 61
kd3: equ 49
kd4: equ 93
kd5: equ 15
kd6: equ 85
kd7: equ 34

	org 1000h
copy_0:
	cp (iy-14)
	ld l,h
; update the counter
	inc (ix-99)
	ld a,r
	rl b
	and (hl)
	set 5,(iy+kd6)
	jp pe,copy_0
	bit 1,(iy+29)
	db 210,$7E,kb7,64h,kb3
	ex de,hl
	ld i,a
	adc a,kb2

	srl a

	ld hl,tape_114
	ld (hl),33
	ld b,kb5-kb1
	cp h
	ld c,208
	call po,scan_47
	rrd
	push af
	ld (iy+100),h
	jr div_1
	ld hl,attr_119
	ld e,'I'
	jp (hl)
	dw copy_0,copy_0,copy_0
	in b,(c)
	jp nz,copy_0
	inc de
	out (c),d
	set 7,(ix-113)
	pop af
	ld l,(ix-9)		; copy the block
	jp menu_84
	ld d,0x02
	jr div_1
	ld a,(kw13)
	ret c
	ex de,hl
	ld l,kb11
	ld (copy_0+37),bc
	ld (bc),a
	ld l,kb6
	ret
	ld e,d
	ret
	ds 5,240
	ds 8,0xD9
	jp (ix)		; clear the flag
	ld l,(hl)
	rrc b
	rr (ix-52)		; set up registers
	ret pe
	jp $+3
	add a,38
	rld
	ld e,a
	rlca
div_1:
	jr div_1
	jr nc,div_1
	call sqrt_58
	pop bc
	ld h,(hl)
	dec e
	jp sqrt_5
	ld d,(ix-98)		; update the counter
	dec ix
	adc a,c
	add a,(hl)
	add iy,bc
	call attr_119		; check for end
	ld i,a
	di		; check for end
	call copy_0
	ld c,c		; check for end
	dec e
	sbc hl,hl
	res 1,h
	push hl		; check for end
	inc (ix+kd1)
	dw attr_119,attr_119-0ECh,pack_18
	ld d,d
	ld a,r
	db 0x8A,16h,kb9+142
	jr update_2
	ld (iy+kd4),a
	ld d,'O'
	rst 40
	push iy
	ld sp,ix
	ds 7,0
	sub (ix-76)
	dec (hl)
	rrca
	inc (ix+40)
	ld (kw0),a
	ld d,(ix+44)
	pop bc
	djnz update_2
	res 4,(hl)		; store the result
	rrd
	in a,(c)
	jp po,copy_0
	rld
	ld bc,copy_0
	sbc hl,hl
	ld sp,(copy_0)
	or b		; main loop
	ld a,a		; restore state
	add a,(hl)
	xor (hl)
	ld e,(hl)
	add iy,sp
	ld (kw11),a
	dec sp
	inc b
	bit 0,b
	dec b
	ld a,kb11
	ld hl,copy_0
	sbc a,kb3+46
	res 3,(iy-107)
	ld ix,copy_0+kw14		; next entry
update_2:
	inc (hl)
	jr update_2
	dec hl
	sbc a,(iy+kd4)
	ld h,kb13
	ld (iy-11),kb6
	add ix,sp		; advance pointer
	ld c,d
	call loop_9
	in a,(0CCh)
	cp (hl)		; save state
	inc de
	ld (hl),kb5*2/3		; clear the flag
	ld a,i
	inc de
	pop hl		; store the result
	inc iy
	call border_34
	adc a,(ix+kd2)
	ld ($F3C5),a
	res 0,e
	db kb10,243,kb12+105,'D',kb14+103,kb12,'7',24
	ld a,r		; check for end
	ld l,h
	res 4,(hl)
	ld h,kb11*2/3
	jr update_2
	res 2,(hl)
	adc a,(hl)
	inc h
	and (hl)		; store the result
	ld (hl),kb5+74
	ld c,(hl)
	res 0,(iy-98)
	ld (life_97),bc
	in a,($95)
	ld c,0x84		; check for end
	or h
	ld (attr_119),de		; wait for interrupt
	ld d,(iy+47)		; copy the block
	ld (copy_0+28),a
	ld h,h
	ld c,(hl)
	out (c),b
	jr player_3
	ld (attr_119),sp
	rla
player_3:	ld (iy-29),l		; restore state
	jp (hl)
	rra
	ld (ix-96),0D4h
	ld b,a
	ld h,(ix+kd3)
	ld bc,0x298B
	ld (hl),kb9-kb11
	ld a,(de)
	bit 7,b
	add ix,de
	jr player_3
	ld (copy_0),a
	ld d,224		; test the bit
	ld c,10
	neg
	ld a,'J'		; wait for interrupt
	or (hl)		; update the counter
	push de
	ld sp,irq_45		; store the result
	db "Loading..."
	and c
	add a,(iy+kd2)
	ld h,e
	dec b
	xor l
	jp $+3
	dec (hl)
	ld hl,copy_0+kw13		; update the counter
	rla
	sbc a,e
	ld l,d
	dw copy_0,copy_0
	dec (iy+107)		; set up registers
	in a,(c)
	ld (iy+kd1),kb11
	call attr_119
	jr player_3
	jr room_4
	nop
	ld sp,ix
	bit 2,(ix+38)
	ld c,l
	ld hl,18634
	ld sp,ix
	dec (hl)
	ld h,kb9
	ld bc,div_1+(update_2-div_1)/2
	ds 4,182
	ld (attr_119),a
	ccf
	add a,e
	inc hl
	ld (hl),b
	ld a,kb8		; set up registers
	sbc a,(iy+kd0)		; wait for interrupt
	ld (hl),e
	db "Well done",0
	ld a,(copy_0)		; store the result
	rlc (iy+kd3)
	ld (copy_0+15),sp
	inc hl
	ret p
	ld d,(iy+kd2)
	db kb9+57,0E0h
	dec l
	dw (div_1-copy_0)/2,copy_0,copy_0,item_57		; wait for interrupt
	ld bc,copy_0-27h
room_4:
	dw swap_26
	bit 5,l
	bit 6,(iy-127)
	set 3,(hl)
	call tape_48
	jr room_4
	xor kb4
	otdr
	dec sp
	ex af,af'
	djnz room_4
; select the bank
	adc a,a
	xor e
	ld (iy+kd4),h
	inc d
	ld l,h
	jp p,copy_0
	inc d
; set up registers
	ds 9
	dw div_1+(player_3-div_1)/2,menu_84,(player_3-div_1)/2,copy_0
	ld b,5Ch
	bit 6,a
	inc l
	inc d
	rlc a
	push bc
	jr room_4
	and (ix+kd2)
	scf
	ld l,d
	cp a
	sbc a,(hl)
	or (hl)
	add a,(ix-69)
	reti

	set 6,e
	cpdr
	dec de
	sbc a,(iy+kd0)
	ex (sp),ix
	ld d,d
	ld (copy_0),sp
	ld hl,copy_0+(update_2-copy_0)/2
	add hl,bc
	ld d,d
	cpdr
	cpl
	ld a,(bc)
	halt
	ld sp,ix
	xor h
	jp (iy)
	ld sp,iy
	ld d,h
	rlc l
	add hl,de
	ld i,a
	ld l,'A'
	or 79h
	ld l,l
	inc b
	add iy,sp
	dec h
	ld bc,43027
	ld iy,(attr_119)
	db "Options",0
	and (hl)
	rld
	ccf
	dw copy_0,copy_0,attr_119		; select the bank
	rla
	sub (hl)
	djnz sqrt_5
	jp $+3
	and c
	djnz sqrt_5
	ld h,10011001b
	inc bc
sqrt_5:	inc hl
	and (hl)
	ld e,kb12+126
	rst 18h
	rrd
	add a,b
	ld hl,$F95F
	ld (iy-98),'R'
	db kb12+112
	ld e,b
	ld r,a		; wait for interrupt
	db "Ready",'!'
	exx
	ld (hl),0C6h
	add a,e
	add hl,bc
	bit 3,(ix+117)

	dw (update_2-copy_0)/2,copy_0,copy_0
	reti
	ld h,$A3
	ex de,hl
	push af
	ld (de),a
	rrca
	sub 10111001b
	ld b,25h
	dec iy
	and $5B
	dec ix
	inc h
	ld l,b
	db 0CDh,kb15,kb1*2/3,'6',kb6,$B8
	neg
	pop de		; restore state
	add ix,sp
	im 2
	jr c,player_6
	ld sp,ix
	ld sp,3187
	pop bc
	ld de,attr_119
	sbc a,10000b		; store the result
	scf		; test the bit
	sbc hl,de
	ld a,(hl)
	ld sp,0BB69h		; main loop
	ld (hl),1100000b
	inc l
	ld c,kb8-kb3
	jr z,player_6
	ld h,kb5-kb12		; compute offset
	bit 2,l
	dec iy
	ld sp,iy
	ld e,(ix+58)
	dw 0BA67h
	rrd		; restore state
	jr nc,player_6
	ld a,h
	srl e
	jr player_6
	jp attr_119
player_6:
	ld sp,iy
	add a,(hl)
	ld l,h
	cpl
	dw copy_0,(room_4-player_3)/2
	in l,(c)
	pop ix
	ld iy,copy_0+kw0
	push ix
	pop af
	ld e,b
	ld (attr_119),a
	halt
	sra e		; test the bit
	jr nc,player_6
	db 202,'D'
	ld (hl),l
	ld d,d
	ini
	jr player_6
	rst 16
	add ix,de
	cp (hl)
	pop ix
	ld ix,(over_52+21)
	call attr_119
	retn
	sub (hl)
	jr player_6
	retn
	ld (copy_50+46),a
	dec (hl)
; main loop
	ld b,11001010b
	dec (ix-15)		; restore state
	bit 4,(hl)
	ld b,l
	pop ix
	pop ix
	ld i,a
	ld (attr_119),sp
	ld l,l
	ld (hl),l
	or (ix+kd7)
	bit 7,c
	dec d		; fetch the byte
	db "Level complete",'!'		; advance pointer
	jp copy_0		; copy the block
	bit 3,e
	ld (iy+kd1),'J'
	ld e,d
	ex (sp),iy
	ld e,'L'
	db "Level complete"
	dec e
	ld (de),a
	inc d
	jp c,attr_119
	ld l,c		; update the counter
	otdr
	jr nz,copy_7
	push de
	ld a,d		; next entry
	bit 1,(ix-58)
	di
	ld e,e
	set 1,h
	ld h,e
; test the bit
	jr copy_7
	sub (ix+124)
	ld d,kb1*2/3
	im 1
	jr nz,copy_7
	ld a,(bc)
	or a
	add hl,sp
	in b,(c)		; check for end
	db "Score: ",13,10,0
	ld a,e
copy_7:
	call attr_119
	ld bc,update_2+kw7
	jr copy_7
	ld bc,copy_0
	inc h
; advance pointer
	jr nc,copy_7
	ld c,$36
; compute offset
	cpir
	cp 0x84
	cpi
	ccf
	ld c,d
	inc ix
	ld sp,iy
	ld d,(ix+kd1)
	dw (sqrt_5-room_4)/2,(player_6-copy_0)/2,copy_0,(sqrt_5-div_1)/2
	out (c),l
	in b,(c)
	ld sp,copy_0
	rla
	ld a,r
	ex af,af'
	dec sp

	or %00000101
	ld (ix+82),kb0*2/3
	jp pe,copy_0
	rld
	ld r,a
	dec bc

	ds 4
	ex de,hl
	ld h,c		; restore state
	ld e,(iy-6)
	ld a,(copy_0+26)
	bit 6,b
	xor (hl)
	ld hl,sqrt_5+(player_6-sqrt_5)/2
	ld a,i		; next entry
	srl (hl)
	ld h,l
	set 6,(hl)
	push bc		; update the counter
	inc c
	db "Joystick"
	ld (attr_119),iy
	dec (ix+39)
	ld iy,sqrt_5+(player_6-sqrt_5)/2
	call copy_0
	neg
	and (ix-15)
	in h,(c)
	ld h,kb15
	rr a
	im 2
	ld h,d
	ret
	im 0
	dw attr_119,copy_0,attr_119,mul_21
	ld a,(de)
life_8:
; restore state
	rra		; check for end
	add hl,sp
	srl b
	dec (hl)
	ld a,b
	dec b
	rld
	ld sp,hl
	in c,(c)
	ld e,l
	ld (copy_0+58),a		; restore state
	ld d,96h		; save state
	ld (hl),h
	dw (copy_7-player_6)/2,(player_3-update_2)/2,37060
	ld (hl),a
	ccf
	bit 2,(iy+83)
	ld l,c
	push hl		; check for end
	sub (ix+84)
	ld e,h
	push iy
	db "Sound off",0
	ld c,02h
	ld bc,room_4+(player_6-room_4)/2
	ld a,r

	dec hl
	jp z,copy_0
	ccf		; clear the flag
	adc a,(iy+kd7)
; clear the flag
	add iy,sp
	ld a,(de)
	ld c,(ix+kd5)
	pop bc
	ld a,(copy_0)
	jp p,input_67
; clear the flag
	rlca
	ccf
	call copy_0
	push bc
	ld (copy_0),iy
	jr nz,life_8
	call pe,attr_119
	ld l,kb7*2/3
	cp (hl)
	ld e,kb12-kb1
	dw kw12*4+kb14		; save state
	srl a		; select the bank
	ld sp,(mul_71)
	ret
	or kb7+94
	db "Level complete",13,10,0
	rla
	ld (0FDA3h),a		; copy the block
	ld de,$+151
	ld ix,(copy_0)
	ld a,a
	jr c,loop_9

	inc d
	jr loop_9
	rra
loop_9:
	and (hl)
	ld (attr_119),a
; select the bank
	sra l
	dec ix
	sbc a,(hl)
	jp m,copy_0

	and kb15
	ld e,0xA4
	inc de
; restore state
	inc sp
	ld l,(hl)
	or c
	ld a,kb1-kb9
	sra d
	adc a,(iy+9)
	jr c,loop_9
	ld e,31h
	ld h,(iy+114)
	ld e,c
	xor l
	set 0,l
	ld l,b
	ld (ix+kd7),235		; set up registers
	jr menu_10
	ld a,(copy_0)
	ex (sp),ix
	inc hl
	ld i,a		; compute offset
	ld a,'H'
	ld hl,(attr_119)		; store the result
	ex af,af'
	ld e,25
	dec a
	ex de,hl
	set 2,(hl)
	dec sp
	inc hl
	ld a,kb2*2/3
	jr menu_10
	ld sp,ix
	dec de
; clear the flag
	rrc l
	jr menu_10
	im 0
	ex af,af'		; check for end
	rr c
	db "Press any key",'!'
	dec d
	scf
	ld sp,player_3+(sqrt_5-player_3)/2
	ld (bc),a
	sbc hl,bc
	inc e
	ld (ix+kd4),kb10+67
	call copy_0
	ld e,(ix+120)
	jr nc,menu_10
menu_10:
	ld l,110
	ex af,af'
	im 2
	outi
	ld (iy+2),c
	pop bc
	ld a,kb1+101
	ex af,af'		; check for end
	dw (player_3-div_1)/2
	call z,copy_0
	ld (ix+12),$B7
	ds 7
	ld de,copy_0+(player_6-copy_0)/2		; test the bit
	ld e,(iy+29)
	jp (iy)
; store the result
	out (c),h
	ld h,174
	jp attr_119
	jr nz,score_11
	dec (hl)
	in c,(c)
	inc d
	out (c),h
	rl d		; next entry
	call copy_0
	ld l,c
	call copy_0
	db kb15
	jr nz,menu_10
	ld ix,copy_0
	jr z,menu_10
	ld (hl),kb8
	add hl,hl
	db "Well done",0
	inc d		; update the counter
	ex de,hl
; clear the flag
	ld e,a
	ld iy,copy_7+(loop_9-copy_7)/2		; main loop
	outi		; check for end
; check for end
	jp p,attr_119
	push bc
	add hl,hl
	call copy_0
	pop hl
	add hl,hl
	and (hl)
	ld b,(ix+83)
	ret
	ds 9,0x7F
	bit 4,d
	im 2
	sub (iy-73)
	ld iy,kw7*4+kb13
	ld (hl),b
	rlc (hl)
	inc de		; select the bank
	bit 4,(iy+18)
	ld l,9Fh
	ld a,(hl)
	adc a,(hl)
	ld (print_87),bc
	jr score_11
	ld a,e
	ds 6,10100101b
	ld e,b
	ld (ix+6),kb5+42
score_11:
	push hl
	rla
	dw copy_0,wait_99,(menu_10-sqrt_5)/2,copy_0
	ret po
	ex af,af'
	inc (hl)
	db 11,kb11,'E',1111011b
	ds 7,0FDh

	db kb14,kb2,$E4,kb11+196,'6','X',0DFh
	adc hl,bc
	indr
	push bc
	ld l,d		; main loop
	sbc a,(iy+99)
	ld a,(de)

	inc (hl)
	sbc a,16
	ld e,(hl)
	cp 109
	sbc a,(hl)
	add iy,de
	scf
	ld c,h
	dw attr_119		; compute offset
	ld sp,kw2*4+kb9
	ld b,c
	inc hl
	push ix
	im 0		; main loop
	sbc hl,sp
	pop af
	dec e
; set up registers
	out (c),h		; clear the flag
	pop ix
	dw (copy_7-player_3)/2,(player_6-copy_0)/2,player_6+(life_8-player_6)/2,copy_0
	adc a,c
	set 1,h
	rrca
	jr over_12
	sbc hl,de
	ld e,kb7
	ld (hl),93h
; fetch the byte
	res 3,(iy-8)
	ds 6
	push af
	rla
; save state
	push hl
	ld (hl),e
	sbc a,31h
	pop bc
	call copy_0
	pop af
	ld hl,font_28
	adc a,(hl)
	inc l		; copy the block
	ret
	jp nc,attr_119
	ld l,c
	jr c,score_11
	ld e,h
	ld d,a
	set 3,h
	ld i,a		; restore state
	rrd
	ret c
	ld e,(iy+kd1)		; next entry
	ld sp,div_1+(room_4-div_1)/2
	or (ix+kd5)
	res 4,c
	inc iy
	jp copy_0
	push bc
	jp $+3
	ld sp,attr_119+kw6
	im 0
	in a,(c)
	pop de
	ind
over_12:	db "Ready",0		; store the result
	bit 3,(ix-87)
	neg
	rrd
	call copy_0
	and (hl)
	jr over_12
	ld c,a
	ld c,(hl)		; set up registers
	and 248		; advance pointer
	ld d,66
	ld a,kb5+28
	im 2
	sbc a,(iy-108)		; main loop
	ld c,d
	out (c),a		; compute offset
	add a,48
	ld sp,iy
	cp e
	ld h,(iy+51)
	ld d,a
	ld bc,attr_119-164		; main loop
	rrc (hl)
	dw copy_0+kw5,player_6,wait_99
	ds 12,1Eh
	ld l,'G'
	ld (ix+93),kb3
	neg
	ld (iy+67),l
	pop bc		; store the result
	ret m
	ex af,af'
; copy the block
	or (iy+15)
	dw (menu_10-sqrt_5)/2,swap_32,copy_0,kw10*4+kb1
	add ix,bc
	jr over_12
	ex af,af'
	inc (iy+44)
	dec hl
	dw (score_11-sqrt_5)/2,copy_7+(loop_9-copy_7)/2,(score_11-player_6)/2,(player_3-update_2)/2
	sbc hl,bc
	ld a,c

	jp $+3
	ld c,155
	dec a
	rlc b
	db 136
	sbc hl,bc
	cpl
	jr clear_13
clear_13:
	djnz clear_13
	scf
	ds 16
	inc e
	add hl,de
	ldd
	dw (loop_9-copy_0)/2,copy_0-78,copy_0
	ld sp,ix
	xor kb0
	ccf
	ret p
	db "Sound off",'!'
	set 0,h
	dec (ix+106)
	dec e		; check for end
	ld sp,(copy_0)
	dec ix		; check for end
	ld b,$2B
	ld (de),a
	pop af
	rst 56
	lddr
	inc iy
	dec a		; main loop
	and 0A6h
	db "High score",13,10,0		; save state

	dec hl
; save state
	rra
	adc hl,hl
	ld sp,(copy_0)		; advance pointer
	ld b,kb5
	ldir

	jr font_14
	ld sp,ix		; store the result
; advance pointer
	scf
	ld (iy+96),kb14+244
	in c,(c)
	jp copy_7		; fetch the byte
	pop de
	ld h,(iy-15)		; store the result
	ret
	outi

	ld h,(iy+87)
	ld a,141
	and b
	bit 6,(hl)
	indr
	ds 11
	ld (menu_84+57),hl
	ld a,kb8
	or a
	res 4,b
	add iy,bc
	ld r,a		; copy the block
	pop hl
	ld c,%10001011
	dw kw5*4+kb12,(menu_10-room_4)/2		; clear the flag
	jr font_14
	out (c),h
	ld (hl),e
	res 0,l
	inc (hl)
	daa
	out (kb5),a
	ld l,d
	dec e
	sbc a,a		; main loop
font_14:
	bit 6,l
	and 'V'
	ldi
	jp po,attr_119
	ld (hl),'V'
	ld e,0x7B
	db 'J',03h,'8'
	ld sp,copy_0+kw8
	ld e,kb11*2/3		; save state
	ex af,af'
	ld sp,hl
	outd		; advance pointer
	ld h,kb14
	out (10101111b),a
	add hl,de
	ld a,(hl)
	in h,(c)
	or (hl)
	xor (iy+kd6)
	ld a,l
	ld a,(bc)
	ld l,c
	rrc h
	in a,(kb14)
	push ix		; clear the flag
	ld l,kb9
	and (hl)
	ld a,(hl)		; next entry
	add hl,sp
	xor $35		; copy the block
	ld a,i		; advance pointer
	sub kb14
	ld (ix+kd5),$BF		; clear the flag
	inc (iy+kd7)
	pop af		; advance pointer
	ds 16
	sbc a,d
	ld (ix+kd3),c
	djnz font_14
	rrd
	ld (0x6421),a
	cp 0xA5		; next entry
	ld d,h
	inc l
	ld l,kb11
	ld (iy+kd4),l
	ld e,0F4h
; next entry
	rl (iy+96)
	cp kb8
	rst 40
	ld h,l
	push hl
	sbc hl,de
	bit 7,c		; clear the flag
	rrca
	dec ix
	res 6,(iy+58)
	add hl,hl
	ld (iy+21),a
	ld (ix+kd0),d
	add iy,sp		; set up registers
	daa
	ld h,d
	rlc a
	ld d,d
; save state
	ld l,(ix+kd2)
	db "Paused",'!'
	dec hl
	pop iy
	db "Options",13,10,0
	out (c),e
	jr pack_15
	dec hl
	pop af		; store the result
	ld sp,iy
	ld iy,(kw6)
	ld hl,copy_0		; wait for interrupt
	db "GAME OVER",'!'
	ld sp,ix
	ld l,kb13*2/3
	ld e,%10000101
pack_15:	pop af
	set 4,a
	dw check_30,(player_6-sqrt_5)/2
	ld sp,hl
	db "Paused"
	ld a,r
	ld (hl),91
	dec l
	dw (sqrt_5-player_3)/2,attr_119
	ld h,kb2		; copy the block
	sub h
	sub 11000011b
	ld de,find_107+kw9
	jp $+3
	and (iy+15)
	adc a,b
	jr pack_15
	jr pack_15
	dec l
	jp m,sqrt_117
	call pe,copy_0
	ld (hl),27
	rld
	set 0,e
	ld (attr_119),hl
	dw attr_119
	dw attr_119,attr_119,attr_119,attr_119
	ld e,e
	ret		; restore state
	add iy,sp
	in c,(c)
	add a,0x23		; advance pointer
	ld e,0FCh
	ld hl,kw1*4+kb13
	ld a,(over_52)
	ld ix,(copy_0)
	xor (hl)
	call attr_119
	ld (bc),a
	or kb11
	rrca
	ld d,d
	jr item_16
	pop ix
	jp c,attr_119
	dec bc
	ld (ix+46),'L'
	reti
	ex af,af'
	ld (copy_0),a
	ld h,d		; store the result
	jr nc,item_16
	dw attr_119,line_25,joy_110
	inc (hl)		; clear the flag
	ld (hl),kb12
	pop iy
	ds 11,0DDh
	ld h,l
	add hl,bc
	set 6,l
	ld a,(copy_0+50)
	adc a,(hl)
	push af
	ld c,a
	dw copy_0,copy_0-120,unpack_81
	dec c
	rld
	adc a,kb10
	ld a,(iy-4)
	ld a,(de)
	add hl,de
	ccf
	dec c
	add ix,sp
	in c,(c)
	call p,attr_119		; check for end
item_16:
	rrc l
	jp (ix)
	ds 5
	srl b
	jp copy_0
	jr item_16
; store the result
	jr nc,item_16
	dw copy_0,copy_0,copy_0+kw2
	ex (sp),ix
	ld (find_104),a
	dec d
	call po,attr_119
	ld c,17
	rra
	ld sp,attr_119
	ld de,over_12+(pack_15-over_12)/2
	ld de,(copy_0)
	ld (attr_119),de		; fetch the byte
	jr item_16
	jp copy_0
	daa
	jr char_17
	ld a,c
	add ix,bc
	scf
	adc hl,bc		; test the bit
	jp $+3
	cpl
	add iy,de
	ld b,l
	ld sp,iy
	dec a
	dw hash_33
	dw 6121h
	jp attr_119
	bit 5,(ix+5)		; copy the block
	ld (ix-99),kb1-kb9		; copy the block
	inc c
	jr item_16
	ld e,b		; set up registers
	cp (hl)		; test the bit
	ld a,(hl)
	sub (ix+kd7)
	ld d,(iy+kd0)
	bit 2,l
	add iy,bc
	adc hl,de
	ld b,kb8
	jp $+3
	ld h,a
; update the counter
	ld (hl),c
	dw attr_119,init_112
	ld (hl),d
	pop bc
	ld (ix+kd1),e
	dec (hl)
	jr char_17
	jp copy_0
	db "Ready",'!'
	scf
	jr char_17
	ld (hl),h
	bit 4,(iy+99)
	inc iy
	ld e,kb11
	jr c,char_17
	jr nz,char_17
	pop hl		; wait for interrupt
	db 'D','1',kb11,195,kb1
	ld h,kb15-kb7
	ld l,(ix+41)
	scf
char_17:
	ld de,kw7*4+kb7
	ret
	ld sp,(copy_0)
	ccf
	jr c,char_17
	inc a
	add hl,bc
	and (ix-74)
	sub (ix+65)		; compute offset
	ld l,232
	ld h,0xE4		; set up registers
	ld iy,(attr_119)
	ld bc,0BAE4h		; wait for interrupt
	jp nz,border_34
	ld e,'U'
	ld sp,hl
	ld e,b
	ld l,(hl)
	ds 10
	ld iy,(attr_119)
	ld (hl),l
	inc sp		; check for end
	rrc d
	djnz char_17
	jp $+3
	bit 6,h
	ld i,a
	inc a
	set 0,(hl)
	call nc,copy_0
	add ix,de
	add iy,de
	set 4,a
	ld l,l
	ld d,(hl)
	ld a,(hl)
	ld (iy+57),'8'
	ld (hl),l		; store the result
	db "Joystick"
	ld a,(6C3Eh)
	ld (iy-120),$C3
	jp $+3
	ldir
	jr char_17
	ld (iy+124),a
	jp nc,copy_0		; restore state
	ld c,h
	adc a,b
	ld b,(ix-126)
	ds 11,35h		; wait for interrupt
	call attr_119
	res 5,(iy-83)		; main loop
	ld iy,0xF02E
	ld (bc),a
	inc (hl)
	dec hl
	xor (hl)
	add ix,de
	in h,(c)
	ld d,(ix+56)
	ld (ix+52),c
	pop de
	ld h,kb6+35
	ld (iy-107),c
pack_18:	ld (de),a
	ld i,a
	ld b,kb6
	jp m,copy_0
	or (iy+49)		; save state
	call copy_0
	ldir
	set 6,d
	ld a,(bc)
	inc l
	or (hl)
	ld d,a
	rlc d
	indr
	ld l,h
	push bc
	set 0,d
	ld c,'8'		; update the counter
	ld (ix+kd4),d
	dec (iy+kd5)
	ld a,kb15-kb12
	sbc a,1001110b
	rst 24
	cpl
	ld (hl),b
	ld h,a
	ld (copy_0),a
	dec (iy+85)
	ret nz
; compute offset
	ld b,kb3
	call attr_119
	ld iy,menu_10+(score_11-menu_10)/2
	ld sp,item_16+(char_17-item_16)/2
	or %11101001
	ld ix,copy_0-0x66
	ret
	ld (hl),kb0-kb4
	ld e,b
	dec a
; restore state
	rla
	ld c,11001010b
	ld b,71
	ld c,kb1
	ld e,52h
	push af
; set up registers
	ld (iy+111),e
	dec de
	ld (0BF16h),a		; update the counter
	or d
	ld bc,menu_84
	sra (hl)
	push af
	dec sp		; compute offset
	ld de,$9BF9		; restore state
	jr pack_18
	ld h,(hl)
	ld (ix+kd4),78h
	out (c),e
	ld l,a
; advance pointer
	ld l,b
	db "Ready",13,10,0
	jp attr_119
sprite_19:
	jr nz,sprite_19
	djnz sprite_19
	inc d
	jp po,copy_0
	dec (ix+kd0)
	ld a,(de)		; compute offset
	dw attr_119
	ld a,r
	dec de		; advance pointer
	ld (attr_119),a
	ld (bc),a
	ld l,a
	adc hl,sp
	out (c),e
	ld (iy+7),0xFB
	push ix
	res 0,(iy+kd6)		; next entry
	ld d,'Z'
	dec hl
	db kb10-kb11,kb14,'2',56,'A','W'
	set 6,(ix+15)
	ld sp,ix
	ld (hl),e
	jp attr_119
	set 5,(iy+kd3)
	pop hl
	db 0x84,kb5*2/3,kb4,kb9+140,0C3h
	jp (ix)		; copy the block
	sbc hl,hl
	inc (ix-115)
	jr sprite_19
	cp (iy+kd5)
	inc l
	inc c
; wait for interrupt
	ld a,(bc)
	scf
	ld (attr_119),sp
	add a,(ix+17)
	adc hl,de
	ld d,l
	sbc a,e
	ld (hl),b
	ld (ix+kd6),d
	inc (iy+59)
; update the counter
	adc hl,bc
	ld (iy+16),kb15
	cpl
	add a,(iy+kd5)
	jr border_20

	cp (hl)
	db kb5*2/3
	push de
	inc (hl)
	rlca
	ld d,157
	dec bc
	ld a,(kw13)		; next entry
	set 0,b
	cpi
	ld de,copy_0
	res 5,(hl)
	cp 0xB2
	ld b,d
	rst 32
	set 6,(iy+kd2)
	ret
	dec (iy+kd3)
	ldir		; clear the flag
	srl (ix+kd3)		; save state
	otdr
	res 6,(ix+24)
	ld (hl),$CC
	call po,copy_0
	ld d,e
	ld bc,level_55
border_20:	ld d,d		; main loop
	ld a,b
	bit 5,l
	ccf
	rrd
	ld (ix+kd3),b
	call copy_0
	cpl
	inc (iy+103)
	set 4,h
	ld h,(iy-103)
	rra
; fetch the byte
	sra d
	ld r,a
	dec (ix-3)
	ld a,(de)
	ld de,copy_0+kw6
	call attr_119
	rra
	ld (iy+108),c
	ind
	xor (ix+kd2)
	jr c,border_20
	ei
	ld (hl),kb4+66
	dw attr_119,copy_7+(font_14-copy_7)/2
; update the counter
	inc c
	ld iy,(over_52)
	dw copy_0,over_76,(pack_18-clear_13)/2
	ld de,font_14+(char_17-font_14)/2
	jr border_20
; clear the flag
	and (ix+kd2)
	add iy,sp
	dec b
	jp p,copy_0
	push de
	adc a,(hl)
	adc a,(ix+kd1)
	inir
	bit 0,(iy+kd4)		; clear the flag
	ld l,a
	adc hl,bc
	out (47h),a
	ld e,(hl)
	ld (hl),h
	ds 10
	ds 13
	ld (iy+28),d
mul_21:
	inc iy
	ld h,110010b
	xor kb3
	exx
	jp p,copy_0
	db kb2,'K'
	ld hl,copy_0
	dec h
	ld b,kb9
	xor (iy+kd1)
	jr mul_21
	sub 241
	jr mul_21
	ld iy,sqrt_5+(score_11-sqrt_5)/2
	inc ix
	call po,attr_119
	ld h,a		; copy the block
	ld d,(hl)
	scf
	inc a
	ld l,(hl)		; check for end
	ld (hl),45h
	ret
	ld b,kb15
	lddr		; copy the block
	add hl,bc
	ld d,'Y'
	ex (sp),iy
	pop bc
	dec de
	set 2,h
	sbc hl,bc
	ld a,(iy+118)
	rrd
	ld b,h
	ld c,%00000011
	scf
	ld sp,0x8631
	ld d,c
	db "Well done",0
	jr mul_21
	ld l,(hl)
	jp po,copy_0
	ex de,hl
	ld r,a
	jr write_22
	inc a		; advance pointer
	jr c,mul_21
	sbc a,(iy+25)
	xor kb10
	ld h,kb4
	ld b,34h
	inc (hl)
	ld sp,ix
	adc a,kb1+144		; clear the flag
	add hl,hl
	ld hl,41003
	jp z,copy_0		; wait for interrupt
	ex de,hl
	sla d

	ds 7
	inc a
	ld r,a
	ld sp,ix		; copy the block
	ld a,(copy_0)		; copy the block
	ex af,af'
	ld d,(iy+kd2)
	in a,(kb1)
	adc hl,de
	ld l,(hl)
	add hl,hl		; set up registers
	ld de,score_11+(font_14-score_11)/2
	inc h
	db "Keyboard",13,10,0
	ld a,a
	ld b,(iy+kd2)
	in l,(c)
write_22:
	ret po
	ds 13		; fetch the byte
	adc a,(hl)
	ld (attr_119+27),sp		; compute offset
	jr write_22
	or (ix+29)
	cp d
	im 2		; save state
	rrd
	jr nz,map_23
	rst 18h
	jr write_22
	and b
	jr write_22
	halt
	rld
	ex af,af'
	ld (kw1),a
	ld l,d
	lddr
	ld h,(hl)
	ld h,h
	add ix,de
	ld h,%01100000
	and (hl)
	ret
	add iy,sp
	res 5,h
	dec l		; clear the flag
	inc d
	rl l
	out (c),l
	ld (iy+77),0x78
	ds 5,$21
	push de
	ld b,(hl)
	ld a,a
	ld (iy-21),227
	dec d
	ex af,af'
	ld (kw0),ix
	jr nc,map_23
	ld e,e
; copy the block
	ld h,(ix-64)
	dec d
	bit 2,(ix+kd6)
	call z,copy_0		; copy the block
	ld (ix-44),$9D
	ld de,(kw4)
	ld c,h
	jp copy_0
	sra c
	ld b,e
	ld (hl),d
	jr map_23
	djnz write_22
	neg
	ex de,hl
	ld b,0E9h
	sbc a,(iy-91)		; copy the block
	jp wait_99
	ld c,a
	ld (hl),d
	xor (hl)
	djnz map_23
map_23:
	ld a,b
	ld a,1000111b
	ldi
	jp copy_0
	ld a,a
	ld a,c		; store the result
	scf
	cp h
	ld hl,copy_0
; set up registers
	jp attr_119
	bit 3,(iy+70)
	ld (hl),b
	add iy,iy		; wait for interrupt
	ld a,(bc)
	cpi


	dec c
	bit 5,h
	daa
	jr update_24
	db "GAME OVER",'!'
	ldd		; copy the block
	rrd		; set up registers
	jp po,unpack_81
	sla (hl)
	rl d
	dec (ix+122)
	push de
	ld sp,iy
	ld (6636h),a
	inir
	ld d,l
	rst 28h
	inc d		; check for end
	out (30h),a
	in b,(c)
	rlca		; check for end
	ld r,a
	jr nz,update_24
	adc a,(hl)
	ds 14,251
	inir
update_24:
	jr update_24
	ld sp,hl
	rlca
	ld a,(copy_0)
	in a,(kb1+154)
	add a,(iy+kd1)
	jr update_24
	jp attr_119
	pop hl
	res 2,b
	ld c,a
	inc (hl)
	jp (hl)
	ccf
	rrc e
	ld b,0x9A		; check for end
	ld a,(de)
	ld b,c
	ld de,$FA12
	ld e,b
	daa
	adc a,e
	ld h,(hl)
	ld d,h		; check for end
	ld b,(iy+30)		; test the bit
	res 3,h
	add a,d
	adc a,(hl)
	rrc b		; select the bank
	ld iy,252Bh
	ret
	call copy_0		; test the bit
	ld d,b
	inc (hl)
	ld c,a
	in d,(c)
	ld sp,iy
	ld sp,iy
	ld bc,mul_21+(write_22-mul_21)/2
	xor (hl)
	ld a,r
	ld ix,(copy_0)
	call attr_119		; select the bank
	ld e,'M'
	ld i,a
	ld (attr_119),ix
	ld (hl),kb12		; restore state
	jr z,line_25
	rrca		; select the bank
	ds 15,%11111111
	bit 7,l
	ld d,l
	add ix,ix
	bit 6,(hl)
	dec a
	xor h
	jr update_24
	sbc hl,bc
	adc a,(hl)
; save state
	ld sp,iy
	dec (hl)
	dw copy_0,copy_0,(write_22-mul_21)/2,copy_0
	ld (hl),e
	ld (ix+61),kb8
	ld a,$D6
	ld d,0Fh
	ld hl,player_3+(clear_13-player_3)/2
line_25:	rlc (hl)		; set up registers
	jr nc,line_25
	rrca
	sub (ix-17)
	sbc a,(hl)
	rld
	rrc (iy+kd6)
	ld a,e
	sub (hl)
	ld b,(ix+kd5)
	pop af
	ld iy,(7444h)
	add hl,hl
	ld d,e
	ex af,af'
	sbc hl,hl
	in c,(c)
	dec (hl)
	adc hl,bc
	inc bc

; advance pointer
	db 'J',kb6+176,25h,71h,0F1h,09h,$06
	ld bc,(copy_0)
	jr swap_26
	add ix,de		; fetch the byte
	ld d,(hl)
	ld a,(hl)
	ld b,kb1*2/3
	or kb12
	dec c
	ld b,kb11*2/3
	ld (kw7),sp
	dec c		; clear the flag
	call attr_119
	adc hl,de
	ds 9,0xC0
	dec de
	res 6,(hl)
	ld iy,(attr_119+24)
	sbc a,'L'
	set 4,h
	ld h,(iy-96)
	sbc a,h
	ret
	ld c,c
	ld hl,$+1006
	ld a,h
	ld (iy+kd7),2
	add a,(hl)
	ld bc,copy_0
	adc hl,sp
	ld l,(hl)		; update the counter
	add a,h
	res 2,(ix+kd2)
	ld hl,attr_119+kw15
	ld b,(hl)
	ld h,kb1-kb0		; advance pointer
swap_26:
	add hl,de
	jr swap_26
	rla		; check for end
	db kb4,%00100000,1Ch,'I',0x9C,'F'
	rrd		; set up registers
	inc d		; select the bank
	dec e		; store the result
	im 1
	out (kb1),a
	ld (hl),a
	jr c,swap_26
	inc sp
	ld (attr_119+14),iy
	cpl
; save state
	add hl,hl		; advance pointer
	cpl
	jp (ix)
	adc hl,hl
	ld i,a		; main loop
; select the bank
	ld e,l
	ld b,c
	dw attr_119,copy_0,disk_108,copy_0
	dec d
; next entry
	ld (ix+32),$DE
	inc de		; fetch the byte
	ld (ix-93),d
	sra h
	ld (ix-83),d
	sra (ix+45)		; fetch the byte
	set 5,(hl)
	rst 08h
	ld b,167
	im 2
	ld r,a
	ld bc,copy_0-22h		; clear the flag
	jp c,copy_0		; save state
	dec (hl)
	ld a,(de)
	ld de,update_24+(line_25-update_24)/2		; wait for interrupt
	ld (attr_119),a
	ld a,r		; restore state
	ld sp,iy
	dec e
	ld a,(bc)
	jr nc,print_27

	bit 7,(ix+82)
	rrc (iy+kd0)
	jp $+3
	ld b,kb4
	dw (sprite_19-pack_18)/2,attr_119,copy_0+kw12
	add a,'X'
	ld sp,ix
	ld (ix+109),a
	ld b,a
	ld l,kb12+144
	ret
	set 1,b
	sub kb5+38
	ld (copy_0),sp
	xor 'D'
	sbc a,kb10
	ld sp,iy
	ld sp,hl
	ld a,b		; set up registers
	xor b
print_27:
	jp copy_0
	inc (hl)		; update the counter
	jr print_27
	rst 08h
	call copy_0		; wait for interrupt
	jr print_27
	ld e,(iy+kd7)
	ld (hl),'I'		; test the bit
	pop de
	ld sp,(copy_0)
	in e,(c)		; compute offset
	out (c),c
	ld c,c
	ex af,af'		; select the bank
	jr print_27
	ld hl,copy_0+kw0
	pop af
	rlc (hl)
	jr print_27
	ld a,(copy_0+16)
	dec sp
; next entry
	res 6,c
	ld h,(ix+120)
; set up registers
	ld c,b
	adc a,(hl)
	ld d,0FFh
	sbc a,l
	rlca
	ld (ix+78),e
	adc hl,bc
	push hl
	add a,l
	dw loop_9+(update_24-loop_9)/2,attr_119,copy_0
	and (hl)
	push de
	dec de		; check for end
	ld sp,copy_0		; main loop
	ds 13
	jr font_28
	dec ix
	res 6,e
	dw copy_0,31654
	and 11101010b
	db 240,kb8+163,11000100b,75
	adc a,75h
	djnz font_28
	ld (ix-89),c
	dw font_14,attr_119+kw14,copy_0
	jp attr_119
	dec sp		; next entry
	jr font_28
	ld hl,0D690h
	adc hl,bc
	and 94h
	ld b,a		; advance pointer
	ld d,11011001b
	ld d,'G'
	im 1
	res 5,e
	cp 181		; select the bank
	set 3,(hl)
	ld l,(ix+kd6)
	db 'D',89,11h,kb15
	jp $+3
	ret po
	ld a,kb0
	dec de
	pop de
	ld h,l
	adc hl,hl
	bit 3,(iy+65)		; compute offset
	in h,(c)
	ld a,i
	ld e,74h
font_28:
	ld (attr_119),a
	and e
	ld b,d
	ld a,(de)
	rl b
	rst 08h		; fetch the byte
	ld d,l
	ld h,h
	ld c,(ix+kd0)
	set 2,l
	db "Press any key"
	pop bc
	ld d,d
	add a,(ix+42)
	ld (bc),a
	ld b,l
	dw attr_119,copy_0,(copy_7-room_4)/2,attr_119		; check for end
	jp nc,copy_0
	db "Keyboard",0
	ld a,(kw1)
	ex de,hl
	set 5,(ix-53)		; check for end
	ds 4		; check for end
	neg
	inc (hl)		; copy the block
	neg
	res 7,(ix-10)
	dec (hl)
	sbc a,(hl)
	ld (copy_0+33),a		; store the result
	ld sp,hl
	db '5',kb0+66,kb12,'G'
	ld sp,attr_119
	ld (ix-81),d
	ld l,c
; main loop
	rlc b
	jr over_29
	dec hl
	ld a,(hl)
	ld (iy+kd6),c
	ex de,hl
	ld (hl),c
	ld de,34229
	or kb15*2/3
	ld ix,(attr_119)
	ld e,(iy+94)
	ld b,21h
	ld h,(ix+66)
	dw copy_0,scan_109,sprite_19,(print_27-pack_15)/2
	jp attr_119
	ex (sp),hl
	jr over_29
	db "Player two"		; copy the block
	ld c,(hl)
	jr over_29
over_29:	and (iy+kd2)
	ld (bc),a		; test the bit
	ld c,kb3
	jr z,over_29
	jp c,attr_119
	add hl,de
	ld sp,copy_0+kw13
	ld a,(bc)
	or c
	daa
	ld c,(iy-17)
	ld bc,find_104
	xor (hl)
	sub (hl)
	ld h,(iy+88)		; advance pointer
	push af
	ld c,(hl)
	ld b,(iy+28)
	jp (iy)
	dec ix
	adc a,%11101100
	ld (hl),h
	inc (hl)
	ld (bc),a
	ld (attr_119),iy
	xor (hl)
	ld sp,iy
	ld (attr_119),a
	rld
	ld a,(de)
	ld l,e
	dw 0x456F,copy_0,copy_0,copy_0
	ds 15
	add a,c
	adc a,kb4+131
	ld (attr_119),a
	ld b,c
	ld a,r
	rrd
	adc a,(hl)
	out (c),d
	push af
	ld (ix+94),d
	db %11010111,0BEh,0D3h
	db "Sound off",'!'
	ld hl,pack_18+(font_28-pack_18)/2
	ld e,l
	sbc a,(hl)
	ld (iy+63),kb14
	db "Score: ",0
	add ix,bc
	call div_1
	rr c
	ld (hl),46
	jr check_30
	db '4',kb11,46,148
	jr check_30
	and (iy-117)
	call c,attr_119
	xor 3Fh
	outi
	halt
	ret pe
; next entry
	reti
	dec a
	ld a,(de)
	ld e,'H'
	ld (ix+126),b
	inc hl
; copy the block
	rrc (ix+kd0)
	jp nz,attr_119
	db 184,kb10+63,kb2,170,'J','G'
	rla
	ld c,e
	xor (iy+93)
	dec d
	ld r,a
	ld h,e
	rl b
	dec d
check_30:
	im 0
	ld d,kb4
	ex (sp),ix
	sub d
; save state
; restore state
	ld de,copy_0
	add hl,hl
	jr check_30
	inc sp
	sub (iy+34)
	dw (font_28-over_12)/2,copy_0
	ds 12
	or 11001001b
	ld h,18
	srl (iy+kd6)
	dw attr_119-3Fh,attr_119,copy_0,irq_88
	ld h,kb8-kb3
; save state
	ld bc,attr_119+kw10
	inc (hl)
	jr check_30
	ld ix,check_62-$22
	rrc (hl)
	dec a
	jp c,attr_119
	jr check_30
	ldd
	ld sp,copy_0
	sla b
	or (ix+kd0)
	ld l,0FFh
; test the bit
	cp (ix-40)
	ld l,(ix+96)
	and 11001101b
	ld sp,copy_0
	ld c,kb10
	ld c,(iy+33)
	rr a
	ld a,(hl)
	ld a,h
	dec (iy+68)

	db kb10
	rrca
	ldir
	jp c,attr_119
; restore state
	dec (hl)
	ld e,a
	dec b
	add ix,de
	out (c),e
	ld (iy-73),l
	bit 3,h		; select the bank
	add hl,sp
	db "Insert coin",'!'		; next entry
	and b		; main loop
write_31:
	srl b
	jp attr_119
	ld hl,char_17+(border_20-char_17)/2
	ld d,11100010b
	ld a,b
	sla c
	db "Level complete",13,10,0
	cpd		; copy the block
	db "Keyboard",0
	db "Insert coin",'!'
	bit 4,(ix-55)
	db 4,kb4+85,'3',0A1h,'A',kb1
	inc sp
	ld (6B4Ch),iy
	ld c,b
	ld (attr_119),hl
	db "Keyboard"
	ds 9,$80
	add ix,ix
	sbc a,(iy+66)
	ld h,kb9+166
	im 0
	pop ix
	dec d
	res 3,(hl)
	sbc a,92
; test the bit
	outi		; test the bit
	ld a,b
	xor (hl)
	ld e,c
	rr a
	ld (46421),a
	ld de,(kw5)		; wait for interrupt
	and (hl)		; fetch the byte
	inc hl
	ld e,a
	ld de,copy_0+kw10
	xor (ix+67)

	or kb2-kb3
	res 4,l
	rst 20h
	dw attr_119,attr_119
	res 0,(iy+66)
	ld (hl),d
	sbc a,(hl)		; advance pointer
	ld a,e
	jp copy_0
	inc a
	ld sp,ix
	ld h,kb9+28
	call copy_0
	jr swap_32
	ld (copy_0+6),a
	ld a,(hl)		; copy the block
	ld a,'Z'
	dw copy_0,attr_119+kw14
	sla (iy-94)
	bit 0,d		; save state
	ld h,d
	pop hl
	inc (hl)
	in h,(c)
	ld e,c
	adc a,(ix+kd1)
	ld a,a
	add ix,ix
	ld l,c
	ld c,kb5+63
swap_32:
	jr swap_32
	dw sqrt_58,life_8+(score_11-life_8)/2,copy_0
	set 2,(iy+kd0)
	ld c,(iy+kd6)
	db "Player two",'!'
	ld e,(hl)
	ccf		; advance pointer
	ld e,e
	push af
	ld (ix+kd5),kb15+71
	jp p,copy_0
	jr nc,hash_33
	ld l,$88
	ld a,r
	jr nz,swap_32
	ld e,'3'
	ld (65397),ix
	rld
	ld bc,(kw0)
	ld (hl),'S'
	ld (ix-45),kb10-kb6
	dec iy
	ld (kw10),a
	ld a,(bc)
	ret c
	or (hl)
	rra
	pop iy
	ld e,a		; wait for interrupt
	jr hash_33
	ldi
	rr (iy+58)		; copy the block
	bit 7,(hl)
	sub l
	add hl,hl
	bit 3,(hl)
	sbc a,h		; save state
	jr hash_33
	outi

	cp (iy+89)
	neg
	ld bc,(copy_0)
	in d,(c)
	ld (ix+kd3),kb10-kb7
	add iy,iy
	jr swap_32
	ld a,(copy_0)
	ds 9,189
	ret
	set 0,(ix+94)
	ld h,(hl)
	ld d,(hl)		; select the bank
	jp m,copy_0
	dw copy_0+kw15,copy_0
hash_33:
	ld (kw10),iy
	ret
	ld c,(iy+83)
	inc hl		; fetch the byte
	cp l
	call copy_0
	ld d,(hl)
	di
	ld sp,attr_119-3Bh
	rlca
	jr nc,border_34
	ld b,b
	ld (hl),70h
	jr border_34
	add a,d		; clear the flag
	ex de,hl
	ld e,(ix+105)
	pop bc
	db 'H',106,%01000111,0xD9,'Z'
	sub (hl)		; select the bank
	pop bc
	jr hash_33
	pop af
	ld a,kb10*2/3
	ld bc,0xD483
	ld h,247
	cpl
	ld de,text_74
	ld h,0ECh
	srl (hl)
	ccf
	res 1,a
	pop af
	ld d,b
	dec (ix+80)
	dw copy_0,0D9F4h		; check for end
	dec (iy+kd5)
	nop
	add ix,ix
	ex af,af'		; advance pointer
	dec b
; store the result
	ld e,kb10*2/3
	cp (iy+kd1)
	add hl,sp
	ld bc,attr_119+kw2
	jr border_34
	ld (hl),h
	res 4,(hl)
	rrd
	jr c,border_34
	ex (sp),ix
	jr z,hash_33
	push af
	sbc a,kb10+14
	adc hl,hl		; copy the block
	set 1,(ix+55)
	push bc
	inc e
	dec bc
	ld (attr_119+55),sp
	ld h,'Z'
	db "Loading..."
border_34:
	ld sp,ix
	jr buffer_35
	inc c		; set up registers
	ld (iy+kd2),a
	sbc hl,sp		; main loop
	out (c),b
	ld b,(hl)
	ld e,59
	push de
	in a,(kb10-kb1)
	ld bc,attr_119
	ind
	add iy,iy
	dec h		; clear the flag
	ds 1,62h
	ld c,'J'
	sbc hl,de
	ld (hl),h
	srl l
	ld e,h
	jr border_34
	rl a
	dec b
	jr border_34
	djnz buffer_35
	add a,c		; copy the block
	set 0,l		; set up registers
	ld (hl),kb6
	ld sp,ix
	ld i,a
	dec l
; store the result
	ld a,(copy_0+26)
	bit 5,(hl)
	set 6,(hl)
	ld (ix-2),kb6-kb14
	dw attr_119,attr_119,rand_43
	sbc a,(ix-10)
	adc a,(hl)		; store the result
	jp po,copy_0
	ret
	db "Try again",'!'
	ld h,l		; main loop
	sra (hl)
	ld a,(de)
	db "Options",13,10,0		; update the counter
	ei
buffer_35:
	db "Player one"
	ld a,d
	inc (hl)
	im 1
	ld (ix+kd3),c
	xor (ix+83)
	rlca
	ld a,(kw9)
	ex de,hl		; restore state
	ld sp,hl		; advance pointer

	jr buffer_35
	sbc a,98
	bit 4,(hl)
	inc c
	jp pe,attr_119
	dec h
	inc h
	ld h,b
	ld (ix-64),kb13+10
	ld e,'H'
	push hl
	ex af,af'
	ld h,e
	ld e,0x77
	sbc a,kb4+79
	inc (hl)		; select the bank
	dw attr_119,attr_119,(map_23-loop_9)/2,tile_78
	call z,find_104
	ld (copy_0+11),bc		; select the bank
	call c,attr_119
	dec (hl)
; save state
	add a,kb15+46		; select the bank
	out (c),c
	ld i,a		; advance pointer
	xor (ix+36)
	ld h,a
	sbc hl,hl
	ld de,sqrt_92
	push bc
	pop bc
	add hl,bc
	ld a,r
	or (hl)
	ld b,b
	call nz,attr_119
	ld c,0AFh
	pop bc
	jr buffer_35
	ld l,b
	and (hl)
	ld l,$F2		; next entry
	add iy,bc
	ld a,(copy_0)
	ds 1,246
	neg
; compute offset
	ld d,c
	cp (hl)
	retn
	db "Loading...",13,10,0
	ld b,d
	ld a,r
	call attr_119
	lddr
	add a,kb0
	db 0BAh,'R',kb1,$1D,211
	bit 3,(iy+126)
	sbc a,(hl)
	db "Well done",'!'
	ld h,e
	ld l,(iy+22)		; test the bit
	ld e,(hl)
	add ix,bc
	rrd
	db 'Q',124,kb1,kb1,kb0,62,kb1
	sra (hl)
	dw copy_0,scan_47,over_12+kw4		; next entry
	or (hl)
	djnz load_36
	ld h,'A'
load_36:
	ex af,af'
	xor (ix+kd6)
	ld sp,ix
	ld b,a
	set 3,a
	ld e,'7'
	ld d,kb13*2/3
	adc hl,hl
	dec (hl)
	ld (hl),e
; check for end
	ld sp,(copy_0+20)
	inc (ix+kd3)
	pop hl		; save state
	ex de,hl		; next entry
	ex af,af'		; update the counter
	and d
	jp c,copy_0
	in a,(53h)
	add hl,hl
	dw (print_27-swap_26)/2,attr_119,(menu_10-life_8)/2
	ld b,kb1
	add a,b
	bit 6,(iy-101)
	jp po,copy_0
	push de
	cp b
	nop
	ld l,104
	jp (ix)
	set 1,b
	rld
	push bc
	ld c,kb9
	rlc b
	bit 1,(hl)
	sla (iy+117)
	ld bc,font_28+(border_34-font_28)/2
	ld b,h
	adc a,kb3*2/3
	ds 14,4Dh
	ldi
	dec l
	scf
	out ('2'),a
	dw copy_0,copy_0		; compute offset
	ld l,(hl)
	ld c,5Fh
	ld (de),a
	out (c),l
	jr load_36
	scf
	ld a,b
	ld c,'F'
	sla (ix+47)
	jr load_36
	ld (ix+118),$F6
	halt
	ds 9
	im 2
	ex (sp),ix
	ld a,c
	ld sp,iy
	pop af
	rst 10h
	jr border_37
	ld (hl),kb5*2/3
	ld h,0D4h
	ld (attr_119+16),sp		; copy the block
	ld b,2Dh
	pop bc
	dec a
	ld h,(hl)
	jp copy_0
border_37:
	ld a,(de)
	in d,(c)
	and kb3
	jp copy_0
	add ix,bc
	dec hl
	ld h,%11011101
	jp attr_119
	dw timer_95+kw14,(write_22-score_11)/2,(font_28-char_17)/2,(swap_26-line_25)/2
	ld sp,iy
	ld d,d
	ld l,(hl)		; select the bank
	xor (ix-15)
	jp $+3
	ld h,10010011b
	res 4,(iy+kd0)
	ld de,swap_56
	and b
	ld (iy+123),kb13-kb14
	jr c,border_37
	ld (hl),kb3-kb14
	call z,attr_119
	add a,0ADh
	srl (ix+kd7)
	inc (ix+16)
	ld b,kb13*2/3
	daa		; select the bank
	xor (iy+kd1)
	jp p,copy_0
	ex af,af'
	rst 40
	dec c
	pop hl
	ld (0xEF76),bc
	push ix
	ld h,54h
	set 1,(hl)
	ld (iy-3),l
	ld l,(hl)
	rr h
	jp $+3
	ld c,b
	sbc a,(ix+kd4)
	ld l,d
	call attr_119
	ld a,'E'		; update the counter
	inc iy
	ld (0C639h),iy
	im 0
	db "Hello world",0
	dec hl
	xor kb7
	ld d,68
	neg
; advance pointer
; clear the flag
	in b,(c)
	ld (hl),a
	push bc
	add iy,iy
	rld
	ld b,kb1+110
	rrd		; test the bit
	ld (attr_119),ix		; advance pointer
; copy the block
	sub e
; select the bank
	rst 00h
	ld (hl),d
	cpl
	ex (sp),hl
	dec e
	jr c,crc_38
	or kb5
	ld hl,hash_33+(load_36-hash_33)/2
	add hl,hl
	ld (hl),b
	jp copy_0
crc_38:
	ld e,'C'
	ld bc,attr_119
	ld (ix+53),a
	res 2,(hl)
	push af
	out (c),b		; store the result
	add hl,sp
	adc hl,sp
	ds 15
	cp (hl)
	cp h
	jp copy_0
	or 43h
	jr crc_38
	ld a,l
	ld (ix+109),d
	call copy_0
	jr z,crc_38
	set 2,(hl)
	add hl,hl
	db 79h,kb12-kb8,'G','Z','V',233,'C',kb12
; store the result
	ld ix,(update_24)
	rr d
	ds 7,69h
	ld h,a
	neg		; main loop

	ld c,0D6h
	ld c,(iy+kd3)
	ld (ix+36),d
	ld c,h
	ld sp,copy_0-220
	ex (sp),ix
	adc hl,de
	ld de,font_28+(check_30-font_28)/2
	ex (sp),iy
	ld e,'E'		; store the result
	in a,(98h)
	ld sp,copy_0
	dec hl		; select the bank
	scf
	ld b,0xF0
	res 1,(hl)
	cp (iy+65)
	set 5,(iy+34)
	ds 16,32
	sra (hl)
	add hl,bc
	xor e
	adc a,(hl)
	ld e,(iy+119)
	rl (hl)
	set 3,e
	jr z,vsync_39
	ld b,h
	add hl,hl
	in a,(kb12+127)
	pop hl
	cp (iy+kd2)
	res 3,d
	rst 38h
	rst 28h
	res 4,l		; set up registers
	add a,(hl)
	ld a,199
	jp attr_119
	rrc (iy-76)
	ld i,a		; test the bit
	inc hl
	ld e,(hl)
	inc de
	ld (ix-55),'X'
	ld c,h
	dec de
	set 4,(hl)
vsync_39:
	pop hl
	in l,(c)
	sub (ix-35)
	cp b
	ld h,45		; restore state
	set 3,(hl)		; copy the block
	ld a,h

	or a
	call copy_0
	add iy,sp
	inc b
	djnz input_40
	push de		; copy the block
	adc a,(iy+116)
	rr l
	db "Hello world"
	srl (iy+69)
	dec b
	ld b,kb0
	inc d
	ld a,(ix-97)
	dw attr_119,attr_119,attr_119,attr_119
	ds 14
	ld (hl),h
	jr input_40
	ld h,(hl)		; next entry
	ex de,hl		; store the result
	ds 1
	jr vsync_39
	ld (bc),a
	ld a,(bc)		; select the bank
	bit 7,(hl)
	push iy
	dec (ix-74)		; set up registers
	djnz vsync_39
	ld ix,(copy_0)
	rr h
	rra
	ld h,b
	jp sqrt_117		; set up registers
	jr z,input_40
	db "GAME OVER"
	jr vsync_39
	rra
	dw (sprite_19-pack_15)/2,attr_119-0x04,(buffer_35-border_20)/2
	ld l,c
	scf
	db '6','R',kb8,kb13,42h,0x78,151
	push de
	sbc a,(iy-41)
	jr input_40
	ld a,e
	im 1
	ld d,e		; restore state
	push ix
	rst 38h
	rlc c
	ld e,e
input_40:
	ld (copy_0),a
	ld a,(0F011h)
	ld d,a
	ld sp,copy_0-%01001010
	sub a
	ld (de),a
	sbc hl,hl		; advance pointer
	ld a,i
	dec c
	ld hl,78C3h
	ds 7,11		; check for end
	call c,attr_119
	push bc
	jr input_40
	in a,(1111110b)		; set up registers
; compute offset
	xor e
	jp copy_0
	dec (hl)
	call copy_0
	in a,(c)
	ex (sp),hl
	neg
	inc d
	push af
	adc hl,bc
	bit 3,(hl)
	rrca
	jp copy_0
	adc hl,sp
	dw copy_0
	ld (attr_119),ix
	db "Joystick",13,10,0
	ld bc,copy_0
	im 2
	jr pixel_41
	jr nc,input_40
	ret z
	add ix,de
	jr pixel_41
	db "Level complete",0

	ret
	sub (hl)
	jr input_40
	im 2		; next entry
	ld a,b
	ld a,(bc)
	add iy,de
	retn
	adc a,'L'
	add a,(hl)
	inc b		; set up registers
	pop bc
	ld (attr_119),ix
	sla h
	ld (attr_119),hl
	jr pixel_41
	ld sp,hl
	ld (rand_103),iy
	jp $+3
	push hl
	add a,(iy+88)
	cp kb10
	db "Hello world",'!'
	jr pixel_41
	inc hl
	ini
	rst 28h
	db "Hello world"
	ld hl,kw14*4+kb8
	dec d		; update the counter
	dec de
	ld b,b
pixel_41:	push de
	ld a,(attr_119+41)
; compute offset
	ld (copy_0),hl
	djnz pixel_41
	sbc a,137
	rl l
; select the bank
	ld l,l
	ld (hl),71h
	ld a,a
	call copy_0
	ld a,(attr_119)
	jp nc,copy_0
	ccf		; next entry
	ld hl,copy_0+kw11		; select the bank
	sbc hl,hl
	inc d

	rst 08h
	ld (ix+102),250
	sbc hl,bc
	rrca
	jr pixel_41
	dec ix
	bit 3,(iy+kd2)
	sub (ix+58)
	call timer_95		; copy the block
	ld ix,(kw1)
	jp attr_119
	sbc a,(hl)
	ld (ix+93),e
	or (hl)
	ld d,kb5+69
	ld e,e
	inc c
	djnz pixel_41
; update the counter
	ex af,af'
	adc a,(hl)
	dw 0xD39E,copy_0,attr_119
	ld (ix-22),a
	dw (crc_38-swap_26)/2,(crc_38-life_8)/2,attr_119,attr_119
	call m,level_42		; set up registers
	set 7,h
	db "Loading...",13,10,0
	ds 13,10000010b		; update the counter
	call nz,copy_0
; next entry
	cp (ix+kd6)
	ld de,(attr_119+39)
	ld (hl),b
; wait for interrupt
	jr level_42
	rrd
	ld a,(bc)
	in l,(c)
	xor b
	rrd
	db "Loading...",0
	ex af,af'
	ds 11,$48
level_42:
	ld (attr_119),a		; next entry
	ld d,kb14
	inc bc
	rr l
	sbc a,(ix+27)
	call attr_119
	db 'S','E',kb1+116,kb13,114,75
	ld e,0Ah		; test the bit

	and 'V'
	jr c,level_42
	add hl,hl
	out (c),d
; restore state
	ld hl,(kw15)
	outi
	pop de
	call m,text_68
	ld a,b
	out (0x9E),a		; next entry
	ld ix,unpack_75
	rlc (hl)
	ld (bc),a
	ld d,kb12+135
	cpl
	djnz rand_43
	ldi
	ld hl,034Bh
	ld (hl),b
	sbc a,(iy+70)
	ld b,'Q'
	or (iy+72)
	pop bc
	db "Sound on"
	ds 6,238
	res 6,h		; restore state
	ccf
	ld (tape_48),sp
	jp nc,attr_119
	sra e
	add a,l
	jr rand_43
	jr level_42
	ld h,'C'
rand_43:
	set 3,(iy+35)
	ld b,107
	dec de
	dec iy
	scf
	ld l,c
	jr rand_43
; update the counter
	bit 1,c
	rra
	ld sp,(kw5)
	rrc a
	pop ix
	ld (de),a
	call z,attr_119		; wait for interrupt
	ret
	db "Press any key",'!'
	ld a,255
	ld b,d
	jr rand_43
	ld c,0CFh
	ld c,0xCA
	ld sp,iy
	jr crc_44
	call nc,copy_0
	jr rand_43
	ld b,92h
	otdr
	ld c,kb2+143
	ld (attr_119+29),de
	db "High score",13,10,0
	push iy
	bit 4,(ix+41)
	dw attr_119		; copy the block
	rrd
	jp unpack_81
	djnz rand_43
	ds 12
	sla a		; fetch the byte
	ld h,a
	ld a,a		; set up registers
	ld b,4
	bit 0,h		; check for end
	ld c,l
	db "Press any key"
	ld e,(iy+30)		; main loop
	add a,kb14
	ld a,kb8+3
	add a,'8'
	dec hl
	ld (copy_0+4),iy
	ld (attr_119),ix
	rlc b		; main loop
	xor (ix-34)
	ld sp,ix
	ld bc,copy_0
	sra (iy+104)
	jp pe,copy_0
	bit 6,e
	ld b,c
	jr crc_44
	sbc a,$5E
	ld (hl),68h		; main loop
	jr crc_44
	bit 0,l
crc_44:
	ld de,update_2+(item_16-update_2)/2
	out (kb3),a
	jp p,item_16
	reti
	ld l,(ix-50)
	call scan_47
	ld sp,iy
	inc (hl)
	jr crc_44
	jr crc_44
	add hl,hl
	sub e		; select the bank
	call po,fill_101		; compute offset
	ini
	ld (copy_0),a
	sra (hl)		; wait for interrupt
	jr crc_44
	ld de,swap_56
	or (hl)
	out (kb14+204),a
	ld r,a
	ret nc
	inc l
	add hl,hl
	ld (hl),e
	ld ix,(copy_0)		; next entry
	dec de		; save state
	res 4,l
	pop iy
	rld
	inc ix
	im 2
	in b,(c)
	jr nc,crc_44
	ld (hl),kb2*2/3
	dw (vsync_39-update_2)/2,copy_0,$+859,copy_0
	dec l
	ld (iy-124),kb0
	rlca
	daa
	ld (iy+kd3),kb9*2/3
	db $14,29,kb10,0xCB,kb11+147,0x08,kb4,kb9+100
	ccf
	call attr_119
	out ('P'),a
	rl (hl)
	ex af,af'
	ld c,(ix-82)
	db "Press any key",0
	ex (sp),hl
	sbc a,(iy-31)		; update the counter
	jr irq_45
	daa
	add hl,de
	jp score_80
; compute offset
	ld b,a		; restore state
	ds 4,85
	sub (ix+kd0)
	rld
	jr irq_45
	pop af
	dec (iy-9)
	ds 5
irq_45:	dec c
	ld (ix+75),'W'
	dw attr_119,(load_36-border_34)/2,attr_119
	cpl
	ld (bullet_98),a		; next entry
	ld a,r
	ld (de),a
	dw (char_17-copy_7)/2
	jp (hl)
	jp copy_0
	jp $+3		; compute offset
	bit 5,(hl)
	dw input_67,(pixel_41-crc_38)/2,life_97
	sbc hl,sp
	set 6,(ix+36)
	ret nc
	djnz irq_45
	adc a,(hl)
	add iy,sp
	ld e,a
	ld l,(hl)
	ld c,d
	ld (ix-84),e
	ld (hl),l
	rld
	ld d,d
	pop iy
	jp (ix)
	ld h,'M'
	ex de,hl		; check for end
	otdr		; select the bank
	dec (ix-17)
	ld hl,(0x65C9)
	ld c,kb5-kb13
	rrca
	ld d,e
	pop de

	ld c,e
	djnz irq_45
	rst 08h		; test the bit
	push de
	reti

	ld e,c
	set 0,(iy-128)
	add hl,sp
	call po,attr_119
	jp nc,attr_119
	ex (sp),iy
	adc a,(iy-87)
; next entry

	im 1
	ds 4,%01001010
	add hl,sp
	xor (hl)
	inc a
	ld d,d
	adc a,(hl)
	ex af,af'
	add a,kb3
	and 117
	ret
	dw pack_72,kw0*4+kb11,attr_119,copy_0
	set 2,(iy-50)
	jp m,check_30
	push iy
	ld c,l
	ld (iy+kd2),a
	ld h,h
	ld (hl),3		; test the bit
read_46:
	jp attr_119
	ld sp,hl
	ld hl,attr_119-0F6h
	sub h
	sbc a,(iy+92)
	ld e,0BCh
	out (c),e
	rst 18h
	jp nc,copy_0
	ret
	inc l
	ld de,2783h
	cp (ix+112)		; clear the flag
	add a,h
; advance pointer
	add hl,bc
	ld sp,hl
	db "Keyboard",0
	rrca		; save state
	inc b
	ld a,80h
	call attr_119
	add hl,de
	add iy,bc
	cp (ix+kd3)
	ld r,a
	dec (ix+119)
	dec a
	dw load_36+kw10
	ld h,(hl)
	rrd
	im 0
	ld a,r
	out (c),h
	rrca
	ld b,a
	push ix
	set 0,(hl)
	ld (bc),a
	res 6,(iy+48)
; wait for interrupt
	rla
	bit 1,(hl)		; set up registers
	add a,e		; fetch the byte
	ld sp,ix
	ld a,i
	ld (iy+84),kb2+48
	add hl,de
	rl (hl)
	ld h,16
	inc bc
	rrca		; next entry
	ld d,b
	ds 12,10011100b
	add hl,bc
	adc a,c
	db "Loading...",'!'
	inc (iy-28)
	ld hl,copy_0
	dec b
	ld l,kb1+91
	ld (hl),b
	set 3,d
	ld (copy_0),iy		; fetch the byte
	ld h,182
	db "Score: ",'!'		; test the bit
scan_47:	jp copy_0		; update the counter
	call nc,attr_119
	scf
	ld de,copy_0+kw15
	ld (kw4),a
	dw copy_0,attr_119
	out (c),h
	db "Try again",13,10,0
	inir
	ld c,e
	jr scan_47
	ld d,kb8+23
	or (ix+kd4)
; test the bit
	bit 1,(iy-9)		; update the counter
	ld a,c
	inc (hl)		; test the bit
	jr tape_48
	rld
	push de
	dw sqrt_92,(irq_45-vsync_39)/2,10772
	dw copy_0,copy_0,attr_119
	out (kb12*2/3),a
	dw (check_30-line_25)/2,attr_119
	dec e
	call attr_119
	call attr_119
	ex (sp),ix
	dec l
	in a,(kb0+78)
	rrd
	ret pe
	out (c),e
	ld (hl),h
	ex de,hl
	rr a
	ld (hl),c
	jp (ix)

	ex de,hl		; store the result
	and (iy-60)		; compute offset
	add a,(hl)
	ld b,(iy+kd1)
	daa
	dw copy_0-213,(mul_21-update_2)/2,attr_119
	ld (kw11),sp
	res 4,(hl)
	ld c,kb6
	ld h,b
	and 01h
	res 6,h
	adc a,121
	ld l,c
	dec hl
	dec hl
	ld a,kb6
	call swap_32
	ld b,h
	ld (iy+114),d
	ld d,(iy+118)
	pop de
	set 5,(iy+8)
	jp (ix)
	dec bc
	pop de
	ld (attr_119+55),iy
; select the bank
	inc (iy+7)
	ld (ix+6),d
	otir
	ld e,a
	jr z,tape_48
	adc a,(hl)
	indr
tape_48:	jp pe,attr_119
	db 233,kb11+106,'2',kb8,kb12-kb4

	srl l
; copy the block
	ld b,a
	ld d,a
	dec a		; store the result
	ld (hl),c
	jp (ix)
	ld (iy+118),d
	adc hl,bc
	inc (hl)
	inc d		; check for end
	jp $+3
	ld l,a
	ld (bc),a
	rlc (hl)
	jr map_49
	ld (hl),kb5		; next entry
	cp (iy+7)
	adc a,b
	ld d,(iy+111)		; advance pointer
	ld (iy+39),h
	sbc hl,bc		; compute offset
	ld (hl),kb4+19
	rrd		; save state
	jr map_49
	ld e,l
	ld (hl),b
	ld l,e
	inc ix
	ld i,a
	dw attr_119
	or l
	jp $+3
	dec h
	jp m,copy_0
	push hl
	ex de,hl
	ld (%1001110101001001),ix		; save state
	ld (iy-128),'8'		; copy the block
	ld (hl),b
	out (c),h
	push ix
	ex (sp),iy
	dw (crc_38-pack_15)/2,write_31+(border_37-write_31)/2,copy_0,attr_119+kw15
	ld sp,ix
	push hl
	xor b
	push de
	jr map_49
	jr tape_48
	db kb3,53h,'U',kb0*2/3
	jr nz,tape_48
	add hl,bc
	sbc a,(ix+kd3)
	exx
	in a,(4Ah)
	ld (de),a
	jp copy_0
	inc de
	set 3,(iy+33)
	ld ($542F),hl
	ld (ix+kd5),0x7A
	ld h,(hl)
	out (c),c		; set up registers
	ld a,(iy+kd4)
	and e
	jr map_49
	adc hl,hl
	jr map_49
map_49:
	ld d,$53
	call attr_119
	dec (ix-70)
	ld a,(hl)
	ret pe
	ld a,(bc)
	ld (copy_0),a
	djnz map_49
	ld d,c
	ld a,r		; main loop
	call copy_0
	rrd
	inc a
	res 4,a
	ld (copy_0+37),a
	ld h,81
	ei
	push af
	inc a
	ld (iy+66),0C7h
	ld iy,(copy_0)
	daa
	scf
	jr map_49
	ld (kw0),a
; restore state
; update the counter
	jr nc,map_49
	call p,copy_0
	dw (irq_45-pixel_41)/2,scan_118,read_46,(crc_44-border_34)/2		; restore state
	ld h,(hl)
	adc a,(hl)
	jp p,copy_0
	or l
	ld a,r
	ld a,(kw7)
	add iy,iy
	jr z,map_49
; main loop
	ld b,l
	jr nz,copy_50
	push iy
	ld h,a
; set up registers
	inc d
	inc bc
	ld sp,copy_0
	or (hl)
	push af
	pop af
	ld a,(de)
	dw attr_119,attr_119,load_36
	ld a,e
copy_50:
	jp attr_119
	outi

	ld c,d
	push de
	ld l,b		; next entry
	jp $+3
	dw $+108,(over_29-swap_26)/2,attr_119-10110b,attr_119
	sbc hl,de
	ds 10,183
; check for end
	dw copy_0
	xor (hl)
	pop hl
	lddr
	sbc hl,de
	ld d,0xBB
	dec (iy+kd7)
	add hl,hl		; advance pointer
	ld h,kb8
	im 2
	pop hl		; store the result
	rst 20h
	db "Keyboard",0
	rrd
	pop af
	db "Loading...",'!'
	ld b,67
	sbc hl,hl
	ld de,check_30+(read_46-check_30)/2
; select the bank
	bit 7,(hl)
	ld (copy_0),a
	ldir
	jp copy_0
	scf
	adc hl,bc
	jr copy_50
	set 4,b
	cpl
	push iy
	ld h,a
	cp (hl)
	ld bc,border_34+(read_46-border_34)/2

	ld b,kb12+36
	inir		; store the result
	cpl
	ld hl,(attr_119)		; fetch the byte
	set 2,(iy-90)		; check for end
	ld (de),a
	inc ix
	ld d,d		; copy the block
	ld (hl),h
line_51:
	bit 5,c
	jr over_52
	or (hl)
	out (c),e
; select the bank
	adc a,'H'
	sub c
	dw map_23,0x8219		; compute offset
	ex af,af'
	ld r,a
	push de
	ld (copy_0),a
	sbc a,(iy+kd2)
	dec (hl)
	adc a,kb8
	or kb13-kb2
	adc a,(iy+42)
	ld (scan_118+53),ix
	db "Player one",0
	ld (de),a		; save state
	ds 13
	ld (attr_119),sp
	pop ix
	ld b,(hl)
	add ix,sp
	jr nz,over_52
	jp copy_0
	cp (iy+90)
	ld iy,copy_0		; test the bit
	rst 40
	push af
	ld a,(attr_119)
	xor 19h
	ret

	jp copy_0
	ld (kw10),sp
; advance pointer
	add hl,de
	ld l,a
	ld l,h
	sbc hl,hl
	push ix
	jp copy_0		; update the counter
	ld e,0xFE
	ld sp,ix
	sub (hl)
	inc (ix+kd6)
	bit 3,l
	sbc a,'F'
	ld (hl),kb0		; next entry
	add iy,sp
	cp d
	sub kb11
	rld
	ld b,(hl)
over_52:
	jp attr_119
	ld c,kb12+87		; save state
	ld l,b
	add hl,bc
	jr over_52
	ld a,r
	dec hl		; select the bank
	jr nz,over_52
	dw copy_0+kw0,(scan_47-irq_45)/2,write_31,attr_119
	ld (attr_119+55),a
	add a,(hl)
	ld a,d
	ld b,$E1
	dw copy_0,copy_0,attr_119,attr_119
	jr key_53
	sub 87h
	jr over_52
	db "Joystick",0
	ex af,af'
	bit 6,b
	ld sp,(kw0)
	nop
	rlca
	ld b,b
	set 3,e		; main loop
	ld (copy_0+13),ix
	add hl,sp
	db "Ready",0
	ret
	xor (ix+kd3)
; test the bit
	ld hl,attr_119
; wait for interrupt
	db "Paused",'!'
	xor 147
; restore state
	ld d,b
	ld h,(hl)
	scf
	bit 4,(iy+34)
	ld sp,hl
	rrd
	jp po,copy_0
	ld d,(ix+kd1)
	jp p,copy_0
	ld hl,(attr_119)
	ld c,d
	jp (iy)
	adc hl,de
	ld e,b
	set 4,h
	inc c
	dw copy_0+kw8,(map_49-scan_47)/2
; test the bit
	adc hl,sp
	call attr_119
	dec d
	ld (attr_119),ix

	ld ix,attr_119
	ld b,e
	pop hl
	rrc (hl)		; wait for interrupt
	ld e,e
	jr key_53
	daa
	or (hl)
	dw attr_119,35538,(buffer_35-copy_7)/2,(crc_38-div_1)/2		; advance pointer
	dec (iy+kd5)
key_53:	db 185
	ret
	jp pack_15
	adc a,h
	ld b,b
	pop hl
	inc e
	dec c
	adc hl,de
	rst 30h
	ld a,h
	jr key_53
	jp (hl)
	push hl
	ld d,0F6h
	ld ix,(copy_0)
	dw attr_119,1234h,attr_119,copy_0
	ld a,r
	rst 0
	ld iy,(copy_0)
	ld l,b
	jp pe,attr_119
	ex de,hl
	db kb5*2/3,'S',0B0h,kb0,kb6,$A2,99,kb2-kb7
	inc ix
	inc de
	jr key_53
	call copy_0
	halt
	db "Score: ",'!'
	jp pe,copy_0
	ld (iy+kd5),kb14
	ld c,b
	ld e,kb10
	ld a,(de)
	ld sp,$+163
	dec sp
	db kb5-kb8,kb12
	ld (ix+98),b
	jp p,print_87
	ld (ix+90),27h
	ld de,(attr_119)
	ret
	ld (ix+108),e
	ld (input_40+45),hl
	ld i,a
	dec de
	ld bc,(copy_0)
; test the bit
	ld a,(de)
	adc a,kb1
	ld (iy+kd6),l
	ld l,11110011b
	jr key_53
	dw copy_0,(over_52-line_25)/2,copy_0+kw2,(tape_48-write_22)/2
	ret
	add a,48
	inc d
	add ix,ix		; set up registers
	rr (hl)
	ld a,a
	im 1		; fetch the byte
	dw attr_119,copy_0,kw5*4+kb2
	ld de,attr_119-127
	jp nz,copy_0
	out (kb11),a
	add hl,hl
	xor kb7
	add hl,sp
over_54:
	rrc (iy+57)
	rr l
	ld sp,hl
	ld (hl),a
	ld b,kb13-kb1
	djnz over_54
	set 5,b		; clear the flag
	and kb15*2/3
	call copy_0
	dec (iy+50)
	ld d,l
	inc l
	ld bc,attr_119+kw11
	db "Hello world"
	jp bullet_98
	ex (sp),ix
	inc a		; copy the block
	ld (ix+72),d
	ld h,'9'
	or c
	jr over_54
	ret
	ret
	dec c
	rld
	adc a,kb7		; clear the flag
; compute offset
	db "Lives left"
	ld (iy+105),e
	inc hl
	xor 93
	jr over_54
	bit 7,d
	adc a,kb9
	ld l,a
	jr over_54
	outi
	daa		; fetch the byte
	db "Well done"
	pop af
	jr z,level_55
	adc a,62
	ld hl,copy_0-11110111b
	inc bc
	res 4,(ix+43)
	ld c,(iy+26)
	ld c,(iy+38)
	ld d,l
	ld h,kb1
	ld hl,scan_100
	bit 1,(hl)
	ld b,kb0-kb3
	add hl,de		; update the counter
	ld d,10110000b
	dec (ix+17)
	rrca
	ld a,(bc)
	ld sp,iy
	pop bc		; wait for interrupt
	ld a,(bc)
	srl l
	di
	ld h,b
	ex de,hl
	ccf
; check for end
	db 'D',135,'4',%01001111,247
; fetch the byte
	im 0
	inc a
	and (hl)
	set 7,(hl)
	ld a,(hl)
	push de
	im 0
	ds 13
; store the result
	ld hl,font_14+(copy_50-font_14)/2
	add hl,sp
level_55:
	and (iy+kd7)		; advance pointer
	ret nc
	ld hl,copy_0
	dw 0D1FBh,(hash_33-font_14)/2,copy_0
	ld a,a
	inc c
	jr nc,level_55
	dec (hl)
	ld a,(iy+91)
	inc (iy+10)
	jr nz,swap_56
; main loop
	ex de,hl
	sub (hl)
	dec d
; check for end
	and e
	xor (iy+kd4)		; select the bank
	ld (iy+59),c
	ld l,(ix+87)
	ld c,0xCD
	db "Sound off",0
	rrca
	pop bc		; set up registers
	set 0,(iy-45)
	inc iy
	ld e,h		; set up registers
	cpir
	ld b,d		; main loop
	ld (copy_0+46),ix
	cpl
	ld e,e
	in d,(c)
	add hl,de
	ex (sp),ix
	db '8',0DEh,kb12*2/3,0x07
	ld b,185
; update the counter
	ld b,(ix-25)
	ret
; store the result
	inc c
	ld c,(hl)
	ret m
swap_56:
	ld (attr_119+23),a
	rrc l
	ld h,(hl)
	add ix,sp
	add ix,de
	ld hl,input_40+(line_51-input_40)/2
	or (iy+kd0)
	add hl,de
	bit 2,a
	pop hl
	sbc a,kb11
	ld a,i
	ld (hl),d
	dec a
	ld a,i
	sra (hl)
	set 7,(ix+kd1)
	nop
	ds 11
	or (hl)
	ld (ix+126),l
	ld (de),a
	ld (copy_0+47),hl
	jp nz,attr_119
	ld (hl),e
	pop de
	ld a,(attr_119)
	ld c,22h
	cpl
	sbc a,kb10-kb8
	call m,attr_119
	inc (hl)
	ld d,h
	ldd
	ld (iy+4),c
	inc hl
	jp m,over_52
	ld (attr_119),de
	ld (iy+58),a
	inc (hl)
; next entry
	call copy_0
	jr item_57
	jr nz,swap_56
	ld d,kb1
	cp (iy+kd1)
	dec sp
	ld (iy-94),l
	sra c
	in l,(c)		; next entry
	jp nc,copy_0
	dec a
	inc l
	ldir
	jr swap_56
	ld l,l
	ld iy,attr_119-45
	db 0F6h,'5',kb7,kb12*2/3,11000000b,0FBh,'2'		; copy the block
	ex de,hl
	ld bc,copy_0
	ld b,a
item_57:
	ld r,a
	in h,(c)
	jr item_57
	res 5,h
	ld de,attr_119+kw14
	ex (sp),iy
	ld a,(attr_119+33)
	ld sp,ix
	ld sp,(copy_0)
	dec de
	db 74h
	ld d,d
	or h
	sbc a,d
	push bc
	dw copy_0,(over_54-div_1)/2,attr_119,attr_119
	sbc hl,de
	ld h,(iy-107)
	ld l,8Bh
	ld h,kb1
	set 4,a
	jp (iy)
	ld (bc),a
	sub e
	otir
	ld a,0xC5
	jr z,item_57
	jr item_57
	ld (ix+98),h
	sub (hl)
	sla h
	dw rand_43,copy_0,over_52
	ld de,item_16
	and h
	dw attr_119,copy_0
	jp $+3
	push iy
	ld a,2Eh
	call p,copy_0		; advance pointer
	dw (key_53-item_16)/2,(write_31-clear_13)/2
	ld b,b
	add hl,hl
	ld b,(iy+35)
	ld h,a		; advance pointer
	inc e
	ld a,(copy_0+24)
	ld (attr_119+18),ix		; test the bit
	dw text_74,attr_119,(level_55-line_51)/2,(swap_56-border_37)/2
; update the counter
	db "Keyboard"
	inc a
	dw 0C1CDh,loop_9+(over_12-loop_9)/2,copy_0+kw7,attr_119
	ld d,h
	ld (ix+kd1),'3'
	ld h,c
	rst 10h
	jp copy_0
	ld (copy_0),ix
	sla (ix+kd0)
	scf
	ld e,194
	jp (ix)
	rld
; set up registers
	ld bc,0F5CDh
	ld e,b
	add iy,de
	rld
	jr sqrt_58
	ld h,h
	rl d
	ld (attr_119),a
	jr sqrt_58
	call attr_119
	ld (de),a		; fetch the byte
	add hl,sp
	ld (bc),a
	ld e,%00010111
	retn
	or kb7
	ld ix,(8C6Bh)
sqrt_58:
	add a,kb2+70
	dec (hl)
	jr font_59
	db $C6,104,kb3
; restore state
	ld l,h
	rrc (hl)
	ld (ix+kd6),$A9
	jr font_59
	ld (iy+69),'9'
	ld b,d
	call copy_0
; update the counter
	ld d,'1'
	push hl
	ex af,af'		; test the bit
	ld de,map_49+(swap_56-map_49)/2
	ld d,(hl)
	inc bc
	ld (iy+26),b
	call attr_119
	add a,a		; main loop
	ld h,'X'
	in d,(c)
	ret
	jp copy_0
	ld (iy+88),kb4
	in b,(c)
	ld b,a
	dec e
	dec l
	add a,kb10+41
	ld (hl),h
	cpir
	ld sp,(attr_119+7)
	ld (ix+98),b
	inc l
	dec a
	ret
	rra		; next entry
	cpl
	db "Try again",0
	inc iy
	add hl,sp		; select the bank
	ld a,kb12
	dec de
	ld e,d
	pop af
	im 0
	rld
	jr font_59
	ld h,kb14
	call copy_0
	inc sp
	exx
font_59:
	ex de,hl
	ld (iy+kd7),d
	ld a,r
	jp nz,tape_48
	ld a,(0x5E5C)
; advance pointer
	im 1
	and 0A2h
	ld (bc),a
	ret nc
	dec de
	daa
; update the counter
	db "Lives left",'!'
	inc (ix+33)		; test the bit
	jr font_59
	rrd
	dw copy_0,copy_0,(level_42-line_25)/2
	db 46,'F',$F1
	dec e
	ld a,(hl)
	ld c,h
	bit 3,(ix+35)
	dec sp
	pop af		; advance pointer
	jr c,font_59
	jp nc,attr_119
	jr text_60
	set 3,(iy+kd2)
	rld
	push bc		; clear the flag
	push hl
	ld (hl),a		; set up registers
	jp copy_0
	ld de,init_112
	ld e,kb6
	neg
	inc c
	db "Hello world"
	or (hl)
	jp pe,attr_119
; wait for interrupt
	jr c,font_59
	jr font_59
	ld iy,kw1*4+kb13		; fetch the byte
	jp m,copy_0
	or e
	djnz font_59
	bit 0,e
	res 3,(iy+31)
	ld iy,(copy_0+28)
	out (c),e
	jp p,move_96
	ld b,a
	ld a,(hl)
	inc iy
	jp copy_0
	rra
	ex (sp),ix
	ld h,d
; update the counter

	im 0
text_60:
	ld (iy+kd3),d
	sub (ix-51)
	jr nz,room_61
	add iy,de
	ld d,(hl)
	ld sp,hl
	im 1
	inc iy
	adc hl,sp
	dw (over_54-rand_43)/2
	ld (copy_0),de
	sla (ix+kd5)
	res 0,(hl)
	ld (iy-10),kb11
	or (ix+kd7)
	jr text_60
	adc hl,sp		; clear the flag
	ld e,(iy-47)
	ld e,d
	adc a,0A5h
	ld (hl),11100011b
	inir
	and (hl)
	push de
	inc sp
	inc c
	ld b,0BEh
	ld l,kb14+153
	db 217,kb0+81,8,'C',30h,kb8
	push iy		; update the counter
	ld a,r

	rlca		; main loop
	ld (iy+kd4),b
	ld de,kw0*4+kb8		; clear the flag
	and (hl)
	pop bc
	inc ix		; check for end
	djnz text_60
	out (c),l
	or d
	ld c,kb15-kb9
	dw attr_119,(sqrt_58-map_49)/2,attr_119,0A13h
	cpdr
	push iy
	dw copy_0,(write_22-border_20)/2,attr_119
	adc hl,de
	ld (iy-54),kb10
	ex (sp),ix		; set up registers
	im 0
	ld (iy-96),b
room_61:
	ld c,c
	ld (hl),l
	db "Paused",13,10,0
	res 1,(hl)
	ret
	rr (hl)
	sub l		; restore state
	db kb3,'J',173,kb1-kb0
	djnz check_62
	db "Player one",0
	inc hl
	sla a
	rld
	ld a,l
	cpl
	im 1
	jr room_61
	ld a,b
	neg
	inc sp
	pop de
	db "Sound off",'!'
	ld bc,attr_119+kw8
	in a,(kb12)
	jp $+3
	ld (de),a
	ld e,e
	pop hl
; main loop
	sub d
	ld i,a
	sbc a,(iy+67)		; restore state
	and (hl)
	jp $+3
	in d,(c)
	ld a,(de)		; copy the block
	ccf		; save state
	jp copy_0
	push bc
	ex de,hl
	db "Player two",'!'
	jr room_61
	jp m,copy_0
	rl (iy+kd6)
	ld (hl),kb0+169
	pop de
	ld d,%01010001
	push af
	daa		; main loop
	call item_57
	ldi
	jp (hl)
	ld d,$93
	inc d
; test the bit
	ret p
	jr check_62
	ret nz
	ld (ix+kd7),a
	ld sp,0x6ED4
	inc sp
	jr nc,check_62
	rst 20h
	ld h,h
	jp (iy)
	adc a,a
; next entry
	in e,(c)
	sbc a,(iy+19)		; copy the block
	rrca
check_62:
	ld e,b
	ccf
	ld (ix-8),d
	xor b
	adc hl,de
	ex de,hl
	ds 16,0A8h
	out (c),h

	jr c,check_62
	ld (ix-107),kb12-kb3
	add a,(hl)
; set up registers
	in e,(c)
	ld h,h
	scf
	ld (kw8),sp
	db "Player two",0
	call c,copy_0
	ld a,i
	ld (de),a
	ld c,kb13
	ld d,l
	add hl,de
	ld a,kb1+59		; restore state
	ld a,(iy-56)
	add iy,bc		; compute offset
	push hl
	ld a,h
	daa
	ld (hl),b
	ld c,(hl)
	xor kb15
	jr check_62
	ld (iy+kd7),kb2+129
	ld iy,copy_0
	ld c,(hl)
	dec a
	halt
	cpdr
	ld hl,0A415h
	ex af,af'
	ld d,'Y'		; main loop
	push de
	xor kb4+62
	xor d
	ld d,(hl)		; set up registers
	ld (copy_0),a
	dec b
	ld a,(update_24)
	ld a,kb5
	ld (attr_119),a
	ld b,b
	ld (line_51),hl
	add a,(iy+60)
	rla
	srl h
	bit 0,(iy+kd0)
	call c,attr_119
	call attr_119
	ld (hl),a
	db "Player two",0
	adc a,'Y'
joy_63:	call nz,attr_119
	call p,attr_119
	sbc hl,bc
	ld (ix+kd4),d
	inc (hl)
	im 2
	call m,tape_48
	jp life_97
; check for end
	ld d,57
	inc (ix-93)
	inc bc		; clear the flag
	cp (iy+kd6)
	in l,(c)
	ld (copy_0),a
	ex de,hl
	ld c,(ix+1)		; save state
	ld h,(hl)
	adc hl,hl
	ld c,e
	jp c,over_52
	ld (de),a
	ld (hl),d
	ds 4,208
	ld h,9Dh
	ld i,a
	sla b
	add hl,sp
	jr joy_63
	or (hl)
	xor a
	ds 15,0F8h
	ld a,kb5
	add iy,iy
	ret
	call c,attr_119
	ld (attr_119+59),iy
	ld a,h		; fetch the byte
	sub b
	adc hl,hl
	nop
	ld hl,kw8*4+kb5
	call c,attr_119
	bit 6,h
	ds 5,$E8
	im 0		; fetch the byte
	adc hl,de		; save state
write_64:
	ld (ix-78),%01101001		; next entry
	out (c),h
	ld h,l		; compute offset
	scf
	db kb13-kb3
	dec (iy+6)
	sbc hl,de
	ex af,af'
	dec l		; check for end
	ld sp,(675Ah)
	sbc a,0EAh
	dw attr_119,(text_60-level_55)/2
	ld h,b
	dec (ix-27)
	sbc a,(hl)
	ld h,(ix+35)
	sbc a,(iy+kd5)
	ld a,(iy+kd0)
	dw swap_32+(copy_50-swap_32)/2,copy_0+kw7,kw9*4+kb7,attr_119
	ld l,0xBC
	db kb13+32,kb13+36,kb0,kb0
	ld d,e
	ex (sp),ix
	db 0F6h,69,'J',76,56h,%11100100,10011b,0x5D
	sub (iy-50)
	ld a,(copy_0)
	call copy_7
	jr write_64
	sbc a,kb8
	inc d
	rlca
	adc a,kb13
	ld (de),a
	djnz write_64
	db "GAME OVER"
	ccf		; clear the flag
	ex af,af'
	otdr
	djnz level_65
; clear the flag
	sbc a,kb14
	dec l
	ld a,kb11*2/3
	inc (iy+kd7)
	dec b

	ldd
	jp po,attr_119
	rld
	rla		; select the bank
	ld a,r
	call copy_0
	jr z,write_64
	sra h		; restore state
	ld bc,kw10*4+kb8
	cp h
	jr level_65
	set 5,a
	sbc a,(ix+76)
	ld (attr_119+11),a
	out (3Eh),a
	ld (iy+kd5),e
	ld c,kb8
	push hl
	daa		; select the bank

	inc sp		; check for end
	bit 2,(hl)
	ld (ix+13),b
	rld
	ld (iy+113),l
; save state
	ld ix,disk_108+kw3
	ld sp,$972F
	adc hl,bc
	ld b,(iy+38)
	ld a,r
; clear the flag
level_65:
	inc iy
	set 6,a
	neg
	db "Hello world"
	rlca
	res 5,a
	ds 2		; test the bit
	ld a,l
	rl (hl)
	ret
	ld h,151
	ld c,a
	ld a,a
	ld sp,ix
	pop de
	jr level_65
	ld e,(iy+kd5)
	cpi
	jr c,level_65
	neg
	inc sp
	jp attr_119
	ld (iy-37),78
	out (c),a		; wait for interrupt

	set 2,(ix+kd3)
	jp $+3
	ld d,(iy+37)
	ld e,82
	db 251,114,kb2*2/3,kb10*2/3,'D',118,'E','0'
	ld (hl),238
; restore state
	in a,('V')
	pop ix
	inc (iy+8)
	res 6,e
	cp (hl)
	db kb5+38,'7',166,234
	ld (de),a		; main loop
; update the counter
	xor (hl)
	ds 7
	xor (iy+47)
	push af
	jp (hl)
	db 10110010b,kb1-kb3,kb0,kb2,115,114,89
	jr char_66
	push hl
	set 3,l
	ld l,'Y'
	jr level_65
	jp z,copy_0
	sub (ix+kd5)
	jr level_65
	add hl,de
	ex af,af'
	sub c
	jr c,char_66
	db 1111001b,0D1h,kb15,'N'
	push ix
	ld a,(ix+41)
	or kb4
	dw copy_0,6113
	res 2,(ix+32)
	add hl,bc		; next entry
	ld (hl),l
	ind
	ld e,'3'
	ld bc,mul_71
	adc a,0x12
	and h
	pop de
	rld
char_66:
	pop de
	push bc
	jp m,attr_119
	ccf
	jr char_66
	xor 'K'
	ld h,kb2*2/3
	push ix
	ld (attr_119+18),ix
	jr nz,char_66
	ld a,(copy_0+25)
	rra
	add hl,de
	srl c
	xor kb15
	call po,attr_119
	or b
	adc hl,sp
	ld (ix+125),kb12+68
	cp (hl)
	ld a,r
	bit 7,c
	djnz input_67
	jr input_67
	rst 28h
	add hl,hl
	rrca
; test the bit
	jp $+3
	ld sp,iy
	ld d,54h
	ld a,70h
	bit 6,(iy+kd4)
	ld (iy+4),101b
	ld a,0E4h
	jr input_67
	dw swap_32+(pixel_41-swap_32)/2,attr_119		; save state
	set 2,h
	ld b,h
	ld de,update_24-6
	rst 30h
	sbc a,c
	pop hl
	rst 40
	ld h,d
	ld (hl),'T'
	ld (ix-55),'Q'
	bit 1,e
	ld d,kb7
	set 2,a
	pop hl
	out ('N'),a
	pop af
	jp m,crc_38
	ld hl,copy_0
	ld c,e		; select the bank
	ld e,a
	jr char_66
	ldd
	ld b,d
	ld a,(bc)
	and a
	ld d,105
input_67:	jp copy_0
	bit 3,(ix-36)
	ld de,(attr_119+64)
	scf
	scf
	db 10110010b,'N',kb3+169,0xA5,kb7
	sbc hl,de
	ld d,kb0
	add hl,sp
	ld (copy_0+14),a		; set up registers
	dw copy_0,attr_119,$+460
	ret pe
	ld de,$+339
	ld a,(tile_78+27)
	ld (iy+44),h
	inc a
	ld sp,ix
	ld a,(hl)
	ld ($9299),hl
	jr text_68
	ld sp,hl
	adc a,(iy+kd4)
	ld b,d
	ld a,(copy_0)		; select the bank
	ld sp,hl
	rrc e
	inc l
	ld c,h
	ld a,(attr_119)
	neg
	dec de
	ld e,kb0+145
	ld a,(de)		; update the counter
	cp c
	dec hl		; test the bit
	ld (copy_0+29),a
	ld sp,0x50C6
	ld (attr_119),sp
	ds 15
	rrc h
	scf
	rrd
	rrc l
	ld (iy-113),kb4
	adc hl,hl
	reti
	ld a,kb5
	ld (iy+52),kb12-kb8		; clear the flag
	ld (de),a
	push de		; save state
text_68:
	jr text_68
	jr text_68
	rld		; advance pointer
	inc a
	in e,(c)
	jp p,update_70
	rrc (hl)
	rst 08h
	ld (53313),a		; next entry
	xor 224
	add a,(iy-64)
; advance pointer
	add hl,bc
	ld a,(attr_119+32)
	and 0BAh
	jr life_69
	ld (hl),'5'		; wait for interrupt
	sbc a,(iy+kd5)
	ld r,a
	rst 16
	ds 13,83
	rrc b
	ld l,b
	dec de
	ld h,140
	ld a,i
	ld d,135
	inc hl
	ret
	adc a,(hl)		; wait for interrupt
	sbc hl,sp
	inc ix
	ld c,(hl)
	db "Score: ",0		; check for end
	or (ix-14)		; main loop
	inc ix
	sra b
	dw attr_119,copy_0,copy_0,copy_0
	ld b,(iy+kd2)
	inc hl
	db 198,kb5
	sbc a,(ix+37)
	inc iy
	ex de,hl
	im 2		; set up registers
	ld b,h
	ld bc,copy_0		; save state
	db 244,223,10,'V',$CF,kb10+111,114
	pop ix
	srl l
	ex (sp),iy		; check for end
	dw (write_64-key_53)/2,life_8
	ret nz
	inc c		; fetch the byte
	push iy
	rrca
	ld c,h
	im 0
	jr life_69
	inc h
; main loop
	ld c,(ix+77)
	adc hl,sp
	db kb8+36
	out (c),e
	call attr_119
life_69:
	sla (hl)
	res 5,c
	rst 10h
	ld c,kb8+131
	adc hl,de

	adc a,(hl)
	ret
	ld sp,(kw14)		; clear the flag
	djnz life_69
	adc hl,bc
	jr life_69
	ld (iy+9),kb12*2/3
	db "Joystick",0
	sbc hl,de		; advance pointer
	add hl,de
	bit 5,e
	sla (iy-12)
	pop hl
	dw update_70,attr_119,(swap_56-swap_26)/2,attr_119
	bit 1,c
	add hl,de
	sbc a,(ix+69)
	push hl
	in a,(kb8)
	jr life_69
	ld b,l
	jr life_69
	lddr
	ld a,b
	ex (sp),iy
	rst 20h
	ld c,c
	ld hl,kw13*4+kb6
	ld (kw13),ix
	ld de,copy_0-0xC4
	ld a,0AFh
	jr update_70
	dw attr_119,copy_0
	jr life_69
	ld h,h
	ld (attr_119),hl
	set 7,(hl)		; update the counter
	set 1,(ix-21)
	daa
	add iy,iy
	ld b,d
	ld h,'S'
	inc l
	dec (ix+43)
	ld d,(hl)
	jr life_69
	ld e,0x3F
	ld (copy_0),a
	add iy,sp
	djnz life_69
	ld l,b
; test the bit
	call attr_119
	dec de
	call hash_33		; set up registers
	bit 4,(iy+11)
	dec hl
; copy the block
	xor e
	dec a
	cpd
	ex (sp),iy
	jr update_70
	res 6,(iy+80)
	res 4,(hl)
	ld (kw3),iy
	dec h
	ld (copy_0+54),a
	jp copy_0
update_70:	ld bc,27834
	halt
	ld sp,iy
	ld (copy_0),a		; next entry
	dec bc
	jp nc,copy_0
	ld (ix+94),kb1
	sbc a,(ix+kd1)
	adc a,(ix+kd7)		; main loop
	jr update_70
; main loop
	rrc l
	add hl,de
	ld (ix-60),kb7+195
	dec b
	ld l,h
	ld a,r
	jr update_70
	add iy,sp
; update the counter
	ld (copy_0+60),de
; wait for interrupt
	set 4,(hl)
	dw attr_119,attr_119,attr_119
	ld a,(attr_119)
	inc b
	ld bc,$+737
	ldir
	adc hl,bc		; check for end
	dw pack_15,copy_0,(text_68-input_67)/2
	ld e,(hl)
	jr nz,update_70
	rlca
	dw copy_0+kw7
	push de
	jp $+3		; clear the flag
	ld (hl),'8'
	bit 2,(hl)		; restore state
	ds 15
	ld iy,(kw6)		; test the bit
	dec (ix+kd4)
	rr l
	ld r,a
	in a,(kb9-kb7)
	ld a,r
	ccf
	ld de,attr_119
	dw (text_60-font_59)/2
	ex (sp),ix
	add a,(ix+kd1)
	ld i,a
	cpdr
	ld hl,copy_0+kw0
	sbc a,kb9
	sub (ix+110)
	ds 10
	dw attr_119,clear_13,attr_119,attr_119
mul_71:	ld b,a
	sbc a,201
	or 0D3h
	in h,(c)
	pop hl
	add ix,de
	rst 30h
	ld h,kb0
	ld (iy-97),09h
	and (hl)
	ld l,'2'
	ld c,kb3+180
	ld (ix+kd7),11000110b
; restore state
	ld a,i
	ret		; copy the block
	ld c,l
	dec iy		; test the bit
	ld ($6096),a
	bit 0,a
	add hl,de
	adc hl,bc
	rst 0
	rld
	dec b
	scf
	dec (hl)		; check for end
	ex (sp),ix
	inc bc
	dw (loop_9-room_4)/2,copy_0,attr_119,unpack_75
	set 2,(hl)
	res 3,d
	jr pack_72
	nop
	jp wait_111
	pop hl		; restore state
	adc hl,hl
	ld (ix-104),c
	sla l
	ld d,d
	inc iy
	ccf
	ld bc,scan_47+(copy_50-scan_47)/2
	ld de,(copy_0)
	jp $+3
	sra e
	cpl
	ld l,(hl)
	out (kb14+156),a		; fetch the byte
	jr mul_71
	ld de,attr_119-23
	ld a,kb1+88
	ex (sp),ix
	jr nz,pack_72
	ld b,9Ch
	otir
	add iy,sp
	jp c,item_57
	ld bc,(copy_0)
	jr mul_71
	ld (ix+kd2),kb0
	ld (hl),d
pack_72:	jp $+3
	ld bc,print_27+(level_65-print_27)/2
	neg
	ld l,kb8
	ld h,42
	ld r,a
	daa
	dec (hl)
	rrca
	ld a,r
	set 4,l
	out (c),h
	dec b
	srl d
	ld b,kb4+188
	call po,copy_0
	ini		; test the bit
	rla
	ld (ix-120),%11111001
	ld (copy_0),a
	cpl
	dec bc		; wait for interrupt
	jp attr_119		; next entry
	adc hl,sp
	ld sp,hl
	bit 7,(ix+31)
	ld c,11011111b
	bit 4,(ix+58)
	db 87h,46
	ld sp,iy
	db 191,0xC2,kb14+224,%10010101,kb0+131,190
	ret m
	ld a,234
	ld sp,(text_60)
	ld d,h
	or (iy-9)
	ld bc,0F631h
	dw attr_119
	rrd
	ld a,(de)
	jp (ix)
	ld d,kb8+213
	ld a,i		; set up registers
	ld (attr_119),a
	ld de,attr_119+kw15		; store the result
	jr rand_73
	inc h
	ld bc,attr_119+kw4
	otir
	inc hl
	scf
	bit 1,(iy+kd0)
	adc hl,hl
	rrc h		; store the result
	ld r,a
	jr rand_73
	djnz pack_72
	add iy,bc
	ld sp,key_53+(update_70-key_53)/2
rand_73:
	jp $+3
	ld (hl),h
	in a,(92h)
	inc b
	in l,(c)
	call scan_118
	jp attr_119
	ld iy,(copy_0)
	ld de,copy_0
	im 2		; check for end
	sbc a,(hl)
	push bc
; fetch the byte
	outi
	pop iy
	sbc hl,de
	dec d
	ld a,(bc)		; select the bank
	ldd
	im 2
; wait for interrupt
	adc hl,sp
	neg
	jp nc,copy_0
	ex af,af'
	djnz rand_73
	ex de,hl
	ld h,(hl)
	ld (player_115),a
	add ix,ix		; set up registers
	inc h		; clear the flag
	ex de,hl
	dw (level_65-text_60)/2,copy_0,copy_0,copy_0+kw5
	ld iy,attr_119-12h
	inc bc
	lddr
	res 3,d		; update the counter
	ld (iy-69),kb3
	ld (de),a
	ld b,0A8h
	jr rand_73
; save state
	add ix,sp
	jp copy_0		; clear the flag
	out (0xB1),a		; copy the block
	ld a,l
	jr rand_73
	pop bc
	ccf
	ld sp,hl
; update the counter
	db "Well done"
	pop iy		; select the bank
	ld hl,copy_0
	jp attr_119
	ld c,97
	add iy,sp
	add hl,bc
	dec l
	dec d
	xor kb0-kb6
	cpl
	call attr_119
	in d,(c)
	jp nc,attr_119
; next entry
	add a,(hl)
	jp room_4
	set 4,(hl)
	ex af,af'
	sbc a,e
	db "Ready",0
	dec iy
	daa
text_74:
	ld sp,40455
	ld sp,iy
	rl (hl)
	inc de
	rrc a
	in h,(c)
	jr text_74
	ld sp,hl
	ds 13
	push iy
	ld (ix+32),kb11*2/3
	ex de,hl
	call attr_119
	rst 38h
	ld a,kb1+71		; update the counter
	ld b,(iy+125)
	ld a,(copy_0+50)
	jr unpack_75
	res 0,a
	push af
	ex (sp),hl		; store the result
	ex de,hl
	ex af,af'
	daa
	dw over_52,font_28,(mul_71-over_12)/2
	ld a,r
	ld l,h
	pop de
	dw font_14+(tape_48-font_14)/2,clear_13,line_25
	ld c,b
	ld c,l		; restore state
	sub (iy+24)
	ld hl,copy_0+kw8
; next entry
	ld a,(copy_0)
	db "High score"
	ld a,(attr_119)
	jp m,copy_0
	rld
	jp copy_0
	ds 8		; select the bank
	scf
	im 2
	ld hl,9DC1h		; next entry
	dw attr_119
	jr text_74
	pop bc
	pop iy		; compute offset
	sub l
	db "Score: ",'!'
	jp nz,attr_119
	add a,(iy+kd6)
	ld b,(ix+39)
	ld (hl),kb13-kb2
	jp attr_119
	dec e
	ex af,af'		; fetch the byte
	ld de,border_37+kw1
	rst 56
	sbc hl,sp
	ld b,$10
	ld d,d
	djnz unpack_75
	rrc (ix-37)
	dec de
unpack_75:
	pop hl
	ld b,$EF		; save state
	ld (hl),'W'
; save state
	db "Well done",0
	adc a,e
	inc a
; test the bit
	inc sp		; store the result
	ld (print_87),bc
	ld e,kb15*2/3
	jr z,over_76
	ld e,c
	rst 32
	sla a
	di
	ld (iy+111),b		; advance pointer
	or 245
	dw (score_11-loop_9)/2,find_104-107
	res 4,(hl)
	ld (bc),a		; store the result
	jp (iy)
	ld e,(iy+kd2)		; select the bank
	jr c,over_76
	ld h,(hl)
	ld e,(iy+kd2)
	bit 0,h
	sra c
	ld a,(bc)
	sbc hl,de
	ld c,(iy+kd4)
	or (hl)		; copy the block
	inc b
	ld h,d
	daa
	jp attr_119
	ld (hl),kb9-kb8
	ex (sp),iy
	ld de,kw14*4+kb0
; compute offset
	res 0,c
	ret
	call copy_0
	add a,(hl)
	ld sp,iy
	ld l,l
	jp write_31
	xor h
	exx
	db "Keyboard"
; copy the block
	jr over_76
	add iy,bc
	ld a,i		; select the bank
	adc a,%11111001
	ld c,1000000b
	neg
over_76:
	ld (iy+kd7),kb10
	call attr_119
	jp attr_119
	jp (ix)
	sbc a,kb12
	retn
	dec d
	out (c),b
; set up registers
	ld (iy+kd3),a
	dw (sqrt_58-char_17)/2,copy_0,(pack_72-key_53)/2
	dec hl
	sla l
	ld a,(copy_0)		; update the counter
	jr line_77
	bit 1,e
	bit 1,d
	db 253,kb7,$C4,'X','S'
	set 7,(hl)
	ld c,(iy+kd1)
	jr over_76
	ld c,h
	daa
	call copy_0
	daa		; wait for interrupt
	dec (hl)
	ld d,a
	jr nc,line_77
	ld (hl),h
	ret
	add hl,bc
	inc iy
	in a,(kb6)
	ld d,l
	add iy,bc
	rl b
	ld h,kb14
	dec (iy+kd3)
	ld e,a
	set 5,(hl)
	rl e
	xor (hl)
	ld a,i
	ld a,a
	ld iy,(kw15)
	add hl,bc
	sla a
	out (c),c		; wait for interrupt
	cpl
; advance pointer
	in a,(c)
	rrca
	cp (hl)
	ld (iy+87),205
	call attr_119
	ld c,kb2		; clear the flag
	dec (iy+kd4)
	ld h,kb3		; save state
	dw attr_119,copy_0,(sqrt_58-check_30)/2		; next entry
	dec d
	daa
	db "Press any key"
	srl b		; store the result
	push bc
	in a,(kb13)		; wait for interrupt
; wait for interrupt
	ld a,43h
line_77:	pop hl
	dec (iy-33)
	rlc c
	ld l,(hl)
	rr (hl)
	db kb12,kb13*2/3,kb3,kb8+157,0x94
	ld (attr_119),hl
	add hl,bc
; clear the flag
	dec b
	set 1,(hl)
	ret nc
	ldd
	ex (sp),hl
	ld l,(ix-100)
	jr tile_78
	ex af,af'
	ld e,b
	xor kb14+32
	ld (copy_0),iy
; next entry
	ld hl,mul_21		; set up registers
	ld iy,copy_0
	cp (ix+44)
	dec hl
	jr nc,tile_78
	jp update_2
	sbc hl,bc
	jr z,tile_78
	call attr_119		; check for end
	ds 13
	bit 6,(hl)
	ld (attr_119),a
	pop de		; wait for interrupt
	db "Press any key",'!'		; select the bank
	bit 4,(iy+12)
	ld a,(line_51)
	neg
	ld e,kb10
	ld a,(de)
	jr tile_78
	out (c),h
	jp attr_119
	sra l
	ex (sp),hl
	ld (hl),kb7
	sbc a,a
	dw copy_0-0DFh
	ld a,(bc)
	res 4,c
	jp (iy)
	add hl,bc
tile_78:
	jr nz,tile_78
	add a,(iy-54)
	outd
	adc hl,de
	djnz tile_78
	ld (de),a
; main loop
	ld i,a
	inc (iy-40)
	ld (kw4),bc
	pop hl
	djnz level_79
	out ('V'),a
	inc e
	rld		; main loop
	ds 14
	add hl,de
	res 4,d
	res 6,(iy+35)
	ex (sp),ix
	ld a,0CAh
	di
	inc sp
	res 0,h
	ld l,11000111b
	djnz tile_78
	ld a,d
	bit 1,(iy+30)
	jp $+3
	dw font_28
	ld a,(copy_0+45)
	outd
	bit 5,d
	inc bc
	djnz level_79
	inc b
	rld
	in a,(c)
	jr z,level_79
	ld l,kb12
	db kb9*2/3,0AFh,'F',11011010b,111,kb2,kb13+76,kb1-kb6
	ld e,(ix-43)
	neg
	jp attr_119
	add hl,hl
	ret
	res 5,(hl)
	xor kb5*2/3
	ld l,(iy+kd2)
	jp nc,attr_119
	ld a,i
	bit 0,(hl)
	ld (attr_119+47),iy
	ld (attr_119),ix
	ld de,(kw11)
	bit 3,(hl)		; check for end
	ld hl,attr_119
	ld sp,ix		; next entry
	ld (iy+kd0),l		; save state
	ld h,'N'
	ld bc,(level_65+64)
level_79:
	sla l
	cpir
	in a,(kb0+161)
	pop bc
	adc a,h
	rst 8
	jr level_79
	ld h,0FAh
	jr c,score_80
	dec a
	res 2,(hl)
	ld c,h
	db kb9+134,243,kb7+172
	sub (hl)
	ld (16586),ix
	ex (sp),ix
	db "High score",0
	jr level_79
	ld (iy-44),h
	ld sp,iy
	and 233
	ld (ix+kd3),0DDh
	sub h

	ld ix,(21213)
	ld d,(ix+18)
	jr level_79
	bit 7,e		; main loop
	jr z,score_80
	ld (de),a
	ld i,a
	ex af,af'
	inc de
	ld bc,$B64D
	jr level_79
; compute offset
	ld a,b
	adc hl,sp
	rr e
	ld a,r
	db kb13*2/3,'I',kb10+64
	rlca
	dw (load_36-font_14)/2
	or 'M'
	ld a,(copy_0+16)
	jp m,copy_0
	ld (iy-2),b		; wait for interrupt
	jp copy_0
	pop de
	ld de,attr_119
; select the bank
	daa
	cpir
	adc a,(hl)
score_80:
	ld (ix+99),'3'		; restore state
	ld e,h
	ld hl,copy_0
	ld (bc),a
	ld (hl),kb4
	jr unpack_81
	im 2

	dec h
	add a,239
	ret nz
	ld (copy_0),ix
	ld h,d
	jp $+3
	jr unpack_81
	adc hl,sp
	srl e
	lddr
	call po,attr_119
	set 0,e

	bit 1,(hl)
	add hl,bc
	call nz,copy_0
	ld l,0x8A
	sra c
	sbc a,(ix-87)
	ld l,(hl)
	ld c,(hl)
	ld b,e
	ld a,(de)
	ds 3,10101000b
	sbc hl,bc		; wait for interrupt
	ld (copy_0),sp
	ld h,c
	inc b
	rst 40
	ld (iy+kd2),l		; check for end
	rrc (hl)
	jp c,border_20
	dec e		; advance pointer
	ex (sp),hl
	dw (scan_47-loop_9)/2,(text_74-life_69)/2
	ds 4,%00010100
	ld l,a
	ds 3
	bit 5,h
	bit 5,a		; select the bank
	pop hl
	ld c,'N'
; store the result

	ld a,a
	inc h		; update the counter
	bit 3,b
	add ix,sp
	ld h,34		; update the counter
	ld c,d
unpack_81:
	push hl
	ld l,d
	ld h,b
	dec l
	ld (attr_119),sp
	ex (sp),hl
	cp (hl)
	add hl,sp
	and e
	ld (iy-123),h
	and (iy+86)
	ld (ix+1),kb0+140
	ld hl,level_42+(update_70-level_42)/2
	ld (iy+90),a
	ld a,(bc)
	dec sp		; fetch the byte
	scf
	call draw_105		; check for end
	ld sp,ix
	ret
	sbc hl,de
	inc sp
	dw (item_57-hash_33)/2,(unpack_75-life_69)/2,(rand_73-sqrt_5)/2
	ld ix,attr_119+kw13
	ld sp,attr_119
	ld b,a
	adc hl,de
	jr init_82
	jp m,copy_0
	add a,b
	dec b
	ld b,kb13+50
	ld e,kb14+29
	ld hl,copy_0
	add hl,sp
	bit 7,(iy+kd2)
	jp $+3
	add a,b
	dw (text_60-scan_47)/2,attr_119
; check for end
	ld a,(iy+kd1)
	ld (hl),$2C
	bit 7,(hl)
	ld b,(iy+72)
	jp copy_0
	ret
	ld iy,18735
	ld de,(attr_119+35)
	ld l,(hl)
	db "Player two",13,10,0
	ld sp,copy_0
	add hl,de
	ld c,kb5+59
	sbc a,(iy+104)
	ld (de),a
	ld l,kb3
	ld l,(ix-13)
	jp nz,attr_119
	dw check_62-%11010110,attr_119+kw14
	db kb1,$DB
; update the counter
init_82:	ld sp,hl
	inc a
	jp p,attr_119
	ld l,kb9*2/3
	ld de,(attr_119)
	ld e,e
; update the counter
	ret pe
	jr input_83
	add hl,de
	cpd
	set 6,d		; advance pointer
	ld d,kb11+122
	pop hl
	ld l,l
	ld d,l
; update the counter
	ld l,(hl)
	jp $+3		; wait for interrupt
	db kb5*2/3,kb3,kb9*2/3
	ld a,(ix+3)
	ret z
	inc sp
	jr input_83
	db "Paused",13,10,0
	in d,(c)
	call write_64		; copy the block
	nop
	ld a,(irq_45)
	ld sp,hl
	call c,copy_0
	ld e,e		; check for end
	ld a,kb9
	inc (hl)
	ld sp,iy
	rrca
	ld h,(hl)
	rrd
	ld (bc),a		; copy the block
	add ix,sp
	reti
	inc iy
	pop hl		; check for end
	dec a
	bit 6,(hl)
	inc a
	sla e
	rst 38h
	adc a,(hl)
	jp nz,copy_0
	ld sp,hl		; store the result
	sub h		; wait for interrupt
	ld b,h
	jr z,input_83
	ld b,$7B
	set 3,(hl)
	ld sp,iy
	ld de,34097
input_83:	res 1,(iy-53)
	sub (iy+kd3)
	ld d,d
	jp p,print_87
	ld a,kb2*2/3
	jr menu_84
	ld d,l
	set 3,(ix+56)
	jr input_83
	add hl,hl
	call copy_0
	sla (ix-90)
	ld h,kb5
	reti
	sbc a,a		; fetch the byte
	ld de,(kw10)
	bit 0,(iy+28)
	adc hl,de
	ld sp,ix
	ld bc,copy_0
	ds 15,210
	ld (ix+19),97h
	ex af,af'
	dec b		; save state
	add hl,bc
	ld d,128
	sbc a,243
	bit 2,c
	ld de,(attr_119)
	push bc
	xor (hl)
	ld (ix+127),189
; copy the block
	jp pe,copy_0
	db 'C',178,kb9+158,kb12*2/3,kb3,169,6Ch,kb12+8
	ld sp,$+592
	add a,c
	call attr_119
	add iy,iy
	sbc a,kb4+190
	jp attr_119
	ld de,attr_119+kw6
	pop bc
	rr l		; compute offset
	cpl
	rlca		; select the bank
	set 0,(hl)
	ld (hl),kb5*2/3
	in l,(c)
menu_84:
	sub '6'
	ld (iy+kd1),'J'
	ret pe
	ld (attr_119),a
	res 2,(ix+kd0)
; select the bank
	ld h,e
	jp $+3
	ld e,%01001001
	push ix
	add iy,de
	ld a,%11010111
	or b
; wait for interrupt
	adc a,(hl)
	ld c,(iy+24)
	ld e,l
	ex (sp),iy
	otdr
	ld c,(hl)
	ld l,(iy-128)
	xor a
	and (iy+89)
	ld e,e
	db 0x26
	push af
	ld h,h
	call copy_0
	set 0,a
	ldd
	push hl
	ld bc,(attr_119)
	jp $+3
	ld a,(kw9)
	in a,(kb9)
	rld
	sra (hl)
	jp (ix)

	ld iy,copy_0
	ld d,10110000b
	ld e,c		; next entry
	sla (hl)
	dec d
	jr z,tile_85
	im 1
	ld (0AA77h),ix
	ld h,'H'
	ex (sp),iy
	ld r,a
	db "Press any key",13,10,0
	ds 14
	inc ix
	ld sp,57E9h
	ld (ix+40),a
	ld (ix-4),a		; select the bank
	sub '1'
	ds 4,175
	db kb4+99,0xBC,kb13,'M',1010b,kb3
	add hl,sp
	push de
	ld a,'X'
	pop hl
	ld d,(iy+kd2)
	scf
; test the bit
	dec (hl)
	set 3,d
	add iy,bc
	ld (bc),a
	ld hl,0D9CCh
	retn
	inc hl
	inc l
	push af
	rrc (ix+0)
	jr tile_85
	add a,(iy+84)
	or 110		; fetch the byte
	dec (iy+101)
	ld c,'W'
	sbc a,(ix+kd7)
	adc a,kb13-kb14
	dec l
	rld
	pop de		; set up registers
tile_85:
	dw (irq_45-border_34)/2
	inc l
	jr c,tile_85
	ld d,kb11
	ld sp,iy
	inc (iy+kd0)
	res 3,l
	or kb5+68		; test the bit
	res 5,(hl)
	dec de
	db "Try again",0
	ld (hl),a
	dec hl
	ld sp,ix
	adc a,(iy+kd6)
	ld hl,(attr_119)
	ex de,hl
	ld (iy+34),7
; update the counter
	ret z
	ex (sp),iy
	db "Sound on",0
	ld (ix+44),c
	ld h,e
	in a,(0EFh)
	inc (hl)
	or (ix+47)
	ex af,af'
	djnz tile_85
	ld d,b
	ld i,a
	rr d
	ld (ix+46),a
	jr music_86
	in a,(kb5)
	jp copy_0
	ld b,d
	ld b,kb12*2/3
	inc d
	rld		; compute offset
	ld a,(de)

	add hl,sp
	db "High score",13,10,0
	rrd
	ld l,c
	pop af
	dec a		; store the result
	db "Ready",13,10,0
	ld a,(de)
	add hl,de
	db "Paused",0
	ld ix,(kw0)
	add a,c
; next entry
	ld h,(hl)
	ld e,l
	add hl,de
	dw crc_38
	sub (ix-112)
	cp (ix-104)
	dec b
	jr nc,music_86
	ld (ix+121),$90
	or 0x9C
	sra (ix+kd3)
	sbc hl,sp
	jp write_31
	push de
	ld l,0C2h
	set 7,(hl)
	res 6,(ix+62)
	ld iy,(attr_119+17)
music_86:
	in c,(c)
	scf
	and (ix+38)
	bit 5,c
	bit 1,(ix-24)		; select the bank
	add ix,ix
	jr music_86
	ld h,0A8h
	ld (bc),a
	dw (input_83-swap_56)/2,attr_119,(over_76-update_70)/2
	res 4,d
	push de
	pop hl
	rld		; wait for interrupt
	adc hl,bc
	ld iy,kw3*4+kb3		; select the bank
	ld a,b
	inc d
	jr music_86
	dec e		; next entry
	call m,line_77
	rrc e
	res 7,(hl)
	push af
	inc ix
	bit 4,a
	jr nc,print_87
	ld bc,$38EC
	set 3,(ix+23)
	xor (hl)		; copy the block
	call copy_0
	ind
	ld bc,0xBD08
	ld (iy-109),kb1+27
	ld h,a
	inc (hl)
	ld hl,(copy_0)
	res 2,(iy-116)
	ld b,b
	djnz music_86
	cp a
	ret
	ld a,16		; save state
	push iy
	jr nz,print_87
	call p,attr_119
	ld sp,hl
	rlc d
	ld sp,iy
	add a,kb15+9
	dw over_29+(input_40-over_29)/2,copy_0
	ld b,b
	inc a
	jr print_87
	ld l,233
	inc bc
	call copy_0
	bit 6,(ix+kd1)
	ldi		; store the result
	lddr
	scf
	call po,copy_0
	out (c),c
	db "Sound off",13,10,0
	jr c,print_87
	ld de,(attr_119)
	inc de
	inc b
	ex af,af'		; compute offset
; set up registers
	ld (hl),1110111b		; advance pointer
	jp $+3		; test the bit
	djnz print_87
	bit 1,l
	ld b,d
	ld (hl),d
	pop af
	jp $+3
	ld d,kb7+221
	jp $+3
	sub (iy+55)
	set 7,(hl)
	rlca
	inc a
	pop de
print_87:

	sbc hl,hl
	ei
	ld a,i
	rra
	pop iy
	rrd
	ld (tape_48),hl
	ld sp,ix
	db "Player two",13,10,0
	ex af,af'
	ld d,230
	dec sp		; set up registers
	sub kb3+204
	ld a,(copy_0+3)
	dw attr_119-%11001111,(over_52-line_51)/2
	add hl,hl
	inc iy
	cp h
	add iy,bc
	ld (copy_0+2),ix
	ld l,(ix+39)
	djnz irq_88
	ccf
	push bc
	inc a
	dec sp
	inc c		; fetch the byte
	adc a,(iy+24)
	in e,(c)
	rl (iy-32)		; save state
	ld l,(hl)
	ld (iy+kd1),e
	ld a,%00101011
	rld
	ld (hl),d
	ret po
	jr print_87
	halt
	ld c,(hl)
	ld iy,player_3
	and (ix-125)
	cp (hl)
	inc (hl)
	ld a,(bullet_98)
	jr print_87
	lddr
	or (iy+kd3)
	ld (iy+65),h
	ld (hl),a
	djnz print_87
	db "Keyboard",13,10,0
	jp nz,pack_18
	db "Sound off",'!'
	sra e
	ld a,41
	cpdr
; wait for interrupt
	push de
	ex af,af'
	ld b,$94
	sla d
	dec (ix+kd1)
	add hl,hl
	inc a
	set 7,(hl)
	ex af,af'
	jr irq_88
irq_88:	jp z,attr_119
	otir
	ld iy,(54680)
	ex de,hl		; clear the flag
	db "Options",13,10,0
	adc a,l
	ld (ix-72),kb0
	djnz irq_88
	push ix
	ld ix,attr_119
	call attr_119
	jr irq_88
	ld ix,copy_0
	ld de,copy_0
	inc a
	im 2
	ld i,a
	ld sp,hl
	cpd
	sub d
	res 7,l
	dec sp
	jr irq_88
	ldd
	ld l,d
	res 0,(hl)
; save state
	scf
	pop hl
; advance pointer
	add ix,de
	jp read_46
	xor (hl)
	ld b,l
; wait for interrupt
	ld bc,($6838)
	dec hl
	inc b
	ld a,h
	ld sp,hl
	jr sound_89
	jr nc,sound_89
	pop af
	ld a,$58
	dec (hl)
	ld (bc),a
	jr nz,irq_88
	ccf
	cpl
	ld d,$BA
	pop bc
	ld ix,(copy_0+29)		; check for end
	jr sound_89
	cpl
	ld r,a
	im 2
sound_89:	cp 'P'
	push bc
	ld l,(ix+6)
	ld h,kb13
	ld a,kb12*2/3
	ld a,kb13*2/3
	ld a,(bc)
	dec b
	add a,b
	ld l,h
; fetch the byte
	rrd
	ld i,a
	inc (ix+113)		; fetch the byte
; copy the block
	retn
	ld h,3Ah
	call pe,attr_119
	ld iy,0xC37A		; set up registers
	rrca
	db "Press any key"
	pop iy
	res 2,(hl)
	inir
	ld l,'9'		; check for end
	jr sound_89
	push af
	add ix,de		; advance pointer
	dw copy_0,write_22,crc_44+(tile_85-crc_44)/2
	jp copy_0
	db "Try again",'!'
	ld sp,iy
	jp p,copy_0
	adc hl,sp
	ld bc,7225h
	pop ix
; clear the flag
	ex (sp),iy
	set 1,a
	ld c,l
	ld hl,(menu_84)
	ld (ix+95),124
	ld sp,iy
	and (ix+kd7)
	rra
	ld (de),a
player_90:
	otdr
	sbc a,(hl)
	set 0,c
	rlc h		; select the bank
	add hl,de
	pop af
	ld a,i
	rld
	rrc c		; update the counter
	set 6,l
	res 0,h
	ds 14
	ld (over_29),a
	inc ix		; test the bit
	ld a,(bc)
	add ix,de		; copy the block
	inc h
	set 7,h
	ld hl,attr_119-0AEh
	sla c
	ds 15
	ds 11
	in h,(c)
	bit 1,(hl)
	ld (hl),e
	dec (iy+kd5)
	cpi
	and (ix-124)
	ld a,(ix+71)
	exx
	ld h,0BAh		; check for end
	set 5,(hl)		; restore state
	djnz player_90
	push af
	db "Paused",13,10,0
	ld (ix+61),23
	ld (iy+kd4),'H'
	inc (hl)
	ld (copy_0),ix
	retn
	and (hl)
	djnz player_90
	ld d,c
	ld i,a
	add a,(hl)
	ld (de),a

	rrca
	add iy,bc
	inc ix
	ret p
	ld (copy_0+54),ix
	jr z,joy_91
	ld hl,copy_0		; copy the block
	ld de,kw3*4+kb15
	dec sp
	ld hl,key_53+(pack_72-key_53)/2
	sub kb3+112
	jr nc,joy_91
joy_91:
	cp (hl)
	ld b,h
	call copy_0
; test the bit
	ld a,(0F8C2h)
	ld b,kb3
	jp irq_88
	ld sp,tile_78+kw15
	dw copy_0-180,copy_0,attr_119
	ld (copy_0),iy
	dec de
	ld c,0B1h
; select the bank
	jp attr_119
	and 16		; update the counter
	and (iy+13)
	ld h,kb10
	add a,(hl)		; store the result
	ld h,$95
; update the counter
	ld h,(hl)
	ex (sp),hl
	ld c,(iy+kd6)
	rlc (ix+52)
	push ix		; test the bit
	add hl,de
	halt
	ld (attr_119),iy
; main loop
	ld sp,ix
	jp copy_0
	ld b,kb14
	ld b,253
	ex af,af'
	push bc
	set 7,h
	adc hl,bc
	dec (hl)		; select the bank
	ex af,af'
	sra d		; check for end
	jr sqrt_92
	rla
	res 4,(hl)
	add iy,sp
	sbc hl,de
	add iy,bc
	ld d,h		; compute offset
	cp 'V'
	ds 9,$0C
	inc sp
	push ix
	rrc h
	daa
	push af		; test the bit
sqrt_92:	ld l,d		; restore state
	ld sp,iy
	jr sqrt_92
	call copy_0
	res 5,h
	add hl,sp
	sbc a,(hl)
	push af
	ld a,(attr_119)
	im 2
	jp attr_119
	dec e
	ld r,a
	sub b
	ld hl,attr_119+kw4		; main loop
	pop hl
	jp $+3
	xor (hl)
	ret c
	ld e,h
	ld a,r		; copy the block
	set 2,a
	add ix,ix
	ld (de),a
	ld h,(iy-119)
	add ix,ix
	ld sp,(copy_0)
	sub (hl)
	inc iy
	push ix
	rlc (iy+21)
	ld (copy_0),ix
	rrc (iy+kd3)
	jp m,copy_0
	call z,copy_0		; save state
	jr sqrt_92
	ld h,a
	inc a		; save state
	rrd
	ld (print_27),a
	rla		; advance pointer
	ld (copy_0),bc
	ex de,hl
	ld sp,item_16+(font_59-item_16)/2
	ex de,hl
	inir		; test the bit
	in l,(c)
	dec de
	set 3,a
	call attr_119
	ld de,(attr_119)		; wait for interrupt
; restore state
	ret
	ld a,'6'		; save state
	ld bc,attr_119
	add a,l
	push af
	ld r,a
	ld sp,attr_119+kw11
	inir
	ld (sqrt_117),a
	adc a,(iy+2)		; check for end
	ld a,(copy_0)
	bit 7,(hl)
	rra		; compute offset
	jp $+3
	add hl,de
; set up registers
	sbc a,(hl)		; wait for interrupt
	ld (copy_0+46),iy
	ld a,(bc)
	jr title_93
	ld a,i
	ld e,d
	ex af,af'
	ld iy,write_22+kw13
	add iy,iy
	db "Try again",13,10,0		; fetch the byte
	bit 2,e
	ds 14,0F5h
	ld d,l		; compute offset
title_93:
; select the bank
	ld a,i
	ld c,%01111011
	ld h,kb15
	db "Joystick",'!'
	ret c
	jp (hl)
	daa
	sbc a,(iy+77)
	jp $+3
	ld de,$+536
	add a,(iy+kd1)
	db "Sound off",'!'
	ld b,e
	retn
	jp p,copy_0
	ex af,af'
	ld c,(ix+kd2)
	ex (sp),hl
	res 4,(hl)
	jp attr_119
	ld a,h
	ld (iy+127),0x2A
	db "Player one",'!'
	rrc (hl)
	rlc l
	jr pack_94
	rla
	inc bc
	dec e
	adc hl,sp
	rra
	ld (kw9),bc
	sbc a,(ix+kd1)
	ld (iy+98),184
	ld a,(hl)
	jr nc,title_93
	rla		; fetch the byte
	jp attr_119
	push bc		; wait for interrupt
	ld a,(iy-18)		; select the bank
	cp (hl)
	ld l,(hl)
	bit 6,(hl)
	inc sp
	add hl,de
	adc a,89
	ex de,hl
	ld (0BDC8h),iy
	db "Well done",0		; save state
	daa
	jr pack_94
	res 5,(ix+68)
	dw attr_119,6874h		; copy the block
	ld (iy-122),122
	db "Hello world",0
	sub kb9+100
	neg
	ld (hl),kb14+38
	cp b
	inc hl
	ld (hl),b
	dw copy_0,attr_119,read_46+(tape_48-read_46)/2,(input_67-char_17)/2
	xor (iy+kd6)
	djnz pack_94
pack_94:
	ld hl,over_54+(line_77-over_54)/2
	dec c
	cp (hl)
	ccf
	dw input_83
	set 4,(hl)
	ex (sp),ix
	db "Ready",'!'
	and h
	ei
	jp m,life_102
	set 5,e
	ld h,l
; compute offset
	ld c,69
	ld a,(bc)
	jp crc_44
	inc h
	ld hl,vsync_39		; main loop
	res 0,(hl)
	ld a,(de)
	ld (kw9),a
	ld a,(ix+90)
	res 3,(hl)
	sub (iy-33)
	call attr_119
	ex (sp),hl
	ld h,57
	ex af,af'
	ex af,af'
	ld sp,iy

	jp z,copy_0
	ld sp,3010h
	adc hl,bc
	res 2,(ix+91)
	sbc a,(ix+70)
	ld sp,hl
	inc ix		; next entry
; update the counter
	inc e
	ld (iy-117),e
	out (kb4+118),a
	ld e,d
	dec de
	ld a,(attr_119+14)
	add hl,bc
	ld a,c
	ld (ix+kd7),'Q'
	ld e,'6'
	ini
	dec bc
	res 4,e
	in a,(c)
	jp $+3
	ex af,af'
	ld b,h
	jp (hl)
	add hl,de
	ld sp,write_22+kw9
	sub e
	sub 139
	ld a,(bc)
	jr pack_94
	or 0x24		; wait for interrupt
	jr pack_94
	inc (ix+113)
	ld h,%11101011
timer_95:
	ld b,151
	ld (iy+kd4),226
	sbc a,kb6+159
	db 183,7Ch,kb2,kb13+1,kb7+223,kb13*2/3,198,81
; wait for interrupt
	ld de,copy_0+kw8
	ld hl,0x07FE
	res 2,b
	cpir		; restore state
	rrca
	push af
	ld sp,(copy_0)
	jp nz,copy_0
	inc h
	call c,map_23
	ld l,kb2+46
	jr c,timer_95
	add hl,hl
; copy the block
	res 2,h
	inc (ix+71)
	inc bc
	ex de,hl		; store the result
	ld b,c
	push hl
	ld (ix+kd5),c
	rrd
	call c,copy_0
	ccf
	ld b,'3'
	db "Insert coin",'!'
	ld h,kb10+28
	push ix
	ld c,h
	pop iy
	jp $+3
	ld h,(hl)
	db 93,'5','F',109,kb7+101
	ei
; copy the block
	push de
	jp copy_0
	ld h,e
	neg		; update the counter
	sub (iy-83)		; fetch the byte
; check for end
	inc iy
	jr move_96
	ld (tape_48+7),iy
	ld c,kb14
	djnz timer_95
	add a,(ix+8)
	ld h,(hl)		; fetch the byte
	rr b
	dec e
	ld a,r
	ld (find_107),ix
	ex (sp),iy
	ld b,(ix-68)
	ret
	out (c),l
	ld (hl),kb13-kb1
	in a,(kb10*2/3)
	add iy,de
	or kb1+82
	push de
	ini
	dw copy_0
	sra b
	ld hl,(copy_0+34)		; check for end
	ld a,i
	jr move_96
	ld c,(hl)
	dec h		; restore state
	ld sp,swap_56+(pack_94-swap_56)/2
	adc a,b
	ld d,kb10
	sla d
	ld (ix+55),'U'
	dec (hl)
move_96:	inc ix
	sra (hl)
	xor (iy+89)
	ld h,d
	set 4,(ix+85)
	ld de,copy_7
	ld l,kb14+37
	res 2,b
	jr move_96
	jr z,move_96
	dec b		; clear the flag
	add ix,de
	rra
	ld a,(bc)
	ld e,kb4
	jp $+3
	jr nz,life_97
	jr life_97
	dw copy_0,$F6F2,(clear_13-player_3)/2,attr_119
	ld (attr_119),ix
	ld r,a		; update the counter
	res 3,d
	ret		; clear the flag
	neg
	bit 7,h
	ld iy,(copy_0+13)
	inc de
	adc hl,hl
	cpl
	add hl,hl		; update the counter
	adc hl,hl
	and (iy+kd6)
	ld (bc),a
	add a,c
	ld sp,ix		; advance pointer
	ds 12,0x1B
	rrd
	call copy_0
	ld hl,border_37+kw0		; set up registers
	set 3,b
	ld e,e
	pop ix
	ld h,e
	add hl,hl
	ld (iy-59),'J'		; set up registers
	inc bc
	ld b,kb15
	sra (hl)
	ex de,hl
	push de
	ld a,r
	db $A0,128
	ld l,d
	ld h,(ix+5)
	ld (hl),b
	ld de,kw8*4+kb12
	inc c
	and (hl)
	xor (ix+111)
	otdr
	jp attr_119
	ld a,(life_102+52)
	ret po
	add ix,de
	ds 10,9Eh
	jr c,life_97
life_97:
	push ix

	ld hl,copy_0+kw13
	scf
	jp (hl)
	ld i,a
	ex de,hl		; test the bit
	rst 18h
	ld d,e
	ld a,(bc)
	jr life_97

	ld d,a
	ldi
	jr nc,life_97
	jp $+3
	adc a,l
	ld c,h
	ld de,attr_119-0ABh		; save state
	out (c),a
	jr life_97
	cp (iy+20)
	ld (ix+kd5),kb15
	xor e
	add a,d
	ld a,0x62		; store the result
	ld l,(ix+14)
	ld bc,attr_119
	jp attr_119
	dw copy_0,copy_0,sqrt_92,rand_103
	ld i,a		; compute offset
	im 2
	inc bc
	push hl
	push hl
	ld a,(hl)
	ld ix,attr_119
	set 1,(hl)
; advance pointer
; main loop
; test the bit
	db "Try again",'!'
	ld e,kb12
	db "Player two",'!'		; check for end
	otir
	ld e,(iy+84)		; fetch the byte
	ld ix,(kw0)
	ld l,a
	db "Insert coin",0
	db 110b,10011000b,0A8h,0D9h,kb7,0ADh,kb13-kb9,kb15*2/3
	dec e
	ld bc,attr_119

	ld (copy_0),hl
	db kb8+23
	and (iy+44)
	daa
	inc (ix-88)
	ld de,(find_104+38)
	ld l,e
	pop ix
	dec (ix+116)
	djnz bullet_98
	set 7,(iy+kd0)
	add iy,sp
	sbc hl,de
	cp 0B9h
	im 2
	ld (37675),de
	call copy_0		; wait for interrupt
	outi
	set 1,(ix+kd6)
	cp l
	sra d
	ld l,l
	jr bullet_98
	ld e,(iy-59)
	jp (ix)
	ld (hl),'I'
	ld sp,iy		; select the bank
	add iy,iy
bullet_98:
	scf
	ld (attr_119+51),a
	call m,copy_0
	res 7,e
	in d,(c)
	ld h,(hl)
	ld a,(attr_119)
	ld (ix-56),%01101001
	rl (ix+41)
	ld sp,ix
	ld h,e
	ld c,e
	rrd
	dec (hl)
	ld c,(ix+119)		; update the counter
	or (hl)
	ld h,%10010000
	db 55,'7',kb1*2/3
	set 4,(ix+kd5)
	ccf
	bit 5,(ix+kd5)		; advance pointer
	ld (iy+51),kb10-kb0
	ld c,kb13-kb14
	dw copy_0
	inc bc
	ld l,kb7
	ld l,e
	inc bc
	im 0
	jr nz,wait_99
	in c,(c)
	set 5,(iy+kd2)
	dec b
	res 6,(ix+kd4)
	dec (hl)
	adc hl,bc
	ld a,(bc)
	ex af,af'
	ld sp,iy		; clear the flag
	push ix
	ld e,a
	rld
	ld de,(attr_119)
	jp nz,attr_119
	ld (ix+124),l
	ld (ix+59),h
	dw attr_119,(life_97-sound_89)/2
	jp map_23
	ld c,c
	add a,'X'		; wait for interrupt
	inc iy
	and (iy+13)
	ld l,kb9+38
	ldi
	jr c,bullet_98
	jp $+3
	ld d,kb2-kb6
	ex af,af'
	rrd
	bit 5,e
	jr c,wait_99
	add ix,sp
	ex de,hl
	ld c,l
	jr wait_99
	inc hl
	rlca
	ex de,hl
	sbc hl,hl
wait_99:	ret p
	sra (hl)		; next entry
; test the bit
	ld (kw12),bc
	jp (iy)
	rld
	rrd		; advance pointer
	ld a,a
	ccf
	dw copy_0,attr_119,write_22+(rand_43-write_22)/2,(title_93-over_76)/2
	ldir
	ld a,b		; next entry
	jp nz,attr_119		; select the bank
	add iy,sp
	adc a,(hl)
	ld (iy+92),kb8
	out (c),b
	ld hl,level_79
	call attr_119		; save state
	ld h,a
	ex (sp),ix
	ld (bc),a
	ld (iy+34),kb5
	indr
	inc sp
	bit 2,l
	add iy,de		; copy the block
	xor b
	ld d,(hl)		; update the counter
; save state
	out (c),d
	neg
	ld d,(ix-61)
	ld h,(hl)

	ccf
	ld h,kb0+66
	ex (sp),hl
	ret pe
	rld
; save state
	cp (hl)
	ld a,b
	call nz,copy_0
	di
	out (c),e
	inir
	inc l
	set 0,e
	sbc a,e		; set up registers
	inc hl
	ld a,r
	push iy		; check for end
	dec ix
scan_100:
	ld (iy+49),88h
	im 2		; restore state
	res 7,e
	ld bc,copy_0
	call key_53
	ld d,h
	ld h,d
	cpl
	inc ix
	add ix,ix
	dec (hl)

	ld (hl),e
	ld a,r
	jr scan_100
	in e,(c)		; store the result
	ret
	ld l,'1'
	srl (hl)
	dec e
	ld (rand_73),de
	adc a,(iy+3)
	dw menu_84+(sound_89-menu_84)/2,copy_0,attr_119-125
	jr scan_100
	rl (iy+kd3)
	sub d
	jr fill_101
	bit 6,(ix+69)
	ld a,(bc)		; copy the block
	jr fill_101
	db 'E',kb13,0Ah
	ld r,a
	ld b,b		; wait for interrupt
	db 0AEh
; check for end
	db '1',kb11*2/3,'J',42h,226,'N','H'
	ld a,'T'
	ld (kw6),ix
	ld c,b
	jr nz,scan_100
; set up registers
	ld hl,kw8*4+kb4
	adc hl,hl
	ld b,h
	ld h,(iy-77)
	adc a,(hl)
	dw attr_119,attr_119+kw1,copy_0+kw11
	add hl,de
	halt		; fetch the byte
	call copy_0
	ld e,0E7h
	res 1,(iy+kd6)
	ld a,(de)
	ds 6		; fetch the byte
	ld (ix+kd6),c
	im 1
	inc l
	ld iy,update_70+(level_79-update_70)/2

	ld (0xADA1),hl
; compute offset
	ld l,h
	push de
	sub (hl)
	dec de
	call attr_119
fill_101:
	ld b,h
	inc bc
	inc (hl)
	dec sp
	inc c
	ld iy,(attr_119)
	rld
	inc iy
	call copy_0
	dec a
	ld bc,timer_95+(life_97-timer_95)/2
	ld c,e
	ld sp,copy_0+kw2
; check for end
	dec iy
	dw $0919
	pop hl
	jp z,attr_119
	call copy_0
	jr fill_101
	jp $+3
	ld c,(hl)
	ld (attr_119),iy
	jr c,fill_101
	rl b
	djnz fill_101
	ld d,(ix+123)
	db kb5*2/3,kb13,kb4,3Bh,72h,kb9+161
	rrd
	rld
	ex af,af'
	ds 1		; check for end
	ld a,i
	add hl,hl
	pop hl
	out (c),e
	push hl		; wait for interrupt
	rlc l
	res 1,(hl)
	rra
	pop af
	db "Lives left",13,10,0
	dec (hl)
	im 2
	jr fill_101
	jr fill_101
	dw (vsync_39-border_20)/2,attr_119		; update the counter
; wait for interrupt
	db kb7,'O',kb15*2/3,$B4
	ld (kw11),a
	ld (de),a
	set 6,(iy+kd0)
	scf		; clear the flag
	ld (iy+kd7),3Fh
	ld sp,attr_119+kw12
	db "Hello world",0
	rra
	db 0xA9,0x8B,%00100101,72,kb9+55,11000001b,9Fh
	jr life_102
	jr z,life_102
	rra
	jr life_102
	ld h,h
	adc hl,hl
	ld sp,ix
	call irq_45
	inc ix
	in c,(c)
; fetch the byte
	ld (ix+4),kb14		; check for end
	db "GAME OVER",13,10,0
	jr life_102
	ld d,kb4
	dec (hl)
	ld sp,ix
	db 245,$C9,kb15+90
	in c,(c)
	im 1
	jr nc,life_102
	retn
	ld a,'4'
life_102:
	ld (ix+46),%01110100
	dec ix
	call copy_0
	jr nz,life_102
	dec b		; save state
; check for end
	ld (ix+kd6),%11111100
	jr life_102
	ld (iy-25),128
	rld

	jp menu_84
	ld a,a
	ld a,(attr_119)
	sub (hl)
	ld (ix+6),144		; select the bank
	inc (ix-128)
	ld (de),a
	push de
	ld c,0CDh
	ld h,h
	ld (iy+kd5),b
	dec ix
	cp (iy+kd0)
	jr z,life_102
	ds 11,0C2h
	ld h,a		; advance pointer
	sbc hl,hl		; compute offset
	inc d
	jr rand_103
	jp nz,attr_119
	ld l,h
	and (hl)
	ld e,(iy+112)
	inc de
	ld d,49h
	ld (ix+14),b
	ld (de),a
	add hl,sp
	rra
; advance pointer
	rrd
	pop de
	ld h,c
	ld c,'9'
	ld d,(hl)
	im 0
	pop hl
	jp attr_119
; check for end
	ld (ix+0),kb4+63
	ld c,c
	ld b,(hl)
	jp c,attr_119
	db "Press any key",'!'
	pop hl
	sbc a,e
	djnz life_102
	ex de,hl
	inc sp
	ex (sp),iy
	scf
	cp c
	ld sp,iy
	djnz rand_103
	ld e,e
	ld c,h
	xor h
	and a
	outi
	db "Loading...",'!'
	jr rand_103
	ld (hl),l
	ld (45407),a
	ld l,(hl)
	outi
rand_103:
	ld (hl),c
	ld d,a
	sbc hl,hl
	ret nc
	res 7,d
	outi
	ld b,(ix+39)
	ret po
	scf
	ld (hl),c
	jr rand_103
	jp copy_0
	ld d,c
	ld a,(bc)
	ldi
	ld l,(iy+52)
	inc d
	bit 5,(hl)
	ld (hl),h
	and (ix+111)
	scf
	ld sp,attr_119-0x53
	ld a,(kw0)
	or (hl)
	db "Well done",'!'		; next entry
	ld b,26
	ld iy,(attr_119)
	db $9D,0E7h,30,kb0-kb14
	ld e,(hl)		; save state
	ds 13,$7E
	dw copy_0-$11,attr_119,over_12+(level_79-over_12)/2
	bit 1,(iy+115)
	rla
	ldi

	db "Player one",0		; check for end
	ld c,kb5-kb3
	sbc a,0C9h
	res 5,c
	ld a,(bc)		; store the result
	ld h,0xBF
	lddr
	jp nc,copy_0
	djnz rand_103
	ld b,l
	dec bc
	rrca
	out (c),c
	and 42
	jp border_34
	pop bc
	add iy,de
	ld (hl),96h
	set 1,(ix+101)
	out (c),e
	ld h,(hl)		; clear the flag
	push hl
	adc hl,bc		; test the bit
	db 'R',kb5*2/3,kb11-kb4,%11001100,0xEF,$01		; test the bit
	inc (iy-88)
find_104:
	jp $+3		; compute offset
	ld e,(hl)
	pop af
	call attr_119
	ld a,(attr_119+10)
; compute offset
; advance pointer
	xor %11011000
	add iy,bc
	inc de
	ld e,l
	push de
	ex af,af'
	ld a,(bc)		; main loop
	ld (hl),kb7+130
	dec hl
	res 4,l
	ld l,(iy+78)
	ds 1,129
	rlc (ix+96)
	ex de,hl		; main loop
	db "Sound off",'!'
	jp $+3
	ld (attr_119),hl
	out (c),h
	dec e
	ccf
	ld h,kb10		; select the bank
	ld hl,copy_0+kw5
	daa
	sub e
	ld (ix-96),h
	ld d,l
	pop iy
	rrca
	halt
	add a,'2'
	add a,(ix+104)		; restore state
	db "Try again",'!'
	ld d,e
	ld a,h
	ld sp,hl
	inc l
	add ix,ix
	jr c,draw_105
	adc hl,de
	cp c
	jp p,copy_0
	res 2,a
	ld (ix+61),c
	ld c,b
	ld b,l		; clear the flag
; restore state
	ld a,(de)
	bit 6,a
	push bc
	ld d,b
	ei
	sub (ix+104)
	ld b,e
	cp b
draw_105:
	adc a,(hl)
	ld sp,ix
	ld h,(hl)
	call copy_0
	jp po,copy_0
	cpl
	jp $+3
	ld l,(hl)		; test the bit
	dw attr_119,copy_0,(input_83-write_64)/2,attr_119		; compute offset
	rst 10h
	ld (copy_0),a
	cpir
	ld a,(0xF696)
	dec de		; compute offset
	ld b,0x10
	ld e,c
	ld b,37h
	jp nz,copy_0
	out (c),b
	or (iy+50)
	ld (hl),c
	sub (iy+2)
	dec sp		; copy the block
	ds 10,175
	ld (hl),0B2h
	ld sp,(copy_0+25)
	jr draw_105
	ld a,(kw11)
	pop af
	rld		; advance pointer
	jp (hl)
	ld h,h
	ret
	ld a,'W'
	djnz draw_105
; check for end
	in h,(c)
	ex (sp),iy
	add ix,bc
	bit 7,h
	dw 81A3h,attr_119-1101011b,tape_114
	xor (hl)
	sla a
	ld l,172
	push iy
	ds 3
	nop
	jr nc,draw_105
	outd
	dw copy_0,attr_119,$+990
	ex af,af'
	and (hl)
	call copy_0
	ld sp,(64313)
	exx

	rst 56
	ld (hl),a
	rra

	sub h
	sbc a,(ix+92)
; clear the flag
	xor 'X'
	ld a,(de)
check_106:
	ld c,(ix+kd3)
	ld d,c
	set 1,(hl)
	sub (ix+kd1)
	ret nz
	db "Score: ",'!'
	djnz check_106
	ini
	dec l
; store the result
	ld (iy-93),kb10		; wait for interrupt
	db 16h,'6',111,0x0A,$B2,0xFF
	rl e
	add hl,bc		; set up registers
	jr check_106
	ld d,h
	xor (ix-35)
	dec (hl)
	res 6,l
	dec (hl)
	xor (hl)
	pop bc
	adc a,30h
	ld (iy+kd1),'O'
	otdr
	ld de,(attr_119)
	ld d,h
	ld b,b
	ld hl,attr_119
	ld c,a
	xor d
	ld e,l
	dec de
	ld ix,copy_0
	push hl
	ld r,a		; copy the block
	ld e,$09
	bit 5,d
	dw attr_119,copy_0,copy_0,(rand_103-print_87)/2
	ld d,(ix+39)
	ld (ix+120),kb3
	ld h,l
	ld (0F541h),a
	db kb6,kb5,105,'0','J'
	res 4,a
	jr find_107
	cpd
	out (c),b
	ld bc,copy_0
	dec h
	jr check_106
	res 5,b
	ld bc,print_27+(input_40-print_27)/2
	dec c

	ex af,af'
	ld (kw7),ix
	out (c),h
	adc hl,de
	jp $+3
	jr find_107
	ld sp,hl
; select the bank
	ld sp,0AAF7h
	rla
	jr find_107
	ld (ix-46),h
	cpdr
	res 7,(iy+21)		; advance pointer
	push ix
	db "Press any key"		; copy the block
	add hl,de
find_107:

	jr find_107
	dw find_104,attr_119,1CE2h,attr_119+kw0
	ld a,h
	ld de,%1010110111101101
	ret
	rra
	ld c,(iy+kd5)
	pop af
; copy the block
	set 4,(hl)
	djnz find_107
	dw copy_0,attr_119
	ld (iy+38),d
	pop hl
	db kb11,'U',$93,kb9-kb14		; save state
	or (hl)
	ld (iy+kd4),e
	db "Ready"
	bit 3,(hl)		; wait for interrupt
	ld a,(de)
	ld c,c
	otdr
	pop af
	set 4,(ix-87)
	ld hl,wait_99
	ld (kw6),hl
	add hl,hl
	ds 9,$3A
	xor (hl)
	ds 13
	ld c,(ix+59)
	ld a,(de)
	sra d
	in c,(c)
	sbc a,(hl)
	and l
	push iy
	ld b,h
	jp nz,copy_0
	ld a,(read_46+2)
	ld c,(hl)
	dec (hl)

	add hl,de
	pop iy
	ld l,(ix+kd3)
	ld b,0xC2
	inc de
	ld d,11000000b
	call nc,copy_0
	ret c		; advance pointer
	rrca
	ld c,(hl)
	ds 16
	db "Sound off",13,10,0		; advance pointer
disk_108:
	ex de,hl
	im 0
	sla (hl)
	rst 32
	and kb6
	jr disk_108
	ld hl,kw6*4+kb5		; restore state
	rrd
	pop de
	ld e,(iy+59)
	adc hl,sp
	in h,(c)
; compute offset
	ld (check_106+6),a
	adc a,(iy+48)
	adc a,(hl)
	and kb13
	sbc a,(iy+122)
; test the bit
	otir		; store the result
	db "Ready"
	and (iy+23)
	ld (ix-62),h
	ld i,a
	jr disk_108
	ld a,r
	ld de,attr_119+kw0
	rrc e
	adc a,(ix-93)
	ld sp,ix
	jr disk_108
	jp $+3
	ld e,'V'
	ld r,a
	pop ix
	exx
	ld (attr_119),iy
	ld bc,0B251h
	db 223,74,kb2-kb1
	db "Keyboard",13,10,0		; compute offset
	dw (irq_88-level_79)/2,copy_0
	nop
	jr c,scan_109
	jr scan_109
	inc (iy+90)
	or (hl)
	jp attr_119
	rl d
	xor (iy-41)
	jp po,attr_119
; copy the block
	ret m		; compute offset
	im 1
	sbc hl,sp
	jr scan_109
	ld (copy_0),hl
	db "Press any key"
	ld b,kb2
	jp attr_119		; update the counter
	rlc c
	add a,%10100010
	adc hl,de
; select the bank
	jp (iy)
	daa
	ld b,c
	rl a
	lddr
	ld c,c
	ld c,a
	scf
	add hl,hl
	inc hl
	ld d,%00101011
	jr c,scan_109
	ld sp,hl
	cpl
	push bc
	jr scan_109
	ld h,(hl)
	ld bc,attr_119-16
scan_109:
	sla h
	rlca
	ld a,r
	jr scan_109
	ld (de),a
	xor (hl)
	jp $+3
	call copy_7		; main loop
	ld b,(hl)
	rrd
	cpdr
	ld (attr_119+34),sp
	cpi
	jp c,attr_119		; copy the block
	db "Try again"
; advance pointer
	call attr_119
	dw find_107+(disk_108-find_107)/2,attr_119+kw13,bullet_98,attr_119
	jr joy_110
	add a,b
	call attr_119
	ld (ix-30),03h
	sra (hl)
	add ix,sp
	rlc b
	ld hl,$+98
	dec (hl)
	ld bc,sqrt_92+kw3		; wait for interrupt
	sbc a,(iy+64)
	in a,('W')
	or (hl)
	push hl
	add hl,bc
	ini
	ld d,b
	ld l,c
	jp attr_119
	cp b
	xor 'Z'
	ld b,l
	inc de
	pop iy
	db "Score: ",0
	ld b,$02
	ld (iy+kd3),d		; save state
	cp (hl)
	jp $+3
	adc hl,de
	jr joy_110
	otdr		; restore state
	ld i,a
	ld l,d
	db "Ready"
	srl h
	pop hl
	push bc

	add hl,de
	bit 2,(hl)
	ld sp,ix
	ld a,(attr_119)		; advance pointer
	add hl,hl
	ld hl,kw13*4+kb11
joy_110:
	rst 08h
	ld b,(iy+kd3)
	sbc hl,hl
	inc ix
	ld a,kb13
	ld d,0C6h
; store the result
	in a,(kb0*2/3)
	ld iy,input_67+(mul_71-input_67)/2

	ds 7,92
	ld sp,attr_119+kw4
	or (ix+57)
	res 2,d
	ex (sp),hl
	rst 00h
	ld sp,hl
	sla h
	ld (ix+kd3),51
	bit 0,(hl)
	inc bc
	ld bc,sqrt_58+kw1
	ld d,'P'
	db 'E',0xA7
	rrca
; store the result
	ld hl,(copy_0+12)
	out (c),a
	ldd		; main loop
	inc (hl)
	and kb13
	ret z
	add ix,ix
; main loop
	ex af,af'		; main loop
	jr wait_111
	ld hl,copy_0+kw6
	ld h,(iy+14)		; set up registers
	add a,111010b
	jp nc,attr_119
	ccf
	ld sp,attr_119-2Eh
	cpi
	jp copy_0
	dec (ix+85)
	ld (hl),e
	ds 13,110101b
	jp attr_119
	ld b,(iy+115)
	jp nz,attr_119
	adc a,a
	jp po,attr_119
	db 1010011b,kb0,0D2h,76,kb13
	ld e,d
	ex de,hl
	db "Sound on",0
	push af
	adc a,(hl)
	db %10111100,kb12,141,2Ah,kb14,kb0*2/3,kb4
	ld iy,attr_119+kw10
	dec (iy+kd4)
	rr d
	add hl,sp
	ld sp,(copy_0)
	dec sp
	sub $BF
	dec de		; update the counter
	jp copy_0		; set up registers
	ld ix,copy_0
	inc hl
	ld h,d
	ld c,b
	dec a
	set 1,c
	bit 0,e
	adc a,kb4
wait_111:
	jr wait_111
	ld hl,attr_119
	rst 08h
	inc (iy+kd5)
	pop af
	jr init_112
	dec e
	retn
	ld d,c		; copy the block
	ld bc,$+10
	jp $+3
; store the result
	ret
	bit 4,a		; advance pointer
	jp key_53
	ld a,b
; main loop
	ld iy,(6320h)
	dw life_8+kw12,(life_97-irq_88)/2
	res 6,a
	add ix,sp
	sra (iy+kd5)
	ld d,(ix+93)
	sbc hl,de
; wait for interrupt
	jr init_112
	ld (50021),a
	djnz init_112
; copy the block

	dec bc
	add hl,hl
	ex af,af'
	jr init_112
	db "Joystick"
	sub (hl)
	sbc a,(iy+38)
	ld e,e		; set up registers
	inc bc

	cpl		; next entry
	jp (ix)
; copy the block
	jr wait_111
	ld d,(iy+kd7)		; compute offset
	call line_77
	dec a
	neg
	srl (hl)		; next entry
	add hl,bc
	ld c,d
	add ix,sp
	ld de,$+531
	add a,(hl)
	ld l,%01000101
	bit 7,(hl)
init_112:
	set 2,(hl)		; update the counter
	ld (ix+kd1),%01100110
	rr c
	jr init_112
	ld a,(bc)
	dec (ix-4)
	jp $+3		; store the result
	pop af
	rld		; clear the flag
	call attr_119
	ret
	ld h,l
	dec e
	res 7,(iy+67)
	jp p,copy_0
	jr nz,calc_113
	ld ix,(57928)
	jr calc_113
	jp m,attr_119
	add hl,hl
	adc a,h
	ei
	push ix
	and kb7
	ds 9,$37		; check for end
	dec sp
	sbc hl,hl		; clear the flag
	call copy_0
	adc hl,hl
	pop de
	out (c),e
	sub (hl)
	sbc a,'G'
	ret c
	jr init_112
	ccf
	neg
	jp z,attr_119
	and c
	jr init_112
	rrd
	srl a
	ld sp,iy
	rrd
; update the counter
	cpl
	ld hl,attr_119
	ds 2
	sla (hl)
calc_113:	push hl		; store the result
	call attr_119		; update the counter
	scf
	sbc a,b
	ld (de),a
	bit 0,a
	ld (hl),32h
	ld b,kb7+168
	ld h,h
	sra d
	ld (hl),d
	ld a,l
; main loop
	ld d,l
	ld h,e		; clear the flag
	ld sp,ix
	xor (hl)
	push hl
	ld hl,attr_119
	inc sp
	ds 16,33h		; save state
	ld e,(iy+kd1)
	db "Lives left",13,10,0
	ld (copy_0),iy
	and (hl)

	call m,copy_0
	add a,kb10-kb4		; clear the flag
	sub l		; wait for interrupt
	adc a,c
	rrc (hl)		; test the bit
	ld sp,copy_0
	inc (ix+kd6)
	neg
	res 5,h
	xor (ix-96)		; set up registers
	dec de
	add hl,bc
	sbc a,a
	ld c,l
	pop de
	ld a,i
	ld hl,(copy_0)		; clear the flag
	ld sp,iy
	ld c,(iy+kd0)
	sra (iy+6)
; next entry
	ld (font_59),iy
	ld (iy+35),e
tape_114:
	ld e,'U'
	ds 16,192
	db "Hello world",0
	ld d,kb2*2/3
	or $94
	dw copy_0,copy_0,wait_111,copy_0
	jr tape_114
	sla (hl)
	jp z,attr_119
	scf
	ld e,h
	ld (attr_119),de
	jp attr_119
	djnz tape_114
	sbc hl,de
; main loop
	sbc hl,de
	jp copy_0
	cp 0C4h
	ex (sp),hl		; select the bank
	xor (ix+kd2)
	ld (ix+95),kb1+79
	rst 16
	or (hl)
	add hl,de
	ld a,(char_66)		; fetch the byte
	scf
	and (hl)
	bit 0,b
	pop af
	ld h,c
	rrc (iy-44)
; update the counter
	push ix
	inc l		; test the bit
	ld a,h
	daa
	ld d,(ix-108)
	call copy_0
	ld b,d
	sub kb6*2/3
	ld a,(de)

	ld (de),a		; copy the block
	adc a,kb0
	dec e
	db "Level complete",0
	res 6,a
	ld (hl),h
	inc (hl)
	ld (655Ch),a
	dec iy
	push de
	db "Sound off",0
; set up registers
	inc e
	ld h,(ix+75)
	xor c
	ld (kw1),sp
	set 7,(hl)
	jp copy_0
	ds 12
	ld (hl),d
	daa
	pop bc
	ld a,(hl)

	ld d,(hl)
	ld bc,attr_119
	ld (hl),'W'		; wait for interrupt
	rla
	outi
	rst 56
	ld h,h
	ld (ix+kd0),kb1
	inc ix		; update the counter
	ret p
	ld a,(bc)
	ld iy,copy_0+kw7
	ds 16,46h
	ex (sp),hl
	adc a,0x2F
	ret nc
	add hl,hl		; wait for interrupt
player_115:
	dec sp
	inc de
	ex (sp),iy
	adc hl,sp
	pop bc
	bit 6,(hl)
	pop af
	jr nc,player_115
	rlc c

	jp z,irq_45
	pop af		; clear the flag
	ex de,hl
	cpdr
	call copy_0
	ld (ix+98),e
	ld (hl),e
; restore state
	jp m,attr_119
	add iy,iy
	push hl
	dw copy_0,scan_47,(life_102-player_90)/2,attr_119
	db "Sound on"
	jp $+3
	db "GAME OVER",0
	jr menu_116
	jr nc,player_115
	rr l
	dw attr_119,attr_119,copy_0,copy_0
	reti		; compute offset
	bit 0,(hl)
	call attr_119
	ex de,hl
	neg
	dec b
	ld d,h
	set 3,a
	ld a,(attr_119)
	ld c,kb6
	inc d
	ld (hl),b
	ld h,170
	ld a,90h
	ld (copy_0),hl		; restore state
	inc b
	rld
	rlca
	lddr
	inc h
	push iy		; store the result
	ld sp,iy		; fetch the byte
	dw 0A942h,attr_119
	sbc hl,sp
	ld (ix+107),02h
	rld
	set 1,(ix+12)		; test the bit
	set 6,c
	ld b,(ix+41)
	set 4,h
	pop ix
; set up registers
	ld l,kb12*2/3
	rst 0
	sbc a,(iy-64)
	ld (ix+21),e
	res 7,l
	add ix,bc
	ldi
	or (hl)
menu_116:
	im 2
	ld l,$1D		; save state
	inc de
	srl b
	sra b
	ld b,'I'
	res 3,(hl)
	ld iy,(attr_119)
	in l,(c)
	rst 18h
	ld (hl),11011100b		; check for end
	ld sp,kw1*4+kb15
	jp p,find_104		; next entry
	in h,(c)
	db "Well done",'!'
	ld h,(hl)
	dec (hl)
	ret m
	add a,kb7
	set 3,(ix+17)
	inc l
	ld a,a
	db 227,'2'
	add iy,de
	ld ix,(copy_0)
	set 0,(ix+95)
	adc a,d
	set 5,a
	ld (attr_119),bc

	dec (ix+77)		; main loop
	ld hl,$+827
	dec bc
	pop af
	jr menu_116
; set up registers
	or (ix+kd2)		; save state
	ld bc,(attr_119)
	adc hl,de
	ld (iy+kd7),52
	or 52h

	ld sp,copy_0
	res 1,c
	ld (ix+103),'G'
	cp l
	ld hl,init_82-0C8h
	rra
	pop de
	ld (de),a
	ld hl,copy_0
	jp z,attr_119		; check for end
	rrc (ix-104)
	pop af
	ld sp,(copy_0+55)
	adc a,l
	dw swap_32,fill_101,level_55,attr_119
	sub (hl)

	db "Well done",'!'
	ld de,kw6*4+kb12
	ld sp,iy		; main loop
	ret m
	ld ix,(life_8)
; clear the flag
	ex af,af'
	ld e,%00000001
	ld (kw12),a
	ld sp,iy
	jp c,attr_119
	or (hl)
	ld (iy-45),kb10+120
	ld (hl),d
	jp po,attr_119
	cp 0E0h
	adc a,38
	sbc hl,sp
	im 1
	pop de
	adc a,l
	ld d,l
	rl b
sqrt_117:	jp c,copy_0
	ld a,b
	cp (hl)
	add hl,bc
	jr sqrt_117
	ini
	add a,c
	ld (hl),a
; clear the flag
	ret		; advance pointer
	jp c,attr_119
	or (hl)
	ld c,(hl)
	jp $+3
	rrca
	call copy_0
	out (kb8+207),a
	db 'C'
	cp (iy+kd1)
; main loop
	push hl		; test the bit
	call hash_33
	ld (iy+54),d
	call attr_119
	ld b,h
	ld (ix+kd3),e
	bit 7,a

	ld l,d
	ld e,d
	in c,(c)
	sbc a,0B4h
	or b
	ds 7		; advance pointer
	ld (ix+120),203
	ex af,af'
	rst 32		; update the counter
	ds 16,83
	cpl
	db 111010b,%11011011,kb7,67h,kb15+44,0xAF,24h,kb3*2/3
	ld (hl),h
	add a,(hl)
	ld a,b
	sbc hl,sp
	ex af,af'
	or (iy+kd5)
	djnz sqrt_117
	ld b,d
	set 4,(hl)
	set 3,(hl)
	ld sp,$+14
	ld b,b
	ld c,l
	pop bc
	ccf
	ret
	jr scan_118
	ld a,(ix+40)
	res 6,c
	call copy_0
	ld hl,player_115+(menu_116-player_115)/2
	ds 15,0ADh
	ld a,(life_102)
	dec h
	jr nc,scan_118
scan_118:	ccf
	sbc hl,bc
; set up registers
	rst 00h
	ld sp,attr_119-216
	push bc
	ld bc,attr_119
	ld hl,kw6*4+kb0
	db "Press any key",'!'
	rld
	rr h
	ld c,(hl)
	rld
	and (ix+90)
	ld (ix+41),198
	exx
	rrc h
	inc de
	ld h,(iy+55)
	ld a,r
	ld c,a
	dw copy_0,map_23,attr_119,copy_0+kw10
	sub kb13
	ld l,kb4		; copy the block
	ex (sp),hl
	pop bc
	jr attr_119
	ld h,kb13
	ld (attr_119),hl
	ds 5		; set up registers
	ld a,e		; restore state
; main loop
	xor 214
	ld r,a		; restore state
	rld		; select the bank
	db kb13,0F9h,182,10101b,0x2C,kb13+27
	jp (ix)
	rl (hl)		; wait for interrupt
	sbc hl,hl
	jp $+3		; store the result
	dw attr_119,(tape_114-check_106)/2		; select the bank
	ld l,e
	ld (iy+34),89		; select the bank
	ld (hl),'A'		; restore state
	ld ($46F8),a		; update the counter
	jp attr_119
	inc (ix-88)
; restore state
	sla (iy+kd4)		; check for end
attr_119:
	inc de
	xor (iy+kd3)
	or d
	jp $+3
	ld l,c		; advance pointer
	ld l,kb2*2/3
	rla
	inc (iy+55)		; main loop
	ld e,c		; compute offset
	lddr
	ld h,b
; wait for interrupt
	ex de,hl
	adc hl,sp
	ld d,$86		; copy the block
	pop hl		; check for end
	dec d
	inc (hl)
	ld h,(hl)
	rrc e
	ld (de),a
	xor (iy+78)
	ex af,af'
	ld h,(iy+48)
	jp nc,over_52
	rst 0
	ld c,e
	bit 4,(hl)
	adc a,(hl)
	push iy
	in d,(c)
	jp copy_0
; select the bank
	scf
	adc hl,de		; advance pointer
	dw 30D0h,copy_0
	jr attr_119
	dw 2046h,irq_88,copy_0,attr_119
	sbc hl,bc
	ld (hl),kb11
	db "Paused"
	ld a,(ix-81)
	ld b,kb10+3
	jr attr_119
	rrd
	ld (41890),de
	jp po,pack_18
	otir
	ld b,a
	push de		; copy the block
	db "Insert coin",0
	jp po,attr_119
	dw copy_0,attr_119
	jp timer_95
	push af
	call copy_0
	adc a,a
; compute offset
	ld (attr_119),ix
	ld e,kb5
	add iy,sp
	daa
	dw (joy_110-fill_101)/2
	push hl
	ld a,r
; save state
	jr nc,$+2
	ld e,(ix-41)		; advance pointer
	ld b,e
	rst 10h
	xor h
	inc de
	ld (ix-87),112
	adc a,b
	call scan_47
	cpir
	in b,(c)
	ld (de),a
	and kb10*2/3
	nop
