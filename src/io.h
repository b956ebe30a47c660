// Source reading and include nesting, conditional line readers, diagnostics,
// code emission and output files, listing, export file.
#ifndef KORVAN_IO_H
#define KORVAN_IO_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "loose.h"
#include "run.h"

class CStringList;

// Saves a global (a scalar or a buffer) and puts it back when the scope
// ends, on every return; the second form also sets it for the scope.
template <typename T>
class ScopedRestore {
 public:
  explicit ScopedRestore(T &variable) : variable_(variable) { memcpy(&saved_, &variable, sizeof(T)); }
  ScopedRestore(T &variable, const T &value) : ScopedRestore(variable) { variable = value; }
  ~ScopedRestore() { memcpy(&variable_, &saved_, sizeof(T)); }
  ScopedRestore(const ScopedRestore &) = delete;
  ScopedRestore &operator=(const ScopedRestore &) = delete;

 private:
  T &variable_;
  T saved_;
};

// --- Source files ---

// The main source checked as it will be read (found, readable, no output,
// not UTF-16 or UTF-32) and noted as the first input, before any output
// is opened.
void CheckSource(const char *name);
void OpenFile(const char *nfilename);
// Next line from the shared line source into `line`; 0 when a recorded list
// is exhausted (or the run is stopped).
int GetNextLine();
char *getpath(const char *name, char **lastComponent);
// Whether the first word of `line` (after blanks and one optional ".") is
// the keyword `word`; with `indented`, only on a line that starts with a
// blank, as the end lines of recorded blocks must.
int FirstWordIs(const char *word, bool indented = false);
// For a line that FirstWordIs refused `word`: reports (label-keyword,
// mixed-case) the first word that is `word` in mixed case, or, for an
// `indented` end word, `word` in the first column; `what` says what became
// of it. Call only when KeywordWarningsOn().
void WarnMissedWord(const char *word, bool indented, const char *what);
int ReadFile();
int SkipFile();
// Records lines up to an indented end word; 1 when the end line was found.
// From the file the lines are copied into a new list f. When `stop` is
// given and the lines come from a recorded body, nothing is copied: the
// block is the part of that body from f up to *stop (its end line, or
// where the body ends).
int ReadFileToStringLst(CStringList *&f, const char *end, const char *begin = nullptr, CStringList **stop = nullptr);

// --- Diagnostics ---
// When an error is shown, and what follows it. Any error but a fatal one is
// dropped after a kErrorSkipLine error on the same line.
enum ErrorLevel {
  kErrorBothPasses,  // in either pass
  kErrorPass1,       // in pass 1 only
  kErrorPass2,       // in pass 2 only
  kFatal,            // in either pass, always; then exit status 1
  kErrorOnce,        // in pass 2, unless another error was shown on the line
  kErrorSkipLine,    // in pass 2; the line's later errors are dropped
};
void Error(const char *message, const char *context, ErrorLevel level);
void Warning(const char *message, const char *context);
// Thrown to end the assembly; the engine's entry catches it. `refused`: an
// output would have destroyed a file, and nothing was written.
struct AssemblyEnd {
  int status;
  bool refused;
};
// Every end with status 1 goes through here: a partly written image of
// pass 2 is deleted, the listing kept, other unfinished outputs removed;
// then AssemblyEnd is thrown.
[[noreturn]] void ExitAssembler(int status);
// An output that would destroy an input or another output: the one-line
// reason, every output removed unwritten, then the end (status 1).
[[noreturn]] void RefuseOutput(const char *clash);
// A line of its own on standard output in both formats ("Path too long:
// NAME"), kept as a record like every message.
void Message(const char *message, const char *text);
// Opt-in warnings (-W NAME, -Wall, -Wno-NAME, -Werror).
// Inline: detection points on the paths of every line test it first.
inline bool WarningEnabled(WarningKind kind) { return run.warningOn[kind]; }
// Applies one -W argument; false when it names no warning.
bool SetWarningOption(const char *option);
// An opt-in warning: reported like Warning when `kind` is on, else nothing.
void OptionalWarning(WarningKind kind, const char *message, const char *context);
// Console line "Error opening file: NAME", then exit status 1. The GNU
// format names the `role` of the file ("include file") and the reason, at
// the line that wanted it (or the command line). Call it right after the
// failed open: the reason is errno.
[[noreturn]] void ErrorOpeningFile(const char *role, const char *name);

