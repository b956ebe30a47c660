// The assembler as a library: one assembly per call, as many as wanted in
// one process (one at a time). Sources come through a provider, outputs go
// to a sink, and messages, DISPLAY text, symbols and the files read come
// back as records that belong to the caller.
#ifndef KORVAN_ENGINE_H
#define KORVAN_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace korvan {

// The longest file name or define the engine takes, and the longest include
// directory.
constexpr size_t kMaxNameLength = 1023;
constexpr size_t kMaxDirectoryLength = 511;

// ------------------------------------------------------------ sources

// What tells two names of one file apart from two files: device, inode
// and the time of the inode's last change (in nanoseconds), so that an
// inode freed and reused by another process is another file.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t changed = 0;
  bool known = false;
  bool operator==(const FileIdentity &o) const {
    return known && o.known && device == o.device && inode == o.inode && changed == o.changed;
  }
};

// An open source or binary file, read front to back.
class SourceStream {
 public:
  virtual ~SourceStream() = default;
  // Up to `n` bytes into `to`; `got` 0 at the end. False on a read error.
  virtual bool Read(char *to, size_t n, size_t &got) = 0;
  // Bytes from the read position to the end; -1 when that is unknown (a
  // device), so that the reader reads on to the end.
  virtual long Remaining() = 0;
};

enum class FileKind { kMissing, kRegular, kCharacterDevice, kOther };

// Where the engine finds and reads its files. The search order (the
// including file's directory, then the include directories, angle-bracket
// names) is the engine's; the provider answers for one path at a time.
class SourceProvider {
 public:
  virtual ~SourceProvider() = default;
  // Whether a file (or device) that can be opened for reading stands at
  // `path`; a pipe must not be waited for.
  virtual bool Exists(const char *path) = 0;
  // What stands at `path` (kOther: a directory, a pipe, a socket, a block
  // device, from which nothing can be read).
  virtual FileKind Kind(const char *path) = 0;
  // Opens `path`; null when it cannot be opened (errno says why).
  virtual std::unique_ptr<SourceStream> Open(const char *path) = 0;
  // The identity of the file at `path` (unknown: not a regular file of
  // this system).
  virtual FileIdentity Identity(const char *path) = 0;
};

// The files of the disk, as the command-line tool reads them.
std::unique_ptr<SourceProvider> MakeDiskProvider();

// Some paths served from memory (an editor's unsaved buffers), every other
// one by `fallback` (the disk when null). A path is matched as written and
// after making it absolute and normal ("a/../b.asm" is "b.asm").
class OverlayProvider : public SourceProvider {
 public:
  explicit OverlayProvider(std::unique_ptr<SourceProvider> fallback = nullptr);
  ~OverlayProvider() override;
  void Set(const std::string &path, std::string text);
  void Remove(const std::string &path);
  bool Exists(const char *path) override;
  FileKind Kind(const char *path) override;
  std::unique_ptr<SourceStream> Open(const char *path) override;
  FileIdentity Identity(const char *path) override;

 private:
  struct Files;
  std::unique_ptr<Files> files_;
  std::unique_ptr<SourceProvider> fallback_;
};

// ------------------------------------------------------------ outputs

// A file this run read: the path it was opened at, its identity, and
// whether an INCBIN read it. The first is the source.
struct InputFile {
  std::string path;
  FileIdentity identity;
  bool binary = false;
};

