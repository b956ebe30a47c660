// Z80 mnemonic table, operand readers and instruction encoders.
#ifndef KORVAN_Z80_H
#define KORVAN_Z80_H

#include <cstddef>
#include <cstdint>

void Initpi();     // mnemonics, then directives
void InitpiZ80();
// The instruction dispatch for the statement word of `length` characters
// found at `word` (length 0: none); bp marks the statement.
void piZ80(char *word, size_t length);
// "Register" or "Condition" when `word` is such a name as written, else
// null.
const char *OperandKeywordKind(const char *word);
// T-states of the instructions in bytes[0..count) (low 8 bits of each entry),
// summed: `taken` when every condition holds and every block instruction
// repeats, `nottaken` when none does. False when the bytes end inside an
// instruction or there are none.
bool InstructionCycles(const int32_t *bytes, int count, int &taken, int &nottaken);
// --cycles: sets the listing's figures from the instructions that the
// statement emitted into EB from index `first` on.
void NoteCycles(int first);

#endif
