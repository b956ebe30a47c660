// The command line: options into the engine's Options, the banner, help
// and version, and the safe writer as the output sink.
#include "korvan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine.h"
#include "platform.h"
#include "safewriter.h"
#include "version.h"

namespace {

const char kVersion[] = KORVAN_VERSION;
const size_t kNameLimit = korvan::kMaxNameLength;

// What the command line asked for.
struct CommandLine {
  korvan::Options options;
  bool helpWanted = false, versionWanted = false, outputGiven = false;
  bool optionsEnded = false;  // after "--" every argument is a name
  std::string listFile, exportFile;  // --list-file, --export-file (checked against the names)
};
CommandLine cmd;

// Ends the process; nothing is open.
[[noreturn]] void Exit(int status) {
  fflush(stdout);
  exit(status);
}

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
  Exit(1);
}

// Refuses a name that does not fit the engine's buffers instead of cutting it.
void CopyName(std::string &dst, const char *src) {
  if (strlen(src) > kNameLimit) CommandLineError("File name too long: ", src);
  dst = src;
}

// The name of an output file an option asks for: an empty one writes
// nothing, so it is refused.
void OutputName(std::string &dst, const char *src, const char *option) {
  if (!*src) CommandLineError("Empty file name: ", option);
  CopyName(dst, src);
}

void AddIncludeDirectory(const char *dir) {
  if (strlen(dir) > korvan::kMaxDirectoryLength) CommandLineError("Include path too long: ", dir);
  cmd.options.includeDirs.push_back(dir);
}

// The NAME of "NAME" or "NAME=TEXT" must be one whole define name, as
// DEFINE reads it; a later -D of the same name replaces the earlier one.
void AddCommandLineDefine(const char *text) {
  if (strlen(text) > kNameLimit) CommandLineError("Define too long: ", text);
  std::string name(text);
  name = name.substr(0, name.find('='));
  if (!korvan::IsDefineName(name.c_str())) CommandLineError("Invalid define name: ", name.c_str());
  cmd.options.defines.push_back(text);
}

void SetTapeName(const char *name, const char *option) {
  CopyName(cmd.options.tapName, name);
  cmd.options.tapeNameOption = option;
}

void SetLoader(const char *option) {
  cmd.options.tapLoader = true;
  cmd.options.loaderOption = option;
}