// Where the engine writes its outputs (image, listing, export, symbol,
// dependency and machine files). `role` names the kind of output in
// messages ("listing"). Outputs are written in two steps: each is finished
// (complete, every write checked) while the old file of its name stays,
// and the run's end commits them all, or only the listing of a failed run.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Why `name` may not be written as an output of `role` (it is one of the
  // `inputs`, or another output of this run), as "Output file is ...";
  // empty when it may.
  virtual std::string Clash(const char *role, const char *name, const std::vector<InputFile> &inputs) = 0;
  // The open output that the input at `path` would be, as Clash says it,
  // or empty.
  virtual std::string OpenOutputAt(const char *path, const std::vector<InputFile> &inputs) = 0;
  // Whether two names would be one output file.
  virtual bool SameOutput(const char *a, const char *b) = 0;
  // Opens an output; with `keep` it starts as a copy of the existing file.
  // Null when it cannot be created (errno says why).
  virtual std::FILE *Open(const char *role, const char *name, bool keep) = 0;
  // Completes it, every write checked, and keeps it for the commit; false
  // on any failure (then it is dropped). A later output of the same name
  // and role (or a symbol file over the export file) takes its place.
  virtual bool Finish(std::FILE *f) = 0;
  // Puts the finished outputs (only those of the `roles` given, all when
  // there are none) in place of the old files of their names, and drops
  // every other output. The name of one that could not be put in place (it
  // and the rest are then dropped), or empty.
  virtual std::string CommitFinished(const std::vector<std::string> &roles) = 0;
  // Drops an unfinished output; an old file of that name stays.
  virtual void Discard(std::FILE *f) = 0;
  // Drops every output, open or finished (a refused run).
  virtual void DiscardAll() = 0;
  // Deletes the image at `path` (a device is left alone); 0 on success.
  virtual int DeleteImage(const char *path) = 0;
  // Whether anything (also a dangling link) stands at `path`.
  virtual bool PathExists(const char *path) = 0;
  // A file for the run's own use (the bytes of a long tape), read and
  // written, gone when closed; null when none can be made. By default a
  // nameless file of the system's temporary files.
  virtual std::FILE *Scratch();
};

// Writes nothing: every output is opened on the null device and dropped.
std::unique_ptr<OutputSink> MakeNullSink();

// ------------------------------------------------------------ records

enum class Severity { kError, kWarning, kNote };

// A place in a source file: the path it was opened at, a line (from 1) and
// the byte columns [begin, end) on it (from 0); the whole line when the
// offending text is not known: begin 0, end the line's length (kLineEnd
// when that is not known either, as on a line of a macro expansion).
constexpr uint32_t kLineEnd = 0xFFFFFFFFu;
struct Place {
  std::string path;  // empty: no file (the command line, after the passes)
  uint32_t line = 0;
  uint32_t begin = 0, end = 0;
};

struct Note {
  std::string text;  // "included from a.asm:3", "the IF opened here"
  Place at;          // where the GNU format puts it (the line that led on)
  Place from;        // the place it names (the INCLUDE line, the call, the IF)
};

// How a message stands on the console.
enum class Form {
  kPlaced,   // "**Error** FILE (LINE): MESSAGE[: CONTEXT]", or PATH:LINE: in the GNU format
  kBare,     // "MESSAGE[: CONTEXT]" alone; the GNU format places it as kPlaced
  kConsole,  // "MESSAGE[: CONTEXT]" alone on standard output in both formats
};

struct Diagnostic {
  Severity severity = Severity::kError;
  Form form = Form::kPlaced;
  std::string message;  // exactly as the console shows it ("Label not found")
  std::string context;  // what follows ": " on the console
  bool hasContext = false;  // ": " follows the message (also before an empty context)
  std::string file;     // FILE and LINE of the default format (empty after the passes)
  uint32_t fileLine = 0;
  Place at;             // where the GNU format and an editor put it
  std::string gnuMessage;  // the GNU format's own text, when it says more ("cannot open ...")
  bool fatal = false;      // the message ended the assembly
  std::vector<Note> notes;  // innermost first
};

enum class SymbolKind {
  kLabel,       // global or module-qualified label, EQU, "=", FIELD
  kLocal,       // .local label (its full name in `name`)
  kMacroLocal,  // label inside a macro expansion
  kTemporary,   // numeric temporary label, each definition its own symbol "NUMBER:LINE" (1b / 1f use it)
  kStructure,
  kMember,  // structure member label
  kMacro,
  kDefine,
  kModule,
  kInclude,  // an INCLUDE'd file (name: the path opened)
  kBinary,   // an INCBIN'd file
};

struct Symbol {
  SymbolKind kind = SymbolKind::kLabel;
  std::string name;  // full name as the label table keeps it ("mod.lab.loc")
  bool hasValue = false;
  uint32_t value = 0;
  Place definition;             // where it was first defined (an included file: its line 1)
  std::vector<Place> references;  // every use (a MODULE reopened, an INCLUDE line) in the order met
};

