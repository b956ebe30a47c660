// Source reading and include nesting, conditional line readers, diagnostics,
// code emission and output files, listing and export file.
#include "io.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifdef KORVAN_SSE2
#include <emmintrin.h>
#endif

#include "directives.h"
#include "korvan.h"
#include "loose.h"
#include "machinefiles.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"

// ================================================================ source

char line[kLineSize + kLinePad];
FILE *input = nullptr;
char filename[kFileNameSize];
uint32_t CurrentLocalLine = 0;
int IncludeLevel = -1;
uint32_t maxlin = 0;
int IsRunning = 1;
int lijst = 0;
CStringList *lijstp = nullptr;
CStringList *lijstend = nullptr;

// ================================================= where lines come from

namespace {

const char *filepath = nullptr;  // the path the file being read was opened at
ReadingContext *innermost = nullptr;
OpenBlock *openBlocks = nullptr;

// The line of the file being read (the position of every message).
SourcePlace FilePlace() { return {filepath, CurrentLocalLine}; }

void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level, const OpenBlock *block = nullptr);
[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name);

}  // namespace

SourcePlace CurrentPlace() {
  const ReadingContext *c = innermost;
  if (c && c->kind != ReadingContext::kFile && c->current) return {c->current->origin, c->current->originLine};
  return FilePlace();
}

ReadingContext::ReadingContext(Kind k, const char *n, SourcePlace f)
    : kind(k), name(n), from(f), current(nullptr), outer(innermost) {
  innermost = this;
}

ReadingContext::~ReadingContext() { innermost = outer; }

void NextRecordedLine() {
  CopyBounded(line, lijstp->string, kLineSize);
  if (innermost) innermost->current = lijstp;
  lijstp = lijstp->next;
}

OpenBlock::OpenBlock(const char *k) : keyword(k), at(CurrentPlace()), outer(openBlocks) { openBlocks = this; }

OpenBlock::~OpenBlock() { openBlocks = outer; }

void ErrorOpenBlock(const char *message, ErrorLevel level) { ErrorAt(FilePlace(), message, nullptr, level, openBlocks); }

// ================================================================ source

namespace {

const size_t kLineLimit = kLineSize - 1;  // a line must be shorter
const int kMaxIncludeLevel = 20;

inline bool IsLineBlank(char c) { return c >= 1 && c <= 32; }

// Bytes from the read position to the end of a file; -1 when that is
// unknown (a pipe, a device, a directory) or none, so that the caller reads
// on to the end or to the read error.
long BytesLeft(FILE *f) {
  const long here = ftell(f);
  if (here < 0 || fseek(f, 0, SEEK_END)) return -1;
  const long end = ftell(f);
  if (fseek(f, here, SEEK_SET) || end <= here) return -1;
  return end - here;
}

// Read-ahead buffer of the file being read; OpenFile keeps one per open
// file, so that lines are cut from large blocks instead of one call each.
// A file is read only as far as it reached when it was opened (`left`, -1
// when unknown), so that a file that grows while it is read (written by
// another program) still ends.
struct SourceBuffer {
  char data[(1 << 16) + 16];  // 16 more for block-wise scans; not cleared (only read bytes are looked at)
  size_t pos = 0, len = 0;
  long left = -1;
};
SourceBuffer *source = nullptr;

// Refills the buffer; false at end of file. A read error is fatal.
bool FillSource() {
  source->pos = 0;
  size_t want = sizeof(source->data) - 16;
  if (source->left >= 0 && source->left < (long)want) want = (size_t)source->left;
  source->len = want ? fread(source->data, 1, want, input) : 0;
  if (!source->len && ferror(input)) Error("Read error", nullptr, kFatal);
  if (source->left >= 0) source->left -= (long)source->len;
  return source->len != 0;
}

// Copies the first `take` bytes at `from` to `to`, or fewer: up to and
// including the first LF, and then a NUL after it too. The count copied.
// Block-wise where the machine has 16-byte blocks: the source buffer and
// `line` have room for a block read or stored past the bytes that count,
// and the NUL goes in with the block (bytes after the LF cleared), since a
// byte store there would stall the block-wise reads of the line that
// follow. The block after it is cleared too, for the NUL of a line that
// fills its block (`line` has room for two blocks past its limit).
inline size_t CopyToNewline(const char *from, size_t take, char *to, bool &newline) {
#ifdef KORVAN_SSE2
  static_assert(kLinePad >= 32, "two blocks fit past the line limit");
  const __m128i lf = _mm_set1_epi8('\n');
  for (size_t off = 0; off < take; off += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + off));
    unsigned hits = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf));
    if (take - off < 16) hits &= (1u << (take - off)) - 1;
    if (!hits) {
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to + off), block);
      continue;
    }
    const int keep = __builtin_ctz(hits) + 1;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + off), KeepBytes(block, keep));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + off + 16), _mm_setzero_si128());  // the NUL when keep is 16
    newline = true;
    return off + (size_t)keep;
  }
  return take;
#else
  const char *nl = static_cast<const char *>(memchr(from, '\n', take));
  if (nl) take = (size_t)(nl - from) + 1;
  memcpy(to, from, take);
  newline = nl != nullptr;
  if (newline) to[take] = 0;
  return take;
#endif
}

// Copies the next line piece by piece across refills; its length, or the
// limit when it is too long. `newline` tells whether it ended in an LF.
size_t CutLine(bool &newline) {
  size_t n = 0;
  newline = false;
  while (n < kLineLimit && !newline) {
    if (source->pos == source->len && !FillSource()) break;
    size_t take = source->len - source->pos;
    if (take > kLineLimit - n) take = kLineLimit - n;
    const size_t copied = CopyToNewline(source->data + source->pos, take, line + n, newline);
    n += copied;
    source->pos += copied;
  }
  return n;
}

// Reads the next line of `input` into `line`. Returns false at end of file.
// The length limit counts the line as read, NUL bytes included, but not a
// CR before the LF, which is dropped.
bool ReadSourceLine() {
  bool newline;
  const size_t n = CutLine(newline);
  if (!newline) line[n] = 0;
  if (!n) return false;
  ++CurrentLocalLine;
  const bool crlf = newline && n >= 2 && line[n - 2] == '\r';
  if (crlf) {
    line[n - 2] = '\n';
    line[n - 1] = 0;
  }
  if (n == kLineLimit && !crlf) Error("Line too long", nullptr, kFatal);
  return true;
}

// Next line of the shared line source; `eofMessage` is fatal at end of file.
int NextLine(const char *eofMessage) {
  if (lijst) {
    if (lijstp == lijstend) return 0;
    NextRecordedLine();
    return 1;
  }
  if (!ReadSourceLine()) ErrorOpenBlock(eofMessage, kFatal);
  return 1;
}

// First word of `text` after blanks and an optional "."; p is left there.
char *FirstWord(char *text = line) {
  char *p = text;
  while (IsLineBlank(*p)) ++p;
  if (*p == '.') ++p;
  return p;
}

