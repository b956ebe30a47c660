// Code emission, the image and the other output files, the export file.
#include "emission.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "index.h"
#include "io.h"
#include "listing.h"
#include "loose.h"
#include "machine.h"
#include "platform.h"
#include "run.h"

namespace {

inline void Record(int value) {
  if (run.nEB < (int)(sizeof(run.EB) / sizeof(run.EB[0]))) run.EB[run.nEB++] = value;
}

inline void PutDest(int value) {
  run.destbuf[run.desttel++] = (unsigned char)value;
  if (run.desttel == sizeof(run.destbuf)) WriteDest();
}

[[gnu::noinline]] void LoadList(uint32_t at, const int *list, int count) {
  unsigned char *to = LoadSpace(at, (uint32_t)count);
  for (int i = 0; i < count; ++i) to[i] = (unsigned char)list[i];
}

}  // namespace

// Load addresses for the machine files: the bytes of pass 2 in the order
// emitted. Only the emitted bytes count: SIZE padding and FPOS moves shape
// the raw image only. Each load is staged, then fed on at the next one to
// the memory, the HEX stream and the load runs, as the files ask.
namespace {

// The first load address, and the first ones outside 4000h-FFFFh and
// beyond FFFFh, in emission order (a load that starts inside and runs on
// past FFFFh is outside from 10000h).
void NoteLoad(uint32_t address, uint32_t n) {
  LoadMemory &m = run.loadMemory;
  if (!m.any) m.first = address;
  m.any = true;
  const bool beyond = (uint64_t)address + n > 0x10000;
  const uint32_t at = address > 0xFFFF ? address : 0x10000;
  if (!m.outsideRam && (address < 0x4000 || beyond)) {
    m.outsideRam = true;
    m.firstOutsideRam = address < 0x4000 ? address : at;
  }
  if (!m.beyond && beyond) {
    m.beyond = true;
    m.firstBeyond = at;
  }
}

// Bytes loaded into the 64 KiB memory; those beyond it are dropped (the
// files of the memory report them).
void LoadIntoMemory(uint32_t address, const unsigned char *data, uint32_t n) {
  if ((uint64_t)address + n > 0x10000) return;
  memcpy(run.loadMemory.bytes.data() + address, data, n);
  memset(run.loadMemory.written.data() + address, 1, n);
}

// Bytes onto the load runs: a new run where they do not follow the last.
void KeepRun(uint32_t address, const unsigned char *data, uint32_t n) {
  std::vector<LoadRun> &runs = run.loadRuns;
  if (runs.empty() || runs.back().address + runs.back().length != address || runs.back().length > UINT32_MAX - n)
    runs.push_back({address, 0});
  runs.back().length += n;
  if (!run.spoolFailed && !run.loadSpool.Append(data, n)) run.spoolFailed = true;
}

}  // namespace

void FlushLoads() {
  LoadMemory &m = run.loadMemory;
  const uint32_t n = m.stagedLength;
  if (!n) return;
  m.stagedLength = 0;
  if (m.on) LoadIntoMemory(m.stagedAddress, m.staged.data(), n);
  if (run.hexStream.on) StreamHex(m.stagedAddress, m.staged.data(), n);
  if (run.keepRuns) KeepRun(m.stagedAddress, m.staged.data(), n);
}

// Room for a load, filled by the caller and fed on at the next one.
[[gnu::noinline]] unsigned char *LoadSpace(uint32_t at, uint32_t n) {
  FlushLoads();
  const uint32_t address = at + run.loaddelta;
  NoteLoad(address, n);
  LoadMemory &m = run.loadMemory;
  if (m.staged.size() < n) m.staged.resize(n);
  m.stagedAddress = address;
  m.stagedLength = n;
  return m.staged.data();
}

namespace {

// The kind of an output as "cannot open ..." names it.
const char *OpeningRole(const char *role) {
  static const char *const kNames[][2] = {{"image", "output file"}, {"listing", "listing file"}};
  for (const auto &n : kNames)
    if (!strcmp(role, n[0])) return n[1];
  return role;
}

}  // namespace

