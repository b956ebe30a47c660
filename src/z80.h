// Z80 mnemonic table, operand readers and instruction encoders.
#ifndef KORVAN_Z80_H
#define KORVAN_Z80_H

void Initpi();     // mnemonics, then directives
void InitpiZ80();
void piZ80();

#endif
