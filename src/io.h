// Source reading and include nesting, the conditional and recording line
// readers, and where each line came from.
#ifndef KORVAN_IO_H
#define KORVAN_IO_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "diagnostics.h"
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
// The blanks between the words of a line: bytes 1 to 32.
inline bool IsLineBlank(char c) { return c >= 1 && c <= 32; }
// A path found by getpath, freed with its owner.
struct FoundPath {
  char *text;
  explicit FoundPath(char *t) : text(t) {}
  ~FoundPath() { free(text); }
  FoundPath(const FoundPath &) = delete;
  FoundPath &operator=(const FoundPath &) = delete;
};

// An INCLUDE or INCBIN of the file at `path`: the file is "defined" at its
// first line, and `named` (the name on the directive's line) is a use of it.
void NoteFileUse(korvan::SymbolKind kind, const char *path, const korvan::Place &named);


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

// --- Where lines come from (the notes of the GNU message format) ---
// The path a file was opened at (null: the command line) and a line in it.
struct SourcePlace {
  const char *path;
  uint32_t line;
};
// The place of the line being parsed; during a replay, where the recorded
// line was read.
SourcePlace CurrentPlace();
// The line of the file being read (the position of every message).
SourcePlace FilePlace();
// The columns [begin, end) on the line being parsed of the `length`
// characters at `text` (trailing blanks left out): a pointer into the
// statement, or text found on the line. False, with the whole line, when
// they cannot be told.
bool ColumnsOnLine(const char *text, size_t length, uint32_t &begin, uint32_t &end);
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

#endif
