// The state of one assembly. Every unit of the engine keeps what it changes
// during a run here, in one object that each assembly constructs afresh in
// a static slot and destroys when it ends: its members are then at fixed
// addresses, as globals would be, and nothing is left for the next run.
#ifndef KORVAN_RUN_H
#define KORVAN_RUN_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine.h"
#include "loose.h"
#include "spool.h"
#include "tables.h"

// A source line is at most kLineSize - 1 characters; the buffer has room for
// a block-wise scan past its end.
static const unsigned kLineSize = 1024;
static const unsigned kLinePad = 64;

struct ReadingContext;
struct OpenBlock;
struct SourceBuffer;
class IndexBuilder;

// Opt-in warnings (-W NAME, -Wall, -Wno-NAME, -Werror).
enum WarningKind { kWarnLabelKeyword, kWarnMixedCase, kWarnNameOperator, kWarnStringEscape, kWarnMacroHeader,
                  kWarnAddressWrap, kWarnKinds };

// What the caller asked for, as the units read it; set before the first
// pass. OUTPUT switches destfilename during the run.
struct Settings {
  char sourcefilename[kFileNameSize] = {}, destfilename[kFileNameSize] = {}, listfilename[kFileNameSize] = {},
       expfilename[kFileNameSize] = {}, symfilename[kFileNameSize] = {};
  int labellisting = 0, listfile = 1, symfile = 0;
  CStringList *dirlstp = nullptr;  // include directories, the last given first
  char depfilename[kFileNameSize] = {}, tapfilename[kFileNameSize] = {}, snafilename[kFileNameSize] = {},
       hexfilename[kFileNameSize] = {}, tapname[kFileNameSize] = {};
  // The machine files beyond TAP, SNA and HEX: --tzx, --cdt, --amsdos,
  // --plus3dos, --msx, --z80, --srec.
  char tzxfilename[kFileNameSize] = {}, cdtfilename[kFileNameSize] = {}, amsdosfilename[kFileNameSize] = {},
       plus3dosfilename[kFileNameSize] = {}, msxfilename[kFileNameSize] = {}, z80filename[kFileNameSize] = {},
       srecfilename[kFileNameSize] = {};
  const char *entryexpression = nullptr, *snaspexpression = nullptr;
  const char *stackoption = "--stack";  // the name the stack pointer's option was given by, for messages
  const char *loaderoption = "--loader", *tapenameoption = "--tape-name";  // the same for these
  bool tapenamegiven = false;
  int maxerrors = 0;  // --max-errors (0: no limit)
  std::string ignoredarguments;  // a fifth file name and what follows it, blank-separated
  int taploader = 0, cyclelisting = 0;
  int wantcycles = 0;   // the T-states of each statement, for --cycles or the symbol index
  int keepbytes = 1;    // the bytes of each statement, for the listing or the symbol index
  int cpuvariant = -1;  // --cpu (a CpuVariant), -1 when none was given
  CStringList *cmdlinedefines = nullptr;  // "NAME" or "NAME=TEXT", in the order given
  int gnuformat = 0;
  int warningsareerrors = 0;
  bool warningOn[kWarnKinds] = {};
  bool echo = true;  // messages and DISPLAY text to the console
  bool keepDiagnostics = true;
  korvan::SourceProvider *provider = nullptr;
  korvan::OutputSink *sink = nullptr;
  Settings() = default;
  ~Settings();
  Settings(const Settings &) = delete;
  Settings &operator=(const Settings &) = delete;
};

// Source reading and include nesting.
struct SourceState {
  char line[kLineSize + kLinePad] = {};
  std::unique_ptr<korvan::SourceStream> input;
  char filename[kFileNameSize] = {};
  uint32_t CurrentLocalLine = 0;
  int IncludeLevel = -1;
  uint32_t maxlin = 0;
  int IsRunning = 1;
  int lijst = 0;                    // 1 while recorded lines feed the readers
  CStringList *lijstp = nullptr;    // next recorded line
  CStringList *lijstend = nullptr;  // where the recorded lines end (null: at the list's end)
  const char *filepath = nullptr;   // the path the file being read was opened at
  ReadingContext *innermost = nullptr;
  OpenBlock *openBlocks = nullptr;
  SourceBuffer *source = nullptr;   // read-ahead of the file being read
  char *huidigzoekpad = nullptr;    // directory of the file being read
  char currentDirectory[kPathSize] = {};
};

// Messages.
struct DiagnosticsState {
  int ErrorCount = 0, WarningCount = 0;
  int hiddenErrors = 0;  // counted past --max-errors, not shown
  int PreviousErrorLine = -1;
  int skiperrors = 0;
  char eline[2048] = {};
  bool exiting = false;  // the run is ending over a fatal error
  std::vector<korvan::Diagnostic> records;
};

