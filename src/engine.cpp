// The pass driver and the engine's entry: one assembly per call, from a
// fresh run object to the records handed back.
#include "engine.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include "directives.h"
#include "index.h"
#include "io.h"
#include "loose.h"
#include "parser.h"
#include "platform.h"
#include "reader.h"
#include "run.h"
#include "tables.h"
#include "z80.h"
#include "diagnostics.h"
#include "emission.h"
#include "listing.h"
#include "machine.h"

namespace {

const size_t kNameLimit = kFileNameSize - 1;

// As if "define NAME TEXT" stood before the first line of the source; the
// define table is emptied before each pass, so each pass applies them anew.
void ApplyCommandLineDefines() {
  for (const CStringList *d = run.cmdlinedefines; d; d = d->next) {
    char name[kFileNameSize];
    CopyBounded(name, d->string, sizeof name);
    char *const equals = strchr(name, '=');
    if (equals) *equals = 0;
    const char *const value = strchr(d->string, '=');
    run.DefineTable.add(name, value ? value + 1 : "");
  }
}

// A name the caller gave that does not fit its buffer ends the run.
void CopyName(char *dst, const std::string &src) {
  if (src.size() > kNameLimit) {
    Message("File name too long: ", src.c_str());
    ExitAssembler(1);
  }
  memcpy(dst, src.c_str(), src.size() + 1);
}

// SourceFile's file-name part (after the last separator) and where its
// name ends: at the first "." there, so directories with dots in them are
// left alone.
const char *SourceNamePart(size_t &keep) {
  const char *namePart = platform::BaseName(run.sourcefilename);
  const char *dot = strchr(namePart, '.');
  keep = dot ? (size_t)(dot - run.sourcefilename) : strlen(run.sourcefilename);
  return namePart;
}

// SourceFile with its extension replaced.
void DeriveName(char *dst, const char *extension) {
  size_t keep;
  SourceNamePart(keep);
  if (keep + strlen(extension) > kNameLimit) {
    Message("File name too long: ", run.sourcefilename);
    ExitAssembler(1);
  }
  memcpy(dst, run.sourcefilename, keep);
  strcpy(dst + keep, extension);
}

// The tape name by default: the source's base name (the tape headers keep
// 10 characters of it).
void DeriveTapeName() {
  size_t keep;
  const char *namePart = SourceNamePart(keep);
  const size_t start = (size_t)(namePart - run.sourcefilename);
  memcpy(run.tapname, namePart, keep - start);
  run.tapname[keep - start] = 0;
}

// -D in the order given; a later one of the same name replaces the earlier.
void AddCommandLineDefine(const std::string &text) {
  const size_t length = text.find('=') == std::string::npos ? text.size() : text.find('=');
  CStringList **tail = &run.cmdlinedefines;
  while (*tail) {
    const char *const old = (*tail)->string;
    if (!strncmp(old, text.c_str(), length) && (!old[length] || old[length] == '=')) {
      CStringList *const gone = *tail;
      *tail = gone->next;
      gone->next = nullptr;
      FreeStringList(gone);
    } else {
      tail = &(*tail)->next;
    }
  }
  *tail = new CStringList(text.c_str(), nullptr);
}

// What a machine file is built from: the load runs (their bytes kept in
// the spool), a 64 KiB memory, or the HEX stream written as bytes load.
enum class LoadsFrom { kRuns, kMemory, kHexStream };

// The machine files, each a file name of the options and of the run, in the
// order the output names are checked.
struct MachineOutput {
  const char *role;
  char (Settings::*name)[kFileNameSize];
  std::string korvan::Options::*option;
  LoadsFrom from;
};
const MachineOutput kMachineOutputs[] = {
    {"tape file", &Settings::tapfilename, &korvan::Options::tapFile, LoadsFrom::kRuns},
    {"snapshot", &Settings::snafilename, &korvan::Options::snaFile, LoadsFrom::kMemory},
    {"HEX file", &Settings::hexfilename, &korvan::Options::hexFile, LoadsFrom::kHexStream},
    {"TZX file", &Settings::tzxfilename, &korvan::Options::tzxFile, LoadsFrom::kRuns},
    {"CPC tape", &Settings::cdtfilename, &korvan::Options::cdtFile, LoadsFrom::kMemory},
    {"AMSDOS file", &Settings::amsdosfilename, &korvan::Options::amsdosFile, LoadsFrom::kMemory},
    {"+3DOS file", &Settings::plus3dosfilename, &korvan::Options::plus3dosFile, LoadsFrom::kMemory},
    {"MSX file", &Settings::msxfilename, &korvan::Options::msxFile, LoadsFrom::kMemory},
    {"Z80 snapshot", &Settings::z80filename, &korvan::Options::z80File, LoadsFrom::kMemory},
    {"S-record file", &Settings::srecfilename, &korvan::Options::srecFile, LoadsFrom::kRuns},
};

// Whether a machine file is asked for that is built from `from`.
bool MachineFilesWanted(LoadsFrom from) {
  for (const MachineOutput &m : kMachineOutputs)
    if ((run.*m.name)[0] && m.from == from) return true;
  return false;
}

// The caller's options as the units read them, with the names derived from
// the source where none is given.
void ApplyOptions(const korvan::Options &o) {
  CopyName(run.sourcefilename, o.source);
  CopyName(run.destfilename, o.image);
  CopyName(run.listfilename, o.listing);
  CopyName(run.expfilename, o.exportFile);
  CopyName(run.symfilename, o.symbolFileName.empty() ? o.exportFile : o.symbolFileName);
  if (!o.exportFileName.empty()) CopyName(run.expfilename, o.exportFileName);
  CopyName(run.depfilename, o.depsFile);
  CopyName(run.tapname, o.tapName);
  for (const MachineOutput &m : kMachineOutputs) CopyName(run.*m.name, o.*m.option);
  run.stackoption = o.stackOption.c_str();
  run.loaderoption = o.loaderOption.c_str();
  run.tapenameoption = o.tapeNameOption.c_str();
  run.tapenamegiven = !o.tapName.empty();
  run.maxerrors = o.maxErrors;
  for (const std::string &a : o.ignoredArguments)
    run.ignoredarguments += (run.ignoredarguments.empty() ? "" : " ") + a;
  run.listfile = o.writeListing;
  run.labellisting = o.labelTable;
  run.symfile = o.symbolFile || !o.symbolFileName.empty();
  run.taploader = o.tapLoader;
  run.cyclelisting = o.cycles;
  run.wantcycles = o.cycles || o.symbolIndex;
  run.keepbytes = o.writeListing || o.symbolIndex;
  run.gnuformat = o.gnuFormat;
  run.echo = o.echo;
  run.keepDiagnostics = o.keepDiagnostics;
  run.entryexpression = o.entry.empty() ? nullptr : o.entry.c_str();
  run.snaspexpression = o.snaSp.empty() ? nullptr : o.snaSp.c_str();
  for (const std::string &dir : o.includeDirs) run.dirlstp = new CStringList(dir.c_str(), run.dirlstp);
  for (const std::string &d : o.defines) AddCommandLineDefine(d);
  for (const std::string &w : o.warnings) SetWarningOption(w.c_str());
  if (!o.cpu.empty()) {
    run.cpuvariant = CpuByName(o.cpu.c_str());
    if (run.cpuvariant == kCpuUnset) {
      Message("Unknown CPU: ", o.cpu.c_str());
      ExitAssembler(1);
    }
  }
}

// The outputs named on the command line are refused before anything is
// written when they would be the source or each other (the listing is open
// by now and takes part in the check). A source named like its own image
// (x.bin, as in "korvan prog.bin prog.asm" with the names swapped) is an
// image given as source: its target may well be the real source.
void CheckOutputNames(bool destGiven) {
  struct NamedOutput {
    const char *role;
    const char *name;
    bool written;
  };
  NamedOutput outputs[4 + std::size(kMachineOutputs)] = {
      {"image", run.destfilename, true},
      {"listing", run.listfilename, !run.listfile && run.labellisting},  // -q -l: opened at the end
      {"symbol file", run.symfilename, run.symfile != 0},
      {"dependency file", run.depfilename, run.depfilename[0] != 0},
  };
  NamedOutput *next = outputs + 4;
  for (const MachineOutput &m : kMachineOutputs) *next++ = {m.role, run.*m.name, (run.*m.name)[0] != 0};
  char clash[2 * kFileNameSize + 80];
  for (const NamedOutput &a : outputs) {
    if (!a.written) continue;
    CheckOutputName(a.role, a.name);
    for (const NamedOutput *b = &a + 1; b < std::end(outputs); ++b)
      if (b->written && SameOutput(a.name, b->name)) {
        snprintf(clash, sizeof clash, "Output file is used twice: %s %s is also the %s", b->role, b->name, a.role);
        RefuseOutput(clash);
      }
  }
  char own[kFileNameSize];
  DeriveName(own, ".bin");
  if (destGiven && !strcmp(own, run.sourcefilename)) {
    snprintf(clash, sizeof clash, "Source file is named like an image: %s", run.sourcefilename);
    RefuseOutput(clash);
  }
}

// ------------------------------------------------------ dependency file

// Names make cannot read back from a rule, however they are escaped: a line
// break or tab, ";" (a recipe follows), "=" (a variable), "|" (order-only
// prerequisites), "%" (a pattern), "lib(member)" (an archive member), and a
// backslash at the end (it would escape what follows).
bool MakeCannotHold(const char *name) {
  const size_t n = strlen(name);
  if (strpbrk(name, "\n\r\t;=|%")) return true;
  if (n && name[n - 1] == '\\') return true;
  return n && name[n - 1] == ')' && strchr(name, '(');
}

// Blanks, "#", ":" and the wildcard characters take a backslash (and the
// backslashes right before them are doubled); "$" is doubled. A drive
// ("C:" on Windows) is written as it is: GNU make for Windows reads it so.
void AppendMakeName(std::string &out, const char *name) {
  const size_t drive = platform::DriveLength(name);
  out.append(name, drive);
  size_t backslashes = 0;
  for (const char *p = name + drive; *p; ++p) {
    if (*p == '$') {
      out += "$$";
    } else if (strchr(" #:*?[]", *p)) {
      out.append(backslashes + 1, '\\');
      out += *p;
    } else {
      out += *p;
    }
    backslashes = *p == '\\' ? backslashes + 1 : 0;
  }
}

// "TARGET: SOURCE FILES..." (every file read, in the order first read),
// then an empty rule for each file but the source, so that make does not
// stop when one of them is deleted. False, with a message, when a name
// cannot be written in a make rule.
bool WriteDependencyFile(const char *target) {
  const char *bad = MakeCannotHold(target) ? target : nullptr;
  for (int f = 0; !bad && f < InputFileCount(); ++f)
    if (MakeCannotHold(InputFilePath(f))) bad = InputFilePath(f);
  if (bad) {
    Message("File name not usable in a make rule: ", bad);
    return false;
  }
  std::string rules;
  AppendMakeName(rules, target);
  rules += ':';
  for (int f = 0; f < InputFileCount(); ++f) {
    rules += ' ';
    AppendMakeName(rules, InputFilePath(f));
  }
  rules += '\n';
  for (int f = 1; f < InputFileCount(); ++f) {
    rules += '\n';
    AppendMakeName(rules, InputFilePath(f));
    rules += ":\n";
  }
  WriteOutputFile("dependency file", run.depfilename, rules.data(), rules.size());
  return true;
}

int DigitsFor(uint32_t n) {
  int w = 1;
  for (uint32_t limit = 9; w < 7 && n > limit; limit = limit * 10 + 9) ++w;
  return w;
}

// The keyword tables are built once for the process.
void BuildKeywordTables() {
  static std::once_flag built;
  std::call_once(built, Initpi);
}

// Whether console text was lost (stdout or stderr on a full device, a
// closed pipe whose signal is ignored); said once on stderr, which is all
// that may still work.
bool ConsoleFailed() {
  if (!run.echo || run.consoleLost) return run.consoleLost;
  const bool out = fflush(stdout) != 0 || ferror(stdout);
  const bool err = fflush(stderr) != 0 || ferror(stderr);
  if (out) fprintf(stderr, "Write error on the console: standard output\n");
  if (err) fprintf(stderr, "Write error on the console: standard error\n");
  run.consoleLost = out || err;
  return run.consoleLost;
}

// Where the bytes of pass 2 go for the machine files; none are followed
// when no machine file is asked for.
void PlanLoads() {
  run.keepRuns = MachineFilesWanted(LoadsFrom::kRuns);
  run.hexStream.on = MachineFilesWanted(LoadsFrom::kHexStream);
  LoadMemory &m = run.loadMemory;
  m.on = MachineFilesWanted(LoadsFrom::kMemory);
  run.loadtracking = run.keepRuns || run.hexStream.on || m.on;
  if (!m.on) return;
  m.bytes.assign(0x10000, 0);
  m.written.assign(0x10000, 0);
}

// Every output complete: all of them replace their old files at once; lost
// console text fails the run first.
void CommitRun() {
  if (ConsoleFailed()) {
    ++run.ErrorCount;
    return;
  }
  const char *failed = CommitOutputs({});
  if (!failed) return;
  Message("Write error (disk full?): ", failed);
  ++run.ErrorCount;
}

// A failed run commits the listing (it holds the run's messages) and the
// symbol file, which is written also when errors occurred; no other output.
void CommitListingOnly() {
  const char *failed = CommitOutputs(FailedRunOutputs());
  if (failed) Message("Write error (disk full?): ", failed);
}

// Both passes and the outputs; the exit status.
int Passes(bool destGiven, std::string &imageName) {
  if (!run.destfilename[0]) DeriveName(run.destfilename, ".bin");
  if (!run.listfilename[0]) DeriveName(run.listfilename, ".lst");
  if (!run.expfilename[0]) DeriveName(run.expfilename, ".exp");
  if (!run.symfilename[0]) DeriveName(run.symfilename, ".sym");
  if (!run.tapname[0]) DeriveTapeName();

  imageName = run.destfilename;  // OUTPUT may switch destfilename
  if (run.echo) printf("Assembling file:  %s\n", run.sourcefilename);
  WarnIdleOptions();
  if (!run.ignoredarguments.empty())
    Warning("Arguments ignored (a fifth file name and all after it)", run.ignoredarguments.c_str());
  CheckSource(run.sourcefilename);
  CheckCpuOptions();

  InitPass(1);
  OpenList();
  CheckOutputNames(destGiven);
  OpenFile(run.sourcefilename);
  CheckPlannedImages();

  InitPass(2);
  PlanLoads();
  OpenDest();
  OpenFile(run.sourcefilename);
  WarnOpenComment();
  PrepareMachineFiles();

  if (run.labellisting) run.LabelTable.dump();
  Close();
  EndDest();
  WriteMachineFiles();
  if (run.symfile) run.LabelTable.dumpsym();
  if (run.depfilename[0] && !run.ErrorCount && !WriteDependencyFile(imageName.c_str())) ++run.ErrorCount;
  if (!run.ErrorCount) CommitRun();

  ReportHiddenErrors();
  if (run.echo) {
    printf("Errors: %d\tWarnings: %d\tLines: %lu\n", run.ErrorCount, run.WarningCount,
           (unsigned long)run.CurrentGlobalLine);
    fflush(stdout);
  }
  if (run.ErrorCount) {
    CommitListingOnly();
    if (PathExists(run.destfilename) && DeleteImage(run.destfilename))
      Message("Error deleting file: ", run.destfilename);
  } else if (!run.WarningCount && run.echo) {
    printf("Sussesfully compiling!\n\n");
  }
  const bool lost = ConsoleFailed();  // the summary too
  return run.ErrorCount || lost ? 1 : 0;
}

// The records of the run, copied out before it ends.
void CollectResult(korvan::Result &r) {
  r.errors = run.ErrorCount;
  r.warnings = run.WarningCount;
  r.lines = run.CurrentGlobalLine;
  r.diagnostics = std::move(run.records);
  r.filesRead.assign(run.inputFiles.begin(), run.inputFiles.end());
  if (run.index) r.symbols = run.index->Take();
}

bool assembling = false;  // one assembly at a time

}  // namespace

