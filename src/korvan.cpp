// Command line and pass driver.
#include "korvan.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "directives.h"
#include "io.h"
#include "loose.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"

char sourcefilename[kFileNameSize], destfilename[kFileNameSize], listfilename[kFileNameSize], expfilename[kFileNameSize], symfilename[kFileNameSize];
int labellisting = 0, listfile = 1, symfile = 0;
CStringList *dirlstp = nullptr;
char *huidigzoekpad = nullptr;
int pass = 0;
char depfilename[kFileNameSize], tapfilename[kFileNameSize], snafilename[kFileNameSize], hexfilename[kFileNameSize], tapname[kFileNameSize];
char tzxfilename[kFileNameSize], cdtfilename[kFileNameSize], amsdosfilename[kFileNameSize], plus3dosfilename[kFileNameSize], msxfilename[kFileNameSize], z80filename[kFileNameSize], srecfilename[kFileNameSize];
const char *entryexpression = nullptr, *snaspexpression = nullptr;
const char *stackoption = "--stack";
int taploader = 0, cyclelisting = 0;
CStringList *cmdlinedefines = nullptr;

namespace {

const char kVersion[] = "0.02";
char currentDirectory[kPathSize];
const size_t kNameLimit = sizeof(sourcefilename) - 1;

const char *const kUsage[] = {
    "Syntax:  KORVAN [options] SourceFile [TargetFile [ListFile [ExportFile]]]\n",
    "\nOptions:\n",
    "  -l        Label Table in listing\n",
    "  -s        Generate .SYM symbol file\n",
    "  -q        No listing\n",
    "  -i<path>  Includepath\n",
};

// The banner comes before any other output; --help and --version alone
// print only their own text.
void PrintBanner() {
  static bool printed = false;
  if (printed) return;
  printed = true;
  printf("Korvan Z80 Cross Assembler  Version %s\n\n", kVersion);
}

// Ends the run over a command line that cannot be carried out; nothing has
// been opened yet.
[[noreturn]] void CommandLineError(const char *message, const char *what) {
  PrintBanner();
  printf("%s%s\n", message, what);
  ExitAssembler(1);
}

// Refuses a name that does not fit its buffer instead of cutting it.
void CopyName(char *dst, const char *src) {
  if (strlen(src) > kNameLimit) CommandLineError("File name too long: ", src);
  strcpy(dst, src);
}

void AddIncludeDirectory(const char *dir) {
  if (strlen(dir) >= (size_t)kPathSize) CommandLineError("Include path too long: ", dir);
  dirlstp = new CStringList(dir, dirlstp);
}

// The NAME of "NAME" or "NAME=TEXT" must be one whole define name, as
// DEFINE reads it; a later -D of the same name replaces the earlier one.
void AddCommandLineDefine(const char *text) {
  if (strlen(text) > kNameLimit) CommandLineError("Define too long: ", text);
  char name[kFileNameSize];
  strcpy(name, text);
  char *const equals = strchr(name, '=');
  if (equals) *equals = 0;
  char *p = name;
  if (isblankchar(*p) || !getid(p) || *p) CommandLineError("Invalid define name: ", name);
  const size_t length = strlen(name);
  CStringList **tail = &cmdlinedefines;
  while (*tail) {
    const char *const old = (*tail)->string;
    if (!strncmp(old, name, length) && (!old[length] || old[length] == '='))
      *tail = (*tail)->next;
    else
      tail = &(*tail)->next;
  }
  *tail = new CStringList(text, nullptr);
}

// As if "define NAME TEXT" stood before the first line of the source; the
// define table is emptied before each pass, so each pass applies them anew.
void ApplyCommandLineDefines() {
  for (const CStringList *d = cmdlinedefines; d; d = d->next) {
    char name[kFileNameSize];
    CopyBounded(name, d->string, sizeof name);
    char *const equals = strchr(name, '=');
    if (equals) *equals = 0;
    const char *const value = strchr(d->string, '=');
    DefineTable.add(name, value ? value + 1 : "");
  }
}

bool helpWanted = false, versionWanted = false, outputGiven = false;

// One option of the table: its letter (matched in either case, bundled
// after one '-'), its long name (after "--"), whether it takes a value,
// and what it does with it. kValueOrEmpty: as kValue, but a letter with
// nothing after it at the very end of the command line has an empty value
// (so "korvan prog.asm -i" adds the empty directory, as it always did).
enum class Arg { kNone, kValue, kValueOrEmpty };
struct Option {
  char letter;
  const char *name;
  Arg arg;
  void (*apply)(const char *value);
  const char *synopsis;
  const char *help;
};

const Option kOptions[] = {
    {'h', "help", Arg::kNone, [](const char *) { helpWanted = true; }, "-h, --help", "print this help and exit"},
    {'v', "version", Arg::kNone, [](const char *) { versionWanted = true; }, "-V, --version", "print the version and exit"},
    {'l', nullptr, Arg::kNone, [](const char *) { labellisting = 1; }, "-l", "append the label table to the listing"},
    {'s', nullptr, Arg::kNone, [](const char *) { symfile = 1; }, "-s", "write the symbol file of all labels"},
    {'q', nullptr, Arg::kNone, [](const char *) { listfile = 0; }, "-q", "no listing"},
    {'i', "include-dir", Arg::kValueOrEmpty, AddIncludeDirectory, "-i DIR, -I DIR, --include-dir=DIR",
     "add an include directory (the last given is searched first)"},
    {'o', "output", Arg::kValue,
     [](const char *v) {
       CopyName(destfilename, v);
       outputGiven = true;
     },
     "-o FILE, --output=FILE", "name the binary image (TargetFile)"},
    {'d', "define", Arg::kValue, AddCommandLineDefine, "-D NAME[=TEXT], --define=NAME[=TEXT]",
     "define NAME as TEXT before the first line"},
    {'m', "deps", Arg::kValue, [](const char *v) { CopyName(depfilename, v); }, "-M FILE, --deps=FILE",
     "write a make rule of the files read"},
    {'e', "error-format", Arg::kValue,
     [](const char *v) {
       if (!SetErrorFormat(v)) CommandLineError("Unknown error format: ", v);
     },
     "-E FORMAT, --error-format=FORMAT", "messages as korvan (the default) or gnu (on stderr)"},
    {'w', nullptr, Arg::kValue,
     [](const char *v) {
       if (!SetWarningOption(v)) CommandLineError("Unknown warning: ", v);
     },
     "-W NAME, -Wall, -Wno-NAME, -Werror", "turn a warning on or off; warnings as errors"},
    {0, "tap", Arg::kValue, [](const char *v) { CopyName(tapfilename, v); }, "--tap=FILE",
     "write a ZX Spectrum tape file (TAP) of the image"},
    {0, "tzx", Arg::kValue, [](const char *v) { CopyName(tzxfilename, v); }, "--tzx=FILE",
     "write the ZX Spectrum tape as a TZX file"},
    {0, "tape-name", Arg::kValue, [](const char *v) { CopyName(tapname, v); }, "--tape-name=NAME",
     "the name in the tape headers (default: the source's)"},
    {0, "tap-name", Arg::kValue, [](const char *v) { CopyName(tapname, v); }, "--tap-name=NAME",
     "old name of --tape-name"},
    {0, "loader", Arg::kNone, [](const char *) { taploader = 1; }, "--loader",
     "put a BASIC loader before the code on the Spectrum tapes"},
    {0, "tap-loader", Arg::kNone, [](const char *) { taploader = 1; }, "--tap-loader", "old name of --loader"},
    {0, "cdt", Arg::kValue, [](const char *v) { CopyName(cdtfilename, v); }, "--cdt=FILE",
     "write an Amstrad CPC tape (CDT) of the image"},
    {0, "amsdos", Arg::kValue, [](const char *v) { CopyName(amsdosfilename, v); }, "--amsdos=FILE",
     "write the image with an AMSDOS header (Amstrad CPC disc)"},
    {0, "plus3dos", Arg::kValue, [](const char *v) { CopyName(plus3dosfilename, v); }, "--plus3dos=FILE",
     "write the image with a +3DOS header (ZX Spectrum +3 disc)"},
    {0, "msx", Arg::kValue, [](const char *v) { CopyName(msxfilename, v); }, "--msx=FILE",
     "write an MSX BLOAD file of the image"},
    {0, "entry", Arg::kValue, [](const char *v) { entryexpression = v; }, "--entry=EXPR",
     "the start address of the program (default: its first byte)"},
    {0, "sna", Arg::kValue, [](const char *v) { CopyName(snafilename, v); }, "--sna=FILE",
     "write a ZX Spectrum 48K snapshot (SNA) of the image"},
    {0, "z80", Arg::kValue, [](const char *v) { CopyName(z80filename, v); }, "--z80=FILE",
     "write a ZX Spectrum 48K snapshot in the .z80 format"},
    {0, "stack", Arg::kValue,
     [](const char *v) {
       snaspexpression = v;
       stackoption = "--stack";
     },
     "--stack=EXPR", "the stack pointer of the snapshots"},
    {0, "sna-sp", Arg::kValue,
     [](const char *v) {
       snaspexpression = v;
       stackoption = "--sna-sp";
     },
     "--sna-sp=EXPR", "old name of --stack"},
    {0, "hex", Arg::kValue, [](const char *v) { CopyName(hexfilename, v); }, "--hex=FILE",
     "write an Intel HEX file of the image"},
    {0, "srec", Arg::kValue, [](const char *v) { CopyName(srecfilename, v); }, "--srec=FILE",
     "write a Motorola S-record file of the image"},
    {0, "cycles", Arg::kNone, [](const char *) { cyclelisting = 1; }, "--cycles",
     "show the T-states of each instruction in the listing"},
};

void PrintHelp() {
  printf("Usage: korvan [options] SourceFile [TargetFile [ListFile [ExportFile]]]\n\nOptions:\n");
  for (const Option &o : kOptions) printf("  %-36s %s\n", o.synopsis, o.help);
  printf("  %-36s %s\n", "--", "end of the options: the arguments after it are file names");
}

const Option *FindLetter(char letter) {
  const char c = (letter >= 'A' && letter <= 'Z') ? (char)(letter - 'A' + 'a') : letter;
  for (const Option &o : kOptions)
    if (o.letter == c) return &o;
  return nullptr;
}

// "--name" or "--name=value"; a value may also be the next argument.
void ReadLongOption(char **argv, int &i, int argc) {
  const char *const arg = argv[i++];
  const char *const word = arg + 2;
  const char *const equals = strchr(word, '=');
  const size_t length = equals ? (size_t)(equals - word) : strlen(word);
  for (const Option &o : kOptions) {
    if (!o.name || strlen(o.name) != length || strncmp(o.name, word, length)) continue;
    if (o.arg == Arg::kNone) {
      if (equals) CommandLineError("Option takes no value: ", arg);
      o.apply(nullptr);
      return;
    }
    if (equals) {
      o.apply(equals + 1);
      return;
    }
    if (i >= argc) CommandLineError("Option requires a value: ", arg);
    o.apply(argv[i++]);
    return;
  }
  CommandLineError("Unknown option: ", arg);
}

// Letters after one '-', read left to right; a letter that takes a value
// takes the rest of the argument, or the next argument when nothing follows.
void ReadShortOptions(char **argv, int &i, int argc) {
  const char *o = argv[i++] + 1;
  if (!*o) {
    PrintBanner();
    printf("Unknown option: \n");
  }
  for (; *o; ++o) {
    const Option *option = FindLetter(*o);
    if (!option) {
      PrintBanner();
      printf("Unknown option: %c\n", *o);
      continue;
    }
    if (option->arg == Arg::kNone) {
      option->apply(nullptr);
      continue;
    }
    if (o[1]) {
      option->apply(o + 1);
      return;
    }
    if (i >= argc && option->arg == Arg::kValueOrEmpty) {
      option->apply("");
      return;
    }
    if (i >= argc) {
      const char shown[3] = {'-', *o, 0};
      CommandLineError("Option requires a value: ", shown);
    }
    option->apply(argv[i++]);
    return;
  }
}

bool optionsEnded = false;  // after "--" every argument is a name

// Reads consecutive option arguments from argv[i]; returns where it stopped.
const char *getOptions(char **argv, int &i, int argc) {
  while (i < argc && !optionsEnded && argv[i][0] == '-') {
    if (!strcmp(argv[i], "--")) {
      optionsEnded = true;
      ++i;
    } else if (argv[i][1] == '-') {
      ReadLongOption(argv, i, argc);
    } else {
      ReadShortOptions(argv, i, argc);
    }
  }
  return i < argc ? argv[i] : nullptr;
}

// SourceFile's file-name part (after the last "/") and where its name ends:
// at the first "." there, so directories with dots in them are left alone.
const char *SourceNamePart(size_t &keep) {
  const char *slash = strrchr(sourcefilename, '/');
  const char *namePart = slash ? slash + 1 : sourcefilename;
  const char *dot = strchr(namePart, '.');
  keep = dot ? (size_t)(dot - sourcefilename) : strlen(sourcefilename);
  return namePart;
}

// SourceFile with its extension replaced.
void DeriveName(char *dst, const char *extension) {
  size_t keep;
  SourceNamePart(keep);
  if (keep + strlen(extension) > kNameLimit) {
    printf("File name too long: %s\n", sourcefilename);
    ExitAssembler(1);
  }
  memcpy(dst, sourcefilename, keep);
  strcpy(dst + keep, extension);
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
  const NamedOutput outputs[] = {
      {"image", destfilename, true},
      {"listing", listfilename, !listfile && labellisting},  // -q -l: opened at the end
      {"symbol file", symfilename, symfile != 0},
      {"dependency file", depfilename, depfilename[0] != 0},
      {"tape file", tapfilename, tapfilename[0] != 0},
      {"snapshot", snafilename, snafilename[0] != 0},
      {"HEX file", hexfilename, hexfilename[0] != 0},
      {"TZX file", tzxfilename, tzxfilename[0] != 0},
      {"CPC tape", cdtfilename, cdtfilename[0] != 0},
      {"AMSDOS file", amsdosfilename, amsdosfilename[0] != 0},
      {"+3DOS file", plus3dosfilename, plus3dosfilename[0] != 0},
      {"MSX file", msxfilename, msxfilename[0] != 0},
      {"Z80 snapshot", z80filename, z80filename[0] != 0},
      {"S-record file", srecfilename, srecfilename[0] != 0},
  };
  static char clash[2 * sizeof(destfilename) + 80];
  for (const NamedOutput &a : outputs) {
    if (!a.written) continue;
    CheckOutputName(a.role, a.name);
    for (const NamedOutput *b = &a + 1; b < std::end(outputs); ++b)
      if (b->written && SameOutput(a.name, b->name)) {
        snprintf(clash, sizeof clash, "Output file is used twice: %s %s is also the %s", b->role, b->name, a.role);
        RefuseOutput(clash);
      }
  }
  char own[sizeof(destfilename)];
  DeriveName(own, ".bin");
  if (destGiven && !strcmp(own, sourcefilename)) {
    snprintf(clash, sizeof clash, "Source file is named like an image: %s", sourcefilename);
    RefuseOutput(clash);
  }
}

// The tape name by default: the source's base name (the tape headers keep
// 10 characters of it).
void DeriveTapeName() {
  size_t keep;
  const char *namePart = SourceNamePart(keep);
  const size_t start = (size_t)(namePart - sourcefilename);
  memcpy(tapname, namePart, keep - start);
  tapname[keep - start] = 0;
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
// backslashes right before them are doubled); "$" is doubled.
void AppendMakeName(std::string &out, const char *name) {
  size_t backslashes = 0;
  for (const char *p = name; *p; ++p) {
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
    printf("File name not usable in a make rule: %s\n", bad);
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
  WriteOutputFile("dependency file", depfilename, rules.data(), rules.size());
  return true;
}

int DigitsFor(uint32_t n) {
  int w = 1;
  for (uint32_t limit = 9; w < 7 && n > limit; limit = limit * 10 + 9) ++w;
  return w;
}

}  // namespace

void InitPass(int p) {
  reglenwidth = DigitsFor(maxlin);
  ModuleName = nullptr;
  vorlabp = const_cast<char *>("_");
  macrolabp = nullptr;
  listmacro = 0;
  pass = p;
  AddressOfMAP = 0;
  CurAddress = 0;
  loaddelta = 0;
  IsRunning = 1;
  CurrentLocalLine = 0;
  CurrentGlobalLine = 0;
  eadres = 0;
  epadres = 0;
  macronummer = 0;
  lijst = 0;
  comlin = 0;
  ModuleList = nullptr;
  StructureTable.init();
  MacroTable.init();
  DefineTable.init();
  MacroDefineTable.init();
  ApplyCommandLineDefines();
}

int KorvanMain(int argc, char *argv[]) {
  ReopenStandardFiles();
  GuardOutputs();
  sourcefilename[0] = destfilename[0] = listfilename[0] = expfilename[0] = 0;
  if (argc == 1) {
    PrintBanner();
    for (const char *piece : kUsage) fputs(piece, stdout);
    ExitAssembler(1);
  }
  GetCurrentDirectory(kPathSize, currentDirectory);
  huidigzoekpad = currentDirectory;

  char *const names[4] = {sourcefilename, destfilename, listfilename, expfilename};
  const char *targetName = nullptr;  // TargetFile as a positional name
  int i = 1;
  for (char *name : names) {
    const char *arg = getOptions(argv, i, argc);
    if (!arg) break;
    if (name == destfilename) targetName = arg;
    CopyName(name, arg);
    ++i;
  }
  getOptions(argv, i, argc);
  if (outputGiven && targetName) CommandLineError("TargetFile given twice (-o and a name): ", targetName);
  if (helpWanted) {
    PrintHelp();
    ExitAssembler(0);
  }
  if (versionWanted) {
    printf("korvan %s\n", kVersion);
    ExitAssembler(0);
  }
  PrintBanner();

  if (!sourcefilename[0]) {
    printf("No inputfile\n");
    ExitAssembler(1);
  }
  const bool destGiven = destfilename[0] != 0;
  if (!destfilename[0]) DeriveName(destfilename, ".bin");
  if (!listfilename[0]) DeriveName(listfilename, ".lst");
  strcpy(symfilename, expfilename);
  if (!expfilename[0]) DeriveName(expfilename, ".exp");
  if (!symfilename[0]) DeriveName(symfilename, ".sym");
  if (!tapname[0]) DeriveTapeName();

  char imagename[sizeof(destfilename)];  // OUTPUT may switch destfilename
  strcpy(imagename, destfilename);
  printf("Assembling file:  %s\n", sourcefilename);
  CheckSource(sourcefilename);
  Initpi();

  InitPass(1);
  OpenList();
  CheckOutputNames(destGiven);
  OpenFile(sourcefilename);
  CheckPlannedImages();

  InitPass(2);
  loadtracking = tapfilename[0] || snafilename[0] || hexfilename[0] || tzxfilename[0] || cdtfilename[0] ||
                 amsdosfilename[0] || plus3dosfilename[0] || msxfilename[0] || z80filename[0] || srecfilename[0];
  OpenDest();
  OpenFile(sourcefilename);
  WarnOpenComment();
  PrepareMachineFiles();

  if (labellisting) LabelTable.dump();
  Close();
  EndDest();
  WriteMachineFiles();
  if (symfile) LabelTable.dumpsym();
  if (depfilename[0] && !ErrorCount && !WriteDependencyFile(imagename)) ++ErrorCount;

  printf("Errors: %d\tWarnings: %d\tLines: %lu\n", ErrorCount, WarningCount, (unsigned long)CurrentGlobalLine);
  fflush(stdout);
  if (ErrorCount) {
    if (PathExists(destfilename) && DeleteImage(destfilename)) printf("Error deleting file: %s\n", destfilename);
  } else if (!WarningCount) {
    printf("Sussesfully compiling!\n\n");
  }
  fflush(stdout);
  return ErrorCount ? 1 : 0;
}

#ifndef KORVAN_NO_MAIN
int main(int argc, char *argv[]) { return KorvanMain(argc, argv); }
#endif