// A count of decimal digits, 0 included.
void SetMaxErrors(const char *value) {
  const size_t n = strlen(value);
  if (!n || n > 9 || strspn(value, "0123456789") != n) CommandLineError("Invalid count for --max-errors: ", value);
  cmd.options.maxErrors = atoi(value);
}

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
    {'h', "help", Arg::kNone, [](const char *) { cmd.helpWanted = true; }, "-h, --help", "print this help and exit"},
    {'v', "version", Arg::kNone, [](const char *) { cmd.versionWanted = true; }, "-V, --version", "print the version and exit"},
    {'l', nullptr, Arg::kNone, [](const char *) { cmd.options.labelTable = true; }, "-l", "append the label table to the listing"},
    {'s', nullptr, Arg::kNone, [](const char *) { cmd.options.symbolFile = true; }, "-s", "write the symbol file of all labels"},
    {'q', nullptr, Arg::kNone, [](const char *) { cmd.options.writeListing = false; }, "-q", "no listing"},
    {'i', "include-dir", Arg::kValueOrEmpty, AddIncludeDirectory, "-i DIR, -I DIR, --include-dir=DIR",
     "add an include directory (the last given is searched first)"},
    {'o', "output", Arg::kValue,
     [](const char *v) {
       CopyName(cmd.options.image, v);
       cmd.outputGiven = true;
     },
     "-o FILE, --output=FILE", "name the binary image (TargetFile)"},
    {0, "list-file", Arg::kValue, [](const char *v) { CopyName(cmd.listFile, v); }, "--list-file=FILE",
     "name the listing (instead of a ListFile)"},
    {0, "export-file", Arg::kValue, [](const char *v) { CopyName(cmd.exportFile, v); }, "--export-file=FILE",
     "name the export file alone (an ExportFile also names the symbol file)"},
    {0, "symbol-file", Arg::kValue, [](const char *v) { CopyName(cmd.options.symbolFileName, v); },
     "--symbol-file=FILE", "write the symbol file under this name (implies -s)"},
    {'d', "define", Arg::kValue, AddCommandLineDefine, "-D NAME[=TEXT], --define=NAME[=TEXT]",
     "define NAME as TEXT before the first line"},
    {'m', "deps", Arg::kValue, [](const char *v) { OutputName(cmd.options.depsFile, v, "--deps"); }, "-M FILE, --deps=FILE",
     "write a make rule of the files read"},
    {'e', "error-format", Arg::kValue,
     [](const char *v) {
       if (!korvan::IsErrorFormat(v)) CommandLineError("Unknown error format: ", v);
       cmd.options.gnuFormat = !strcmp(v, "gnu");
     },
     "-E FORMAT, --error-format=FORMAT", "messages as korvan (the default) or gnu (on stderr)"},
    {'w', nullptr, Arg::kValue,
     [](const char *v) {
       if (!korvan::IsWarningOption(v)) CommandLineError("Unknown warning: ", v);
       cmd.options.warnings.push_back(v);
     },
     "-W NAME, -Wall, -Wno-NAME, -Werror", "turn a warning on or off; warnings as errors"},
    {0, "tap", Arg::kValue, [](const char *v) { OutputName(cmd.options.tapFile, v, "--tap"); }, "--tap=FILE",
     "write a ZX Spectrum tape file (TAP) of the image"},
    {0, "tzx", Arg::kValue, [](const char *v) { OutputName(cmd.options.tzxFile, v, "--tzx"); }, "--tzx=FILE",
     "write the ZX Spectrum tape as a TZX file"},
    {0, "tape-name", Arg::kValue, [](const char *v) { SetTapeName(v, "--tape-name"); }, "--tape-name=NAME",
     "the name in the tape headers (default: the source's)"},
    {0, "tap-name", Arg::kValue, [](const char *v) { SetTapeName(v, "--tap-name"); }, "--tap-name=NAME",
     "old name of --tape-name"},
    {0, "loader", Arg::kNone, [](const char *) { SetLoader("--loader"); }, "--loader",
     "put a BASIC loader before the code on the Spectrum tapes"},
    {0, "tap-loader", Arg::kNone, [](const char *) { SetLoader("--tap-loader"); }, "--tap-loader",
     "old name of --loader"},
    {0, "cdt", Arg::kValue, [](const char *v) { OutputName(cmd.options.cdtFile, v, "--cdt"); }, "--cdt=FILE",
     "write an Amstrad CPC tape (CDT) of the image"},
    {0, "amsdos", Arg::kValue, [](const char *v) { OutputName(cmd.options.amsdosFile, v, "--amsdos"); }, "--amsdos=FILE",
     "write the image with an AMSDOS header (Amstrad CPC disc)"},
    {0, "plus3dos", Arg::kValue, [](const char *v) { OutputName(cmd.options.plus3dosFile, v, "--plus3dos"); }, "--plus3dos=FILE",
     "write the image with a +3DOS header (ZX Spectrum +3 disc)"},
    {0, "msx", Arg::kValue, [](const char *v) { OutputName(cmd.options.msxFile, v, "--msx"); }, "--msx=FILE",
     "write an MSX BLOAD file of the image"},
    {0, "entry", Arg::kValue, [](const char *v) { cmd.options.entry = v; }, "--entry=EXPR",
     "the start address of the program (default: its first byte)"},
    {0, "sna", Arg::kValue, [](const char *v) { OutputName(cmd.options.snaFile, v, "--sna"); }, "--sna=FILE",
     "write a ZX Spectrum 48K snapshot (SNA) of the image"},
    {0, "z80", Arg::kValue, [](const char *v) { OutputName(cmd.options.z80File, v, "--z80"); }, "--z80=FILE",
     "write a ZX Spectrum 48K snapshot in the .z80 format"},
    {0, "stack", Arg::kValue,
     [](const char *v) {
       cmd.options.snaSp = v;
       cmd.options.stackOption = "--stack";
     },
     "--stack=EXPR", "the stack pointer of the snapshots"},
    {0, "sna-sp", Arg::kValue,
     [](const char *v) {
       cmd.options.snaSp = v;
       cmd.options.stackOption = "--sna-sp";
     },
     "--sna-sp=EXPR", "old name of --stack"},
    {0, "hex", Arg::kValue, [](const char *v) { OutputName(cmd.options.hexFile, v, "--hex"); }, "--hex=FILE",
     "write an Intel HEX file of the image"},
    {0, "srec", Arg::kValue, [](const char *v) { OutputName(cmd.options.srecFile, v, "--srec"); }, "--srec=FILE",
     "write a Motorola S-record file of the image"},
    {0, "cycles", Arg::kNone, [](const char *) { cmd.options.cycles = true; }, "--cycles",
     "show the T-states of each instruction in the listing"},
    {0, "cpu", Arg::kValue,
     [](const char *v) {
       if (!korvan::IsCpuName(v)) CommandLineError("Unknown CPU: ", v);
       cmd.options.cpu = v;
     },
     "--cpu=CPU", "z80 (the default), z80n, z180 or r800: the instruction set"},
    {0, "max-errors", Arg::kValue, SetMaxErrors, "--max-errors=N",
     "show at most N errors, then count the rest (0: all, the default)"},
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

