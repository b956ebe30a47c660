// Z80 mnemonic table, operand readers and instruction encoders.
#include "z80.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "directives.h"
#include "io.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "diagnostics.h"
#include "emission.h"

namespace {

// d 7F in a form that also uses d+1 (the second byte of a pair).
[[gnu::noinline, gnu::cold]] void OffsetLeavesNoRoom() {
  ErrorWithFact("Offset out of range", nullptr, kErrorPass2,
                "127 (7Fh) leaves no room for the second byte at +128 (-128 to 126)");
}

// ---------------------------------------------------------------------------
// CPU variants

// Sets of CPUs, as the rows of the tables give them.
enum CpuSet { CPU_Z80 = 1, CPU_Z80N = 2, CPU_Z180 = 4, CPU_R800 = 8, CPU_ALL = 15 };

bool on(int cpus) { return (cpus >> run.activecpu) & 1; }

const char *const kCpuNames[][2] = {{"z80", "Z80"}, {"z80n", "Z80N"}, {"z180", "Z180"}, {"r800", "R800"}};
const int kCpuCount = sizeof kCpuNames / sizeof kCpuNames[0];

// Undocumented Z80 forms, told apart by the CPUs that lack some of them.
enum Undocumented {
  UNDOC_HALF = 1,   // IXH, IXL, IYH, IYL as operands
  UNDOC_SLL = 2,    // SLL (CB 30-37, also on (IX+d))
  UNDOC_COPY = 4,   // (IX+d) shifts and bit changes that also load a register
  UNDOC_OUT0 = 8,   // OUT (C),0
  UNDOC_INF = 16,   // IN F,(C) and IN (C)
};

// What each CPU lacks: the Z180 traps on every undefined opcode, the R800
// has the index halves and ED 70 but none of the others.
const int kLackedForms[] = {0, 0, UNDOC_HALF | UNDOC_SLL | UNDOC_COPY | UNDOC_OUT0 | UNDOC_INF,
                            UNDOC_SLL | UNDOC_COPY | UNDOC_OUT0};

// Whether --cycles can time the CPU's instructions: the Z180's and the
// R800's T-states differ from the Z80's for most of them.
bool CpuTimed(int cpu) { return cpu == kCpuZ80 || cpu == kCpuZ80N; }

void NotOnCpu() {
  char message[64];
  snprintf(message, sizeof message, "Instruction not available on the %s", kCpuNames[run.activecpu][1]);
  Error(message, run.line, kErrorSkipLine);
  *run.lp = 0;
}

// The bytes hold a form the current CPU lacks (see TimeInstruction).
bool LacksForm(const int *bytes, int count);

// ---------------------------------------------------------------------------
// Register and condition tokens

// The 8-bit registers carry their Zilog number, IX and IY their prefix byte.
enum z80regs {
  Z80_UNK = -1,
  Z80_B = 0, Z80_C, Z80_D, Z80_E, Z80_H, Z80_L, Z80_A = 7,
  Z80_I, Z80_R, Z80_F, Z80_BC, Z80_DE, Z80_HL, Z80_SP, Z80_AF,
  Z80_IXH, Z80_IXL, Z80_IYH, Z80_IYL,
  Z80_IX = 0xDD, Z80_IY = 0xFD
};

// Zilog condition numbers.
enum z80conds { Z80C_UNK = -1, Z80C_NZ, Z80C_Z, Z80C_NC, Z80C_C, Z80C_PO, Z80C_PE, Z80C_P, Z80C_M };

struct Keyword {
  const char *lower, *upper;
  int token;
};

constexpr Keyword kRegisters[] = {
  {"b", "B", Z80_B},       {"c", "C", Z80_C},       {"d", "D", Z80_D},       {"e", "E", Z80_E},
  {"h", "H", Z80_H},       {"l", "L", Z80_L},       {"a", "A", Z80_A},       {"i", "I", Z80_I},
  {"r", "R", Z80_R},       {"f", "F", Z80_F},       {"bc", "BC", Z80_BC},    {"de", "DE", Z80_DE},
  {"hl", "HL", Z80_HL},    {"sp", "SP", Z80_SP},    {"af", "AF", Z80_AF},    {"ix", "IX", Z80_IX},
  {"iy", "IY", Z80_IY},    {"ixh", "IXH", Z80_IXH}, {"ixl", "IXL", Z80_IXL}, {"iyh", "IYH", Z80_IYH},
  {"iyl", "IYL", Z80_IYL},
};

constexpr Keyword kConditions[] = {
  {"nz", "NZ", Z80C_NZ}, {"z", "Z", Z80C_Z},   {"nc", "NC", Z80C_NC}, {"c", "C", Z80C_C},
  {"po", "PO", Z80C_PO}, {"pe", "PE", Z80C_PE}, {"p", "P", Z80C_P},   {"ns", "NS", Z80C_P},
  {"m", "M", Z80C_M},    {"s", "S", Z80C_M},
};

const int kLongestKeyword = 3;

// The bytes of a word of at most four characters packed into one number,
// the first in the lowest byte.
constexpr int WordLength(const char *p) {
  int n = 0;
  while (p[n]) ++n;
  return n;
}

constexpr uint32_t PackWord(const char *p, int length) {
  uint32_t key = 0;
  for (int i = 0; i < length; ++i) key |= (uint32_t)(unsigned char)p[i] << (8 * i);
  return key;
}

// A keyword list as a direct-mapped table of packed words, each keyword in
// its lower-case and its upper-case spelling (mixed spellings are no
// keywords). The constructor picks a multiplier that gives every keyword a
// slot of its own, so a lookup is one probe.
class KeywordIndex {
public:
  // The search starts at `first` (one known to work for the list).
  template <size_t N>
  constexpr KeywordIndex(const Keyword (&list)[N], uint32_t first) : multiplier(first), keys(), tokens() {
    for (multiplier = first;; multiplier += 2) {
      clear();
      bool separate = true;
      for (const Keyword &k : list) separate = separate && add(k.lower, k.token) && add(k.upper, k.token);
      if (separate) return;
    }
  }
  constexpr int find(uint32_t key) const {
    const int slot = Slot(key);
    return keys[slot] == key ? tokens[slot] : -1;
  }

private:
  static const int kSize = 256;
  constexpr int Slot(uint32_t key) const { return (int)((key * multiplier) >> 24); }
  constexpr void clear() {
    for (int i = 0; i < kSize; ++i) {
      keys[i] = 0;
      tokens[i] = -1;
    }
  }
  // False when the slot is taken by another word.
  constexpr bool add(const char *word, int token) {
    const uint32_t key = PackWord(word, WordLength(word));
    const int slot = Slot(key);
    if (keys[slot] && keys[slot] != key) return false;
    keys[slot] = key;
    tokens[slot] = token;
    return true;
  }
  uint32_t multiplier;
  uint32_t keys[kSize];
  int tokens[kSize];
};

constexpr KeywordIndex kRegisterIndex(kRegisters, 2654437137u);
constexpr KeywordIndex kConditionIndex(kConditions, 2654435761u);

// A keyword of the index written all lower or all upper case and not
// followed by a label character; on failure the cursor is left where it was.
int getkeyword(char *&p, const KeywordIndex &index) {
  char *q = p;
  SkipBlanks(q);
  if (!(kCharClass[(unsigned char)q[0]] & kClassIdStart)) return -1;  // every keyword starts with a letter
  uint32_t key = (unsigned char)q[0];
  int length = 1;
  for (; length <= kLongestKeyword && islabchar(q[length]); ++length)
    key |= (uint32_t)(unsigned char)q[length] << (8 * length);
  if (length > kLongestKeyword) return -1;
  const int token = index.find(key);
  if (token != -1) p = q + length;
  return token;
}

int getz80reg(char *&p) { return getkeyword(p, kRegisterIndex); }
int getz80cond(char *&p) { return getkeyword(p, kConditionIndex); }

bool isreg8(int r) { return r >= Z80_B && r <= Z80_A; }
bool isindex(int r) { return r == Z80_IX || r == Z80_IY; }
bool ishalf(int r) { return r >= Z80_IXH && r <= Z80_IYL; }

// Prefix byte of an index register or of one of its halves; 0 for others.
int prefixof(int r) {
  if (r == Z80_IX || r == Z80_IXH || r == Z80_IXL) return Z80_IX;
  if (r == Z80_IY || r == Z80_IYH || r == Z80_IYL) return Z80_IY;
  return 0;
}

// Register number an index half stands in for: H or L.
int halfnumber(int r) { return r == Z80_IXH || r == Z80_IYH ? Z80_H : Z80_L; }

// High and low register of BC, DE, HL; an index register counts as HL.
struct Pair {
  int hi, lo;
  bool ok() const { return hi >= 0; }
};
Pair pairof(int r) {
  static const Pair kPairs[] = {{-1, -1}, {Z80_B, Z80_C}, {Z80_D, Z80_E}, {Z80_H, Z80_L}};
  return kPairs[r == Z80_BC ? 1 : r == Z80_DE ? 2 : r == Z80_HL || isindex(r) ? 3 : 0];
}

// Position of a pair in the 16-bit opcode columns (BC 0, DE 1, HL or `self` 2,
// SP 3), -1 for anything else.
int column16(int r, int self) {
  if (r == Z80_BC) return 0;
  if (r == Z80_DE) return 1;
  if (r == Z80_SP) return 3;
  return r == self ? 2 : -1;
}

// ---------------------------------------------------------------------------
// Value readers

// `emitted`: the value only fills bytes (see ParseEmittedValue); false where
// it decides the form, and so the length.
uint32_t readchecked(char *&p, int (*check)(uint32_t), uint32_t mask, bool emitted = true) {
  uint32_t value;
  if (!(emitted ? ParseEmittedValue(p, value) : ParseExpression(p, value))) {
    Error("Operand expected", nullptr, kErrorPass2);
    return 0;
  }
  check(value);
  return value & mask;
}

int z80getbyte(char *&p) { return (int)readchecked(p, check8, 0xFF); }
int z80getword(char *&p) { return (int)readchecked(p, check16, 0xFFFF); }
// z80getbyte for a value that selects the form: an IM mode, an RST target,
// a bit number, the 0 of OUT (C),0.
int z80getselector(char *&p) { return (int)readchecked(p, check8, 0xFF, false); }

int z80getidxoffset(char *&p) {
  char *peek = p;
  SkipBlanks(peek);
  if (*peek == ')' || *peek == ']') return 0;
  return (int)readchecked(p, check8o, 0xFF);
}

bool z80getadres(char *&p, uint32_t &value) {
  if (getLocaleLabelValue(p, value)) return true;
  if (ParseEmittedValue(p, value)) return true;
  Error("Operand expected", nullptr, kErrorOnce);
  return false;
}

// ---------------------------------------------------------------------------
// Byte lists

class Code {
public:
  void add(int value) {
    if (n_ < kCapacity) bytes_[n_++] = value;
  }
  void prefix(int p) {
    if (p) add(p);
  }
  void word(uint32_t value) {
    add(value & 0xFF);
    add((value >> 8) & 0xFF);
  }
  void list(const int *bytes) {
    for (; *bytes >= 0; ++bytes) add(*bytes);
  }
  int size() const { return n_; }
  // Emits the list; an empty one is reported as "Illegal instruction", one
  // with a form the CPU lacks as such.
  void emit() {
    if (kLackedForms[run.activecpu] && LacksForm(bytes_, n_)) return NotOnCpu();
    EmitByteList(bytes_, n_);
  }

private:
  static const int kCapacity = 40;
  int bytes_[kCapacity];
  int n_ = 0;
};

void illegal() { Code().emit(); }

void emitcode(int b0, int b1 = -1) {
  Code c;
  c.add(b0);
  if (b1 >= 0) c.add(b1);
  c.emit();
}

// ---------------------------------------------------------------------------
// Brackets and memory operands

// Opens [ or ( at lp; returns the closing partner, 0 when there is none.
int openbracket() {
  SkipBlanks(run.lp);
  if (*run.lp == '[') run.cpc = ']';
  else if (*run.lp == '(') run.cpc = ')';
  else return 0;
  ++run.lp;
  return run.cpc;
}

// The partner is passed, not read from cpc: the operand readers between
// the brackets may open brackets themselves.
bool closebracket(int partner) {
  return cparen(run.lp, partner);
}

enum MemKind {
  MEM_NONE,    // no bracket; lp unchanged
  MEM_HL,      // (HL), closed
  MEM_INDEX,   // (IX+d) or (IY+d), closed
  MEM_REG,     // another register behind the bracket; lp behind its name
  MEM_NOREG,   // no register behind the bracket; lp behind the bracket
  MEM_BAD      // (HL or (IX+d without its partner
};

struct Mem {
  int kind;
  int reg;      // register behind the bracket
  int prefix;   // DD or FD for MEM_INDEX
  int d;        // displacement byte for MEM_INDEX
  int partner;  // closing bracket
  char *start;  // lp before the bracket, to give the bracket back
  bool square() const { return partner == ']'; }
  void giveback() const { run.lp = start; }
};

// Reads a bracketed memory operand. `twobytes`: the form also addresses d+1,
// so the displacement 127 is out of range.
int readmem(Mem &m, bool twobytes = false) {
  m.start = run.lp;
  m.reg = Z80_UNK;
  m.prefix = m.d = 0;
  m.partner = openbracket();
  if (!m.partner) {
    run.lp = m.start;
    return m.kind = MEM_NONE;
  }
  m.reg = getz80reg(run.lp);
  if (m.reg == Z80_HL) return m.kind = closebracket(m.partner) ? MEM_HL : MEM_BAD;
  if (isindex(m.reg)) {
    m.prefix = m.reg;
    m.d = z80getidxoffset(run.lp);
    if (twobytes && m.d == 0x7F) OffsetLeavesNoRoom();
    return m.kind = closebracket(m.partner) ? MEM_INDEX : MEM_BAD;
  }
  return m.kind = m.reg == Z80_UNK ? MEM_NOREG : MEM_REG;
}

// (HL) or (IX+d) with opcode `op` between prefix and displacement.
void memop(Code &c, const Mem &m, int op) {
  c.prefix(m.prefix);
  c.add(op);
  if (m.prefix) c.add(m.d);
}

// Step of the register that addresses memory: INC or DEC of HL, IX, IY, BC, DE.
void memstep(Code &c, const Mem &m, bool increment) {
  c.prefix(m.prefix);
  int column = m.kind == MEM_REG ? column16(m.reg, Z80_HL) : 2;
  c.add((increment ? 0x03 : 0x0B) + 16 * column);
}

// A 16-bit register pair loaded from or stored to (HL) or (IX+d), low byte
// first. Through (HL): INC HL between and DEC HL after (or INC HL again when
// `stepped`). Through (IX+d): d and d+1, or d twice with INC IX after each
// byte when `stepped`.
void pairmove(Code &c, const Mem &m, const Pair &pair, bool load, bool stepped) {
  const int regs[2] = {pair.lo, pair.hi};
  for (int i = 0; i < 2; ++i) {
    c.prefix(m.prefix);
    c.add(load ? 0x46 + 8 * regs[i] : 0x70 + regs[i]);
    if (!m.prefix) {
      c.add(i == 0 || stepped ? 0x23 : 0x2B);
    } else if (stepped) {
      c.add(m.d);
      c.add(m.prefix);
      c.add(0x23);
    } else {
      c.add(m.d + i);
    }
  }
}

// Address rule for an operand that begins with a parenthesis which is not a
// register: 1 when the whole operand is one parenthesised expression
// (a memory address), 0 for an immediate, -1 when there is no expression.
int addressrule(uint32_t &value) {
  char *close = getparen(run.lp);
  if (!ParseEmittedValue(run.lp, value)) return -1;  // the form follows from the brackets, not the value
  char *end = run.lp;
  SkipBlanks(end);
  return close && end == close ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Fixed encodings

void OpCode_CCF() { emitcode(0x3F); }
void OpCode_CPD() { emitcode(0xED, 0xA9); }
void OpCode_CPDR() { emitcode(0xED, 0xB9); }
void OpCode_CPI() { emitcode(0xED, 0xA1); }
void OpCode_CPIR() { emitcode(0xED, 0xB1); }
void OpCode_CPL() { emitcode(0x2F); }
void OpCode_DAA() { emitcode(0x27); }
void OpCode_DI() { emitcode(0xF3); }
void OpCode_EI() { emitcode(0xFB); }
void OpCode_EXA() { emitcode(0x08); }
void OpCode_EXX() { emitcode(0xD9); }
void OpCode_HALT() { emitcode(0x76); }
void OpCode_IND() { emitcode(0xED, 0xAA); }
void OpCode_INDR() { emitcode(0xED, 0xBA); }
void OpCode_INI() { emitcode(0xED, 0xA2); }
void OpCode_INIR() { emitcode(0xED, 0xB2); }
void OpCode_LDDR() { emitcode(0xED, 0xB8); }
void OpCode_LDIR() { emitcode(0xED, 0xB0); }
void OpCode_NEG() { emitcode(0xED, 0x44); }
void OpCode_NOP() { emitcode(0x00); }
void OpCode_OTDR() { emitcode(0xED, 0xBB); }
void OpCode_OTIR() { emitcode(0xED, 0xB3); }
void OpCode_OUTD() { emitcode(0xED, 0xAB); }
void OpCode_OUTI() { emitcode(0xED, 0xA3); }
void OpCode_RETI() { emitcode(0xED, 0x4D); }
void OpCode_RETN() { emitcode(0xED, 0x45); }
void OpCode_RLA() { emitcode(0x17); }
void OpCode_RLCA() { emitcode(0x07); }
void OpCode_RLD() { emitcode(0xED, 0x6F); }
void OpCode_RRA() { emitcode(0x1F); }
void OpCode_RRCA() { emitcode(0x0F); }
void OpCode_RRD() { emitcode(0xED, 0x67); }
void OpCode_SCF() { emitcode(0x37); }

void OpCode_IM() {
  static const int kModes[] = {0x46, 0x56, 0x5E};
  int mode = z80getselector(run.lp);
  if (mode > 2) return illegal();
  emitcode(0xED, kModes[mode]);
}

// ---------------------------------------------------------------------------
// Arithmetic and logic

enum AluOps { ALU_ADD, ALU_ADC, ALU_SUB, ALU_SBC, ALU_AND, ALU_XOR, ALU_OR, ALU_CP };

// 16-bit forms: bytes before the opcode (-1 ended), opcode for BC, whether
// IX and IY take the place of HL.
struct Alu16 {
  int lead[3];
  int base;
  bool index;
};
const Alu16 kAlu16[] = {
  {{-1}, 0x09, true},               // ADD HL,rr
  {{0xED, -1}, 0x4A, false},        // ADC HL,rr
  {{0xB7, 0xED, -1}, 0x42, false},  // SUB HL,rr: OR A; SBC HL,rr
  {{0xED, -1}, 0x42, false},        // SBC HL,rr
};
const int kAlu16Count = sizeof kAlu16 / sizeof kAlu16[0];

void alu16(int op, int first) {
  if (op >= kAlu16Count || (first != Z80_HL && !kAlu16[op].index)) return illegal();
  if (!needcomma(run.lp)) return illegal();
  int column = column16(getz80reg(run.lp), first);
  if (column < 0) return illegal();
  Code c;
  c.prefix(prefixof(first));
  for (const int *b = kAlu16[op].lead; *b >= 0; ++b) c.add(*b);
  c.add(kAlu16[op].base + 16 * column);
  c.emit();
}

// Z80N: ADD HL,A / DE,A / BC,A and ADD HL,nn / DE,nn / BC,nn (refused on
// the other variants). False, with the cursor given back, for the Z80's own
// forms.
bool nextadd(int first) {
  static const int kColumn[] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 1, 0};  // BC, DE, HL
  if (first < Z80_BC || first > Z80_HL) return false;
  char *const start = run.lp;
  if (!comma(run.lp)) return false;
  const int s = getz80reg(run.lp);
  const int column = kColumn[first];
  if (s != Z80_A && s != Z80_UNK) {
    run.lp = start;
    return false;
  }
  if (!on(CPU_Z80N)) {
    NotOnCpu();
    return true;
  }
  if (s == Z80_A) {
    emitcode(0xED, 0x31 + column);
    return true;
  }
  Code c;
  c.add(0xED);
  c.add(0x34 + column);
  c.word(z80getword(run.lp));
  c.emit();
  return true;
}

void alu(int op) {
  const int base = 0x80 + 8 * op;
  int r = getz80reg(run.lp);
  bool aftera = false;
  if (r == Z80_A && comma(run.lp)) {
    r = getz80reg(run.lp);
    aftera = true;
  }
  if (!aftera && op == ALU_ADD && run.activecpu != kCpuZ80 && nextadd(r)) return;
  if (!aftera && (r == Z80_HL || isindex(r))) return alu16(op, r);
  Code c;
  if (isreg8(r)) {
    c.add(base + r);
  } else if (ishalf(r)) {
    c.prefix(prefixof(r));
    c.add(base + halfnumber(r));
  } else if (r != Z80_UNK) {
    return illegal();
  } else {
    Mem m;
    switch (readmem(m)) {
    case MEM_HL:
    case MEM_INDEX:
      memop(c, m, base + 6);
      break;
    case MEM_BAD:
      return illegal();
    case MEM_NOREG:
      if (m.square()) return illegal();
      m.giveback();  // the parenthesis begins an immediate expression
      [[fallthrough]];
    default:
      c.add(0xC6 + 8 * op);
      c.add(z80getbyte(run.lp));
      break;
    }
  }
  c.emit();
}

void OpCode_ADD() { alu(ALU_ADD); }
void OpCode_ADC() { alu(ALU_ADC); }
void OpCode_SUB() { alu(ALU_SUB); }
void OpCode_SBC() { alu(ALU_SBC); }
void OpCode_AND() { alu(ALU_AND); }
void OpCode_XOR() { alu(ALU_XOR); }
void OpCode_OR() { alu(ALU_OR); }
void OpCode_CP() { alu(ALU_CP); }

// INC and DEC: 8-bit opcode for B (the others at +8r, (HL) at +8*6) and
// 16-bit opcode for BC (the others at +16 per column).
void incdec(int base8, int base16) {
  int r = getz80reg(run.lp);
  Code c;
  c.prefix(prefixof(r));
  if (isreg8(r)) {
    c.add(base8 + 8 * r);
  } else if (ishalf(r)) {
    c.add(base8 + 8 * halfnumber(r));
  } else if (column16(r, Z80_HL) >= 0 || isindex(r)) {
    c.add(base16 + 16 * (isindex(r) ? 2 : column16(r, Z80_HL)));
  } else {
    Mem m;
    if (r != Z80_UNK) return illegal();
    int kind = readmem(m);
    if (kind != MEM_HL && kind != MEM_INDEX) return illegal();
    memop(c, m, base8 + 8 * 6);
  }
  c.emit();
}

void OpCode_INC() { incdec(0x04, 0x03); }
void OpCode_DEC() { incdec(0x05, 0x0B); }

// ---------------------------------------------------------------------------
// Loads

// Memory operand whose bracket is open: the address and the closing partner,
// then the opcode bytes `memory` and the address.
bool bracketaddress(Code &c, const int *memory, int partner) {
  uint32_t address = z80getword(run.lp);
  if (!closebracket(partner)) return false;
  c.list(memory);
  c.word(address);
  return true;
}

// Operand at a parenthesis that holds no register: by the address rule the
// opcode bytes `memory` with the address, or `immediate` with an 8-bit
// (`wide` false) or 16-bit value.
bool addressorimmediate(Code &c, const int *memory, int immediate, bool wide) {
  uint32_t value;
  int isaddress = addressrule(value);
  if (isaddress < 0) return false;
  const bool word = isaddress || wide;
  word ? check16(value) : check8(value);
  if (isaddress) {
    c.list(memory);
  } else {
    c.add(immediate);
  }
  if (word) {
    c.word(value);
  } else {
    c.add(value & 0xFF);
  }
  return true;
}

// LD r,...
void ldreg8(int r) {
  static const int kLoadA[] = {0x3A, -1};  // LD A,(nn)
  if (!comma(run.lp)) return illegal();
  int s = getz80reg(run.lp);
  Code c;
  if (isreg8(s)) {
    c.add(0x40 + 8 * r + s);
  } else if (ishalf(s)) {
    if (r == Z80_H || r == Z80_L) return illegal();
    c.prefix(prefixof(s));
    c.add(0x40 + 8 * r + halfnumber(s));
  } else if ((s == Z80_I || s == Z80_R) && r == Z80_A) {
    c.add(0xED);
    c.add(s == Z80_I ? 0x57 : 0x5F);
  } else if (s != Z80_UNK) {
    return illegal();
  } else {
    Mem m;
    switch (readmem(m)) {
    case MEM_NONE:
      c.add(0x06 + 8 * r);
      c.add(z80getbyte(run.lp));
      break;
    case MEM_HL:
    case MEM_INDEX:
      memop(c, m, 0x46 + 8 * r);
      break;
    case MEM_REG:
      if (r != Z80_A || (m.reg != Z80_BC && m.reg != Z80_DE) || !closebracket(m.partner)) return illegal();
      c.add(m.reg == Z80_BC ? 0x0A : 0x1A);
      break;
    case MEM_NOREG:
      if (m.square()) {
        if (r != Z80_A || !bracketaddress(c, kLoadA, m.partner)) return illegal();
        break;
      }
      m.giveback();
      if (r == Z80_A) {
        if (!addressorimmediate(c, kLoadA, 0x3E, false)) return illegal();
        break;
      }
      c.add(0x06 + 8 * r);
      c.add(z80getbyte(run.lp));
      break;
    default:
      return illegal();
    }
  }
  c.emit();
}

// LD IXH,...; LD IXL,...; LD IYH,...; LD IYL,...
void ldhalf(int r) {
  if (!comma(run.lp)) return illegal();
  const int p = prefixof(r), h = halfnumber(r);
  int s = getz80reg(run.lp);
  Code c;
  c.add(p);
  if (isreg8(s) && s != Z80_H && s != Z80_L) {
    c.add(0x40 + 8 * h + s);
  } else if (ishalf(s) && prefixof(s) == p) {
    c.add(0x40 + 8 * h + halfnumber(s));
  } else if (s != Z80_UNK) {
    return illegal();
  } else {
    c.add(0x06 + 8 * h);
    c.add(z80getbyte(run.lp));
  }
  c.emit();
}

// LD I,A and LD R,A
void ldspecial(int r) {
  if (!comma(run.lp) || getz80reg(run.lp) != Z80_A) return illegal();
  emitcode(0xED, r == Z80_I ? 0x47 : 0x4F);
}

// Copy of a register pair as two 8-bit loads: [prefix] LD dh,sh; [prefix] LD dl,sl
// (low byte first when `lowfirst`). An index register stands as H and L behind
// its prefix.
void paircopy(Code &c, int prefix, const Pair &dst, const Pair &src, bool lowfirst) {
  const int order[2][2] = {{dst.hi, src.hi}, {dst.lo, src.lo}};
  for (int i = 0; i < 2; ++i) {
    const int *regs = order[lowfirst ? 1 - i : i];
    c.prefix(prefix);
    c.add(0x40 + 8 * regs[0] + regs[1]);
  }
}

// LD BC,...; LD DE,...; LD HL,...
void ldpair(int r) {
  struct Load16 {
    int immediate, memory[3];
  };
  static const Load16 kLoads[] = {  // BC, DE, HL
    {0x01, {0xED, 0x4B, -1}},
    {0x11, {0xED, 0x5B, -1}},
    {0x21, {0x2A, -1}},
  };
  const Load16 &ld = kLoads[column16(r, Z80_HL)];
  if (!comma(run.lp)) return illegal();
  const int s = getz80reg(run.lp);
  const Pair dst = pairof(r), src = pairof(s);
  Code c;
  if (isindex(s) && r == Z80_HL) {  // PUSH IX; POP HL
    c.add(s);
    c.add(0xE5);
    c.add(0xE1);
  } else if (src.ok()) {  // from IX: LD rh,IXH; LD rl,IXL
    paircopy(c, prefixof(s), dst, src, false);
  } else if (s != Z80_UNK) {
    c.add(ld.immediate);
    c.word(z80getword(run.lp));
  } else {
    Mem m;
    switch (readmem(m, true)) {
    case MEM_NONE:
      c.add(ld.immediate);
      c.word(z80getword(run.lp));
      break;
    case MEM_HL:
      if (r == Z80_HL) return illegal();
      [[fallthrough]];
    case MEM_INDEX:
      pairmove(c, m, dst, true, false);
      break;
    case MEM_NOREG:
      if (m.square()) {
        if (!bracketaddress(c, ld.memory, m.partner)) return illegal();
        break;
      }
      m.giveback();
      if (!addressorimmediate(c, ld.memory, ld.immediate, true)) return illegal();
      break;
    default:
      return illegal();
    }
  }
  c.emit();
}

// LD SP,...
void ldsp() {
  if (!comma(run.lp)) return illegal();
  int s = getz80reg(run.lp);
  Code c;
  if (s == Z80_HL || isindex(s)) {
    c.prefix(prefixof(s));
    c.add(0xF9);
  } else if (int partner = s == Z80_UNK ? openbracket() : 0) {
    static const int kLoadSP[] = {0xED, 0x7B, -1};  // LD SP,(nn)
    if (!bracketaddress(c, kLoadSP, partner)) return illegal();
  } else {
    c.add(0x31);
    c.word(z80getword(run.lp));
  }
  c.emit();
}

// LD IX,... and LD IY,...
void ldindex(int r) {
  if (!comma(run.lp)) return illegal();
  static const int kMemory[] = {0x2A, -1};
  int s = getz80reg(run.lp);
  const Pair self = pairof(r), src = pairof(s);
  Code c;
  if (s == Z80_HL || (isindex(s) && s != r)) {  // PUSH HL or PUSH IY; POP IX
    c.prefix(prefixof(s));
    c.add(0xE5);
    c.add(r);
    c.add(0xE1);
  } else if (src.ok()) {  // BC, DE or the register itself
    paircopy(c, r, self, src, true);
  } else if (s != Z80_UNK) {
    c.add(r);
    c.add(0x21);
    c.word(z80getword(run.lp));
  } else {
    char *start = run.lp;
    c.add(r);
    if (oparen(run.lp, '[')) {
      if (!bracketaddress(c, kMemory, run.cpc)) return illegal();
    } else if (oparen(run.lp, '(')) {
      run.lp = start;
      if (!addressorimmediate(c, kMemory, 0x21, true)) return illegal();
    } else {
      run.lp = start;
      c.add(0x21);
      c.word(z80getword(run.lp));
    }
  }
  c.emit();
}

// Stores of a register to an address: LD (nn),A / BC / DE / HL / SP / IX / IY.
bool storeaddress(Code &c, int s) {
  struct Store {
    int reg, lead, op;
  };
  static const Store kStores[] = {
    {Z80_A, 0, 0x32},    {Z80_BC, 0xED, 0x43}, {Z80_DE, 0xED, 0x53}, {Z80_HL, 0, 0x22},
    {Z80_SP, 0xED, 0x73}, {Z80_IX, 0xDD, 0x22}, {Z80_IY, 0xFD, 0x22},
  };
  for (const Store &st : kStores) {
    if (st.reg != s) continue;
    c.prefix(st.lead);
    c.add(st.op);
    return true;
  }
  return false;
}

// LD (...),...
void ldmemory() {
  Mem m;
  Code c;
  int kind = readmem(m);
  if (kind == MEM_HL || kind == MEM_INDEX) {
    if (!comma(run.lp)) return illegal();
    int s = getz80reg(run.lp);
    bool index = kind == MEM_INDEX;
    if (isreg8(s)) {
      memop(c, m, 0x70 + s);
    } else if (pairof(s).ok() && !isindex(s) && (index || s != Z80_HL)) {
      if (index && m.d == 0x7F) OffsetLeavesNoRoom();
      pairmove(c, m, pairof(s), false, false);
    } else if (s == Z80_UNK || (!index && (ishalf(s) || s == Z80_SP || s == Z80_AF))) {
      memop(c, m, 0x36);
      c.add(z80getbyte(run.lp));
    } else {
      return illegal();
    }
  } else if (kind == MEM_REG && (m.reg == Z80_BC || m.reg == Z80_DE)) {
    if (!closebracket(m.partner) || !comma(run.lp) || getz80reg(run.lp) != Z80_A) return illegal();
    c.add(m.reg == Z80_BC ? 0x02 : 0x12);
  } else if (kind == MEM_REG || kind == MEM_NOREG) {
    uint32_t address = z80getword(run.lp);
    if (!closebracket(m.partner) || !comma(run.lp) || !storeaddress(c, getz80reg(run.lp))) return illegal();
    c.word(address);
  } else {
    return illegal();
  }
  c.emit();
}

void OpCode_LD() {
  int r = getz80reg(run.lp);
  if (isreg8(r)) return ldreg8(r);
  if (ishalf(r)) return ldhalf(r);
  if (r == Z80_I || r == Z80_R) return ldspecial(r);
  if (r == Z80_F || r == Z80_AF) return illegal();
  if (r == Z80_BC || r == Z80_DE || r == Z80_HL) return ldpair(r);
  if (r == Z80_SP) return ldsp();
  if (isindex(r)) return ldindex(r);
  ldmemory();
}

// LDI and LDD: the block instruction, or a load followed by a step of the
// register that addresses memory (16-bit loads only with LDI).
void ldstep(bool increment) {
  const int block = increment ? 0xA0 : 0xA8;
  int r = getz80reg(run.lp);
  bool pairdst = increment && (r == Z80_BC || r == Z80_DE || r == Z80_HL);
  Mem m;
  Code c;
  if (isreg8(r) || pairdst) {  // r,(...)
    if (!comma(run.lp)) return illegal();
    int kind = readmem(m);
    if (kind == MEM_REG && r == Z80_A && (m.reg == Z80_BC || m.reg == Z80_DE) && closebracket(m.partner)) {
      c.add(m.reg == Z80_BC ? 0x0A : 0x1A);
    } else if (kind != MEM_HL && kind != MEM_INDEX) {
      return illegal();
    } else if (pairdst) {
      if (kind == MEM_HL && r == Z80_HL) return illegal();
      pairmove(c, m, pairof(r), true, true);
      return c.emit();
    } else {
      memop(c, m, 0x46 + 8 * r);
    }
    memstep(c, m, increment);
    return c.emit();
  }
  // Any other register name is passed over.
  int kind = readmem(m);
  if (kind == MEM_NONE) return emitcode(0xED, block);
  if (kind == MEM_REG && (m.reg == Z80_BC || m.reg == Z80_DE)) {  // (BC),A and (DE),A
    if (!closebracket(m.partner) || !comma(run.lp) || getz80reg(run.lp) != Z80_A) return illegal();
    c.add(m.reg == Z80_BC ? 0x02 : 0x12);
    memstep(c, m, increment);
    return c.emit();
  }
  if ((kind != MEM_HL && kind != MEM_INDEX) || !comma(run.lp)) return illegal();
  int s = getz80reg(run.lp);
  if (isreg8(s)) {
    memop(c, m, 0x70 + s);
  } else if (s == Z80_UNK) {
    memop(c, m, 0x36);
    c.add(z80getbyte(run.lp));
  } else if (increment && (s == Z80_BC || s == Z80_DE || (s == Z80_HL && kind == MEM_INDEX))) {
    pairmove(c, m, pairof(s), false, true);
    return c.emit();
  } else {
    return illegal();
  }
  memstep(c, m, increment);
  c.emit();
}

void OpCode_LDI() { ldstep(true); }
void OpCode_LDD() { ldstep(false); }

// ---------------------------------------------------------------------------
// Jumps, calls and returns

// A JP or CALL target beyond FFFFh, with its value.
[[gnu::noinline, gnu::cold]] void TargetBeyondFFFF(uint32_t target) {
  char fact[96];
  snprintf(fact, sizeof fact, "%lu (%lXh) does not fit in 16 bits (0 to 65535)", (unsigned long)target,
           (unsigned long)target);
  ErrorWithFact("Bytes lost", nullptr, kErrorPass2, fact);
}

// A relative jump whose target is too far, with the target and the distance
// (out of line: relative jumps are common).
[[gnu::noinline, gnu::cold]] void TargetOutOfRange(uint32_t target, uint32_t e) {
  char message[64];
  char fact[96];
  snprintf(message, sizeof message, "Target out of range (%i)", (int)(int32_t)e);
  snprintf(fact, sizeof fact, "the target %Xh is %i bytes from the next instruction (-128 to 127)", (unsigned)target,
           (int)(int32_t)e);
  ErrorWithFact(message, nullptr, kErrorPass2, fact);
}

// Absolute target of JP and CALL behind the opcode (if any), then emission.
void absolutetarget(Code &c) {
  uint32_t target;
  if (!z80getadres(run.lp, target)) target = 0;
  if ((int32_t)target > 65535) TargetBeyondFFFF(target);
  if (c.size()) c.word(target);
  c.emit();
}

// JP (HL), JP (IX), JP (IY), also with square brackets or without brackets.
// Returns true when such a form was emitted; `valid` is cleared when the
// form is faulty (the rest is then read as a target).
bool jpregister(bool &valid) {
  char *start = run.lp;
  int partner = 0, r = Z80_UNK;
  if (oparen(run.lp, '[')) {
    partner = run.cpc;
    r = getz80reg(run.lp);
    if (r == Z80_UNK) {
      valid = false;
      return false;
    }
  } else if (oparen(run.lp, '(')) {
    partner = run.cpc;
    r = getz80reg(run.lp);
    if (r == Z80_UNK) {
      run.lp = start;
      partner = 0;
    }
  }
  if (!partner) r = getz80reg(run.lp);
  if (r == Z80_C && partner && run.activecpu != kCpuZ80) {  // Z80N: JP (C)
    if (!closebracket(partner)) {
      valid = false;
      return false;
    }
    if (!on(CPU_Z80N)) {
      NotOnCpu();
      return true;
    }
    emitcode(0xED, 0x98);
    return true;
  }
  if (r != Z80_HL && !isindex(r)) return false;
  if (partner && !closebracket(partner)) {
    valid = false;
    return false;
  }
  emitcode(r == Z80_HL ? 0xE9 : r, r == Z80_HL ? -1 : 0xE9);
  return true;
}

// JP and CALL: `conditional` is the opcode for cc 0, `plain` the one without.
void jumpcall(int conditional, int plain, bool registerforms) {
  Code c;
  int cc = getz80cond(run.lp);
  if (cc != Z80C_UNK) {
    if (comma(run.lp)) c.add(conditional + 8 * cc);
  } else if (registerforms) {
    bool valid = true;
    if (jpregister(valid)) return;
    if (valid) c.add(plain);
  } else {
    c.add(plain);
  }
  absolutetarget(c);
}

void OpCode_JP() { jumpcall(0xC2, 0xC3, true); }
void OpCode_CALL() { jumpcall(0xC4, 0xCD, false); }

// Relative target of JR and DJNZ behind the opcode (if any), then emission.
void relativetarget(Code &c) {
  uint32_t target;
  if (!z80getadres(run.lp, target)) target = run.CurAddress + 2;
  uint32_t e = target - (run.CurAddress + 2);
  if (target - run.CurAddress + 126 >= 256) {
    if (run.pass == 2) {  // a pass-2 report; pass 1 would drop it unformatted
      TargetOutOfRange(target, e);
    }
    e = 0;
  }
  if (c.size()) c.add(e & 0xFF);
  c.emit();
}

void OpCode_JR() {
  Code c;
  int cc = getz80cond(run.lp);
  if (cc == Z80C_UNK) {
    c.add(0x18);
  } else if (cc > Z80C_C) {
    Error("Illegal condition", nullptr, kErrorPass2);
  } else if (comma(run.lp)) {
    c.add(0x20 + 8 * cc);
  }
  relativetarget(c);
}

void OpCode_DJNZ() {
  Code c;
  c.add(0x10);
  relativetarget(c);
}

void OpCode_RET() {
  int cc = getz80cond(run.lp);
  EmitByte(cc == Z80C_UNK ? 0xC9 : 0xC0 + 8 * cc);
}

void OpCode_RST() {
  int value = z80getselector(run.lp);
  if (value & ~0x38) {
    Error("Illegal operand", run.line, kErrorPass2);
    *run.lp = 0;
    return;
  }
  EmitByte(0xC7 + value);
}

// ---------------------------------------------------------------------------
// Stack, exchange and input/output

// PUSH and POP: a list of BC, DE, HL, AF, IX, IY; `base` is the opcode for BC.
// POP emits the operands in reverse order.
void stacklist(int base, bool reverse) {
  static const int kLimit = 28;  // the list ends at the operand that reaches it
  int bytes[kLimit + 2], starts[kLimit + 1];
  int n = 0, count = 0;
  for (;;) {
    char *start = run.lp;
    int r = getz80reg(run.lp);
    int column = r == Z80_AF ? 3 : isindex(r) ? 2 : column16(r, Z80_HL);
    if (column < 0 || r == Z80_SP) {
      run.lp = start;  // left for the line parser
      break;
    }
    starts[count++] = n;
    if (isindex(r)) bytes[n++] = r;
    bytes[n++] = base + 16 * column;
    if (!comma(run.lp) || n >= kLimit) break;
  }
  starts[count] = n;
  Code c;
  for (int i = 0; i < count; ++i) {
    int k = reverse ? count - 1 - i : i;
    for (int j = starts[k]; j < starts[k + 1]; ++j) c.add(bytes[j]);
  }
  c.emit();
}

// Z80N: PUSH nn, the value high byte first (refused on the other variants).
void pushvalue() {
  if (!on(CPU_Z80N)) return NotOnCpu();
  const int value = z80getword(run.lp);
  Code c;
  c.add(0xED);
  c.add(0x8A);
  c.add(value >> 8);
  c.add(value & 0xFF);
  c.emit();
}

void OpCode_PUSH() {
  char *const start = run.lp;
  if (run.activecpu != kCpuZ80 && getz80reg(run.lp) == Z80_UNK) return pushvalue();
  run.lp = start;
  stacklist(0xC5, false);
}
void OpCode_POP() { stacklist(0xC1, true); }

void OpCode_EX() {
  int r = getz80reg(run.lp);
  if (r == Z80_DE) {
    if (!needcomma(run.lp) || getz80reg(run.lp) != Z80_HL) return illegal();
    return emitcode(0xEB);
  }
  if (r == Z80_AF) {
    if (comma(run.lp)) {
      if (getz80reg(run.lp) != Z80_AF) return illegal();
      if (*run.lp == '\'') ++run.lp;
    }
    return emitcode(0x08);
  }
  if (r != Z80_UNK) return illegal();
  int partner = openbracket();
  if (!partner || getz80reg(run.lp) != Z80_SP || !closebracket(partner)) return illegal();
  if (!needcomma(run.lp)) return illegal();
  int s = getz80reg(run.lp);
  if (s != Z80_HL && !isindex(s)) return illegal();
  Code c;
  c.prefix(prefixof(s));
  c.add(0xE3);
  c.emit();
}

// Opening bracket, register C, closing bracket.
bool portc() {
  int partner = openbracket();
  return partner && getz80reg(run.lp) == Z80_C && closebracket(partner);
}

void OpCode_IN() {
  int r = getz80reg(run.lp);
  if (r == Z80_A) {
    int partner = comma(run.lp) ? openbracket() : 0;
    if (!partner) return illegal();
    if (getz80reg(run.lp) == Z80_C) {
      if (!closebracket(partner)) return illegal();
      return emitcode(0xED, 0x78);
    }
    int port = z80getbyte(run.lp);
    if (!closebracket(partner)) return illegal();
    return emitcode(0xDB, port);
  }
  if (isreg8(r) || r == Z80_F) {
    if (!comma(run.lp) || !portc()) return illegal();
    return emitcode(0xED, 0x40 + 8 * (r == Z80_F ? 6 : r));
  }
  if (!portc()) return illegal();
  emitcode(0xED, 0x70);
}

void OpCode_OUT() {
  int partner = openbracket();
  if (!partner) return illegal();
  if (getz80reg(run.lp) != Z80_C) {
    int port = z80getbyte(run.lp);
    if (!closebracket(partner) || !comma(run.lp) || getz80reg(run.lp) != Z80_A) return illegal();
    return emitcode(0xD3, port);
  }
  if (!closebracket(partner) || !comma(run.lp)) return illegal();
  int s = getz80reg(run.lp);
  if (isreg8(s)) return emitcode(0xED, 0x41 + 8 * s);
  if (z80getselector(run.lp) != 0) return illegal();
  emitcode(0xED, 0x71);
}

// ---------------------------------------------------------------------------
// Bit, shift and rotate

enum PairShift { PAIR_NONE, PAIR_LEFT, PAIR_RIGHT };

// The CB group: operand r, (HL), (IX+d) and, when `copy`, (IX+d),r.
// Left pair shifts work on the low register and carry into the high one with
// RL; right ones on the high register, carrying into the low one with RR.
void cbgroup(int base, int pairs, bool copy, bool valid) {
  int r = getz80reg(run.lp);
  const Pair pair = pairof(r);
  Code c;
  if (isreg8(r)) {
    c.add(0xCB);
    c.add(base + r);
  } else if (pairs != PAIR_NONE && !isindex(r) && pair.ok()) {
    if (base == 0x20 && r == Z80_HL) {  // SLA HL is ADD HL,HL
      c.add(0x29);
    } else {
      bool left = pairs == PAIR_LEFT;
      c.add(0xCB);
      c.add(base + (left ? pair.lo : pair.hi));
      c.add(0xCB);
      c.add(left ? 0x10 + pair.hi : 0x18 + pair.lo);
    }
  } else {
    Mem m;
    int kind = r == Z80_UNK ? readmem(m) : MEM_NONE;
    if (kind == MEM_HL) {
      c.add(0xCB);
      c.add(base + 6);
    } else if (kind == MEM_INDEX) {
      int last = base + 6;
      if (copy && comma(run.lp)) {
        int s = getz80reg(run.lp);
        if (isreg8(s)) {
          last = base + s;
        } else {
          Error("Illegal operand", run.lp, kErrorSkipLine);
        }
      }
      c.add(m.prefix);
      c.add(0xCB);
      c.add(m.d);
      c.add(last);
    } else {
      return illegal();
    }
  }
  if (!valid) return illegal();
  c.emit();
}

void bitop(int base, bool copy) {
  int bit = z80getselector(run.lp);
  bool valid = comma(run.lp) && bit <= 7;
  cbgroup(base + 8 * (bit & 7), PAIR_NONE, copy, valid);
}

void OpCode_BIT() { bitop(0x40, false); }
void OpCode_RES() { bitop(0x80, true); }
void OpCode_SET() { bitop(0xC0, true); }
void OpCode_RLC() { cbgroup(0x00, PAIR_NONE, true, true); }
void OpCode_RRC() { cbgroup(0x08, PAIR_NONE, true, true); }
void OpCode_RL() { cbgroup(0x10, PAIR_LEFT, true, true); }
void OpCode_RR() { cbgroup(0x18, PAIR_RIGHT, true, true); }
void OpCode_SLA() { cbgroup(0x20, PAIR_LEFT, true, true); }
void OpCode_SRA() { cbgroup(0x28, PAIR_RIGHT, true, true); }
void OpCode_SLL() { cbgroup(0x30, PAIR_LEFT, true, true); }
void OpCode_SRL() { cbgroup(0x38, PAIR_RIGHT, true, true); }

// ---------------------------------------------------------------------------
// Instructions of the CPU variants (the mnemonic table says which CPU has
// which)

// Operands that must be the registers `first` and `second`.
bool registers(int first, int second) {
  return getz80reg(run.lp) == first && comma(run.lp) && getz80reg(run.lp) == second;
}

// ED, `op` and an 8-bit value.
void edbyte(int op) {
  Code c;
  c.add(0xED);
  c.add(op);
  c.add(z80getbyte(run.lp));
  c.emit();
}

// Z80N
void OpCode_SWAPNIB() { emitcode(0xED, 0x23); }
void OpCode_OUTINB() { emitcode(0xED, 0x90); }
void OpCode_PIXELDN() { emitcode(0xED, 0x93); }
void OpCode_PIXELAD() { emitcode(0xED, 0x94); }
void OpCode_SETAE() { emitcode(0xED, 0x95); }
void OpCode_LDIX() { emitcode(0xED, 0xA4); }
void OpCode_LDWS() { emitcode(0xED, 0xA5); }
void OpCode_LDDX() { emitcode(0xED, 0xAC); }
void OpCode_LDIRX() { emitcode(0xED, 0xB4); }
void OpCode_LDPIRX() { emitcode(0xED, 0xB7); }
void OpCode_LDDRX() { emitcode(0xED, 0xBC); }
void OpCode_TEST() { edbyte(0x27); }

// MIRROR, also written MIRROR A.
void OpCode_MIRROR() {
  char *const start = run.lp;
  if (getz80reg(run.lp) != Z80_A) run.lp = start;
  emitcode(0xED, 0x24);
}

void OpCode_MUL() {
  if (!registers(Z80_D, Z80_E)) return illegal();
  emitcode(0xED, 0x30);
}

// The barrel shifts of DE by B.
void barrelshift(int op) {
  if (!registers(Z80_DE, Z80_B)) return illegal();
  emitcode(0xED, op);
}

void OpCode_BSLA() { barrelshift(0x28); }
void OpCode_BSRA() { barrelshift(0x29); }
void OpCode_BSRL() { barrelshift(0x2A); }
void OpCode_BSRF() { barrelshift(0x2B); }
void OpCode_BRLC() { barrelshift(0x2C); }

// NEXTREG r,n and NEXTREG r,A: the register number comes first.
void OpCode_NEXTREG() {
  Code c;
  c.add(0xED);
  const int reg = z80getbyte(run.lp);
  if (!comma(run.lp)) return illegal();
  const int s = getz80reg(run.lp);
  if (s == Z80_A) {
    c.add(0x92);
    c.add(reg);
  } else if (s == Z80_UNK) {
    c.add(0x91);
    c.add(reg);
    c.add(z80getbyte(run.lp));
  } else {
    return illegal();
  }
  c.emit();
}

// Z180
void OpCode_OTIM() { emitcode(0xED, 0x83); }
void OpCode_OTIMR() { emitcode(0xED, 0x93); }
void OpCode_OTDM() { emitcode(0xED, 0x8B); }
void OpCode_OTDMR() { emitcode(0xED, 0x9B); }
void OpCode_SLP() { emitcode(0xED, 0x76); }
void OpCode_TSTIO() { edbyte(0x74); }

void OpCode_MLT() {
  const int column = column16(getz80reg(run.lp), Z80_HL);
  if (column < 0) return illegal();
  emitcode(0xED, 0x4C + 16 * column);
}

// TST r, TST (HL), TST n.
void OpCode_TST() {
  const int r = getz80reg(run.lp);
  if (isreg8(r)) return emitcode(0xED, 0x04 + 8 * r);
  if (r != Z80_UNK) return illegal();
  Mem m;
  switch (readmem(m)) {
  case MEM_HL:
    return emitcode(0xED, 0x34);
  case MEM_NOREG:
    if (m.square()) return illegal();
    m.giveback();  // the parenthesis begins an immediate expression
    return edbyte(0x64);
  case MEM_NONE:
    return edbyte(0x64);
  default:
    return illegal();
  }
}

// IN0 r,(n) and OUT0 (n),r: ED, base + 8r, port.
void portzero(int base, int r, int port) {
  Code c;
  c.add(0xED);
  c.add(base + 8 * r);
  c.add(port);
  c.emit();
}

// The (n) of IN0 and OUT0; -1 when it is not there.
int portnumber() {
  const int partner = openbracket();
  if (!partner) return -1;
  const int port = z80getbyte(run.lp);
  return closebracket(partner) ? port : -1;
}

void OpCode_IN0() {
  const int r = getz80reg(run.lp);
  if (!isreg8(r) || !comma(run.lp)) return illegal();
  const int port = portnumber();
  if (port < 0) return illegal();
  portzero(0x00, r, port);
}

void OpCode_OUT0() {
  const int port = portnumber();
  if (port < 0 || !comma(run.lp)) return illegal();
  const int r = getz80reg(run.lp);
  if (!isreg8(r)) return illegal();
  portzero(0x01, r, port);
}

// R800: MULUB A,r (ED 11rrr001, as the chip decodes it; r = B, C, D, E) and
// MULUW HL,BC / HL,SP.
void OpCode_MULUB() {
  if (getz80reg(run.lp) != Z80_A || !comma(run.lp)) return illegal();
  const int r = getz80reg(run.lp);
  if (r < Z80_B || r > Z80_E) return illegal();
  emitcode(0xED, 0xC1 + 8 * r);
}

void OpCode_MULUW() {
  if (getz80reg(run.lp) != Z80_HL || !comma(run.lp)) return illegal();
  const int r = getz80reg(run.lp);
  if (r != Z80_BC && r != Z80_SP) return illegal();
  emitcode(0xED, r == Z80_BC ? 0xC3 : 0xF3);
}

}  // namespace