// The keyword test on a word found before (the cursor is not moved).
bool WordIs(char *p, const char *word) { return cmphstr(p, word); }

bool FirstWordOf(char *text, const char *word, bool indented) {
  if (indented && !IsLineBlank(text[0])) return false;
  return WordIs(FirstWord(text), word);
}

}  // namespace

int FirstWordIs(const char *word, bool indented) { return FirstWordOf(line, word, indented); }

void WarnMissedWord(const char *word, bool indented, const char *what) {
  const char *p = FirstWord();
  size_t n = 0;
  while (n < 16 && ((p[n] >= 'a' && p[n] <= 'z') || (p[n] >= 'A' && p[n] <= 'Z') || (p[n] >= '0' && p[n] <= '9'))) ++n;
  if (n != strlen(word) || (p[n] && !IsLineBlank(p[n]))) return;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return;  // keywords are letters and digits
  if (indented && !IsLineBlank(line[0]))
    WarnKeywordLabel(line, (size_t)(p + n - line), what);
  else
    WarnMixedCase(p, n, what);
}

char *getpath(const char *name, char **lastComponent) {
  const bool marked = name[0] == '<';
  const char *nm = marked ? name + 1 : name;
  char buf[kPathSize];
  bool found = !marked && SearchPath(huidigzoekpad, nm, nullptr, kPathSize, buf, lastComponent);
  for (CStringList *d = dirlstp; !found && d; d = d->next)
    found = SearchPath(d->string, nm, nullptr, kPathSize, buf, lastComponent);
  if (!found) {
    SearchPath(huidigzoekpad, nm, nullptr, kPathSize, buf, lastComponent);
    if (!buf[0]) {
      printf("Path too long: %s\n", nm);
      ExitAssembler(1);
    }
  }
  char *path = STRDUP(buf);
  if (lastComponent) *lastComponent = path + (*lastComponent - buf);
  return path;
}

namespace {

// A source that starts with a UTF-16 or UTF-32 byte-order mark would read
// as lines cut at their first NUL byte.
struct ByteOrderMark {
  unsigned char bytes[4];
  size_t length;
  const char *message;
};
const ByteOrderMark kMarks[] = {
    {{0x00, 0x00, 0xFE, 0xFF}, 4, "Source is UTF-32 text (byte-order mark): save it as ASCII or UTF-8"},
    {{0xFF, 0xFE, 0x00, 0x00}, 4, "Source is UTF-32 text (byte-order mark): save it as ASCII or UTF-8"},
    {{0xFE, 0xFF}, 2, "Source is UTF-16 text (byte-order mark): save it as ASCII or UTF-8"},
    {{0xFF, 0xFE}, 2, "Source is UTF-16 text (byte-order mark): save it as ASCII or UTF-8"},
};

void CheckByteOrderMark(FILE *f) {
  unsigned char head[4];
  const size_t n = fread(head, 1, sizeof head, f);
  rewind(f);
  for (const ByteOrderMark &m : kMarks)
    if (n >= m.length && !memcmp(head, m.bytes, m.length)) {
      CurrentLocalLine = 1;
      Error(m.message, nullptr, kFatal);
    }
}

// Opens the source file found at `path`, or ends the run with the error at
// `includer`: something that is not a file, or a file that cannot be opened.
FILE *OpenSource(const char *path, const char *shown, SourcePlace includer, const char *role) {
  if (IsUnreadableSource(path)) ErrorAt(includer, "Read error", nullptr, kFatal);
  FILE *f = fopen(path, "r");
  if (!f) OpeningFailed(includer, role, shown);
  return f;
}

// A source opened and noted as an input ends the run when it is an output
// being written, or UTF-16 or UTF-32 text.
void CheckOpenedSource(FILE *f, const char *path) {
  const char *clash = OpenOutputAt(path);
  if (clash) RefuseOutput(clash);
  CheckByteOrderMark(f);
}

}  // namespace

void CheckSource(const char *name) {
  char *path = getpath(name, nullptr);
  snprintf(filename, sizeof(filename), "%s", name[0] == '<' ? name + 1 : name);
  FILE *f = OpenSource(path, filename, FilePlace(), "source file");
  const char *const savedPath = filepath;
  filepath = NoteInputFile(path);
  CheckOpenedSource(f, path);
  filepath = savedPath;
  fclose(f);
  free(path);
  filename[0] = 0;
}

void OpenFile(const char *nfilename) {
  // Errors about opening the file stand at the INCLUDE line (or the command
  // line); its notes start from the line that asked for it.
  const SourcePlace includer = FilePlace();
  const SourcePlace from = CurrentPlace();
  const uint32_t savedLine = CurrentLocalLine;
  FILE *savedInput = input;
  char savedFilename[sizeof(filename)];
  memcpy(savedFilename, filename, sizeof(filename));
  CurrentLocalLine = 0;
  input = nullptr;
  if (++IncludeLevel > kMaxIncludeLevel) ErrorAt(includer, "Over 20 files nested", nullptr, kFatal);
  char *lastComponent = nullptr;
  char *path = getpath(nfilename, &lastComponent);
  const char *shown = nfilename[0] == '<' ? nfilename + 1 : nfilename;
  snprintf(filename, sizeof(filename), "%s", shown);
  input = OpenSource(path, shown, includer, IncludeLevel ? "include file" : "source file");
  const char *const savedPath = filepath;
  filepath = NoteInputFile(path);
  ReadingContext file(ReadingContext::kFile, nullptr, from);
  CheckOpenedSource(input, path);
  SourceBuffer *savedSource = source;
  source = new SourceBuffer;
  source->left = BytesLeft(input);
  char *savedSearch = huidigzoekpad;
  *lastComponent = 0;
  huidigzoekpad = path;
  while (IsRunning && ReadSourceLine()) ParseLine(true);
  fclose(input);
  delete source;
  source = savedSource;
  --IncludeLevel;
  huidigzoekpad = savedSearch;
  free(path);
  memcpy(filename, savedFilename, sizeof(filename));
  filepath = savedPath;
  if (CurrentLocalLine > maxlin) maxlin = CurrentLocalLine;
  input = savedInput;
  CurrentLocalLine = savedLine;
}

int GetNextLine() {
  if (!IsRunning) return 0;
  return NextLine("Unexpected end of file");
}

int ReadFile() {
  while (IsRunning) {
    if (!GetNextLine()) return 0;
    char *const w = FirstWord();
    if (WordIs(w, "endif")) return 2;
    if (WordIs(w, "else")) {
      ListFile();
      return 1;
    }
    if (WordIs(w, "endt") || WordIs(w, "dephase") || WordIs(w, "ent")) {
      phaseflag = 0;
      return 3;
    }
    ParseLine(true);
  }
  return 0;
}