void CheckOutputName(const char *role, const char *name) {
  const char *clash = OutputClash(role, name);
  if (clash) RefuseOutput(clash);
}

FILE *OpenOutputFile(const char *role, const char *name, bool keep) {
  CheckOutputName(role, name);
  FILE *f = OpenOutput(role, name, keep);
  if (f) return f;
  if (platform::IsWriteFailure(errno)) WriteError(name);
  ErrorOpeningFile(OpeningRole(role), name);
}

void CloseOutputFile(FILE *f, const char *name) {
  if (!FinishOutput(f)) WriteError(name);
}

[[noreturn]] void ErrorOpeningFile(const char *role, const char *name) { OpeningFailed(FilePlace(), role, name); }

namespace {

// The low bytes of n values; instructions take one to four.
inline void CopyLowBytes(unsigned char *to, const int *list, int n) {
  switch (n) {
    case 4: to[3] = (unsigned char)list[3]; [[fallthrough]];
    case 3: to[2] = (unsigned char)list[2]; [[fallthrough]];
    case 2: to[1] = (unsigned char)list[1]; [[fallthrough]];
    case 1: to[0] = (unsigned char)list[0]; break;
    default:
      for (int i = 0; i < n; ++i) to[i] = (unsigned char)list[i];
  }
}

// The bytes of one emission at `at` in pass 2: into the load record, the
// image through the output buffer, and the listing's byte list, which keeps
// what it has room for (it serves the listing only).
void PutBytes(uint32_t at, const int *list, int count) {
  if (run.loadtracking) LoadList(at, list, count);
  int done = 0;
  do {  // count is at least 1; most emissions fit at once
    const int room = (int)(sizeof(run.destbuf) - run.desttel);
    const int n = count - done < room ? count - done : room;
    CopyLowBytes(run.destbuf + run.desttel, list + done, n);
    run.desttel += (uint32_t)n;
    done += n;
    if (run.desttel == sizeof(run.destbuf)) WriteDest();
  } while (done < count);
  if (!run.keepbytes) return;
  const int room = (int)(sizeof(run.EB) / sizeof(run.EB[0])) - run.nEB;
  const int keep = count < room ? count : room;
  for (int i = 0; i < keep; ++i) run.EB[run.nEB + i] = list[i];
  run.nEB += keep;
}

}  // namespace

void emit(int value) {
  if (run.pass == 2) PutBytes(run.CurAddress, &value, 1);  // pass 1 lists nothing, so it needs no byte list either
  ++run.CurAddress;
}

void EmitByte(int value) {
  run.eadres = (int32_t)run.CurAddress;
  emit(value);
}

void EmitBytes(const int *list) {
  int count = 0;
  while (list[count] != -1) ++count;
  EmitByteList(list, count);
}

void EmitByteList(const int *list, int count) {
  run.eadres = (int32_t)run.CurAddress;
  if (!count) {
    Error("Illegal instruction", run.line, kErrorOnce);
    *run.lp = 0;
    return;
  }
  run.CurAddress += (uint32_t)count;
  if (run.pass == 2) PutBytes((uint32_t)run.eadres, list, count);  // pass 1 only counts
}

void EmitWords(const int *list) {
  run.eadres = (int32_t)run.CurAddress;
  for (; *list != -1; ++list) {
    emit(*list % 256);
    emit(*list / 256);
  }
}

void EmitBlock(uint32_t value, uint32_t count) {
  run.eadres = (int32_t)run.CurAddress;
  if (count) Record((int)value);
  if (run.pass == 2 && run.loadtracking) {
    // Recorded as the image is written, so that a block too large for the
    // disk ends the run before it fills the memory.
    for (uint32_t done = 0, n; done < count; done += n) {
      n = std::min(count - done, (uint32_t)sizeof(run.destbuf));
      memset(LoadSpace(run.CurAddress + done, n), (unsigned char)value, n);
      for (uint32_t i = 0; i < n; ++i) PutDest((int)value);
    }
  } else if (run.pass == 2) {
    for (uint32_t i = 0; i < count; ++i) PutDest((int)value);
  }
  run.CurAddress += count;
}