// ---------------------------------------------------------------------------
// T-states (--cycles), read back from the emitted bytes, so that every form and
// every pseudo-instruction (a sequence of real ones) is timed by one decoder.

namespace {

// A conditional instruction: T-states when its condition holds (a block
// instruction: when it repeats), then when it does not.
constexpr uint16_t cc(int taken, int nottaken) { return (uint16_t)(taken | nottaken << 8); }
// An index form with a displacement byte after the opcode (flagged in the
// high byte, which no index form needs for a second figure).
constexpr uint16_t ixd(int cycles) { return (uint16_t)(cycles | 0x100); }

// Unprefixed opcodes (CB, DD, ED and FD are prefixes and decoded apart).
const uint16_t kMainCycles[256] = {
  4,        10, 7,  6,  4,        4,  7, 4,  4,        11, 7,  6,  4,        4,  7, 4,   // 0x
  cc(13,8), 10, 7,  6,  4,        4,  7, 4,  12,       11, 7,  6,  4,        4,  7, 4,   // 1x
  cc(12,7), 10, 16, 6,  4,        4,  7, 4,  cc(12,7), 11, 16, 6,  4,        4,  7, 4,   // 2x
  cc(12,7), 10, 13, 6,  11,       11, 10, 4, cc(12,7), 11, 13, 6,  4,        4,  7, 4,   // 3x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // 4x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // 5x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // 6x
  7,        7,  7,  7,  7,        7,  4, 7,  4,        4,  4,  4,  4,        4,  7, 4,   // 7x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // 8x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // 9x
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // Ax
  4,        4,  4,  4,  4,        4,  7, 4,  4,        4,  4,  4,  4,        4,  7, 4,   // Bx
  cc(11,5), 10, 10, 10, cc(17,10), 11, 7, 11, cc(11,5), 10, 10, 0,  cc(17,10), 17, 7, 11,  // Cx
  cc(11,5), 10, 10, 11, cc(17,10), 11, 7, 11, cc(11,5), 4,  10, 11, cc(17,10), 0,  7, 11,  // Dx
  cc(11,5), 10, 10, 19, cc(17,10), 11, 7, 11, cc(11,5), 4,  10, 4,  cc(17,10), 0,  7, 11,  // Ex
  cc(11,5), 10, 10, 4,  cc(17,10), 11, 7, 11, cc(11,5), 6,  10, 4,  cc(17,10), 0,  7, 11,  // Fx
};

// Operand bytes after an unprefixed opcode.
const uint8_t kMainOperands[256] = {
  0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0,  // 0x
  1, 2, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0,  // 1x
  1, 2, 2, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0,  // 2x
  1, 2, 2, 0, 0, 0, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0,  // 3x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 4x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 5x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 6x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 7x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 8x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 9x
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Ax
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // Bx
  0, 0, 2, 2, 2, 0, 1, 0, 0, 0, 2, 0, 2, 2, 1, 0,  // Cx
  0, 0, 2, 1, 2, 0, 1, 0, 0, 0, 2, 1, 2, 0, 1, 0,  // Dx
  0, 0, 2, 0, 2, 0, 1, 0, 0, 0, 2, 0, 2, 0, 1, 0,  // Ex
  0, 0, 2, 0, 2, 0, 1, 0, 0, 0, 2, 0, 2, 0, 1, 0,  // Fx
};

// Opcodes behind DD or FD that use IX or IY (or a half, or (IX+d)); 0: the
// prefix has no effect on the opcode and costs 4 T-states of its own.
const uint16_t kIndexCycles[256] = {
  0,       0,       0,       0,       0,       0,       0,       0,       0, 15, 0,  0,  0, 0, 0,       0,  // 0x
  0,       0,       0,       0,       0,       0,       0,       0,       0, 15, 0,  0,  0, 0, 0,       0,  // 1x
  0,       14,      20,      10,      8,       8,       11,      0,       0, 15, 20, 10, 8, 8, 11,      0,  // 2x
  0,       0,       0,       0,       ixd(23), ixd(23), ixd(19), 0,       0, 15, 0,  0,  0, 0, 0,       0,  // 3x
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // 4x
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // 5x
  8,       8,       8,       8,       8,       8,       ixd(19), 8,       8, 8,  8,  8,  8, 8, ixd(19), 8,  // 6x
  ixd(19), ixd(19), ixd(19), ixd(19), ixd(19), ixd(19), 0,       ixd(19), 0, 0,  0,  0,  8, 8, ixd(19), 0,  // 7x
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // 8x
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // 9x
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // Ax
  0,       0,       0,       0,       8,       8,       ixd(19), 0,       0, 0,  0,  0,  8, 8, ixd(19), 0,  // Bx
  0,       0,       0,       0,       0,       0,       0,       0,       0, 0,  0,  0,  0, 0, 0,       0,  // Cx
  0,       0,       0,       0,       0,       0,       0,       0,       0, 0,  0,  0,  0, 0, 0,       0,  // Dx
  0,       14,      0,       23,      0,       15,      0,       0,       0, 8,  0,  0,  0, 0, 0,       0,  // Ex
  0,       0,       0,       0,       0,       0,       0,       0,       0, 10, 0,  0,  0, 0, 0,       0,  // Fx
};

// Opcodes behind ED; the unassigned ones act as two NOPs.
const uint16_t kEdCycles[256] = {
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 0x
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 1x
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 2x
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 3x
  12, 12, 15, 20, 8, 14, 8, 9,  12, 12, 15, 20, 8, 14, 8, 9,   // 4x
  12, 12, 15, 20, 8, 14, 8, 9,  12, 12, 15, 20, 8, 14, 8, 9,   // 5x
  12, 12, 15, 20, 8, 14, 8, 18, 12, 12, 15, 20, 8, 14, 8, 18,  // 6x
  12, 12, 15, 20, 8, 14, 8, 8,  12, 12, 15, 20, 8, 14, 8, 8,   // 7x
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 8x
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // 9x
  16, 16, 16, 16, 8, 8,  8, 8,  16, 16, 16, 16, 8, 8,  8, 8,   // Ax
  cc(21,16), cc(21,16), cc(21,16), cc(21,16), 8, 8, 8, 8,
  cc(21,16), cc(21,16), cc(21,16), cc(21,16), 8, 8, 8, 8,      // Bx
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // Cx
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // Dx
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // Ex
  8,  8,  8,  8,  8, 8,  8, 8,  8,  8,  8,  8,  8, 8,  8, 8,   // Fx
};

// CB group by operand: a register, (HL), (IX+d); BIT only reads its operand.
const uint8_t kBitCycles[3] = {8, 12, 20};
const uint8_t kShiftCycles[3] = {8, 15, 23};

// ED opcodes of the CPU variants that take operand bytes or other T-states
// than the ED NOP the Z80 makes of them (the Z80N's 8-T-state ones do not).
struct EdVariant {
  uint8_t op, cpus, operands;
  uint16_t cycles;  // 0: not timed (the CPU is not)
};
const EdVariant kEdVariants[] = {
  {0x27, CPU_Z80N, 1, 11},        {0x34, CPU_Z80N, 2, 16},        {0x35, CPU_Z80N, 2, 16},
  {0x36, CPU_Z80N, 2, 16},        {0x8A, CPU_Z80N, 2, 23},        {0x90, CPU_Z80N, 0, 16},
  {0x91, CPU_Z80N, 2, 20},        {0x92, CPU_Z80N, 1, 17},        {0x98, CPU_Z80N, 0, 13},
  {0xA4, CPU_Z80N, 0, 16},        {0xA5, CPU_Z80N, 0, 14},        {0xAC, CPU_Z80N, 0, 16},
  {0xB4, CPU_Z80N, 0, cc(21, 16)}, {0xB7, CPU_Z80N, 0, cc(21, 16)}, {0xBC, CPU_Z80N, 0, cc(21, 16)},
  {0x00, CPU_Z180, 1, 0},         {0x08, CPU_Z180, 1, 0},         {0x10, CPU_Z180, 1, 0},
  {0x18, CPU_Z180, 1, 0},         {0x20, CPU_Z180, 1, 0},         {0x28, CPU_Z180, 1, 0},
  {0x38, CPU_Z180, 1, 0},         {0x01, CPU_Z180, 1, 0},         {0x09, CPU_Z180, 1, 0},
  {0x11, CPU_Z180, 1, 0},         {0x19, CPU_Z180, 1, 0},         {0x21, CPU_Z180, 1, 0},
  {0x29, CPU_Z180, 1, 0},         {0x39, CPU_Z180, 1, 0},         {0x64, CPU_Z180, 1, 0},
  {0x74, CPU_Z180, 1, 0},
};

// The row of kEdVariants for ED `op` on the current CPU, if any.
const EdVariant *EdVariantOf(int op) {
  if (run.activecpu == kCpuZ80) return nullptr;
  for (const EdVariant &v : kEdVariants)
    if (v.op == op && on(v.cpus)) return &v;
  return nullptr;
}

// Whether an opcode behind DD or FD works on IXH, IXL, IYH or IYL: INC, DEC
// and LD n of a half, 8-bit loads and ALU operations from or to a half
// ((IX+d) forms and HALT aside).
bool UsesIndexHalf(int op) {
  if (op < 0x40) return (op & 0xF0) == 0x20 && (op & 7) >= 4 && (op & 7) <= 6;
  if (op >= 0xC0) return false;
  const int src = op & 7, dst = (op >> 3) & 7;
  const bool load = op < 0x80;
  if (src == 6 || (load && dst == 6)) return false;
  return src == 4 || src == 5 || (load && (dst == 4 || dst == 5));
}

// Undocumented kinds of a CB-group opcode; `index` for the (IX+d) form.
int CbUndocumented(int opcode, bool index) {
  int kinds = (opcode & 0xF8) == 0x30 ? UNDOC_SLL : 0;
  if (index && (opcode & 0xC0) != 0x40 && (opcode & 7) != 6) kinds |= UNDOC_COPY;
  return kinds;
}

struct Timed {
  int length;  // bytes of the instruction; 0 when the bytes end inside it
  int taken, nottaken;
  int undocumented;  // Undocumented kinds of the form
};

// `cycles` from a table behind `prefixes` T-states of prefixes without effect.
Timed Timing(int length, int prefixes, uint16_t cycles, int undocumented = 0) {
  const int taken = cycles & 0xFF, nottaken = cycles >> 8;
  return {length, prefixes + taken, prefixes + (nottaken ? nottaken : taken), undocumented};
}

// The CB group: `index` for the (IX+d) form.
uint16_t CbCycles(int opcode, bool index) {
  const uint8_t *row = (opcode & 0xC0) == 0x40 ? kBitCycles : kShiftCycles;
  if (index) return row[2];
  return row[(opcode & 7) == 6 ? 1 : 0];
}

// One instruction at bytes[0..count); index prefixes without effect are
// counted as 4 T-states each and decoding goes on behind them.
Timed TimeInstruction(const int32_t *bytes, int count) {
  int prefixes = 0;
  for (int at = 0; at < count; ++at) {
    const int op = bytes[at] & 0xFF;
    const int left = count - at;
    if (op == 0xCB) {
      if (left < 2) break;
      const int next = bytes[at + 1] & 0xFF;
      return Timing(at + 2, prefixes, CbCycles(next, false), CbUndocumented(next, false));
    }
    if (op == 0xED) {
      if (left < 2) break;
      const int next = bytes[at + 1] & 0xFF;
      const EdVariant *variant = EdVariantOf(next);
      const int length = variant ? 2 + variant->operands : (next & 0xC7) == 0x43 ? 4 : 2;  // LD (nn),rr and LD rr,(nn)
      if (left < length) break;
      const int undocumented = next == 0x70 ? UNDOC_INF : next == 0x71 ? UNDOC_OUT0 : 0;
      return Timing(at + length, prefixes, variant ? variant->cycles : kEdCycles[next], undocumented);
    }
    if (op != 0xDD && op != 0xFD) {
      const int length = 1 + kMainOperands[op];
      if (left < length) break;
      return Timing(at + length, prefixes, kMainCycles[op]);
    }
    if (left < 2) break;
    const int next = bytes[at + 1] & 0xFF;
    if (next == 0xCB) {
      if (left < 4) break;
      const int last = bytes[at + 3] & 0xFF;
      return Timing(at + 4, prefixes, CbCycles(last, true), CbUndocumented(last, true));
    }
    const uint16_t indexed = kIndexCycles[next];
    if (!indexed) {
      prefixes += 4;
      continue;
    }
    const int length = 2 + kMainOperands[next] + (indexed >> 8);
    if (left < length) break;
    return Timing(at + length, prefixes, indexed & 0xFF, UsesIndexHalf(next) ? UNDOC_HALF : 0);
  }
  return {0, 0, 0, 0};
}

// Emitted bytes are int; the decoder reads int32_t.
static_assert(sizeof(int) == sizeof(int32_t), "byte lists of int are read as int32_t");

bool LacksForm(const int *bytes, int count) {
  const int32_t *const list = reinterpret_cast<const int32_t *>(bytes);
  for (int at = 0; at < count;) {
    const Timed t = TimeInstruction(list + at, count - at);
    if (!t.length) return false;
    if (t.undocumented & kLackedForms[run.activecpu]) return true;
    at += t.length;
  }
  return false;
}

}  // namespace