// Load addresses for the machine files: the bytes of pass 2 in the order
// emitted, in runs of consecutive load addresses (their bytes in the spool).
struct LoadRun {
  uint32_t address;  // load address of the first byte
  uint32_t length;
};

// The bytes of pass 2 as the machine files of one 64 KiB memory use them
// (snapshots, disc and block files): a Z80 address space and which of its
// bytes were loaded, whatever the amount emitted.
struct LoadMemory {
  bool on = false;
  std::vector<unsigned char> staged;  // the last load, fed on at the next (its caller fills it)
  uint32_t stagedAddress = 0, stagedLength = 0;
  std::vector<unsigned char> bytes;    // 64 KiB, the last byte loaded at each address
  std::vector<unsigned char> written;  // 1 where a byte was loaded
  bool any = false;
  uint32_t first = 0;  // address of the first byte loaded
  bool outsideRam = false;
  uint32_t firstOutsideRam = 0;  // the first load address outside 4000h-FFFFh, in emission order
  bool beyond = false;
  uint32_t firstBeyond = 0;  // the first load address beyond FFFFh, in emission order
};

// The HEX file written as pass 2 loads its bytes.
struct HexStream {
  bool on = false;
  FILE *file = nullptr;
  std::string text;  // records not yet written
  uint32_t upper = 0;  // the upper 16 address bits in force
  unsigned char record[16] = {};
  uint32_t recordAddress = 0, recordLength = 0;
};

// A machine file ready to write: its bytes, or a function that writes it
// piece by piece (a tape, whose size is that of the code).
struct MachineFile {
  const char *role;
  const char *name;
  std::vector<unsigned char> data;
  void (*write)(FILE *f, const char *name) = nullptr;
};

// Bytes of the load runs kept in memory; the rest go to a scratch file.
static const size_t kSpoolMemory = 1 << 20;

// Code emission and the output files.
struct EmissionState {
  uint32_t CurAddress = 0;
  int32_t eadres = 0, epadres = 0;
  int32_t EB[65536];  // bytes of the statement (not cleared: nEB counts them)
  int nEB = 0;
  int32_t size = -1;
  int destopen = 0;  // the binary image of pass 2 is open
  unsigned char destbuf[8192];
  uint32_t desttel = 0;
  uint32_t destlen = 0;
  FILE *output = nullptr;
  FILE *expfp = nullptr;
  bool destDone = false;  // the last image is complete under its name
  bool keepRuns = false;  // the load runs and their bytes are kept
  std::vector<LoadRun> loadRuns;
  Spool loadSpool{kSpoolMemory, OpenScratch};
  bool spoolFailed = false;  // a byte could not be kept
  LoadMemory loadMemory;
  HexStream hexStream;
  int loadtracking = 0;
  uint32_t loaddelta = 0;
  std::vector<std::string> plannedImages;  // OUTPUT names of pass 1, each once
  std::vector<MachineFile> machineFiles;
  std::vector<unsigned char> tapeLoader;  // the BASIC loader program of the tape, if any
  uint32_t machineEntry = 0;  // the start address of the machine files
  bool entryChecked = false, entryFits = true;  // --entry as a 16-bit address: reported once
  bool consoleLost = false;  // console text could not be written (reported)
  std::deque<korvan::InputFile> inputFiles;  // each path once: its text stays where it is
  std::vector<korvan::InputFile> inputList;  // the same, as the sink is shown them
  std::unordered_map<std::string, size_t> inputByPath;  // index in inputFiles
  std::string clash;                         // the text OutputClash hands out
};

// The listing.
struct ListingState {
  FILE *listfp = nullptr;
  char listBuffer[1 << 16];  // one block write per 64 KiB
  size_t listUsed = 0;
  int donotlist = 0;
  int listmacro = 0;
  int reglenwidth = 1;
  int cyclestaken = -1, cyclesnottaken = -1;  // --cycles: of the statement, -1 when none
  char pline[2048];
  // The line number last written, kept as digits that count up in place.
  uint32_t shownLine = 0;
  char shownDigits[16] = "0";
  int shownLength = 1;
};

// The statement being parsed.
struct StatementState {
  uint32_t overflows = 0;  // constants read as their low bits so far, in either pass (reported in pass 2)
  char sline[2048] = {};  // statement text after substitution
  char *lp = sline;       // statement cursor
  char *bp = sline;       // start of the statement word
  int comlin = 0;         // block comments open at the start of the line
  int comnxtlin = 0;      // block comments opened on this line, still open
  int replacedefineteller = 0;
  uint32_t CurrentGlobalLine = 0;
  int synerr = 1;
  int expressionDepth = 0;
  char rescanBuffer[2048];
  char commentFile[kFileNameSize] = {};  // where the block comment still open began
  uint32_t commentLine = 0;
  char savedSlines[kMaxMacroDepth][2048];  // one saved line per macro expansion in progress
  int safeDepth = 0;
  char structLabel[kLineSize];
  int cpc = ')';  // the partner of the bracket oparen opened last
  // With the symbol index on: for each character of sline after a
  // substitution, the columns [begin, end) of the line as read it came
  // from, valid on global line mapLine (0: none).
  uint16_t mapBegin[2048], mapEnd[2048], mapPrevBegin[2048], mapPrevEnd[2048];
  uint32_t mapLine = 0;
  static const int kNameBuffers = 8;
  char nameRing[kNameBuffers][kLineSize];  // names handed out by the scanner
  int nameNext = 0;
};

