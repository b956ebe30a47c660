// The T-states of korvan's --cycles listing against libz80ex: the source
// given (every instruction form) is assembled, and each listed statement's
// bytes are run from its address under several machine states, so that
// conditional instructions jump and fall through and block instructions
// repeat and end. A figure "T/N" must be what the emulator counts when the
// statement jumped or repeated (T) and when it went on to the next statement
// (N), both seen; a single figure must be what every run counts. Then the
// decoder behind the figures is run the same way over every opcode of every
// prefix group, the forms that no mnemonic emits included.
//
// libz80ex counts this way: z80ex_step stops after each prefix byte with the
// prefix's T-states (Step adds them up), and a repeating block instruction
// takes one step per round (21 while it repeats, 16 for the last).
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "machine.h"
#include "z80.h"

namespace {

struct Statement {
  int lineNumber = 0;  // in the listing file
  std::string text;
  unsigned address = 0;
  std::vector<unsigned char> bytes;
  std::string figure;  // as listed, without the brackets
  bool single = false;  // one instruction: run one step
};

int failures = 0;

void Fail(const Statement &s, const std::string &what) {
  ++failures;
  if (s.lineNumber)
    std::fprintf(stderr, "listing line %d: %s\n  %s\n", s.lineNumber, what.c_str(), s.text.c_str());
  else
    std::fprintf(stderr, "decoded %s: %s\n", s.text.c_str(), what.c_str());
}

int RunKorvan(const char *korvan, const std::string &source, const std::string &image, const std::string &listing) {
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(korvan, korvan, "--cycles", source.c_str(), image.c_str(), listing.c_str(), (char *)nullptr);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsHex(const std::string &s) {
  if (s.empty() || s.size() % 2) return false;
  for (char c : s)
    if (!std::isxdigit((unsigned char)c)) return false;
  return true;
}

void AppendHex(std::vector<unsigned char> &to, const std::string &digits) {
  for (size_t i = 0; i + 1 < digits.size(); i += 2) to.push_back((unsigned char)std::stoul(digits.substr(i, 2), nullptr, 16));
}

// The listing's statements with bytes. Layout: line number (w digits), three
// include markers, address, a blank, 12 characters of bytes, 8 of cycles,
// the source; a statement of more than five bytes has them on continuation
// lines (address, a blank, hex digits).
std::vector<Statement> ReadListing(const std::string &name) {
  std::ifstream in(name);
  std::vector<Statement> statements;
  std::string text;
  bool continued = false;  // the last statement line has its bytes on continuation lines
  for (int number = 1; std::getline(in, text); ++number) {
    Statement s;
    s.lineNumber = number;
    s.text = text;
    size_t w = 0;
    while (w < text.size() && std::isdigit((unsigned char)text[w])) ++w;
    if (!w || text.size() < w + 8) {
      Fail(s, "not a listing line");
      continue;
    }
    s.address = (unsigned)std::stoul(text.substr(w + 3, 4), nullptr, 16);
    if (text[w + 7] == '~') continue;
    const std::string rest = text.substr(w + 8);
    if (IsHex(rest)) {
      if (continued)
        AppendHex(statements.back().bytes, rest);
      else
        Fail(s, "continuation line without a statement of more than five bytes");
      continue;
    }
    continued = false;
    if (rest.size() < 20) {
      Fail(s, "short statement line");
      continue;
    }
    const std::string field = rest.substr(0, 12), cycles = rest.substr(12, 8);
    const size_t open = cycles.find('['), close = cycles.find(']');
    if (open == 0 && close != std::string::npos) {
      s.figure = cycles.substr(1, close - 1);
    } else if (cycles != std::string(8, ' ')) {
      Fail(s, "cycles column is neither blank nor a bracketed figure");
    }
    if (field.find_first_not_of(' ') == std::string::npos) {
      continued = !s.figure.empty();
      if (continued) statements.push_back(s);
      continue;
    }
    const std::string packed = field.substr(0, 10);
    if (IsHex(packed) && field.substr(10) == "  ") {
      AppendHex(s.bytes, packed);
    } else {
      for (size_t i = 0; i + 2 <= field.size() && field[i] != ' '; i += 3) AppendHex(s.bytes, field.substr(i, 2));
    }
    if (s.figure.empty()) {
      Fail(s, "instruction bytes without a figure");
      continue;
    }
    statements.push_back(s);
  }
  return statements;
}

// One whole instruction, prefixes included.
int Step(Z80EX_CONTEXT *cpu) {
  int cycles = 0;
  for (int prefixes = 0; prefixes < 16; ++prefixes) {
    cycles += z80ex_step(cpu);
    if (!z80ex_last_op_type(cpu)) break;
  }
  return cycles;
}

struct Outcome {
  int cycles;
  bool onward;  // ended at the statement's end (a jump not taken, a block instruction done)
};

// Runs the statement's instructions one by one while they go forward inside
// its bytes: a jump or a repeating block instruction ends the run.
Outcome Run(const Statement &s, unsigned flags, unsigned bc) {
  static Machine m;
  m = Machine();
  const unsigned end = s.address + (unsigned)s.bytes.size();
  for (size_t i = 0; i < s.bytes.size(); ++i) m.memory[(s.address + i) & 0xFFFF] = s.bytes[i];
  m.memory[0xF000] = 0x00;  // return address 4000h for RET and friends
  m.memory[0xF001] = 0x40;
  Z80EX_CONTEXT *cpu = CreateCpu(m);
  static const struct {
    Z80_REG_T reg;
    unsigned value;
  } kRegisters[] = {{regSP, 0xF000}, {regDE, 0xD000}, {regHL, 0xC000}, {regIX, 0xC100}, {regIY, 0xC200}};
  for (const auto &r : kRegisters) z80ex_set_reg(cpu, r.reg, (Z80EX_WORD)r.value);
  z80ex_set_reg(cpu, regPC, (Z80EX_WORD)s.address);
  z80ex_set_reg(cpu, regAF, (Z80EX_WORD)(0x5500 | flags));  // A differs from the zero bytes that CPIR compares
  z80ex_set_reg(cpu, regBC, (Z80EX_WORD)bc);
  Outcome o{0, false};
  for (int steps = 0; steps < 64; ++steps) {
    const unsigned before = z80ex_get_reg(cpu, regPC);
    o.cycles += Step(cpu);
    const unsigned pc = z80ex_get_reg(cpu, regPC);
    o.onward = pc == end;
    if (s.single || pc <= before || pc >= end) break;
  }
  z80ex_destroy(cpu);
  return o;
}

void Check(const Statement &s) {
  if (s.bytes.empty()) return Fail(s, "a figure without bytes");
  const size_t slash = s.figure.find('/');
  const bool twofold = slash != std::string::npos;
  const int taken = std::atoi(s.figure.c_str());
  const int nottaken = twofold ? std::atoi(s.figure.c_str() + slash + 1) : taken;
  bool sawTaken = false, sawOnward = false;
  // Flags all clear and all set decide every condition both ways; B and BC
  // of 0001, 0101 and 0201 let DJNZ and each block instruction repeat and end.
  for (unsigned flags : {0x00u, 0xFFu}) {
    for (unsigned bc : {0x0001u, 0x0101u, 0x0201u}) {
      const Outcome o = Run(s, flags, bc);
      const int expected = !twofold ? taken : o.onward ? nottaken : taken;
      (o.onward ? sawOnward : sawTaken) = true;
      if (o.cycles != expected)
        Fail(s, "figure [" + s.figure + "], the emulator counts " + std::to_string(o.cycles) + " (F=" +
                    std::to_string(flags) + ", BC=" + std::to_string(bc) + (o.onward ? ", went on)" : ", jumped)"));
    }
  }
  if (twofold && !(sawTaken && sawOnward)) Fail(s, "a figure taken/not taken, but the emulator saw only one outcome");
}

// The figure of the first whole instruction in bytes, and its bytes.
Statement Decoded(const std::vector<unsigned char> &bytes) {
  Statement s;
  s.address = 0x8000;
  s.single = true;
  std::vector<int32_t> entries(bytes.begin(), bytes.end());
  for (size_t n = 1; n <= entries.size(); ++n) {
    int taken, nottaken;
    if (!InstructionCycles(entries.data(), (int)n, taken, nottaken)) continue;
    s.bytes.assign(bytes.begin(), bytes.begin() + (long)n);
    s.figure = std::to_string(taken);
    if (nottaken != taken) s.figure += "/" + std::to_string(nottaken);
    break;
  }
  for (unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", b);
    s.text += hex;
  }
  return s;
}

// Every opcode alone and behind CB, ED, DD, FD, DD CB d and FD CB d (then
// behind DD DD and DD ED, prefixes without effect); operands 40h, so that
// relative jumps leave the instruction's bytes.
int CheckDecoder() {
  const std::vector<std::vector<unsigned char>> heads = {
    {}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB, 0x40}, {0xFD, 0xCB, 0x40}, {0xDD, 0xDD}, {0xDD, 0xED},
  };
  int checked = 0;
  for (const std::vector<unsigned char> &head : heads) {
    for (int op = 0; op < 256; ++op) {
      std::vector<unsigned char> bytes(head);
      bytes.push_back((unsigned char)op);
      bytes.insert(bytes.end(), 3, 0x40);
      const Statement s = Decoded(bytes);
      if (s.figure.empty()) {
        Fail(s, "no whole instruction");
        continue;
      }
      Check(s);
      ++checked;
    }
  }
  return checked;
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s KORVAN SOURCE WORKDIR\n", argv[0]);
    return 2;
  }
  const std::string work = argv[3];
  const std::string image = work + "/cycles.bin", listing = work + "/cycles.lst";
  const int status = RunKorvan(argv[1], argv[2], image, listing);
  if (status != 0) {
    std::fprintf(stderr, "korvan exited with %d\n", status);
    return 1;
  }
  const std::vector<Statement> statements = ReadListing(listing);
  int twofold = 0;
  for (const Statement &s : statements) {
    Check(s);
    if (s.figure.find('/') != std::string::npos) ++twofold;
  }
  std::printf("%zu statements checked (%d with taken/not taken figures)\n", statements.size(), twofold);
  if (statements.empty()) {
    std::fprintf(stderr, "no statement with a figure in the listing\n");
    return 1;
  }
  std::printf("%d opcodes decoded\n", CheckDecoder());
  if (failures) std::fprintf(stderr, "%d mismatches\n", failures);
  return failures ? 1 : 0;
}