void InitPass(int p) {
  run.reglenwidth = DigitsFor(run.maxlin);
  run.ModuleName = nullptr;
  run.vorlabp = const_cast<char *>("_");
  run.macrolabp = nullptr;
  run.listmacro = 0;
  run.pass = p;
  run.AddressOfMAP = 0;
  run.CurAddress = 0;
  run.addressSet = false;
  run.loaddelta = 0;
  run.IsRunning = 1;
  run.CurrentLocalLine = 0;
  run.CurrentGlobalLine = 0;
  run.eadres = 0;
  run.epadres = 0;
  run.macronummer = 0;
  run.lijst = 0;
  run.comlin = 0;
  FreeStringList(run.ModuleList);
  run.ModuleList = nullptr;
  run.StructureTable.init();
  run.MacroTable.init();
  run.DefineTable.init();
  run.MacroDefineTable.init();
  ApplyCommandLineDefines();
  InitCpuPass();
  if (run.index) run.index->StartPass(p);
}

namespace korvan {

bool IsErrorFormat(const char *name) { return !strcmp(name, "gnu") || !strcmp(name, "korvan"); }

// Read without the run's name buffers: the command line asks before any
// assembly runs.
bool IsDefineName(const char *name) {
  const size_t n = IdLength(name);
  return n && n < kLineSize && !name[n];
}

Result Assemble(const Options &options, SourceProvider *provider, OutputSink *sink) {
  if (assembling) throw std::logic_error("korvan: an assembly is already running in this process");
  struct Busy {
    Busy() { assembling = true; }
    ~Busy() {
      EndRun();
      assembling = false;
    }
  } busy;
  std::unique_ptr<SourceProvider> disk;
  if (!provider) {
    disk = MakeDiskProvider();
    provider = disk.get();
  }
  std::unique_ptr<OutputSink> none;
  if (!sink) {
    none = MakeNullSink();
    sink = none.get();
  }
  BuildKeywordTables();
  BeginRun();
  run.provider = provider;
  run.sink = sink;
  IndexBuilder index;
  if (options.symbolIndex) run.index = &index;
  Result r;
  try {
    ApplyOptions(options);
    GetCurrentDirectory(kPathSize, run.currentDirectory);
    run.huidigzoekpad = run.currentDirectory;
    r.status = Passes(options.imageGiven, r.imageName);
  } catch (const AssemblyEnd &end) {
    r.status = end.status;
    r.fatal = true;
    r.refused = end.refused;
  }
  CollectResult(r);
  return r;
}

}  // namespace korvan