bool InstructionCycles(const int32_t *bytes, int count, int &taken, int &nottaken) {
  taken = nottaken = 0;
  for (int at = 0; at < count;) {
    const Timed t = TimeInstruction(bytes + at, count - at);
    if (!t.length) return false;
    taken += t.taken;
    nottaken += t.nottaken;
    at += t.length;
  }
  return count > 0;
}

void NoteCycles(int first) {
  if (run.pass != 2) return;
  int taken, nottaken;
  if (!InstructionCycles(run.EB + first, run.nEB - first, taken, nottaken)) return;
  run.cyclestaken = taken;
  run.cyclesnottaken = nottaken;
}

// ---------------------------------------------------------------------------
// Mnemonic table and dispatch

namespace {

// One row per mnemonic: its handler and the CPUs that have it. The rows of
// every CPU go into OpCodeTable; the others are looked up only when no
// keyword matched, so that under plain Z80 their names are no keywords.
struct Mnemonic {
  const char *name;
  pFun handler;
  int cpus;
};

const Mnemonic kMnemonics[] = {
    {"adc", OpCode_ADC, CPU_ALL}, {"add", OpCode_ADD, CPU_ALL}, {"and", OpCode_AND, CPU_ALL}, {"bit", OpCode_BIT, CPU_ALL},
    {"call", OpCode_CALL, CPU_ALL}, {"ccf", OpCode_CCF, CPU_ALL}, {"cp", OpCode_CP, CPU_ALL}, {"cpd", OpCode_CPD, CPU_ALL},
    {"cpdr", OpCode_CPDR, CPU_ALL}, {"cpi", OpCode_CPI, CPU_ALL}, {"cpir", OpCode_CPIR, CPU_ALL}, {"cpl", OpCode_CPL, CPU_ALL},
    {"daa", OpCode_DAA, CPU_ALL}, {"dec", OpCode_DEC, CPU_ALL}, {"di", OpCode_DI, CPU_ALL}, {"djnz", OpCode_DJNZ, CPU_ALL},
    {"ei", OpCode_EI, CPU_ALL}, {"ex", OpCode_EX, CPU_ALL}, {"exa", OpCode_EXA, CPU_ALL}, {"exx", OpCode_EXX, CPU_ALL},
    {"halt", OpCode_HALT, CPU_ALL}, {"im", OpCode_IM, CPU_ALL}, {"in", OpCode_IN, CPU_ALL}, {"inc", OpCode_INC, CPU_ALL},
    {"ind", OpCode_IND, CPU_ALL}, {"indr", OpCode_INDR, CPU_ALL}, {"ini", OpCode_INI, CPU_ALL}, {"inir", OpCode_INIR, CPU_ALL},
    {"jp", OpCode_JP, CPU_ALL}, {"jr", OpCode_JR, CPU_ALL}, {"ld", OpCode_LD, CPU_ALL}, {"ldd", OpCode_LDD, CPU_ALL},
    {"lddr", OpCode_LDDR, CPU_ALL}, {"ldi", OpCode_LDI, CPU_ALL}, {"ldir", OpCode_LDIR, CPU_ALL}, {"neg", OpCode_NEG, CPU_ALL},
    {"nop", OpCode_NOP, CPU_ALL}, {"or", OpCode_OR, CPU_ALL}, {"otdr", OpCode_OTDR, CPU_ALL}, {"otir", OpCode_OTIR, CPU_ALL},
    {"out", OpCode_OUT, CPU_ALL}, {"outd", OpCode_OUTD, CPU_ALL}, {"outi", OpCode_OUTI, CPU_ALL}, {"pop", OpCode_POP, CPU_ALL},
    {"push", OpCode_PUSH, CPU_ALL}, {"res", OpCode_RES, CPU_ALL}, {"ret", OpCode_RET, CPU_ALL}, {"reti", OpCode_RETI, CPU_ALL},
    {"retn", OpCode_RETN, CPU_ALL}, {"rl", OpCode_RL, CPU_ALL}, {"rla", OpCode_RLA, CPU_ALL}, {"rlc", OpCode_RLC, CPU_ALL},
    {"rlca", OpCode_RLCA, CPU_ALL}, {"rld", OpCode_RLD, CPU_ALL}, {"rr", OpCode_RR, CPU_ALL}, {"rra", OpCode_RRA, CPU_ALL},
    {"rrc", OpCode_RRC, CPU_ALL}, {"rrca", OpCode_RRCA, CPU_ALL}, {"rrd", OpCode_RRD, CPU_ALL}, {"rst", OpCode_RST, CPU_ALL},
    {"sbc", OpCode_SBC, CPU_ALL}, {"scf", OpCode_SCF, CPU_ALL}, {"set", OpCode_SET, CPU_ALL}, {"sla", OpCode_SLA, CPU_ALL},
    {"sli", OpCode_SLL, CPU_ALL}, {"sll", OpCode_SLL, CPU_ALL}, {"sra", OpCode_SRA, CPU_ALL}, {"srl", OpCode_SRL, CPU_ALL},
    {"sub", OpCode_SUB, CPU_ALL}, {"xor", OpCode_XOR, CPU_ALL},
    // Z80N
    {"bsla", OpCode_BSLA, CPU_Z80N},     {"bsra", OpCode_BSRA, CPU_Z80N},       {"bsrl", OpCode_BSRL, CPU_Z80N},
    {"bsrf", OpCode_BSRF, CPU_Z80N},     {"brlc", OpCode_BRLC, CPU_Z80N},       {"lddrx", OpCode_LDDRX, CPU_Z80N},
    {"lddx", OpCode_LDDX, CPU_Z80N},     {"ldirx", OpCode_LDIRX, CPU_Z80N},     {"ldix", OpCode_LDIX, CPU_Z80N},
    {"ldpirx", OpCode_LDPIRX, CPU_Z80N}, {"ldws", OpCode_LDWS, CPU_Z80N},       {"mirror", OpCode_MIRROR, CPU_Z80N},
    {"mul", OpCode_MUL, CPU_Z80N},       {"nextreg", OpCode_NEXTREG, CPU_Z80N}, {"outinb", OpCode_OUTINB, CPU_Z80N},
    {"pixelad", OpCode_PIXELAD, CPU_Z80N}, {"pixeldn", OpCode_PIXELDN, CPU_Z80N}, {"setae", OpCode_SETAE, CPU_Z80N},
    {"swapnib", OpCode_SWAPNIB, CPU_Z80N}, {"test", OpCode_TEST, CPU_Z80N},
    // Z180
    {"in0", OpCode_IN0, CPU_Z180},   {"mlt", OpCode_MLT, CPU_Z180},     {"otdm", OpCode_OTDM, CPU_Z180},
    {"otdmr", OpCode_OTDMR, CPU_Z180}, {"otim", OpCode_OTIM, CPU_Z180}, {"otimr", OpCode_OTIMR, CPU_Z180},
    {"out0", OpCode_OUT0, CPU_Z180}, {"slp", OpCode_SLP, CPU_Z180},     {"tst", OpCode_TST, CPU_Z180},
    {"tstio", OpCode_TSTIO, CPU_Z180},
    // R800
    {"mulub", OpCode_MULUB, CPU_R800}, {"muluw", OpCode_MULUW, CPU_R800},
};

// The row of a mnemonic some CPUs lack, written all lower or all upper case.
const Mnemonic *FindCpuMnemonic(const char *text, size_t length) {
  for (const Mnemonic &m : kMnemonics) {
    if (m.cpus == CPU_ALL || strlen(m.name) != length) continue;
    bool lower = true, upper = true;
    for (size_t i = 0; i < length; ++i) {
      const char c = m.name[i];
      lower = lower && text[i] == c;
      upper = upper && text[i] == ((c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c);
    }
    if (lower || upper) return &m;
  }
  return nullptr;
}

}  // namespace

void InitpiZ80() {
  for (const Mnemonic &m : kMnemonics)
    if (m.cpus == CPU_ALL) OpCodeTable.insert(m.name, m.handler);
}

bool IsCpuMnemonic(const char *text, size_t length) {
  const Mnemonic *m = run.activecpu == kCpuZ80 ? nullptr : FindCpuMnemonic(text, length);
  return m && on(m->cpus);
}

int CpuByName(const char *name) {
  for (int cpu = 0; cpu < kCpuCount; ++cpu)
    if (!strcmp(name, kCpuNames[cpu][0]) || !strcmp(name, kCpuNames[cpu][1])) return cpu;
  return kCpuUnset;
}

void InitCpuPass() {
  run.activecpu = run.cpuvariant == kCpuUnset ? kCpuZ80 : run.cpuvariant;
  run.directivecpu = kCpuUnset;
}

void dirCPU() {
  char name[8];
  SkipBlanks(run.lp);
  size_t n = 0;
  for (; islabchar(run.lp[n]) && n < sizeof name - 1; ++n) name[n] = run.lp[n];
  name[n] = 0;
  run.lp += n;
  const int cpu = CpuByName(name);
  char message[96];
  if (!n) {
    Error("CPU name expected", nullptr, kErrorSkipLine);
  } else if (cpu == kCpuUnset) {
    Error("Unknown CPU", name, kErrorSkipLine);
  } else if (run.cpuvariant != kCpuUnset && cpu != run.cpuvariant) {
    snprintf(message, sizeof message, "CPU %s conflicts with --cpu=%s", kCpuNames[cpu][0], kCpuNames[run.cpuvariant][0]);
    Error(message, nullptr, kErrorSkipLine);
  } else if (run.directivecpu != kCpuUnset && cpu != run.directivecpu) {
    snprintf(message, sizeof message, "CPU %s conflicts with CPU %s before", kCpuNames[cpu][0], kCpuNames[run.directivecpu][0]);
    Error(message, nullptr, kErrorSkipLine);
  } else if (run.cyclelisting && !CpuTimed(cpu)) {
    snprintf(message, sizeof message, "--cycles does not know the T-states of the %s", kCpuNames[cpu][1]);
    Error(message, nullptr, kErrorSkipLine);
  } else {
    run.activecpu = run.directivecpu = cpu;
  }
}

void CheckCpuOptions() {
  if (run.cyclelisting && run.cpuvariant != kCpuUnset && !CpuTimed(run.cpuvariant)) {
    Message("--cycles does not know the T-states of the ", kCpuNames[run.cpuvariant][1]);
    ExitAssembler(1);
  }
}

bool korvan::IsCpuName(const char *name) { return CpuByName(name) != kCpuUnset; }

std::vector<std::string> korvan::MnemonicNames() {
  std::vector<std::string> names;
  for (const Mnemonic &m : kMnemonics) names.push_back(m.name);
  return names;
}

void Initpi() {
  InitpiZ80();
  InsertDirectives();
}

const char *OperandKeywordKind(const char *word) {
  char text[8];
  if (strlen(word) >= sizeof(text)) return nullptr;
  strcpy(text, word);
  char *p = text;
  if (getz80reg(p) != -1 && !*p) return "Register";
  p = text;
  if (getz80cond(p) != -1 && !*p) return "Condition";
  return nullptr;
}

namespace {

// A statement that starts with "name:" is a label written after a blank.
bool StartsWithLabel(const char *text) {
  while (isblankchar(*text)) ++text;
  if (!islabchar(*text) || (*text >= '0' && *text <= '9')) return false;
  while (islabchar(*text)) ++text;
  return *text == ':';
}

void UnrecognizedInstruction() {
  const char *const fact = StartsWithLabel(run.bp) ? "a label starts in column 1" : nullptr;
  ErrorWithFact("Unrecognized instruction", run.bp, kErrorPass2, fact);
}

}  // namespace

void piZ80(char *word, size_t length) {
  if (!length) {
    run.lp = word;
    Error("Unrecognized instruction", run.lp, kErrorPass2);
    if (KeywordWarningsOn()) WarnStatementLabel();
    return;
  }
  run.lp = word + length;
  if (OpCodeTable.zoek(word, length)) return;
  if (const Mnemonic *m = run.activecpu == kCpuZ80 ? nullptr : FindCpuMnemonic(word, length)) {
    if (!on(m->cpus)) return NotOnCpu();
    const int first = run.nEB;
    m->handler();
    if (run.wantcycles) NoteCycles(first);
    return;
  }
  UnrecognizedInstruction();
  if (KeywordWarningsOn()) {
    WarnStatementLabel();
    WarnMixedCase(word, length, "is not recognised");
  }
  *run.lp = 0;
}
