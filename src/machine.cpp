// The machine files of a run (tape, snapshot, disc, HEX and S-record files):
// built after pass 2 from the load runs of the emitted bytes.
#include "machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "emission.h"
#include "io.h"
#include "listing.h"
#include "machinefiles.h"
#include "parser.h"
#include "platform.h"
#include "run.h"
#include "tables.h"

// ZX Spectrum tape and 48K snapshot, Intel HEX: the emitted bytes of every
// output file at their load addresses.

namespace {

void Put16(unsigned char *at, uint32_t v) {
  at[0] = (unsigned char)v;
  at[1] = (unsigned char)(v >> 8);
}

// "8000h"-style address for messages.
std::string AddressText(uint32_t address) {
  char text[16];
  snprintf(text, sizeof text, "%04Xh", address);
  return text;
}

// An option's expression, with the labels of the whole source known and no
// module or label prefix in force; false (reported) when it is not one
// expression or uses an unknown label.
bool EvaluateOption(const char *option, const char *text, uint32_t &value) {
  char buf[kLineSize];  // read as a line is
  const int errorsBefore = run.ErrorCount;
  if (strlen(text) >= sizeof buf) {
    char message[64];
    snprintf(message, sizeof message, "Expression too long for %s", option);
    Error(message, nullptr, kErrorPass2);
    return false;
  }
  strcpy(buf, text);
  run.ModuleName = nullptr;
  run.vorlabp = const_cast<char *>("_");
  run.macrolabp = nullptr;
  char *p = buf;
  bool ok = ParseExpression(p, value);
  while (IsLineBlank(*p)) ++p;
  ok = ok && !*p && run.ErrorCount == errorsBefore;
  if (!ok) {
    char message[64];
    snprintf(message, sizeof message, "Bad expression for %s", option);
    Error(message, text, kErrorPass2);
  }
  return ok;
}

// Whether an option's value lies in low..high; reported when it does not.
bool CheckRange(const char *option, uint32_t value, uint32_t low, uint32_t high) {
  if (value >= low && value <= high) return true;
  char message[64];
  snprintf(message, sizeof message, "Value out of range for %s", option);
  Error(message, AddressText(value).c_str(), kErrorPass2);
  return false;
}

// The first load address beyond FFFFh, in emission order; false when
// there is none.
bool FirstBeyond(uint32_t &bad) {
  bad = run.loadMemory.firstBeyond;
  return run.loadMemory.beyond;
}

uint32_t LowestAddress() {
  uint32_t low = UINT32_MAX;
  for (const LoadRun &r : run.loadRuns) low = std::min(low, r.address);
  return low;
}

// The load runs read back from the spool in order, each cut into parts of
// at most `part` bytes: use(address, bytes, n) for each part. A part that
// cannot be read back loses the file `name`: a write error.
template <class Use>
void ForEachRunPart(size_t part, const char *name, Use use) {
  std::vector<unsigned char> data(std::min(part, run.loadSpool.size()));
  run.loadSpool.Rewind();
  for (const LoadRun &r : run.loadRuns)
    for (size_t done = 0; done < r.length; done += part) {
      const size_t n = std::min((size_t)r.length - done, part);
      if (!run.loadSpool.ReadNext(data.data(), n)) WriteError(name);
      use(r.address + (uint32_t)done, data.data(), n);
    }
}

// ---- tape

const size_t kTapMaxData = 65533;  // a block's 16-bit length counts flag and checksum too

void TapBlock(std::vector<unsigned char> &tap, unsigned char flag, const unsigned char *data, size_t n) {
  unsigned char head[3];
  Put16(head, (uint32_t)(n + 2));
  head[2] = flag;
  tap.insert(tap.end(), head, head + 3);
  tap.insert(tap.end(), data, data + n);
  unsigned char sum = flag;
  for (size_t i = 0; i < n; ++i) sum ^= data[i];
  tap.push_back(sum);
}

// Header block: type 0 (program) or 3 (code), the name padded with blanks.
void TapHeader(std::vector<unsigned char> &tap, unsigned char type, size_t length, uint32_t param1, uint32_t param2) {
  unsigned char h[17];
  h[0] = type;
  memset(h + 1, ' ', 10);
  memcpy(h + 1, run.tapname, std::min(strlen(run.tapname), (size_t)10));
  Put16(h + 11, (uint32_t)length);
  Put16(h + 13, param1);
  Put16(h + 15, param2);
  TapBlock(tap, 0x00, h, sizeof h);
}

// The code blocks of the tape: the load runs cut to the longest block a
// tape holds.
size_t TapChunkCount() {
  size_t chunks = 0;
  for (const LoadRun &r : run.loadRuns) chunks += (r.length + kTapMaxData - 1) / kTapMaxData;
  return chunks;
}

// The blocks of one part of a tape, as TAP or TZX blocks, built in buffers
// that serve the whole tape.
struct TapePart {
  bool tzx;
  std::vector<unsigned char> tap, tzxBlocks;
};

// Writes the part and empties it.
void PutTape(FILE *f, const char *name, TapePart &part) {
  std::vector<unsigned char> &out = part.tzx ? part.tzxBlocks : part.tap;
  if (part.tzx) machine::AppendTzxBlocks(out, part.tap);
  if (fwrite(out.data(), 1, out.size(), f) != out.size()) WriteError(name);
  part.tap.clear();
  part.tzxBlocks.clear();
}

// The tape, block by block from the spool: the loader's header and program
// when it has one, then a header and a data block for each chunk.
void WriteTape(FILE *f, const char *name, bool tzx) {
  TapePart part{tzx, {}, {}};
  if (tzx) {
    const std::vector<unsigned char> signature = machine::TzxSignature();
    if (fwrite(signature.data(), 1, signature.size(), f) != signature.size()) WriteError(name);
  }
  const std::vector<unsigned char> &program = run.tapeLoader;
  if (!program.empty()) {
    TapHeader(part.tap, 0, program.size(), 10, (uint32_t)program.size());
    TapBlock(part.tap, 0xFF, program.data(), program.size());
    PutTape(f, name, part);
  }
  ForEachRunPart(kTapMaxData, name, [&](uint32_t address, const unsigned char *data, size_t n) {
    TapHeader(part.tap, 3, n, address, 32768);
    TapBlock(part.tap, 0xFF, data, n);
    PutTape(f, name, part);
  });
}

// 10 CLEAR VAL "n": LOAD "" CODE : (once per block) RANDOMIZE USR VAL "entry"
std::vector<unsigned char> LoaderProgram(uint32_t clear, size_t blocks, uint32_t entry) {
  enum : unsigned char { kClear = 0xFD, kVal = 0xB0, kLoad = 0xEF, kCode = 0xAF, kRandomize = 0xF9, kUsr = 0xC0 };
  std::vector<unsigned char> text;
  auto number = [&text](uint32_t v) {
    char digits[16];
    const int n = snprintf(digits, sizeof digits, "\"%u\"", v);
    text.insert(text.end(), digits, digits + n);
  };
  text.push_back(kClear);
  text.push_back(kVal);
  number(clear);
  for (size_t i = 0; i < blocks; ++i) {
    static const unsigned char kLoadCode[] = {':', kLoad, '"', '"', kCode};
    text.insert(text.end(), kLoadCode, kLoadCode + sizeof kLoadCode);
  }
  static const unsigned char kRun[] = {':', kRandomize, kUsr, kVal};
  text.insert(text.end(), kRun, kRun + sizeof kRun);
  number(entry);
  text.push_back(0x0D);
  std::vector<unsigned char> program(4 + text.size());  // line number big-endian, length little-endian
  program[1] = 10;
  Put16(program.data() + 2, (uint32_t)text.size());
  std::copy(text.begin(), text.end(), program.begin() + 4);
  return program;
}

// The lowest code address the loader of `length` bytes can CLEAR below and
// load. After LOAD "" typed on a 48K Spectrum the loader stands at PROG
// (5CCBh), followed by the end marker of its variables and the edit line
// LOAD "" (EF 22 22 0D 80h). CLEAR n itself wants n above STKEND + 50; the
// tighter bound is the room test of each LOAD "" CODE, which reserves 34
// bytes of workspace for the headers and wants 80 more below the machine
// stack, which after CLEAR stands some 40 bytes below RAMTOP at that depth.
// Measured in Fuse (OpenSE BASIC ROM, one and two CODE blocks): code from
// PROG + length + 162 runs, one byte lower it does not.
uint32_t LowestLoaderCode(size_t length) {
  const uint32_t kProg = 0x5CCB, kBeyondProgram = 162;
  return kProg + (uint32_t)std::min(length, (size_t)0x10000) + kBeyondProgram;
}

// Whether the entry is a 16-bit address, as the tape loader, the snapshots
// and the block files take it; reported by the first of them only.
bool EntryFits(uint32_t entry) {
  if (!run.entryChecked) run.entryFits = CheckRange("--entry", entry, 0, 0xFFFF);
  run.entryChecked = true;
  return run.entryFits;
}

void PrepareTape(uint32_t entry) {
  uint32_t bad;
  if (run.loadRuns.empty()) {
    Error("No code for the tape file", nullptr, kErrorPass2);
    return;
  }
  if (FirstBeyond(bad)) {
    Error("Tape byte beyond FFFFh", AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (run.taploader && !EntryFits(entry)) return;
  if (run.taploader) {
    const uint32_t lowest = LowestAddress();
    std::vector<unsigned char> program = LoaderProgram((lowest + 0xFFFF) & 0xFFFF, TapChunkCount(), entry);
    const uint32_t usable = LowestLoaderCode(program.size());
    if (usable > 0xFFFF) {
      Error("Too many blocks for the tape loader", nullptr, kErrorPass2);
      return;
    }
    if (lowest < usable) {
      const std::string where = AddressText(lowest) + " (lowest usable: " + AddressText(usable) + ")";
      Error("Code below the RAMTOP the tape loader can CLEAR", where.c_str(), kErrorPass2);
      return;
    }
    run.tapeLoader = std::move(program);
  }
  if (run.tzxfilename[0])
    run.machineFiles.push_back({"TZX file", run.tzxfilename, {}, [](FILE *f, const char *name) { WriteTape(f, name, true); }});
  if (run.tapfilename[0])
    run.machineFiles.push_back({"tape file", run.tapfilename, {}, [](FILE *f, const char *name) { WriteTape(f, name, false); }});
}

// ---- snapshot

const uint32_t kRamStart = 0x4000, kRamSize = 0xC000, kSnaHeader = 27;

// The first load address outside RAM (4000h-FFFFh), in emission order.
bool FirstOutsideRam(uint32_t &bad) {
  bad = run.loadMemory.firstOutsideRam;
  return run.loadMemory.outsideRam;
}

// The loaded bytes into the RAM of a snapshot, the last at each address,
// and which addresses they took.
void LoadRam(unsigned char *ram, std::vector<bool> &used) {
  for (uint32_t a = kRamStart; a <= 0xFFFF; ++a)
    if (run.loadMemory.written[a]) {
      ram[a - kRamStart] = run.loadMemory.bytes[a];
      used[a - kRamStart] = true;
    }
}

void PrepareSnapshot(uint32_t entry) {
  uint32_t bad, sp = 0x10000;  // by default the PC is stored in the top two bytes
  if (!run.loadMemory.any) {
    Error("No code for the snapshot", nullptr, kErrorPass2);
    return;
  }
  if (FirstOutsideRam(bad)) {
    Error("Snapshot byte outside 4000h-FFFFh", AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (!EntryFits(entry)) return;
  if (run.snaspexpression && !EvaluateOption(run.stackoption, run.snaspexpression, sp)) return;
  if (sp == 0) sp = 0x10000;
  if (!CheckRange(run.stackoption, sp, kRamStart + 2, 0x10000)) return;
  const uint32_t stored = sp - 2;  // where the PC is pushed
  std::vector<unsigned char> sna(kSnaHeader + kRamSize, 0);
  std::vector<bool> used(kRamSize, false);
  unsigned char *const ram = sna.data() + kSnaHeader;
  memset(ram + (0x5800 - kRamStart), 0x38, 0x300);  // white paper, black ink
  LoadRam(ram, used);
  for (uint32_t a = stored; a < stored + 2; ++a)
    if (used[a - kRamStart]) {
      Error("Snapshot stack overwrites the image", AddressText(a).c_str(), kErrorPass2);
      return;
    }
  Put16(ram + (stored - kRamStart), entry);
  unsigned char *const h = sna.data();
  h[0] = 0x3F;           // I as the ROM sets it
  Put16(h + 15, 0x5C3A);  // IY: the ROM's system variables
  h[19] = 0x04;          // IFF2: interrupts enabled
  Put16(h + 23, stored);
  h[25] = 1;  // interrupt mode
  h[26] = 7;  // border
  if (run.z80filename[0]) run.machineFiles.push_back({"Z80 snapshot", run.z80filename, machine::Z80FromSna(sna, entry)});
  if (run.snafilename[0]) run.machineFiles.push_back({"snapshot", run.snafilename, std::move(sna)});
}

// ---- Intel HEX

void HexRecord(std::string &hex, unsigned type, uint32_t address, const unsigned char *data, size_t n) {
  char text[1 + 2 * (4 + 255 + 1) + 1];
  char *p = text;
  *p++ = ':';
  printhex8(p, (uint32_t)n);
  printhex16(p, address);
  printhex8(p, type);
  unsigned sum = (unsigned)n + ((address >> 8) & 0xFF) + (address & 0xFF) + type;
  for (size_t i = 0; i < n; ++i) {
    printhex8(p, data[i]);
    sum += data[i];
  }
  printhex8(p, 0x100 - (sum & 0xFF));
  *p++ = '\n';
  hex.append(text, (size_t)(p - text));
}

void HexUpper(std::string &hex, uint32_t upper) {
  const unsigned char data[2] = {(unsigned char)(upper >> 8), (unsigned char)upper};
  HexRecord(hex, 0x04, 0, data, 2);
}

// The streamed records not yet written go to the HEX file, opened with the
// first of them that do not fit the buffer (or at the end), so that a small
// one is opened after the passes as the other machine files are.
void WriteHexText() {
  HexStream &h = run.hexStream;
  if (h.text.empty()) return;
  if (!h.file) h.file = OpenOutputFile("HEX file", run.hexfilename);
  if (fwrite(h.text.data(), 1, h.text.size(), h.file) != h.text.size()) WriteError(run.hexfilename);
  h.text.clear();
}

// The record being gathered is complete.
void EndHexRecord() {
  HexStream &h = run.hexStream;
  if (!h.recordLength) return;
  if (h.recordAddress >> 16 != h.upper) HexUpper(h.text, h.upper = h.recordAddress >> 16);
  HexRecord(h.text, 0x00, h.recordAddress, h.record, h.recordLength);
  h.recordLength = 0;
  if (h.text.size() >= 65536) WriteHexText();
}

// The entry and end records after the streamed ones.
void PrepareHex(bool withEntry, uint32_t entry) {
  EndHexRecord();
  std::string &hex = run.hexStream.text;
  if (withEntry) {
    const unsigned char start[4] = {(unsigned char)(entry >> 24), (unsigned char)(entry >> 16),
                                    (unsigned char)(entry >> 8), (unsigned char)entry};
    HexRecord(hex, 0x05, 0, start, 4);
  }
  HexRecord(hex, 0x01, 0, nullptr, 0);
}

// ---- files of one block of memory, and S-records

// The memory from its lowest loaded address to its highest (some byte was
// loaded, none beyond FFFFh).
machine::Image MemoryImage() {
  const std::vector<unsigned char> &written = run.loadMemory.written, &bytes = run.loadMemory.bytes;
  uint32_t low = 0, high = 0xFFFF;
  while (!written[low]) ++low;
  while (!written[high]) --high;
  return {low, machine::Bytes(bytes.begin() + low, bytes.begin() + high + 1)};
}

// A file made of the image from its lowest load address to its highest,
// with a header that holds the load address, the length in 16 bits (at
// most `maxLength`) and the entry address when `usesEntry`.
struct BlockFormat {
  const char *role;
  const char *name;
  bool usesEntry;
  uint32_t maxLength;
  machine::Bytes (*build)(const machine::Image &image, uint32_t entry, const char *fileName);
};
const BlockFormat kBlockFormats[] = {
    {"CPC tape", run.cdtfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::CpcTape(i, run.tapname, entry); }},
    {"AMSDOS file", run.amsdosfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *name) { return machine::Amsdos(i, entry, name); }},
    {"+3DOS file", run.plus3dosfilename, false, 0xFFFF,
     [](const machine::Image &i, uint32_t, const char *) { return machine::Plus3dos(i); }},
    {"MSX file", run.msxfilename, true, 0x10000,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::MsxBload(i, entry); }},
};

void PrepareBlockFile(const BlockFormat &format, uint32_t entry) {
  char message[80];
  uint32_t bad;
  if (!run.loadMemory.any) {
    snprintf(message, sizeof message, "No code for the %s", format.role);
    Error(message, nullptr, kErrorPass2);
    return;
  }
  if (FirstBeyond(bad)) {
    snprintf(message, sizeof message, "Byte beyond FFFFh for the %s", format.role);
    Error(message, AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (format.usesEntry && !EntryFits(entry)) return;
  machine::Image image = MemoryImage();
  if (image.bytes.size() > format.maxLength) {
    snprintf(message, sizeof message, "Too long for the %s (%05Xh bytes)", format.role, (unsigned)image.bytes.size());
    Error(message, nullptr, kErrorPass2);
    return;
  }
  run.machineFiles.push_back({format.role, format.name, format.build(image, entry, format.name)});
}

// The S-records, run by run from the spool.
void WriteSRecords(FILE *f, const char *name) {
  const bool withEntry = run.entryexpression != nullptr;
  uint64_t highest = withEntry ? run.machineEntry : 0;
  for (const LoadRun &r : run.loadRuns) highest = std::max(highest, (uint64_t)r.address + r.length - 1);
  std::string text;
  machine::SRecordWriter records(highest, platform::BaseName(run.srecfilename), text);
  auto flush = [&] {
    if (fwrite(text.data(), 1, text.size(), f) != text.size()) WriteError(name);
    text.clear();
  };
  const size_t kPart = 1 << 16;  // a multiple of 16 bytes, as the writer wants
  ForEachRunPart(kPart, name, [&](uint32_t address, const unsigned char *data, size_t n) {
    records.Data(address, data, n);
    flush();
  });
  records.End(withEntry, run.machineEntry);
  flush();
}

bool SpectrumTape() { return run.tapfilename[0] || run.tzxfilename[0]; }

// Whether a file of this run uses the start address.
bool EntryUsed() {
  bool used = (SpectrumTape() && run.taploader) || run.snafilename[0] || run.z80filename[0] || run.hexfilename[0] ||
              run.srecfilename[0];
  for (const BlockFormat &f : kBlockFormats) used = used || (f.name[0] && f.usesEntry);
  return used;
}

}  // namespace

void WarnIdleOptions() {
  struct Idle {
    bool given, idle;
    const char *why, *option;
  };
  const Idle idle[] = {
      {run.taploader != 0, !SpectrumTape() && run.cdtfilename[0], "a CPC tape has no BASIC loader", run.loaderoption},
      {run.taploader != 0, !SpectrumTape() && !run.cdtfilename[0], "it needs --tap or --tzx", run.loaderoption},
      {run.tapenamegiven, !SpectrumTape() && !run.cdtfilename[0], "it needs --tap, --tzx or --cdt",
       run.tapenameoption},
      {run.snaspexpression != nullptr, !run.snafilename[0] && !run.z80filename[0], "it needs --sna or --z80",
       run.stackoption},
      {run.entryexpression != nullptr, !EntryUsed(),
       "it needs --sna, --z80, --hex, --srec, --cdt, --amsdos, --msx or --loader with a Spectrum tape", "--entry"},
  };
  char message[160];
  for (const Idle &i : idle) {
    if (!i.given || !i.idle) continue;
    snprintf(message, sizeof message, "Option without effect (%s)", i.why);
    Warning(message, i.option);
  }
}

void PrepareMachineFiles() {
  if (!run.loadtracking || run.ErrorCount) return;
  FlushLoads();
  // a byte the spool could not keep loses the tape or S-records
  if (run.spoolFailed) WriteError(run.tapfilename[0] ? run.tapfilename : run.tzxfilename[0] ? run.tzxfilename : run.srecfilename);
  uint32_t entry = run.loadMemory.first;
  if (run.entryexpression && EntryUsed() && !EvaluateOption("--entry", run.entryexpression, entry)) return;
  run.machineEntry = entry;
  if (SpectrumTape()) PrepareTape(entry);
  if (run.snafilename[0] || run.z80filename[0]) PrepareSnapshot(entry);
  if (run.hexfilename[0]) PrepareHex(run.entryexpression != nullptr, entry);
  if (run.srecfilename[0]) run.machineFiles.push_back({"S-record file", run.srecfilename, {}, WriteSRecords});
  for (const BlockFormat &f : kBlockFormats)
    if (f.name[0]) PrepareBlockFile(f, entry);
}

// Records of a run as it grows: up to 16 bytes, none across a 64 KiB
// boundary.
void StreamHex(uint32_t address, const unsigned char *data, uint32_t n) {
  HexStream &h = run.hexStream;
  if (h.recordLength && address != h.recordAddress + h.recordLength) EndHexRecord();
  for (uint32_t i = 0; i < n; ++i) {
    if (!h.recordLength) h.recordAddress = address + i;
    h.record[h.recordLength++] = data[i];
    if (h.recordLength == 16 || ((h.recordAddress + h.recordLength) & 0xFFFF) == 0) EndHexRecord();
  }
}

void WriteMachineFiles() {
  if (run.ErrorCount) return;
  if (run.hexStream.on) {
    WriteHexText();
    FILE *const f = run.hexStream.file;
    run.hexStream.file = nullptr;
    if (f) CloseOutputFile(f, run.hexfilename);
  }
  for (const MachineFile &f : run.machineFiles) {
    if (!f.write) {
      WriteOutputFile(f.role, f.name, f.data.data(), f.data.size());
      continue;
    }
    FILE *const out = OpenOutputFile(f.role, f.name, false);
    f.write(out, f.name);
    CloseOutputFile(out, f.name);
  }
}