void WarnAddressWrap() {
  const uint32_t start = run.statementAddress, end = run.CurAddress;
  if (run.addressSet) {
    run.addressSet = false;
    return;
  }
  if (start > 0xFFFF || end <= 0x10000 || run.wrapWarnedLine == run.CurrentGlobalLine) return;
  run.wrapWarnedLine = run.CurrentGlobalLine;
  char message[128];
  snprintf(message, sizeof message, "Address counter passes FFFFh (%04Xh to %05Xh): a Z80 address wraps to 0000h",
           (unsigned)start, (unsigned)(end - 1));
  Warning(message, nullptr);
}

void WriteDest() {
  if (!run.desttel) return;
  run.destlen += run.desttel;
  const size_t written = run.output ? fwrite(run.destbuf, 1, run.desttel, run.output) : 0;
  if (written != run.desttel) WriteError(run.destfilename);
  run.desttel = 0;
}

void OpenDest(int mode) {
  run.destlen = 0;
  // With a mode the image starts from the file of its name, or from the
  // one finished under it earlier in the run; from nothing where neither is.
  run.output = OpenOutputFile("image", run.destfilename, mode != 0);
  setvbuf(run.output, nullptr, _IONBF, 0);  // destbuf is the buffer: one write per flush
  run.destopen = 1;
  if (mode && fseek(run.output, 0, mode == 1 ? SEEK_SET : SEEK_END)) Error("File seek error (OUTPUT)", nullptr, kFatal);
}

namespace {

// The OUTPUT names of pass 1, each once (a handful per source).
std::vector<std::string> &PlannedImages() { return run.plannedImages; }

}  // namespace