int SkipFile() {
  static const char *const kOpeners[] = {"if", "ifexist", "ifnexist", "ifdef", "ifndef"};
  int depth = 0;
  while (IsRunning) {
    if (!GetNextLine()) return 0;
    char *p = FirstWord();
    for (const char *w : kOpeners)
      if (cmphstr(p, w)) {
        ++depth;
        break;
      }
    if (cmphstr(p, "endif")) {
      if (!depth) return 2;
      --depth;
    } else if (!depth && cmphstr(p, "else")) {
      ListFile();
      return 1;
    } else if (KeywordWarningsOn()) {
      for (const char *w : kOpeners) WarnMissedWord(w, false, "is not counted while IF skips lines");
      WarnMissedWord("endif", false, "does not end the lines IF skips");
      if (!depth) WarnMissedWord("else", false, "does not end the lines IF skips");
    }
    ListFileSkip(line);
  }
  return 0;
}

namespace {

// The end line of the block that the line `opener` of a recorded list
// opens, by the recorder's rule (the first end word that no nested begin
// word took), or null when the list ends first. Found once per opener and
// end word: a recorded list does not change.
CStringList *BlockEnd(const CStringList *opener, const char *end, const char *begin) {
  if (opener->blockEndWord == end) return opener->blockEnd;
  int depth = 0;
  CStringList *found = nullptr;
  for (CStringList *n = opener->next; n && !found; n = n->next) {
    if (FirstWordOf(n->string, end, true)) {
      if (!depth) found = n;
      --depth;
    } else if (begin && FirstWordOf(n->string, begin, true)) {
      ++depth;
    }
  }
  opener->blockEndWord = end;
  opener->blockEnd = found;
  return found;
}

// The known end of the block opened by the recorded line just read, when
// it lies before the end of the recorded lines; null otherwise. The keyword
// warnings look at every line of the block, so with them the lines are read
// one by one instead.
CStringList *KnownBlockEnd(const char *end, const char *begin) {
  const CStringList *opener = innermost ? innermost->current : nullptr;
  if (!opener || opener->next != lijstp || KeywordWarningsOn()) return nullptr;
  CStringList *found = BlockEnd(opener, end, begin);
  if (!found || (lijstend && found->index >= lijstend->index)) return nullptr;
  return found;
}

// A nested block of a recorded body: the lines are those of the body, read
// as the file's are (the same end rule and warnings) but not copied.
int RecordedBlock(CStringList *&f, CStringList *&stop, const char *end, const char *begin) {
  f = lijstp;
  if (CStringList *known = KnownBlockEnd(end, begin)) {
    lijstp = known;
    NextRecordedLine();
    stop = known;
    return 1;
  }
  int depth = 0;
  stop = lijstend;
  while (IsRunning && NextLine("Unexpected end of file//")) {
    if (FirstWordIs(end, true)) {
      if (!depth) {
        stop = const_cast<CStringList *>(innermost->current);
        return 1;
      }
      --depth;
    } else if (begin && FirstWordIs(begin, true)) {
      ++depth;
    } else if (KeywordWarningsOn()) {
      WarnMissedWord(end, true, "does not end the block");
      if (begin) WarnMissedWord(begin, true, "does not open a nested block");
    }
    ListFileSkip(line);
  }
  return 0;
}

}  // namespace

int ReadFileToStringLst(CStringList *&f, const char *end, const char *begin, CStringList **stop) {
  if (lijst && stop) return RecordedBlock(f, *stop, end, begin);
  CStringList *tail = nullptr;
  CStringList *open = nullptr;  // nested openers still open, linked by blockEnd
  uint32_t count = 0;
  int depth = 0;
  f = nullptr;
  while (IsRunning) {
    if (!NextLine("Unexpected end of file//")) break;
    const bool ends = FirstWordIs(end, true);
    if (ends && !depth) return 1;  // the end line is not recorded
    CStringList *node = new CStringList(line, nullptr);
    if (ends) {
      --depth;
      CStringList *opener = open;
      open = opener->blockEnd;
      opener->blockEndWord = end;  // as BlockEnd would find it on a replay
      opener->blockEnd = node;
    } else if (begin && FirstWordIs(begin, true)) {
      ++depth;
      node->blockEnd = open;
      open = node;
    } else if (KeywordWarningsOn()) {
      WarnMissedWord(end, true, "does not end the block");
      if (begin) WarnMissedWord(begin, true, "does not open a nested block");
    }
    const SourcePlace read = CurrentPlace();
    node->origin = read.path;
    node->originLine = read.line;
    node->index = count++;
    if (tail)
      tail->next = node;
    else
      f = node;
    tail = node;
    ListFileSkip(line);
  }
  for (CStringList *n = open; n; n = open) {  // openers left without an end
    open = n->blockEnd;
    n->blockEnd = nullptr;
  }
  return 0;
}

// =========================================================== diagnostics

int ErrorCount = 0, WarningCount = 0;
int PreviousErrorLine = -1;
int skiperrors = 0;
char eline[2048];

