// Z80 mnemonic table, operand readers and instruction encoders.
#ifndef KORVAN_Z80_H
#define KORVAN_Z80_H

#include <cstddef>
#include <cstdint>

// The CPUs the encoder knows. Plain Z80 unless one is chosen.
enum CpuVariant { kCpuUnset = -1, kCpuZ80, kCpuZ80N, kCpuZ180, kCpuR800 };
// The CpuVariant named `name` (z80, z80n, z180, r800, all lower or all upper
// case), kCpuUnset for any other.
int CpuByName(const char *name);
// At the start of each pass: the command line's CPU again, no directive's.
void InitCpuPass();
// Before the first pass: an option that does not go with the CPU chosen
// ends the run (--cycles of a CPU whose timings are not known).
void CheckCpuOptions();
// CPU name: the CPU from this line on (same for both passes).
void dirCPU();
// Whether the `length` characters at `text` are a mnemonic only the CPU of
// the current line has (the others are in OpCodeTable).
bool IsCpuMnemonic(const char *text, size_t length);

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
