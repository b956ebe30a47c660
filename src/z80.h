// Z80 mnemonic table, operand readers and instruction encoders.
#ifndef KORVAN_Z80_H
#define KORVAN_Z80_H

#include <cstddef>

void Initpi();     // mnemonics, then directives
void InitpiZ80();
// The instruction dispatch for the statement word of `length` characters
// found at `word` (length 0: none); bp marks the statement.
void piZ80(char *word, size_t length);
// "Register" or "Condition" when `word` is such a name as written, else
// null.
const char *OperandKeywordKind(const char *word);

#endif