namespace {

FILE *listfp = nullptr;

// The listing's own output buffer: one block write per 64 KiB instead of a
// library call per line.
char listBuffer[1 << 16];
size_t listUsed = 0;

[[noreturn]] void WriteError(const char *name) {
  Error("Write error (disk full?)", name, kFatal);
  ExitAssembler(1);
}

// A listing that cannot be written is removed; the message goes to the
// console only.
void ListWriteFailed() {
  DiscardOutput(listfp);
  listfp = nullptr;
  WriteError(listfilename);
}

void FlushList() {
  const size_t n = listUsed;
  listUsed = 0;
  if (n && listfp && fwrite(listBuffer, 1, n, listfp) != n) ListWriteFailed();
}

void CloseList() {
  if (!listfp) return;
  FlushList();
  FILE *const f = listfp;
  listfp = nullptr;
  if (f && !CommitOutput(f)) WriteError(listfilename);
}

// Room for one listing line built in place; ListCommit takes it.
char *ListReserve(size_t n) {
  if (listUsed + n > sizeof(listBuffer)) FlushList();
  return listBuffer + listUsed;
}

void ListCommit(const char *end) { listUsed = (size_t)(end - listBuffer); }

void ListOut(const char *text, size_t n) {
  if (listUsed + n > sizeof(listBuffer)) FlushList();
  if (n > sizeof(listBuffer)) {
    if (listfp && fwrite(text, 1, n, listfp) != n) ListWriteFailed();
    return;
  }
  memcpy(listBuffer + listUsed, text, n);
  listUsed += n;
}

// Builds "<head> FILE (LINE): MESSAGE[: CONTEXT]" with a final line break
// ("<head> MESSAGE[: CONTEXT]" for a write error after the passes).
// Outside every source file (after the passes) a message concerns no line:
// "<head> MESSAGE[: CONTEXT]", without FILE (LINE).
void FormatMessage(const char *head, const char *message, const char *context) {
  int n = filename[0] ? snprintf(eline, sizeof(eline), "%s %s (%lu): %s", head, filename,
                                 (unsigned long)CurrentLocalLine, message)
                      : snprintf(eline, sizeof(eline), "%s %s", head, message);
  if (n < 0) n = 0;
  if ((size_t)n >= sizeof(eline)) n = sizeof(eline) - 1;
  if (context) {
    int m = snprintf(eline + n, sizeof(eline) - n, ": %s", context);
    if (m > 0) n += m;
    if ((size_t)n >= sizeof(eline)) n = sizeof(eline) - 1;
  }
  if (!strchr(eline, '\n')) {
    if ((size_t)n >= sizeof(eline) - 1) n = sizeof(eline) - 2;
    eline[n] = '\n';
    eline[n + 1] = 0;
  }
}

void ReportLine() {
  if (listfile && listfp) ListOut(eline, strlen(eline));
  fputs(eline, stdout);
}

// One line of the GNU format on stderr: "PATH:LINE: KIND: TEXT[: CONTEXT]"
// ("korvan: KIND: ..." without a place). A context that is the rest of a
// source line loses its line break, and any other control character (a
// tab) becomes a blank, so that the line is one line for every reader.
void GnuLine(SourcePlace at, const char *kind, const char *text, const char *context) {
  char out[4096];
  const size_t room = sizeof(out) - 1;  // for the final line break
  int n = at.path ? snprintf(out, room, "%s:%lu: %s: %s", at.path, (unsigned long)at.line, kind, text)
                  : snprintf(out, room, "korvan: %s: %s", kind, text);
  size_t len = n < 0 ? 0 : std::min((size_t)n, room - 1);
  if (context) {
    n = snprintf(out + len, room - len, ": %s", context);
    if (n > 0) len = std::min(len + (size_t)n, room - 1);
  }
  while (len && (unsigned char)out[len - 1] <= ' ') --len;
  for (size_t i = 0; i < len; ++i)
    if ((unsigned char)out[i] < ' ') out[i] = ' ';
  out[len++] = '\n';
  fwrite(out, 1, len, stderr);
}

// A note's text: a name, a path and a line number.
const size_t kNoteSize = 1024;

// A note at `at` whose text names `from` (a place in a file).
void GnuNote(SourcePlace at, const char *format, const char *name, SourcePlace from) {
  char text[kNoteSize];
  if (name)
    snprintf(text, sizeof(text), format, name, from.path, (unsigned long)from.line);
  else
    snprintf(text, sizeof(text), format, from.path, (unsigned long)from.line);
  GnuLine(at, "note", text, nullptr);
}

// The notes after a GNU message: the line of each replayed body and of each
// included file that led to the message, innermost first, each with the
// place it came from, which is the line of the note that follows. The main
// file came from the command line: its context ends the chain.
void ChainNotes(SourcePlace at) {
  SourcePlace here = innermost && innermost->kind == ReadingContext::kFile ? at : CurrentPlace();
  for (const ReadingContext *c = innermost; c && c->from.path; c = c->outer) {
    if (c->kind == ReadingContext::kFile)
      GnuNote(here, "included from %s:%lu", nullptr, c->from);
    else if (c->kind == ReadingContext::kMacro)
      GnuNote(here, "in expansion of macro %s from %s:%lu", c->name, c->from);
    else
      GnuNote(here, "in %s body from %s:%lu", c->name, c->from);
    here = c->from;
  }
}

// A message in the chosen format. The listing keeps its own format in both.
void Show(SourcePlace at, const char *head, const char *kind, const char *message, const char *context,
          const OpenBlock *block) {
  FormatMessage(head, message, context);
  if (!gnuformat) {
    ReportLine();
    return;
  }
  if (listfile && listfp) ListOut(eline, strlen(eline));
  GnuLine(at, kind, message, context);
  if (block) {
    char text[64];
    snprintf(text, sizeof(text), "the %s opened here", block->keyword);
    GnuLine(block->at, "note", text, nullptr);
  }
  ChainNotes(at);
}

void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level, const OpenBlock *block) {
  const int current = (int)CurrentLocalLine;
  if (skiperrors && current == PreviousErrorLine && level != kFatal) return;
  if (level == kErrorOnce && current == PreviousErrorLine) return;
  if (level == kErrorPass1 && pass != 1) return;
  if ((level == kErrorPass2 || level == kErrorOnce || level == kErrorSkipLine) && pass != 2) return;
  skiperrors = level == kErrorSkipLine;
  PreviousErrorLine = current;
  ++ErrorCount;
  Show(at, "**Error**", "error", message, context, block);
  if (level == kFatal) ExitAssembler(1);
}

[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name) {
  const int reason = errno;
  if (!gnuformat) {
    printf("Error opening file: %s\n", name);
    ExitAssembler(1);
  }
  char text[1536];
  snprintf(text, sizeof(text), "cannot open %s \"%s\": %s", role, name, strerror(reason));
  GnuLine(at, "error", text, nullptr);
  ChainNotes(at);
  ExitAssembler(1);
}

}  // namespace

void Error(const char *message, const char *context, ErrorLevel level) { ErrorAt(FilePlace(), message, context, level); }

int gnuformat = 0;
int warningsareerrors = 0;

namespace {

const char *const kWarningNames[kWarnKinds] = {"label-keyword", "mixed-case", "name-operator", "string-escape",
                                               "macro-header"};

}  // namespace

bool warningOn[kWarnKinds];

bool SetErrorFormat(const char *name) {
  if (!strcmp(name, "gnu")) {
    gnuformat = 1;
  } else if (!strcmp(name, "korvan")) {
    gnuformat = 0;
  } else {
    return false;
  }
  return true;
}

bool SetWarningOption(const char *option) {
  const bool on = strncmp(option, "no-", 3) != 0;
  const char *const name = on ? option : option + 3;
  if (!strcmp(name, "error")) {
    warningsareerrors = on;
    return true;
  }
  if (!strcmp(name, "all")) {
    for (bool &w : warningOn) w = on;
    return true;
  }
  for (int k = 0; k < kWarnKinds; ++k)
    if (!strcmp(name, kWarningNames[k])) {
      warningOn[k] = on;
      return true;
    }
  return false;
}

void OptionalWarning(WarningKind kind, const char *message, const char *context) {
  if (warningOn[kind]) Warning(message, context);
}

// With -Werror a warning is reported as an error with the same text and
// counted as one (exit status 1, no image); it is not subject to the
// suppression of errors on the same line and leaves that state alone.
void Warning(const char *message, const char *context) {
  if (pass == 1) return;
  if (warningsareerrors) {
    ++ErrorCount;
    Show(FilePlace(), "**Error**", "error", message, context, nullptr);
    return;
  }
  ++WarningCount;
  Show(FilePlace(), "Warning", "warning", message, context, nullptr);
}

// ============================================================== emission

uint32_t CurAddress = 0;
int32_t eadres = 0, epadres = 0;
int32_t EB[65536];
int nEB = 0;
int32_t size = -1;
int destopen = 0;