// --- Where lines come from (the notes of the GNU message format) ---
// The path a file was opened at (null: the command line) and a line in it.
struct SourcePlace {
  const char *path;
  uint32_t line;
};
// The place of the line being parsed; during a replay, where the recorded
// line was read.
SourcePlace CurrentPlace();
// A file being read, or a macro expansion or repeat body being replayed;
// it lives on the stack of the function that reads it, innermost last.
struct ReadingContext {
  enum Kind { kFile, kMacro, kRepeat };
  ReadingContext(Kind kind, const char *name, SourcePlace from);
  ~ReadingContext();
  ReadingContext(const ReadingContext &) = delete;
  ReadingContext &operator=(const ReadingContext &) = delete;
  const Kind kind;
  const char *const name;      // the macro, or REPT / DUP
  const SourcePlace from;      // the INCLUDE line, the call, the REPT line
  const CStringList *current;  // the recorded line being replayed
  ReadingContext *const outer;
};
// Copies the recorded line at lijstp (not empty) into `line` and moves on.
void NextRecordedLine();
// A block read up to its end word (IF, MACRO, REPT, DUP, STRUCT, PHASE):
// where it began, for the note when its end is missing.
struct OpenBlock {
  explicit OpenBlock(const char *keyword);
  ~OpenBlock();
  OpenBlock(const OpenBlock &) = delete;
  OpenBlock &operator=(const OpenBlock &) = delete;
  const char *const keyword;
  const SourcePlace at;
  OpenBlock *const outer;
};
// Error about the innermost open block's missing end; the GNU format adds
// a note at the line where that block began.
void ErrorOpenBlock(const char *message, ErrorLevel level);

// --- Emission ---
void emit(int value);
void EmitByte(int value);
void EmitBytes(const int *list);
// EmitBytes for a list of `count` values whose length is known (no -1 end
// needed).
void EmitByteList(const int *list, int count);
void EmitWords(const int *list);
void EmitBlock(uint32_t value, uint32_t count);
void WriteDest();
void OpenDest(int mode = 0);
void NewDest(const char *newfilename, int mode = 0);
// OUTPUT in pass 1: the name is checked at once and again by
// CheckPlannedImages when pass 1 has read every input, so that a refused
// name ends the run before anything is written.
void PlanImage(const char *name);
void CheckPlannedImages();
void SeekDest(long offset, int whence);
void CloseDest();
// End of the run, in this order: Close flushes and pads the image and
// completes the export file and the listing; then EndDest completes the
// image, or after errors removes it unwritten. A write failure of an output
// completed after it (symbol file, whole outputs) deletes it again.
void Close();
void EndDest();
void BinIncFile(const char *fname, int offset, int length);
// Load addresses of the emitted bytes, kept in pass 2 when a tape, snapshot
// or HEX file is wanted. A byte loads at CurAddress + loaddelta: 0 except in
// a PHASE block, whose bytes load where they stand in the sequence.

// --- Listing ---
void OpenList();
void ListFile();
void ListFileSkip(const char *text);
void WriteListText(const char *text);  // raw text into the open listing

// --- Output files ---
// Ends the run with the reason when `name` may not be written as an output
// of kind `role` (it is an input or another output).
void CheckOutputName(const char *role, const char *name);
// Opens an output file of kind `role` ("symbol file") through the safe
// writer of loose, or ends the run with the reason.
FILE *OpenOutputFile(const char *role, const char *name, bool keep = false);
// Completes it (every write checked); a failure is fatal.
void CloseOutputFile(FILE *f, const char *name);

// --- Whole output files ---
// Writes a complete output file built in memory (dependency rules, tape,
// snapshot and HEX files). `role` names the kind of file in messages
// ("dependency file"). A failure to create or write it is fatal.
void WriteOutputFile(const char *role, const char *name, const void *data, size_t size);
// The tape, snapshot and HEX files after pass 2: Prepare evaluates --entry
// and --sna-sp and builds them (reporting errors), Write writes them when
// the run had no errors.
void PrepareMachineFiles();
void WriteMachineFiles();

// --- Export ---
void WriteExp(const char *name, uint32_t value);
void WriteSymLine(FILE *f, const char *name, uint32_t value);

#endif
