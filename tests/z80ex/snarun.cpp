// Loads a 48K SNA snapshot as an emulator does (registers from the header,
// PC popped from the stack), runs it without interrupts until HALT, and
// prints the registers and the memory ranges asked for.
//   snarun FILE.sna [ADDRESS:LENGTH]...   (hexadecimal)
#include <cstdio>
#include <cstdlib>

#include "machine.h"

namespace {

const int kHeader = 27, kRam = 49152;
const long kStepLimit = 10000000;

// Little-endian, as the header stores its register pairs: bytes 34 12 give 1234h.
unsigned Word(const unsigned char *at) { return at[0] | at[1] << 8; }

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: snarun FILE.sna [ADDRESS:LENGTH]...\n");
    return 2;
  }
  // The spare byte exposes files that are too long: they read as 49180 bytes and fail the exact
  // size check below.
  static unsigned char sna[kHeader + kRam + 1];
  FILE *f = fopen(argv[1], "rb");
  if (!f) {
    perror(argv[1]);
    return 2;
  }
  const size_t got = fread(sna, 1, sizeof sna, f);
  fclose(f);
  if (got != kHeader + kRam) {
    fprintf(stderr, "%s: %zu bytes, not a 48K snapshot\n", argv[1], got);
    return 2;
  }
  static Machine m;
  // Copied straight into the array because MachineWrite would be the CPU's path. The 16 KiB below
  // 4000h stay zero, so a jump there runs NOPs.
  for (int i = 0; i < kRam; ++i) m.memory[0x4000 + i] = sna[kHeader + i];
  Z80EX_CONTEXT *cpu = CreateCpu(m);
  const unsigned char *h = sna;
  static const struct {
    Z80_REG_T reg;
    int at;
  } kPairs[] = {{regHL_, 1}, {regDE_, 3}, {regBC_, 5}, {regAF_, 7}, {regHL, 9}, {regDE, 11},
                {regBC, 13}, {regIY, 15}, {regIX, 17}, {regAF, 21}, {regSP, 23}};
  for (const auto &p : kPairs) z80ex_set_reg(cpu, p.reg, Word(h + p.at));
  z80ex_set_reg(cpu, regI, h[0]);
  z80ex_set_reg(cpu, regR, h[20]);
  // z80ex keeps bit 7 of R apart from the seven bits that count, so it is set separately.
  z80ex_set_reg(cpu, regR7, h[20] & 0x80);
  // Bit 2 holds IFF2. Both flip-flops take it, since RETN copies IFF2 into IFF1.
  z80ex_set_reg(cpu, regIFF1, (h[19] >> 2) & 1);
  z80ex_set_reg(cpu, regIFF2, (h[19] >> 2) & 1);
  z80ex_set_reg(cpu, regIM, h[25]);
  // RETN: the snapshot's PC is on its stack.
  const unsigned sp = z80ex_get_reg(cpu, regSP);
  // With SP=FF00h and bytes 34 12 there, PC becomes 1234h and SP FF02h. The masks wrap addresses
  // past FFFFh to 0.
  z80ex_set_reg(cpu, regPC, m.memory[sp] | m.memory[(sp + 1) & 0xFFFF] << 8);
  z80ex_set_reg(cpu, regSP, (sp + 2) & 0xFFFF);
  printf("start PC=%04X SP=%04X\n", z80ex_get_reg(cpu, regPC), z80ex_get_reg(cpu, regSP));

  long steps = 0;
  while (!z80ex_doing_halt(cpu) && steps < kStepLimit) {
    z80ex_step(cpu);
    ++steps;
  }
  // Asks the CPU, not the counter, so a HALT reached on the very last permitted step still
  // succeeds.
  if (!z80ex_doing_halt(cpu)) {
    printf("no HALT after %ld steps, PC=%04X\n", steps, z80ex_get_reg(cpu, regPC));
    return 1;
  }
  printf("halt PC=%04X SP=%04X AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X\n", z80ex_get_reg(cpu, regPC),
         z80ex_get_reg(cpu, regSP), z80ex_get_reg(cpu, regAF), z80ex_get_reg(cpu, regBC), z80ex_get_reg(cpu, regDE),
         z80ex_get_reg(cpu, regHL), z80ex_get_reg(cpu, regIX), z80ex_get_reg(cpu, regIY));
  if (m.border >= 0) printf("border %02X\n", m.border);
  for (int i = 2; i < argc; ++i) {
    char *end;
    const unsigned long address = strtoul(argv[i], &end, 16);
    // 8000:10 means 16 bytes from 8000h. Without a colon the length is 0, which the next check
    // rejects.
    const unsigned long length = *end == ':' ? strtoul(end + 1, &end, 16) : 0;
    if (*end || address > 0xFFFF || length == 0 || address + length > 0x10000) {
      fprintf(stderr, "bad range: %s\n", argv[i]);
      return 2;
    }
    // Rows start at the requested address, unaligned: 8005:12 prints 16 bytes at 8005h, then 2 at
    // 8015h.
    for (unsigned long a = address; a < address + length; a += 16) {
      printf("%04lX:", a);
      for (unsigned long b = a; b < a + 16 && b < address + length; ++b) printf(" %02X", m.memory[b]);
      printf("\n");
    }
  }
  z80ex_destroy(cpu);
  return 0;
}