namespace {

unsigned char destbuf[8192];
uint32_t desttel = 0;
uint32_t destlen = 0;
FILE *output = nullptr;
FILE *expfp = nullptr;

inline void Record(int value) {
  if (nEB < (int)(sizeof(EB) / sizeof(EB[0]))) EB[nEB++] = value;
}

inline void PutDest(int value) {
  destbuf[desttel++] = (unsigned char)value;
  if (desttel == sizeof(destbuf)) WriteDest();
}

// Load addresses for the tape, snapshot and HEX files: the bytes of pass 2
// in the order emitted, in runs of consecutive load addresses. Only the
// emitted bytes count: SIZE padding and FPOS moves shape the raw image only.
struct LoadRun {
  uint32_t address;  // load address of the first byte
  uint32_t length;
  size_t offset;  // of its first byte in loadBytes
};
std::vector<unsigned char> loadBytes;
std::vector<LoadRun> loadRuns;

// Room for `n` (> 0) bytes emitted from `at` on; a new run begins unless
// they follow the last run.
[[gnu::noinline]] unsigned char *LoadSpace(uint32_t at, uint32_t n) {
  const uint32_t address = at + loaddelta;
  if (loadRuns.empty() || loadRuns.back().address + loadRuns.back().length != address ||
      loadRuns.back().length > UINT32_MAX - n)
    loadRuns.push_back({address, 0, loadBytes.size()});
  loadRuns.back().length += n;
  const size_t offset = loadBytes.size();
  loadBytes.resize(offset + n);
  return loadBytes.data() + offset;
}

[[gnu::noinline]] void LoadList(uint32_t at, const int *list, int count) {
  unsigned char *to = LoadSpace(at, (uint32_t)count);
  for (int i = 0; i < count; ++i) to[i] = (unsigned char)list[i];
}

}  // namespace

int loadtracking = 0;
uint32_t loaddelta = 0;

// A failed run keeps its listing (complete up to the message that ended it)
// and no other half-written output; the image name is left without a file,
// as after errors at the end.
[[noreturn]] void ExitAssembler(int status) {
  static bool exiting = false;
  if (status && !exiting) {
    exiting = true;
    if (pass == 2 && destopen) {
      if (output) DiscardOutput(output);
      output = nullptr;
      destopen = 0;
      DeleteImage(destfilename);
    }
    CloseList();
  }
  DiscardOutputs();
  fflush(stdout);
  exit(status);
}

[[noreturn]] void RefuseOutput(const char *clash) {
  if (gnuformat)
    GnuLine(SourcePlace{nullptr, 0}, "error", clash, nullptr);
  else
    printf("%s\n", clash);
  DiscardOutputs();
  fflush(stdout);
  exit(1);
}

namespace {

bool destDone = false;  // the last image is complete under its name

// The kind of an output as "cannot open ..." names it.
const char *OpeningRole(const char *role) {
  static const char *const kNames[][2] = {{"image", "output file"}, {"listing", "listing file"}};
  for (const auto &n : kNames)
    if (!strcmp(role, n[0])) return n[1];
  return role;
}

// A write failure leaves no image, also one completed before.
[[noreturn]] void OutputWriteError(const char *name) {
  if (destDone && PathExists(destfilename)) DeleteImage(destfilename);
  WriteError(name);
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
  if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO) OutputWriteError(name);
  ErrorOpeningFile(OpeningRole(role), name);
}

void CloseOutputFile(FILE *f, const char *name) {
  if (!CommitOutput(f)) OutputWriteError(name);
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
  if (loadtracking) LoadList(at, list, count);
  int done = 0;
  do {  // count is at least 1; most emissions fit at once
    const int room = (int)(sizeof(destbuf) - desttel);
    const int n = count - done < room ? count - done : room;
    CopyLowBytes(destbuf + desttel, list + done, n);
    desttel += (uint32_t)n;
    done += n;
    if (desttel == sizeof(destbuf)) WriteDest();
  } while (done < count);
  if (!listfile) return;
  const int room = (int)(sizeof(EB) / sizeof(EB[0])) - nEB;
  const int keep = count < room ? count : room;
  for (int i = 0; i < keep; ++i) EB[nEB + i] = list[i];
  nEB += keep;
}

}  // namespace

void emit(int value) {
  if (pass == 2) PutBytes(CurAddress, &value, 1);  // pass 1 lists nothing, so it needs no byte list either
  ++CurAddress;
}

void EmitByte(int value) {
  eadres = (int32_t)CurAddress;
  emit(value);
}

void EmitBytes(const int *list) {
  int count = 0;
  while (list[count] != -1) ++count;
  EmitByteList(list, count);
}

void EmitByteList(const int *list, int count) {
  eadres = (int32_t)CurAddress;
  if (!count) {
    Error("Illegal instruction", line, kErrorOnce);
    *lp = 0;
    return;
  }
  CurAddress += (uint32_t)count;
  if (pass == 2) PutBytes((uint32_t)eadres, list, count);  // pass 1 only counts
}

void EmitWords(const int *list) {
  eadres = (int32_t)CurAddress;
  for (; *list != -1; ++list) {
    emit(*list % 256);
    emit(*list / 256);
  }
}

void EmitBlock(uint32_t value, uint32_t count) {
  eadres = (int32_t)CurAddress;
  if (count) Record((int)value);
  if (pass == 2 && loadtracking) {
    // Recorded as the image is written, so that a block too large for the
    // disk ends the run before it fills the memory.
    for (uint32_t done = 0, n; done < count; done += n) {
      n = std::min(count - done, (uint32_t)sizeof(destbuf));
      memset(LoadSpace(CurAddress + done, n), (unsigned char)value, n);
      for (uint32_t i = 0; i < n; ++i) PutDest((int)value);
    }
  } else if (pass == 2) {
    for (uint32_t i = 0; i < count; ++i) PutDest((int)value);
  }
  CurAddress += count;
}

void WriteDest() {
  if (!desttel) return;
  destlen += desttel;
  const size_t written = output ? fwrite(destbuf, 1, desttel, output) : 0;
  if (written != desttel) WriteError(destfilename);
  desttel = 0;
}

void OpenDest(int mode) {
  destlen = 0;
  if (mode && !FileExists(destfilename)) mode = 0;
  output = OpenOutputFile("image", destfilename, mode != 0);
  setvbuf(output, nullptr, _IONBF, 0);  // destbuf is the buffer: one write per flush
  destopen = 1;
  if (mode && fseek(output, 0, mode == 1 ? SEEK_SET : SEEK_END)) Error("File seek error (OUTPUT)", nullptr, kFatal);
}

namespace {

// The OUTPUT names of pass 1, each once (a handful per source).
std::vector<std::string> &PlannedImages() {
  static std::vector<std::string> names;
  return names;
}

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
  snprintf(destfilename, sizeof(destfilename), "%s", newfilename);
  OpenDest(mode);
}

void SeekDest(long offset, int whence) {
  WriteDest();
  if (!output || fseek(output, offset, whence ? SEEK_CUR : SEEK_SET)) Error("File seek error (FORG)", nullptr, kFatal);
}