// Reads consecutive option arguments from argv[i]; returns where it stopped.
const char *getOptions(char **argv, int &i, int argc) {
  while (i < argc && !cmd.optionsEnded && argv[i][0] == '-') {
    if (!strcmp(argv[i], "--")) {
      cmd.optionsEnded = true;
      ++i;
    } else if (argv[i][1] == '-') {
      ReadLongOption(argv, i, argc);
    } else {
      ReadShortOptions(argv, i, argc);
    }
  }
  return i < argc ? argv[i] : nullptr;
}

// --list-file and --export-file against the names given in their place.
void NamedOutputs() {
  korvan::Options &o = cmd.options;
  if (!cmd.listFile.empty()) {
    if (!o.listing.empty()) CommandLineError("ListFile given twice (--list-file and a name): ", o.listing.c_str());
    if (!o.writeListing) CommandLineError("Options exclude each other: ", "--list-file and -q (no listing)");
    o.listing = cmd.listFile;
  }
  if (!cmd.exportFile.empty()) {
    if (!o.exportFile.empty())
      CommandLineError("ExportFile given twice (--export-file and a name): ", o.exportFile.c_str());
    o.exportFileName = cmd.exportFile;
  }
}

}  // namespace

int KorvanMain(int argc, char *argv[]) {
  ReopenStandardFiles();
  GuardOutputs();
  if (argc == 1) {
    PrintBanner();
    for (const char *piece : kUsage) fputs(piece, stdout);
    fputs("Try 'korvan --help' for every option.\n", stderr);  // stdout stays the classic usage
    Exit(1);
  }
  korvan::Options &o = cmd.options;
  std::string *const names[4] = {&o.source, &o.image, &o.listing, &o.exportFile};
  const char *targetName = nullptr;  // TargetFile as a positional name
  int i = 1;
  for (std::string *name : names) {
    const char *arg = getOptions(argv, i, argc);
    if (!arg) break;
    if (name == &o.image) targetName = arg;
    CopyName(*name, arg);
    ++i;
  }
  getOptions(argv, i, argc);
  for (; i < argc; ++i) o.ignoredArguments.push_back(argv[i]);
  if (cmd.outputGiven && targetName)
    CommandLineError("TargetFile given twice (-o and a name; with -o, name the listing by --list-file): ", targetName);
  NamedOutputs();
  if (cmd.helpWanted) {
    PrintHelp();
    Exit(0);
  }
  if (cmd.versionWanted) {
    printf("korvan %s\n", kVersion);
    Exit(0);
  }
  PrintBanner();
  if (o.source.empty()) {
    printf("No inputfile\n");
    Exit(1);
  }
  o.imageGiven = !o.image.empty();
  o.keepDiagnostics = false;  // printed as they come
  SafeWriter writer;
  const korvan::Result result = korvan::Assemble(o, nullptr, &writer);
  fflush(stdout);
  return result.status;
}

#ifndef KORVAN_NO_MAIN
int main(int argc, char *argv[]) {
  platform::Arguments args(argc, argv);
  return KorvanMain(args.count(), args.values());
}
#endif
