// A bare Z80 in libz80ex for the tests: 64 KiB of RAM, input ports that read
// FFh, output ports and interrupt vectors that go nowhere.
#ifndef KORVAN_TESTS_Z80EX_MACHINE_H
#define KORVAN_TESTS_Z80EX_MACHINE_H

#include <z80ex/z80ex.h>

#include <cstring>

class Machine {
 public:
  unsigned char memory[65536];

  Machine() {
    std::memset(memory, 0, sizeof(memory));
    cpu_ = z80ex_create(ReadMemory, this, WriteMemory, this, ReadPort, this, WritePort, this, ReadVector, this);
  }
  ~Machine() { z80ex_destroy(cpu_); }
  Machine(const Machine &) = delete;
  Machine &operator=(const Machine &) = delete;

  Z80EX_CONTEXT *cpu() const { return cpu_; }
  unsigned reg(Z80_REG_T r) const { return z80ex_get_reg(cpu_, r); }
  void set(Z80_REG_T r, unsigned value) { z80ex_set_reg(cpu_, r, (Z80EX_WORD)value); }

  // One whole instruction: z80ex_step stops after each prefix byte (its
  // T-states counted there), so the steps up to the end of the instruction
  // are added up.
  int Step() {
    int cycles = 0;
    for (int prefixes = 0; prefixes < 16; ++prefixes) {
      cycles += z80ex_step(cpu_);
      if (!z80ex_last_op_type(cpu_)) break;
    }
    return cycles;
  }

 private:
  Z80EX_CONTEXT *cpu_;

  static Z80EX_BYTE ReadMemory(Z80EX_CONTEXT *, Z80EX_WORD address, int, void *self) {
    return static_cast<Machine *>(self)->memory[address];
  }
  static void WriteMemory(Z80EX_CONTEXT *, Z80EX_WORD address, Z80EX_BYTE value, void *self) {
    static_cast<Machine *>(self)->memory[address] = value;
  }
  static Z80EX_BYTE ReadPort(Z80EX_CONTEXT *, Z80EX_WORD, void *) { return 0xFF; }
  static void WritePort(Z80EX_CONTEXT *, Z80EX_WORD, Z80EX_BYTE, void *) {}
  static Z80EX_BYTE ReadVector(Z80EX_CONTEXT *, void *) { return 0xFF; }
};

#endif