// Labels, defines, macros and structures.
struct SymbolState {
  CLabelTable LabelTable;
  CLocalLabelTable LocalLabelTable;
  CDefineTable DefineTable;
  CMacroDefineTable MacroDefineTable;
  CMacroTable MacroTable;
  CStructureTable StructureTable;
  char *ModuleName = nullptr;  // current module, or null
  char *vorlabp = nullptr;     // current global label
  char *macrolabp = nullptr;   // macro-local prefix of the innermost expansion, or null
  int IsLabelNotFound = 0;
  bool SkipLabelLookups = false;
  int macronummer = 0;
  char temp[kFullNameSize] = {};
  char *prevlab = nullptr;  // label of the structure member line being read
  std::unordered_set<std::string> duplicateLabels;  // defined twice in pass 1 (reported there)
  const char *resolvedName = nullptr;  // the last label reference found: resolvedLabel, or null
  char resolvedLabel[kFullNameSize];
  bool addressSet = false;  // ORG or a PHASE block moved the address counter in this statement
  uint32_t wrapWarnedLine = 0;  // the line whose wrap was warned (not again for the line of its macro call)
  uint32_t statementAddress = 0;  // where the statement began  // the full name a label reference found (kept with the index on)
  char *spareLabelName = nullptr;
  int macroDepth = 0;
  static const uint32_t kMaxInstanceBytes = 65536;
  int instanceBytes[kMaxInstanceBytes + 1];
  uint32_t structureItems = 0;
  char currentGlobal[80] = {};
  std::vector<std::string> prefixBuffers = std::vector<std::string>(kMaxMacroDepth + 1);  // macro-local prefixes by depth
  // Label names, cut one after the other from blocks that live for the run.
  std::vector<std::unique_ptr<char[]>> nameBlocks;
  char *nameBlock = nullptr;
  size_t nameLeft = 0;
  SymbolState() = default;
  ~SymbolState();
  SymbolState(const SymbolState &) = delete;
  SymbolState &operator=(const SymbolState &) = delete;
};

// Directive state.
// Values of AddressOfMAP saved by MAP, newest on top.
struct MapEntry {
  uint32_t val;
  MapEntry *next;
};
struct NestingBound {
  int depth;
  const int limit;
  const char *const message;
};
struct DirectiveState {
  uint32_t AddressOfMAP = 0;
  CStringList *ModuleList = nullptr;
  int phaseflag = 0;
  MapEntry *AddressList = nullptr;  // values of AddressOfMAP saved by MAP, newest on top
  char noText[1] = {0};
  NestingBound conditionals = {0, 1024, "Conditional nesting too deep"};
  NestingBound repeats = {0, 256, "Repeat nesting too deep"};
  NestingBound textareas = {0, 256, "Textarea nesting too deep"};
  std::deque<std::string> keptNames;  // module names, for the whole run
  // The CPU the current line is assembled for, and the one a CPU directive
  // chose in this pass (-1: none yet).
  int activecpu = 0;
  int directivecpu = -1;
  DirectiveState() = default;
  ~DirectiveState();
  DirectiveState(const DirectiveState &) = delete;
  DirectiveState &operator=(const DirectiveState &) = delete;
};

struct Run : Settings, SourceState, DiagnosticsState, EmissionState, ListingState, StatementState, SymbolState,
             DirectiveState {
  int pass = 0;
  IndexBuilder *index = nullptr;  // the symbol index, when asked for
  Run() = default;
  ~Run();
};

// The slot of the one assembly in progress. Its member is constructed by
// the engine's entry and destroyed when the assembly ends.
union RunSlot {
  constexpr RunSlot() : none() {}
  ~RunSlot() {}
  char none;
  Run state;
};
extern RunSlot runSlot;
// The run in progress, at a fixed address.
inline constexpr Run &run = runSlot.state;

// Constructs a fresh run in the slot (ending the one there, if any), and
// ends it. The engine's entry uses them; so do the unit tests.
void BeginRun();
void EndRun();
// A copy of `name` that lives as long as the run.
char *KeepName(const char *name);
// Resets what each pass starts from; `p` is the pass (1 or 2).
void InitPass(int p);

#endif
