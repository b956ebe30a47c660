// Messages: errors, warnings and notes as records, printed as they come.
#ifndef KORVAN_DIAGNOSTICS_H
#define KORVAN_DIAGNOSTICS_H

#include <cstdint>

#include "run.h"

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
// The same with a note of the facts behind it ("300 (12Ch) does not fit in
// 8 bits"): the GNU format prints it, the record keeps it; the default
// format shows the message alone.
void ErrorWithFact(const char *message, const char *context, ErrorLevel level, const char *fact);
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
// "N more errors not shown (--max-errors=M)" once, when errors were hidden.
void ReportHiddenErrors();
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


struct SourcePlace;
struct OpenBlock;
// An error at a place other than the line being read (the line that asked
// for a file); `block`: the open block whose end is missing.
void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level,
             const OpenBlock *block = nullptr, const char *fact = nullptr);
// "Error opening file: NAME" (the GNU format says why: errno), then the end.
[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name);
// "Write error (disk full?): NAME", then the end.
[[noreturn]] void WriteError(const char *name);

#endif
