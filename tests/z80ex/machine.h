// A bare 48K Spectrum for libz80ex: 64 KiB of memory whose first 16 KiB
// (the ROM) ignore writes, ports that read FFh, and the last byte written to
// port FEh (the border).
#ifndef KORVAN_TESTS_Z80EX_MACHINE_H
#define KORVAN_TESTS_Z80EX_MACHINE_H

#include <z80ex/z80ex.h>

struct Machine {
  Z80EX_BYTE memory[65536] = {};
  int border = -1;  // none written yet
};

inline Z80EX_BYTE MachineRead(Z80EX_CONTEXT *, Z80EX_WORD address, int, void *m) {
  return static_cast<Machine *>(m)->memory[address];
}

inline void MachineWrite(Z80EX_CONTEXT *, Z80EX_WORD address, Z80EX_BYTE value, void *m) {
  if (address >= 0x4000) static_cast<Machine *>(m)->memory[address] = value;
}

inline Z80EX_BYTE MachinePortRead(Z80EX_CONTEXT *, Z80EX_WORD, void *) { return 0xFF; }

inline void MachinePortWrite(Z80EX_CONTEXT *, Z80EX_WORD port, Z80EX_BYTE value, void *m) {
  if ((port & 0xFF) == 0xFE) static_cast<Machine *>(m)->border = value;
}

inline Z80EX_BYTE MachineIntRead(Z80EX_CONTEXT *, void *) { return 0xFF; }

inline Z80EX_CONTEXT *CreateCpu(Machine &m) {
  return z80ex_create(MachineRead, &m, MachineWrite, &m, MachinePortRead, &m, MachinePortWrite, &m, MachineIntRead,
                      &m);
}

#endif