namespace {

void FinishDest() {
  WriteDest();
  if (!output) return;
  if (size != -1) {
    if (destlen > (uint32_t)size) {
      Error("File exceeds 'size'", nullptr, kErrorPass2);
    } else {
      uint32_t pad = (uint32_t)size - destlen;
      while (pad--) PutDest(0);
      WriteDest();
    }
  }
}

void CommitDest() {
  if (!output) return;
  FILE *const f = output;
  output = nullptr;
  // destopen stays set for the message, so that a failed file is deleted
  if (!CommitOutput(f)) WriteError(destfilename);
  destopen = 0;
}

}  // namespace

void EndDest() {
  if (!ErrorCount) {
    CommitDest();
    destDone = true;
    return;
  }
  if (output) DiscardOutput(output);
  output = nullptr;
  destopen = 0;
}

void CloseDest() {
  FinishDest();
  CommitDest();
}

void Close() {
  FinishDest();
  if (expfp) {
    FILE *const f = expfp;
    expfp = nullptr;
    CloseOutputFile(f, expfilename);
  }
  if (listfile) CloseList();
}

namespace {

// Reads exactly `count` bytes in blocks, handing each block to use(bytes,
// n); a read error or a short file is fatal.
template <class Use>
void ReadBlocks(FILE *f, int count, const char *shortMessage, const char *name, Use use) {
  unsigned char block[8192];
  while (count > 0) {
    const size_t want = count < (int)sizeof(block) ? (size_t)count : sizeof(block);
    const size_t got = fread(block, 1, want, f);
    if (ferror(f)) Error("Read error", name, kFatal);
    if (got < want) Error(shortMessage, name, kFatal);
    use(block, got);
    count -= (int)got;
  }
}

}  // namespace

void BinIncFile(const char *fname, int offset, int length) {
  char *path = getpath(fname, nullptr);
  const char *shown = fname[0] == '<' ? fname + 1 : fname;
  // Only a regular file has an end to copy up to (/dev/zero has none).
  if (IsSpecialFile(path)) Error("Read error", shown, kFatal);
  FILE *bif = fopen(path, "rb");
  if (!bif) ErrorOpeningFile("binary file", shown);
  NoteInputFile(path, true);
  const char *clash = OpenOutputAt(path);
  free(path);
  if (clash) RefuseOutput(clash);
  unsigned char chunk[8192];
  if (offset > 0) ReadBlocks(bif, offset, "Offset beyond filelength", shown, [](const unsigned char *, size_t) {});
  if (length > 0) {
    ReadBlocks(bif, length, "Unexpected end of file", shown, [](const unsigned char *bytes, size_t got) {
      if (pass == 2) {
        if (loadtracking && got) memcpy(LoadSpace(CurAddress, (uint32_t)got), bytes, got);
        for (size_t i = 0; i < got; ++i) PutDest(bytes[i]);
      }
      CurAddress += (uint32_t)got;
    });
  } else {
    // The rest of the file as long as it is now, so that a file that grows
    // while it is read ends as well; read straight into the emptied destbuf.
    if (pass == 2) WriteDest();
    long left = BytesLeft(bif);
    size_t got;
    do {
      const size_t want = left >= 0 && left < (long)sizeof(chunk) ? (size_t)left : sizeof(chunk);
      got = want ? fread(pass == 2 ? destbuf : chunk, 1, want, bif) : 0;
      if (ferror(bif)) Error("Read error", shown, kFatal);
      if (pass == 2) {
        if (loadtracking && got) memcpy(LoadSpace(CurAddress, (uint32_t)got), destbuf, got);
        desttel = (uint32_t)got;
        WriteDest();
      }
      CurAddress += (uint32_t)got;
      if (left >= 0) left -= (long)got;
    } while (got == sizeof(chunk));
  }
  fclose(bif);
}

// =============================================================== listing

int donotlist = 0;
int listmacro = 0;
int reglenwidth = 1;
int cyclestaken = -1, cyclesnottaken = -1;

namespace {

const char hd[] = "0123456789ABCDEF";
char pline[2048];

void printhex8(char *&p, uint32_t v) {
  *p++ = hd[(v >> 4) & 15];
  *p++ = hd[v & 15];
}

void printhex16(char *&p, uint32_t v) {
  printhex8(p, v >> 8);
  printhex8(p, v);
}

// Line number (zero-padded to reglenwidth) and the three include markers.
// Consecutive listing lines mostly share or follow the previous number, so
// its digits are kept and counted up in place.
void printlcurlin(char *&p) {
  static uint32_t shown = 0;
  static char digits[16] = "0";  // most significant first
  static int n = 1;
  const uint32_t v = CurrentLocalLine;
  if (v == shown + 1 && digits[n - 1] != '9') {
    ++digits[n - 1];
  } else if (v != shown) {
    char rev[16];
    int k = 0;
    uint32_t w = v;
    do {
      rev[k++] = (char)('0' + w % 10);
      w /= 10;
    } while (w);
    for (n = 0; k;) digits[n++] = rev[--k];
  }
  shown = v;
  for (int i = n; i < reglenwidth; ++i) *p++ = '0';
  memcpy(p, digits, (size_t)n);
  p += n;
  p[0] = IncludeLevel >= 1 ? '+' : ' ';
  p[1] = IncludeLevel >= 2 ? '+' : ' ';
  p[2] = IncludeLevel >= 3 ? '+' : ' ';
  p += 3;
}

// Bytes field of a statement line: always 12 characters.
void listbytesfield(char *&p) {
  char *const start = p;
  memset(start, ' ', 12);
  if (nEB == 5) {
    for (int i = 0; i < 5; ++i) printhex8(p, (uint32_t)EB[i]);
  } else if (nEB < 5) {
    for (int i = 0; i < nEB; ++i, ++p) printhex8(p, (uint32_t)EB[i]);
  }
  p = start + 12;
}

// --cycles column: the T-states in brackets ("[7]", "[12/7]" taken/not
// taken), so that they do not read as one more byte, or blanks.
const int kCyclesWidth = 8;

void listcyclesfield(char *&p) {
  char *const start = p;
  if (cyclestaken >= 0) {
    *p++ = '[';
    _printdec(p, (uint32_t)cyclestaken);
    if (cyclesnottaken != cyclestaken) {
      *p++ = '/';
      _printdec(p, (uint32_t)cyclesnottaken);
    }
    *p++ = ']';
  }
  do *p++ = ' ';  // a figure wider than the column keeps one blank after it
  while (p < start + kCyclesWidth);
}

// Copies the source text and makes sure it ends with a line break.
void appendsource(char *&p, const char *text) {
  const size_t n = strlen(text);
  memcpy(p, text, n);
  p += n;
  if (n && text[n - 1] != '\n') *p++ = '\n';
  *p = 0;
}

// Continuation lines: all bytes, 32 per line.
void listbytes3(int address, size_t prefixLength) {
  for (int i = 0; i < nEB; i += 32) {
    char *p = pline + prefixLength;
    printhex16(p, (uint32_t)(address + i));
    *p++ = ' ';
    for (int j = i; j < nEB && j < i + 32; ++j) printhex8(p, (uint32_t)EB[j]);
    *p++ = '\n';
    ListOut(pline, (size_t)(p - pline));
  }
}

bool ListingSkipped() {
  if (pass == 1 || !listfile || donotlist) {
    nEB = 0;
    cyclestaken = cyclesnottaken = -1;
    donotlist = 0;
    return true;
  }
  return false;
}

void EndListedLine() {
  epadres = (int32_t)CurAddress;
  eadres = -1;
  nEB = 0;
  cyclestaken = cyclesnottaken = -1;
}

}  // namespace