// What one statement produced, at the line it was read from: a line of a
// macro or repeat body has a record for each expansion, at the body's own
// line; T-states -1 where it holds no instruction.
struct LineRecord {
  uint32_t file = 0;  // the path it was read from: SymbolIndex::files[file]
  uint32_t line = 0;
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
  int cyclesTaken = -1, cyclesNotTaken = -1;  // -1: no instruction
};

struct SymbolIndex {
  std::vector<Symbol> symbols;
  std::vector<LineRecord> lines;
  std::vector<std::string> files;  // the paths of the line records, each once ("": no file)
};

// ------------------------------------------------------------ options

struct Options {
  std::string source;             // SourceFile
  std::string image;              // TargetFile (derived when empty)
  std::string listing;            // ListFile (derived when empty)
  std::string exportFile;         // ExportFile (derived when empty); also the symbol file's name
  std::string exportFileName;     // --export-file: the export file alone (empty: as above)
  std::string symbolFileName;     // --symbol-file, implies -s (empty: ExportFile or derived)
  bool writeListing = true;       // -q clears it
  bool labelTable = false;        // -l
  bool symbolFile = false;        // -s
  bool imageGiven = false;        // TargetFile named (-o or positional)
  std::vector<std::string> includeDirs;  // -i, in the order given (the last is searched first)
  std::vector<std::string> defines;      // -D, "NAME" or "NAME=TEXT", the last of a name wins
  std::string depsFile;                  // -M
  std::string tapFile, snaFile, hexFile, tapName;
  std::string tzxFile, cdtFile, amsdosFile, plus3dosFile, msxFile, z80File, srecFile;
  std::string entry, snaSp;  // --entry, --stack (empty: not given)
  std::string stackOption = "--stack";  // the name --stack was given by (--sna-sp), for messages
  bool tapLoader = false;
  bool cycles = false;        // --cycles
  std::string cpu;            // --cpu: z80, z80n, z180 or r800 (empty: plain Z80 unless a CPU directive chooses)
  bool gnuFormat = false;     // -E gnu
  std::vector<std::string> warnings;  // -W arguments, in order ("all", "no-mixed-case", "error")
  bool symbolIndex = false;   // fill Result::symbols
  bool echo = true;           // print messages and DISPLAY text to the console
  bool keepDiagnostics = true;  // fill Result::diagnostics
  int maxErrors = 0;          // --max-errors: errors shown before the rest are counted only (0: all)
  std::vector<std::string> ignoredArguments;  // a fifth file name and what follows it, warned and ignored
  std::string loaderOption = "--loader";      // the names --loader and --tape-name were given by, for messages
  std::string tapeNameOption = "--tape-name";
};

// The checks the command line makes as it reads its options, so that it
// can refuse them before anything runs: a -W argument the engine knows
// ("all", "error", "no-NAME", a warning's name), an -E format ("korvan",
// "gnu"), the NAME of a -D (one whole define name).
bool IsWarningOption(const char *arg);
bool IsErrorFormat(const char *name);
bool IsDefineName(const char *name);
bool IsCpuName(const char *name);

// The statement words of the assembler's own tables, lower case, each once:
// the mnemonics of every CPU variant, and the directives (each also reads
// upper case and with a leading "."), for editors that offer or colour them.
std::vector<std::string> MnemonicNames();
std::vector<std::string> DirectiveNames();

struct Result {
  int status = 0;       // the exit status korvan gives: 0 or 1
  bool fatal = false;   // a fatal error (or a refused output) ended it
  bool refused = false; // the run was refused before anything was written
  int errors = 0, warnings = 0;
  uint32_t lines = 0;   // the figure of "Lines:"
  std::vector<Diagnostic> diagnostics;  // in the order shown
  std::vector<InputFile> filesRead;     // sources, includes, binary includes; each once, first read first
  std::string imageName;                // the image named on the command line (or derived)
  SymbolIndex symbols;                  // filled with Options::symbolIndex
};

// Assembles once. Null provider: the disk; null sink: nothing is written.
// Throws std::logic_error when another assembly is running (one at a time
// per process).
Result Assemble(const Options &options, SourceProvider *provider, OutputSink *sink);

}  // namespace korvan

#endif