void PlanImage(const char *name) {
  CheckOutputName("image", name);
  std::vector<std::string> &names = PlannedImages();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

void CheckPlannedImages() {
  for (const std::string &name : PlannedImages()) CheckOutputName("image", name.c_str());
}

void NewDest(const char *newfilename, int mode) {
  CheckOutputName("image", newfilename);  // before the current file is completed
  CloseDest();
  snprintf(run.destfilename, sizeof(run.destfilename), "%s", newfilename);
  OpenDest(mode);
}

void SeekDest(long offset, int whence) {
  WriteDest();
  if (!run.output || fseek(run.output, offset, whence ? SEEK_CUR : SEEK_SET)) Error("File seek error (FORG)", nullptr, kFatal);
}

namespace {

void FinishDest() {
  WriteDest();
  if (!run.output) return;
  if (run.size != -1) {
    if (run.destlen > (uint32_t)run.size) {
      Error("File exceeds 'size'", nullptr, kErrorPass2);
    } else {
      uint32_t pad = (uint32_t)run.size - run.destlen;
      while (pad--) PutDest(0);
      WriteDest();
    }
  }
}

void CommitDest() {
  if (!run.output) return;
  FILE *const f = run.output;
  run.output = nullptr;
  // destopen stays set for the message, so that a failed file is deleted
  if (!FinishOutput(f)) WriteError(run.destfilename);
  run.destopen = 0;
}

}  // namespace

void EndDest() {
  if (!run.ErrorCount) {
    CommitDest();
    run.destDone = true;
    return;
  }
  if (run.output) DiscardOutput(run.output);
  run.output = nullptr;
  run.destopen = 0;
}

void CloseDest() {
  FinishDest();
  CommitDest();
}

void CommitListingAlone() {
  if (run.output) DiscardOutput(run.output);
  run.output = nullptr;
  run.destopen = 0;
  CloseList();
  const char *failed = CommitOutputs({"listing"});
  if (failed) Message("Write error (disk full?): ", failed);
}

void FailOutputs() {
  // A run that failed leaves no image under the target name, older or
  // newer: after a fatal error in pass 1 too, so that make builds it again.
  // In pass 2, an OUTPUT file that could not even be opened keeps its file.
  const bool imageBegun = run.pass == 2 ? run.destopen || run.destDone : run.pass == 1;
  CommitListingAlone();
  if (imageBegun && PathExists(run.destfilename)) DeleteImage(run.destfilename);
}

void Close() {
  FinishDest();
  if (run.expfp) {
    FILE *const f = run.expfp;
    run.expfp = nullptr;
    CloseOutputFile(f, run.expfilename);
  }
  if (run.listfile) CloseList();
}

namespace {

// Reads exactly `count` bytes in blocks, handing each block to use(bytes,
// n); a read error or a short file is fatal.
template <class Use>
void ReadBlocks(korvan::SourceStream &f, int count, const char *shortMessage, const char *name, Use use) {
  char block[8192];
  while (count > 0) {
    const size_t want = count < (int)sizeof(block) ? (size_t)count : sizeof(block);
    size_t got = 0;
    if (!f.Read(block, want, got)) Error("Read error", name, kFatal);
    if (got < want) Error(shortMessage, name, kFatal);
    use(reinterpret_cast<const unsigned char *>(block), got);
    count -= (int)got;
  }
}

}  // namespace

void BinIncFile(const char *fname, int offset, int length) {
  FoundPath path(getpath(fname, nullptr));
  const char *shown = fname[0] == '<' ? fname + 1 : fname;
  // Only a regular file has an end to copy up to (/dev/zero has none).
  if (IsSpecialFile(path.text)) Error("Read error", shown, kFatal);
  std::unique_ptr<korvan::SourceStream> bif = run.provider->Open(path.text);
  if (!bif) ErrorOpeningFile("binary file", shown);
  const char *const kept = NoteInputFile(path.text, true);
  if (run.index) NoteFileUse(korvan::SymbolKind::kBinary, kept, StatementPlace(shown, strlen(shown)));
  const char *clash = OpenOutputAt(path.text);
  if (clash) RefuseOutput(clash);
  char chunk[8192];
  if (offset > 0) ReadBlocks(*bif, offset, "Offset beyond filelength", shown, [](const unsigned char *, size_t) {});
  if (length > 0) {
    ReadBlocks(*bif, length, "Unexpected end of file", shown, [](const unsigned char *bytes, size_t got) {
      if (run.pass == 2) {
        if (run.loadtracking && got) memcpy(LoadSpace(run.CurAddress, (uint32_t)got), bytes, got);
        for (size_t i = 0; i < got; ++i) PutDest(bytes[i]);
      }
      run.CurAddress += (uint32_t)got;
    });
    return;
  }
  // The rest of the file as long as it is now, so that a file that grows
  // while it is read ends as well; read straight into the emptied destbuf.
  if (run.pass == 2) WriteDest();
  long left = bif->Remaining();
  size_t got;
  do {
    const size_t want = left >= 0 && left < (long)sizeof(chunk) ? (size_t)left : sizeof(chunk);
    got = 0;
    if (want && !bif->Read(run.pass == 2 ? reinterpret_cast<char *>(run.destbuf) : chunk, want, got))
      Error("Read error", shown, kFatal);
    if (run.pass == 2) {
      if (run.loadtracking && got) memcpy(LoadSpace(run.CurAddress, (uint32_t)got), run.destbuf, got);
      run.desttel = (uint32_t)got;
      WriteDest();
    }
    run.CurAddress += (uint32_t)got;
    if (left >= 0) left -= (long)got;
  } while (got == sizeof(chunk));
}

// ========================================================= whole outputs

void WriteOutputFile(const char *role, const char *name, const void *data, size_t size) {
  FILE *f = OpenOutputFile(role, name, false);
  if (fwrite(data, 1, size, f) != size) {
    DiscardOutput(f);
    WriteError(name);
  }
  CloseOutputFile(f, name);
}

// ================================================================ export

void WriteSymLine(FILE *f, const char *name, uint32_t value) {
  if (value <= 0xFFFF)
    fprintf(f, "%s\t\tequ\t#%04X\n", name, value);
  else
    fprintf(f, "%s\t\tequ\t#%08X\n", name, value);
}

void WriteExp(const char *name, uint32_t value) {
  if (!run.expfp) {
    run.expfp = OpenOutputFile("export file", run.expfilename, false);
  }
  WriteSymLine(run.expfp, name, value);
}