void OpenList() {
  if (!listfile) return;
  listfp = OpenOutputFile("listing", listfilename, false);
  setvbuf(listfp, nullptr, _IONBF, 0);  // listBuffer is the buffer: one write per flush
  listUsed = 0;
}

void WriteListText(const char *text) {
  if (listfp) ListOut(text, strlen(text));
}

void ListFile() {
  if (ListingSkipped()) return;
  if (listmacro && !nEB) return;
  const int32_t address = eadres == -1 ? epadres : eadres;
  char *const start = ListReserve(sizeof(pline));
  char *p = start;
  printlcurlin(p);
  const size_t prefixLength = (size_t)(p - start);
  printhex16(p, (uint32_t)address);
  *p++ = ' ';
  listbytesfield(p);
  if (cyclelisting) listcyclesfield(p);
  if (listmacro) *p++ = '>';
  appendsource(p, line);
  if (nEB > 5) memcpy(pline, start, prefixLength);  // for the continuation lines
  ListCommit(p);
  if (nEB > 5) listbytes3(address, prefixLength);
  EndListedLine();
}

void ListFileSkip(const char *text) {
  if (ListingSkipped()) return;
  if (listmacro) return;
  const int32_t address = eadres == -1 ? epadres : eadres;
  char *p = ListReserve(sizeof(pline));
  printlcurlin(p);
  printhex16(p, (uint32_t)address);
  *p++ = '~';
  memset(p, ' ', 12);
  p += 12;
  if (cyclelisting) {
    memset(p, ' ', kCyclesWidth);
    p += kCyclesWidth;
  }
  appendsource(p, text);
  ListCommit(p);
  if (nEB) Error("Internal error lfs", nullptr, kFatal);
  EndListedLine();
}

// ========================================================= whole outputs

void WriteOutputFile(const char *role, const char *name, const void *data, size_t size) {
  FILE *f = OpenOutputFile(role, name, false);
  if (fwrite(data, 1, size, f) != size) {
    DiscardOutput(f);
    OutputWriteError(name);
  }
  CloseOutputFile(f, name);
}

// ========================================================= machine files
// ZX Spectrum tape and 48K snapshot, Intel HEX: the emitted bytes of every
// output file at their load addresses.

