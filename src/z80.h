// Z80 mnemonic table, operand readers and instruction encoders.
#ifndef KORVAN_Z80_H
#define KORVAN_Z80_H

void Initpi();     // mnemonics, then directives
void InitpiZ80();
void piZ80();
// The dispatch for a statement word already read at bp (null when none);
// `after` points behind it.
void piZ80Word(char *word, char *after);

#endif