namespace {

struct MachineFile {
  const char *role;
  const char *name;
  std::vector<unsigned char> data;
};
std::vector<MachineFile> machineFiles;

void Put16(unsigned char *at, uint32_t v) {
  at[0] = (unsigned char)v;
  at[1] = (unsigned char)(v >> 8);
}

// "8000h"-style address for messages.
const char *AddressText(uint32_t address) {
  static char text[16];
  snprintf(text, sizeof text, "%04Xh", address);
  return text;
}

// An option's expression, with the labels of the whole source known and no
// module or label prefix in force; false (reported) when it is not one
// expression or uses an unknown label.
bool EvaluateOption(const char *option, const char *text, uint32_t &value) {
  char buf[kLineSize];  // read as a line is
  const int errorsBefore = ErrorCount;
  bool ok = strlen(text) < sizeof buf;
  if (ok) {
    strcpy(buf, text);
    ModuleName = nullptr;
    vorlabp = const_cast<char *>("_");
    macrolabp = nullptr;
    char *p = buf;
    ok = ParseExpression(p, value);
    while (IsLineBlank(*p)) ++p;
    ok = ok && !*p && ErrorCount == errorsBefore;
  }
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
  Error(message, AddressText(value), kErrorPass2);
  return false;
}

// The first load address, in emission order, outside low..high; false when
// there is none.
bool FirstOutside(uint32_t low, uint32_t high, uint32_t &bad) {
  for (const LoadRun &r : loadRuns) {
    if (r.address < low || r.address > high) {
      bad = r.address;
      return true;
    }
    if ((uint64_t)r.address + r.length - 1 > high) {
      bad = high + 1;
      return true;
    }
  }
  return false;
}

uint32_t LowestAddress() {
  uint32_t low = UINT32_MAX;
  for (const LoadRun &r : loadRuns) low = std::min(low, r.address);
  return low;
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
  memcpy(h + 1, tapname, std::min(strlen(tapname), (size_t)10));
  Put16(h + 11, (uint32_t)length);
  Put16(h + 13, param1);
  Put16(h + 15, param2);
  TapBlock(tap, 0x00, h, sizeof h);
}

// Runs cut to the longest block a tape holds: {address, offset, length}.
struct TapChunk {
  uint32_t address;
  size_t offset, length;
};

std::vector<TapChunk> TapChunks() {
  std::vector<TapChunk> chunks;
  for (const LoadRun &r : loadRuns)
    for (size_t done = 0; done < r.length; done += kTapMaxData)
      chunks.push_back({r.address + (uint32_t)done, r.offset + done, std::min((size_t)r.length - done, kTapMaxData)});
  return chunks;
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

void PrepareTape(uint32_t entry) {
  uint32_t bad;
  if (loadRuns.empty()) {
    Error("No code for the tape file", nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(0, 0xFFFF, bad)) {
    Error("Tape byte beyond FFFFh", AddressText(bad), kErrorPass2);
    return;
  }
  if (taploader && !CheckRange("--entry", entry, 0, 0xFFFF)) return;
  const std::vector<TapChunk> chunks = TapChunks();
  std::vector<unsigned char> tap;
  if (taploader) {
    const std::vector<unsigned char> program = LoaderProgram((LowestAddress() + 0xFFFF) & 0xFFFF, chunks.size(), entry);
    if (program.size() > kTapMaxData) {
      Error("Too many blocks for the tape loader", nullptr, kErrorPass2);
      return;
    }
    TapHeader(tap, 0, program.size(), 10, (uint32_t)program.size());
    TapBlock(tap, 0xFF, program.data(), program.size());
  }
  for (const TapChunk &c : chunks) {
    TapHeader(tap, 3, c.length, c.address, 32768);
    TapBlock(tap, 0xFF, loadBytes.data() + c.offset, c.length);
  }
  if (tzxfilename[0]) machineFiles.push_back({"TZX file", tzxfilename, machine::TzxFromTap(tap)});
  if (tapfilename[0]) machineFiles.push_back({"tape file", tapfilename, std::move(tap)});
}

// ---- snapshot

const uint32_t kRamStart = 0x4000, kRamSize = 0xC000, kSnaHeader = 27;

void PrepareSnapshot(uint32_t entry) {
  uint32_t bad, sp = 0x10000;  // by default the PC is stored in the top two bytes
  if (loadRuns.empty()) {
    Error("No code for the snapshot", nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(kRamStart, 0xFFFF, bad)) {
    Error("Snapshot byte outside 4000h-FFFFh", AddressText(bad), kErrorPass2);
    return;
  }
  if (!CheckRange("--entry", entry, 0, 0xFFFF)) return;
  if (snaspexpression && !EvaluateOption(stackoption, snaspexpression, sp)) return;
  if (sp == 0) sp = 0x10000;
  if (!CheckRange(stackoption, sp, kRamStart + 2, 0x10000)) return;
  const uint32_t stored = sp - 2;  // where the PC is pushed
  std::vector<unsigned char> sna(kSnaHeader + kRamSize, 0);
  std::vector<bool> used(kRamSize, false);
  unsigned char *const ram = sna.data() + kSnaHeader;
  memset(ram + (0x5800 - kRamStart), 0x38, 0x300);  // white paper, black ink
  for (const LoadRun &r : loadRuns) {
    memcpy(ram + (r.address - kRamStart), loadBytes.data() + r.offset, r.length);
    for (uint32_t i = 0; i < r.length; ++i) used[r.address - kRamStart + i] = true;
  }
  for (uint32_t a = stored; a < stored + 2; ++a)
    if (used[a - kRamStart]) {
      Error("Snapshot stack overwrites the image", AddressText(a), kErrorPass2);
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
  if (z80filename[0]) machineFiles.push_back({"Z80 snapshot", z80filename, machine::Z80FromSna(sna, entry)});
  if (snafilename[0]) machineFiles.push_back({"snapshot", snafilename, std::move(sna)});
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

void PrepareHex(bool withEntry, uint32_t entry) {
  std::string hex;
  uint32_t upper = 0;  // the upper 16 address bits in force
  for (const LoadRun &r : loadRuns) {
    uint32_t address = r.address;
    const unsigned char *data = loadBytes.data() + r.offset;
    for (uint32_t left = r.length; left;) {
      if (address >> 16 != upper) HexUpper(hex, upper = address >> 16);
      const uint32_t n = std::min({left, 16u, 0x10000 - (address & 0xFFFF)});
      HexRecord(hex, 0x00, address, data, n);
      address += n;
      data += n;
      left -= n;
    }
  }
  if (withEntry) {
    const unsigned char start[4] = {(unsigned char)(entry >> 24), (unsigned char)(entry >> 16),
                                    (unsigned char)(entry >> 8), (unsigned char)entry};
    HexRecord(hex, 0x05, 0, start, 4);
  }
  HexRecord(hex, 0x01, 0, nullptr, 0);
  machineFiles.push_back({"HEX file", hexfilename, std::vector<unsigned char>(hex.begin(), hex.end())});
}

// ---- files of one block of memory, and S-records

std::vector<machine::Run> MachineRuns() {
  std::vector<machine::Run> runs;
  for (const LoadRun &r : loadRuns) runs.push_back({r.address, loadBytes.data() + r.offset, r.length});
  return runs;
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
    {"CPC tape", cdtfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::CpcTape(i, tapname, entry); }},
    {"AMSDOS file", amsdosfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *name) { return machine::Amsdos(i, entry, name); }},
    {"+3DOS file", plus3dosfilename, false, 0xFFFF,
     [](const machine::Image &i, uint32_t, const char *) { return machine::Plus3dos(i); }},
    {"MSX file", msxfilename, true, 0x10000,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::MsxBload(i, entry); }},
};

void PrepareBlockFile(const BlockFormat &format, uint32_t entry) {
  char message[80];
  uint32_t bad;
  if (loadRuns.empty()) {
    snprintf(message, sizeof message, "No code for the %s", format.role);
    Error(message, nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(0, 0xFFFF, bad)) {
    snprintf(message, sizeof message, "Byte beyond FFFFh for the %s", format.role);
    Error(message, AddressText(bad), kErrorPass2);
    return;
  }
  if (format.usesEntry && !CheckRange("--entry", entry, 0, 0xFFFF)) return;
  machine::Image image = machine::Flatten(MachineRuns());
  if (image.bytes.size() > format.maxLength) {
    snprintf(message, sizeof message, "Too long for the %s (%05Xh bytes)", format.role, (unsigned)image.bytes.size());
    Error(message, nullptr, kErrorPass2);
    return;
  }
  machineFiles.push_back({format.role, format.name, format.build(image, entry, format.name)});
}

void PrepareSRecords(bool withEntry, uint32_t entry) {
  const char *const slash = strrchr(srecfilename, '/');
  const std::string header = slash ? slash + 1 : srecfilename;
  const std::string text = machine::SRecords(MachineRuns(), header, withEntry, entry);
  machineFiles.push_back({"S-record file", srecfilename, std::vector<unsigned char>(text.begin(), text.end())});
}

}  // namespace

void PrepareMachineFiles() {
  if (!loadtracking || ErrorCount) return;
  uint32_t entry = loadRuns.empty() ? 0 : loadRuns[0].address;
  const bool spectrumTape = tapfilename[0] || tzxfilename[0];
  bool entryUsed = (spectrumTape && taploader) || snafilename[0] || z80filename[0] || hexfilename[0] || srecfilename[0];
  for (const BlockFormat &f : kBlockFormats) entryUsed = entryUsed || (f.name[0] && f.usesEntry);
  if (taploader && !spectrumTape && cdtfilename[0])
    Warning("Option without effect (a CPC tape has no BASIC loader)", "--loader");
  if (entryexpression && entryUsed && !EvaluateOption("--entry", entryexpression, entry)) return;
  if (spectrumTape) PrepareTape(entry);
  if (snafilename[0] || z80filename[0]) PrepareSnapshot(entry);
  if (hexfilename[0]) PrepareHex(entryexpression != nullptr, entry);
  if (srecfilename[0]) PrepareSRecords(entryexpression != nullptr, entry);
  for (const BlockFormat &f : kBlockFormats)
    if (f.name[0]) PrepareBlockFile(f, entry);
}

void WriteMachineFiles() {
  if (ErrorCount) return;
  for (const MachineFile &f : machineFiles) WriteOutputFile(f.role, f.name, f.data.data(), f.data.size());
}

// ================================================================ export

void WriteSymLine(FILE *f, const char *name, uint32_t value) {
  if (value <= 0xFFFF)
    fprintf(f, "%s\t\tequ\t#%04X\n", name, value);
  else
    fprintf(f, "%s\t\tequ\t#%08X\n", name, value);
}

void WriteExp(const char *name, uint32_t value) {
  if (!expfp) {
    expfp = OpenOutputFile("export file", expfilename, false);
  }
  WriteSymLine(expfp, name, value);
}
