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
#include "index.h"
#include "loose.h"
#include "machinefiles.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"

// ================================================================ source


// ================================================= where lines come from

namespace {


// The line of the file being read (the position of every message).
SourcePlace FilePlace() { return {run.filepath, run.CurrentLocalLine}; }

void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level, const OpenBlock *block = nullptr);
[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name);

}  // namespace

SourcePlace CurrentPlace() {
  const ReadingContext *c = run.innermost;
  if (c && c->kind != ReadingContext::kFile && c->current) return {c->current->origin, c->current->originLine};
  return FilePlace();
}

ReadingContext::ReadingContext(Kind k, const char *n, SourcePlace f)
    : kind(k), name(n), from(f), current(nullptr), outer(run.innermost) {
  run.innermost = this;
}

ReadingContext::~ReadingContext() { run.innermost = outer; }

void NextRecordedLine() {
  CopyBounded(run.line, run.lijstp->string, kLineSize);
  if (run.innermost) run.innermost->current = run.lijstp;
  run.lijstp = run.lijstp->next;
}

OpenBlock::OpenBlock(const char *k) : keyword(k), at(CurrentPlace()), outer(run.openBlocks) { run.openBlocks = this; }

OpenBlock::~OpenBlock() { run.openBlocks = outer; }

void ErrorOpenBlock(const char *message, ErrorLevel level) { ErrorAt(FilePlace(), message, nullptr, level, run.openBlocks); }

// ================================================================ source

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

namespace {

const size_t kLineLimit = kLineSize - 1;  // a line must be shorter
const int kMaxIncludeLevel = 20;

inline bool IsLineBlank(char c) { return c >= 1 && c <= 32; }

// Refills the buffer; false at end of file. A read error is fatal.
bool FillSource() {
  run.source->pos = 0;
  size_t want = sizeof(run.source->data) - 16;
  if (run.source->left >= 0 && run.source->left < (long)want) want = (size_t)run.source->left;
  size_t got = 0;
  if (want && !run.input->Read(run.source->data, want, got)) Error("Read error", nullptr, kFatal);
  run.source->len = got;
  if (run.source->left >= 0) run.source->left -= (long)run.source->len;
  return run.source->len != 0;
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
    if (run.source->pos == run.source->len && !FillSource()) break;
    size_t take = run.source->len - run.source->pos;
    if (take > kLineLimit - n) take = kLineLimit - n;
    const size_t copied = CopyToNewline(run.source->data + run.source->pos, take, run.line + n, newline);
    n += copied;
    run.source->pos += copied;
  }
  return n;
}

// Reads the next line of `input` into `line`. Returns false at end of file.
// The length limit counts the line as read, NUL bytes included, but not a
// CR before the LF, which is dropped.
bool ReadSourceLine() {
  bool newline;
  const size_t n = CutLine(newline);
  if (!newline) run.line[n] = 0;
  if (!n) return false;
  ++run.CurrentLocalLine;
  const bool crlf = newline && n >= 2 && run.line[n - 2] == '\r';
  if (crlf) {
    run.line[n - 2] = '\n';
    run.line[n - 1] = 0;
  }
  if (n == kLineLimit && !crlf) Error("Line too long", nullptr, kFatal);
  return true;
}

// Next line of the shared line source; `eofMessage` is fatal at end of file.
int NextLine(const char *eofMessage) {
  if (run.lijst) {
    if (run.lijstp == run.lijstend) return 0;
    NextRecordedLine();
    return 1;
  }
  if (!ReadSourceLine()) ErrorOpenBlock(eofMessage, kFatal);
  return 1;
}

// First word of `text` after blanks and an optional "."; p is left there.
char *FirstWord(char *text = run.line) {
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

int FirstWordIs(const char *word, bool indented) { return FirstWordOf(run.line, word, indented); }

void WarnMissedWord(const char *word, bool indented, const char *what) {
  const char *p = FirstWord();
  size_t n = 0;
  while (n < 16 && ((p[n] >= 'a' && p[n] <= 'z') || (p[n] >= 'A' && p[n] <= 'Z') || (p[n] >= '0' && p[n] <= '9'))) ++n;
  if (n != strlen(word) || (p[n] && !IsLineBlank(p[n]))) return;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return;  // keywords are letters and digits
  if (indented && !IsLineBlank(run.line[0]))
    WarnKeywordLabel(run.line, (size_t)(p + n - run.line), what);
  else
    WarnMixedCase(p, n, what);
}

char *getpath(const char *name, char **lastComponent) {
  const bool marked = name[0] == '<';
  const char *nm = marked ? name + 1 : name;
  char buf[kPathSize];
  bool found = !marked && SearchPath(run.huidigzoekpad, nm, nullptr, kPathSize, buf, lastComponent);
  for (CStringList *d = run.dirlstp; !found && d; d = d->next)
    found = SearchPath(d->string, nm, nullptr, kPathSize, buf, lastComponent);
  if (!found) {
    SearchPath(run.huidigzoekpad, nm, nullptr, kPathSize, buf, lastComponent);
    if (!buf[0]) {
      Message("Path too long: ", nm);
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

void CheckByteOrderMark(const char *head, size_t n) {
  for (const ByteOrderMark &m : kMarks)
    if (n >= m.length && !memcmp(head, m.bytes, m.length)) {
      run.CurrentLocalLine = 1;
      Error(m.message, nullptr, kFatal);
    }
}

// Opens the source file found at `path`, or ends the run with the error at
// `includer`: something that is not a file, or a file that cannot be opened.
std::unique_ptr<korvan::SourceStream> OpenSource(const char *path, const char *shown, SourcePlace includer,
                                                 const char *role) {
  if (IsUnreadableSource(path)) ErrorAt(includer, "Read error", nullptr, kFatal);
  std::unique_ptr<korvan::SourceStream> f = run.provider->Open(path);
  if (!f) OpeningFailed(includer, role, shown);
  return f;
}

// A source opened and noted as an input ends the run when it is an output
// being written.
void CheckOpenedSource(const char *path) {
  const char *clash = OpenOutputAt(path);
  if (clash) RefuseOutput(clash);
}

// A path found by getpath, freed with its owner.
struct FoundPath {
  char *text;
  explicit FoundPath(char *t) : text(t) {}
  ~FoundPath() { free(text); }
  FoundPath(const FoundPath &) = delete;
  FoundPath &operator=(const FoundPath &) = delete;
};

// The reading state of the file that included the one being read, put back
// when that one ends (also when a fatal error unwinds through it).
class IncludedFile {
 public:
  IncludedFile()
      : savedLine_(run.CurrentLocalLine),
        savedInput_(std::move(run.input)),
        savedSource_(run.source),
        savedSearch_(run.huidigzoekpad),
        savedPath_(run.filepath) {
    memcpy(savedFilename_, run.filename, sizeof(run.filename));
    run.CurrentLocalLine = 0;
    run.source = nullptr;
  }
  ~IncludedFile() {
    delete run.source;
    run.source = savedSource_;
    --run.IncludeLevel;
    run.huidigzoekpad = savedSearch_;
    memcpy(run.filename, savedFilename_, sizeof(run.filename));
    run.filepath = savedPath_;
    if (run.CurrentLocalLine > run.maxlin) run.maxlin = run.CurrentLocalLine;
    run.input = std::move(savedInput_);
    run.CurrentLocalLine = savedLine_;
  }
  IncludedFile(const IncludedFile &) = delete;
  IncludedFile &operator=(const IncludedFile &) = delete;

 private:
  const uint32_t savedLine_;
  std::unique_ptr<korvan::SourceStream> savedInput_;
  SourceBuffer *const savedSource_;
  char *const savedSearch_;
  const char *const savedPath_;
  char savedFilename_[kFileNameSize];
};

}  // namespace

namespace {

// An INCLUDE or INCBIN of the file at `path`: the file is "defined" at its
// first line, and the name on the directive's line is a use of it.
void NoteFileUse(korvan::SymbolKind kind, const char *path, const korvan::Place &named) {
  korvan::Place start;
  start.path = path;
  start.line = 1;
  run.index->DefineAt(kind, path, start);
  run.index->ReferAt(kind, path, named);
}

}  // namespace

void CheckSource(const char *name) {
  FoundPath path(getpath(name, nullptr));
  snprintf(run.filename, sizeof(run.filename), "%s", name[0] == '<' ? name + 1 : name);
  std::unique_ptr<korvan::SourceStream> f = OpenSource(path.text, run.filename, FilePlace(), "source file");
  const char *const savedPath = run.filepath;
  run.filepath = NoteInputFile(path.text);
  CheckOpenedSource(path.text);
  char head[4];
  size_t n = 0;
  if (!f->Read(head, sizeof head, n)) n = 0;
  CheckByteOrderMark(head, n);
  run.filepath = savedPath;
  run.filename[0] = 0;
}

void OpenFile(const char *nfilename) {
  // Errors about opening the file stand at the INCLUDE line (or the command
  // line); its notes start from the line that asked for it.
  const SourcePlace includer = FilePlace();
  const SourcePlace from = CurrentPlace();
  const korvan::Place named = run.index ? StatementPlace(nfilename, strlen(nfilename)) : korvan::Place();
  IncludedFile outer;
  if (++run.IncludeLevel > kMaxIncludeLevel) ErrorAt(includer, "Over 20 files nested", nullptr, kFatal);
  char *lastComponent = nullptr;
  FoundPath path(getpath(nfilename, &lastComponent));
  const char *shown = nfilename[0] == '<' ? nfilename + 1 : nfilename;
  snprintf(run.filename, sizeof(run.filename), "%s", shown);
  run.input = OpenSource(path.text, shown, includer, run.IncludeLevel ? "include file" : "source file");
  run.filepath = NoteInputFile(path.text);
  if (run.index && run.IncludeLevel) NoteFileUse(korvan::SymbolKind::kInclude, run.filepath, named);
  ReadingContext file(ReadingContext::kFile, nullptr, from);
  CheckOpenedSource(path.text);
  run.source = new SourceBuffer;
  run.source->left = run.input->Remaining();
  FillSource();
  CheckByteOrderMark(run.source->data, run.source->len);
  *lastComponent = 0;
  run.huidigzoekpad = path.text;
  while (run.IsRunning && ReadSourceLine()) ParseLine(true);
}

int GetNextLine() {
  if (!run.IsRunning) return 0;
  return NextLine("Unexpected end of file");
}

int ReadFile() {
  while (run.IsRunning) {
    if (!GetNextLine()) return 0;
    char *const w = FirstWord();
    if (WordIs(w, "endif")) return 2;
    if (WordIs(w, "else")) {
      ListFile();
      return 1;
    }
    if (WordIs(w, "endt") || WordIs(w, "dephase") || WordIs(w, "ent")) {
      run.phaseflag = 0;
      return 3;
    }
    ParseLine(true);
  }
  return 0;
}

int SkipFile() {
  static const char *const kOpeners[] = {"if", "ifexist", "ifnexist", "ifdef", "ifndef"};
  int depth = 0;
  while (run.IsRunning) {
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
    ListFileSkip(run.line);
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
  const CStringList *opener = run.innermost ? run.innermost->current : nullptr;
  if (!opener || opener->next != run.lijstp || KeywordWarningsOn()) return nullptr;
  CStringList *found = BlockEnd(opener, end, begin);
  if (!found || (run.lijstend && found->index >= run.lijstend->index)) return nullptr;
  return found;
}

// A nested block of a recorded body: the lines are those of the body, read
// as the file's are (the same end rule and warnings) but not copied.
int RecordedBlock(CStringList *&f, CStringList *&stop, const char *end, const char *begin) {
  f = run.lijstp;
  if (CStringList *known = KnownBlockEnd(end, begin)) {
    run.lijstp = known;
    NextRecordedLine();
    stop = known;
    return 1;
  }
  int depth = 0;
  stop = run.lijstend;
  while (run.IsRunning && NextLine("Unexpected end of file//")) {
    if (FirstWordIs(end, true)) {
      if (!depth) {
        stop = const_cast<CStringList *>(run.innermost->current);
        return 1;
      }
      --depth;
    } else if (begin && FirstWordIs(begin, true)) {
      ++depth;
    } else if (KeywordWarningsOn()) {
      WarnMissedWord(end, true, "does not end the block");
      if (begin) WarnMissedWord(begin, true, "does not open a nested block");
    }
    ListFileSkip(run.line);
  }
  return 0;
}

}  // namespace

namespace {

int CopyBlock(CStringList *&f, const char *end, const char *begin);

}  // namespace

// A fatal error while the lines are copied frees the copy made so far.
int ReadFileToStringLst(CStringList *&f, const char *end, const char *begin, CStringList **stop) {
  if (run.lijst && stop) return RecordedBlock(f, *stop, end, begin);
  try {
    return CopyBlock(f, end, begin);
  } catch (...) {
    FreeStringList(f);
    f = nullptr;
    throw;
  }
}

namespace {

int CopyBlock(CStringList *&f, const char *end, const char *begin) {
  CStringList *tail = nullptr;
  CStringList *open = nullptr;  // nested openers still open, linked by blockEnd
  uint32_t count = 0;
  int depth = 0;
  f = nullptr;
  while (run.IsRunning) {
    if (!NextLine("Unexpected end of file//")) break;
    const bool ends = FirstWordIs(end, true);
    if (ends && !depth) return 1;  // the end line is not recorded
    CStringList *node = new CStringList(run.line, nullptr);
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
    ListFileSkip(run.line);
  }
  for (CStringList *n = open; n; n = open) {  // openers left without an end
    open = n->blockEnd;
    n->blockEnd = nullptr;
  }
  return 0;
}

}  // namespace

// =========================================================== diagnostics


namespace {


// The listing's own output buffer: one block write per 64 KiB instead of a
// library call per line.

[[noreturn]] void WriteError(const char *name) {
  Error("Write error (disk full?)", name, kFatal);
  ExitAssembler(1);
}

// A listing that cannot be written is removed; the message goes to the
// console only.
void ListWriteFailed() {
  DiscardOutput(run.listfp);
  run.listfp = nullptr;
  WriteError(run.listfilename);
}

void FlushList() {
  const size_t n = run.listUsed;
  run.listUsed = 0;
  if (n && run.listfp && fwrite(run.listBuffer, 1, n, run.listfp) != n) ListWriteFailed();
}

void CloseList() {
  if (!run.listfp) return;
  FlushList();
  FILE *const f = run.listfp;
  run.listfp = nullptr;
  if (f && !CommitOutput(f)) WriteError(run.listfilename);
}

// Room for one listing line built in place; ListCommit takes it.
char *ListReserve(size_t n) {
  if (run.listUsed + n > sizeof(run.listBuffer)) FlushList();
  return run.listBuffer + run.listUsed;
}

void ListCommit(const char *end) { run.listUsed = (size_t)(end - run.listBuffer); }

void ListOut(const char *text, size_t n) {
  if (run.listUsed + n > sizeof(run.listBuffer)) FlushList();
  if (n > sizeof(run.listBuffer)) {
    if (run.listfp && fwrite(text, 1, n, run.listfp) != n) ListWriteFailed();
    return;
  }
  memcpy(run.listBuffer + run.listUsed, text, n);
  run.listUsed += n;
}

// Builds "<head> FILE (LINE): MESSAGE[: CONTEXT]" with a final line break
// ("<head> MESSAGE[: CONTEXT]" for a write error after the passes).
// Outside every source file (after the passes) a message concerns no line:
// "<head> MESSAGE[: CONTEXT]", without FILE (LINE).
void FormatMessage(const char *head, const korvan::Diagnostic &d) {
  const char *const message = d.message.c_str();
  const char *const context = d.hasContext ? d.context.c_str() : nullptr;
  int n = !d.file.empty() ? snprintf(run.eline, sizeof(run.eline), "%s %s (%lu): %s", head, d.file.c_str(),
                                     (unsigned long)d.fileLine, message)
                          : snprintf(run.eline, sizeof(run.eline), "%s %s", head, message);
  if (n < 0) n = 0;
  if ((size_t)n >= sizeof(run.eline)) n = sizeof(run.eline) - 1;
  if (context) {
    int m = snprintf(run.eline + n, sizeof(run.eline) - n, ": %s", context);
    if (m > 0) n += m;
    if ((size_t)n >= sizeof(run.eline)) n = sizeof(run.eline) - 1;
  }
  if (!strchr(run.eline, '\n')) {
    if ((size_t)n >= sizeof(run.eline) - 1) n = sizeof(run.eline) - 2;
    run.eline[n] = '\n';
    run.eline[n + 1] = 0;
  }
}

// One line of the GNU format on stderr: "PATH:LINE: KIND: TEXT[: CONTEXT]"
// ("korvan: KIND: ..." without a place). A context that is the rest of a
// source line loses its line break, and any other control character (a
// tab) becomes a blank, so that the line is one line for every reader.
void GnuLine(const korvan::Place &at, const char *kind, const char *text, const char *context) {
  char out[4096];
  const size_t room = sizeof(out) - 1;  // for the final line break
  int n = !at.path.empty() ? snprintf(out, room, "%s:%lu: %s: %s", at.path.c_str(), (unsigned long)at.line, kind, text)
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

korvan::Place PlaceOf(SourcePlace at) {
  korvan::Place p;
  if (at.path) p.path = at.path;
  p.line = at.line;
  return p;
}

// A note's text: a name, a path and a line number.
const size_t kNoteSize = 1024;

// A note at `at` whose text names `from` (a place in a file).
void AddNote(korvan::Diagnostic &d, SourcePlace at, const char *format, const char *name, SourcePlace from) {
  char text[kNoteSize];
  if (name)
    snprintf(text, sizeof(text), format, name, from.path, (unsigned long)from.line);
  else
    snprintf(text, sizeof(text), format, from.path, (unsigned long)from.line);
  d.notes.push_back({text, PlaceOf(at)});
}

// The notes of a message: the line of each replayed body and of each
// included file that led to it, innermost first, each with the place it
// came from, which is the line of the note that follows. The main file came
// from the command line: its context ends the chain.
void ChainNotes(korvan::Diagnostic &d, SourcePlace at) {
  SourcePlace here = run.innermost && run.innermost->kind == ReadingContext::kFile ? at : CurrentPlace();
  for (const ReadingContext *c = run.innermost; c && c->from.path; c = c->outer) {
    if (c->kind == ReadingContext::kFile)
      AddNote(d, here, "included from %s:%lu", nullptr, c->from);
    else if (c->kind == ReadingContext::kMacro)
      AddNote(d, here, "in expansion of macro %s from %s:%lu", c->name, c->from);
    else
      AddNote(d, here, "in %s body from %s:%lu", c->name, c->from);
    here = c->from;
  }
}

// The columns of the offending text on the line of the file being read: the
// first whole-word occurrence of the context's text there (its first line),
// else the whole line.
void FindColumns(korvan::Diagnostic &d) {
  if (d.at.path.empty()) return;
  if (run.lijst || d.at.line != run.CurrentLocalLine || d.at.path != (run.filepath ? run.filepath : "")) {
    d.at.end = korvan::kLineEnd;
    return;
  }
  const char *const text = run.line;
  size_t length = strcspn(text, "\r\n");
  d.at.begin = 0;
  d.at.end = (uint32_t)length;
  std::string want = d.context.substr(0, d.context.find_first_of("\r\n"));
  while (!want.empty() && isblankchar(want.back())) want.pop_back();
  if (want.empty()) return;
  for (const char *p = strstr(text, want.c_str()); p && (size_t)(p - text) < length; p = strstr(p + 1, want.c_str())) {
    const size_t at = (size_t)(p - text), end = at + want.size();
    const bool starts = at == 0 || !islabchar(text[at - 1]) || !islabchar(want[0]);
    const bool ends = end >= length || !islabchar(text[end]) || !islabchar(want.back());
    if (!starts || !ends || end > length) continue;
    d.at.begin = (uint32_t)at;
    d.at.end = (uint32_t)end;
    return;
  }
}

// A message as a record, with its place, columns and notes.
korvan::Diagnostic MakeRecord(SourcePlace at, korvan::Severity severity, const char *message, const char *context,
                              const OpenBlock *block) {
  korvan::Diagnostic d;
  d.severity = severity;
  d.message = message;
  if (context) d.context = context;
  d.hasContext = context != nullptr;
  d.file = run.filename;
  d.fileLine = run.CurrentLocalLine;
  d.at = PlaceOf(at);
  FindColumns(d);
  if (block) {
    char text[64];
    snprintf(text, sizeof(text), "the %s opened here", block->keyword);
    d.notes.push_back({text, PlaceOf(block->at)});
  }
  if (run.gnuformat || run.keepDiagnostics) ChainNotes(d, at);
  return d;
}

const char *KindText(korvan::Severity s) {
  return s == korvan::Severity::kError ? "error" : s == korvan::Severity::kWarning ? "warning" : "note";
}

// Prints a record in the chosen format (the listing keeps its own format in
// both), then keeps it for the caller.
void Show(korvan::Diagnostic &&d) {
  const char *const context = d.hasContext ? d.context.c_str() : nullptr;
  if (d.form == korvan::Form::kPlaced) {
    FormatMessage(d.severity == korvan::Severity::kError ? "**Error**" : "Warning", d);
    if (run.listfile && run.listfp) ListOut(run.eline, strlen(run.eline));
  }
  if (run.echo) {
    if (d.form == korvan::Form::kConsole || (d.form == korvan::Form::kBare && !run.gnuformat)) {
      if (context)
        printf("%s: %s\n", d.message.c_str(), context);
      else
        printf("%s\n", d.message.c_str());
    } else if (!run.gnuformat) {
      fputs(run.eline, stdout);
    } else {
      if (d.gnuMessage.empty())
        GnuLine(d.at, KindText(d.severity), d.message.c_str(), context);
      else
        GnuLine(d.at, KindText(d.severity), d.gnuMessage.c_str(), nullptr);
      for (const korvan::Note &n : d.notes) GnuLine(n.at, "note", n.text.c_str(), nullptr);
    }
  }
  if (run.keepDiagnostics) run.records.push_back(std::move(d));
}

void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level, const OpenBlock *block) {
  const int current = (int)run.CurrentLocalLine;
  if (run.skiperrors && current == run.PreviousErrorLine && level != kFatal) return;
  if (level == kErrorOnce && current == run.PreviousErrorLine) return;
  if (level == kErrorPass1 && run.pass != 1) return;
  if ((level == kErrorPass2 || level == kErrorOnce || level == kErrorSkipLine) && run.pass != 2) return;
  run.skiperrors = level == kErrorSkipLine;
  run.PreviousErrorLine = current;
  ++run.ErrorCount;
  korvan::Diagnostic d = MakeRecord(at, korvan::Severity::kError, message, context, block);
  d.fatal = level == kFatal;
  Show(std::move(d));
  if (level == kFatal) ExitAssembler(1);
}

[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name) {
  const int reason = errno;
  korvan::Diagnostic d = MakeRecord(at, korvan::Severity::kError, "Error opening file", name, nullptr);
  d.form = korvan::Form::kBare;
  d.hasContext = true;
  d.fatal = true;
  char text[1536];
  snprintf(text, sizeof(text), "cannot open %s \"%s\": %s", role, name, strerror(reason));
  d.gnuMessage = text;
  Show(std::move(d));
  ExitAssembler(1);
}

}  // namespace

void Message(const char *message, const char *text) {
  korvan::Diagnostic d;
  d.form = korvan::Form::kConsole;
  d.message = std::string(message) + text;
  Show(std::move(d));
}

void Error(const char *message, const char *context, ErrorLevel level) { ErrorAt(FilePlace(), message, context, level); }


namespace {

const char *const kWarningNames[kWarnKinds] = {"label-keyword", "mixed-case", "name-operator", "string-escape",
                                               "macro-header"};


// Applies one -W argument to these switches; false when it names no warning.
bool ApplyWarningOption(const char *option, bool (&warnings)[kWarnKinds], int &asErrors) {
  const bool on = strncmp(option, "no-", 3) != 0;
  const char *const name = on ? option : option + 3;
  if (!strcmp(name, "error")) {
    asErrors = on;
    return true;
  }
  if (!strcmp(name, "all")) {
    for (bool &w : warnings) w = on;
    return true;
  }
  for (int k = 0; k < kWarnKinds; ++k)
    if (!strcmp(name, kWarningNames[k])) {
      warnings[k] = on;
      return true;
    }
  return false;
}

}  // namespace

bool SetWarningOption(const char *option) { return ApplyWarningOption(option, run.warningOn, run.warningsareerrors); }

bool korvan::IsWarningOption(const char *arg) {
  bool warnings[kWarnKinds] = {};
  int asErrors = 0;
  return ApplyWarningOption(arg, warnings, asErrors);
}

void OptionalWarning(WarningKind kind, const char *message, const char *context) {
  if (run.warningOn[kind]) Warning(message, context);
}

// With -Werror a warning is reported as an error with the same text and
// counted as one (exit status 1, no image); it is not subject to the
// suppression of errors on the same line and leaves that state alone.
void Warning(const char *message, const char *context) {
  if (run.pass == 1) return;
  if (run.warningsareerrors) {
    ++run.ErrorCount;
    Show(MakeRecord(FilePlace(), korvan::Severity::kError, message, context, nullptr));
    return;
  }
  ++run.WarningCount;
  Show(MakeRecord(FilePlace(), korvan::Severity::kWarning, message, context, nullptr));
}

// ============================================================== emission


namespace {


inline void Record(int value) {
  if (run.nEB < (int)(sizeof(run.EB) / sizeof(run.EB[0]))) run.EB[run.nEB++] = value;
}

inline void PutDest(int value) {
  run.destbuf[run.desttel++] = (unsigned char)value;
  if (run.desttel == sizeof(run.destbuf)) WriteDest();
}

// Load addresses for the tape, snapshot and HEX files: the bytes of pass 2
// in the order emitted, in runs of consecutive load addresses. Only the
// emitted bytes count: SIZE padding and FPOS moves shape the raw image only.

// Room for `n` (> 0) bytes emitted from `at` on; a new run begins unless
// they follow the last run.
[[gnu::noinline]] unsigned char *LoadSpace(uint32_t at, uint32_t n) {
  const uint32_t address = at + run.loaddelta;
  if (run.loadRuns.empty() || run.loadRuns.back().address + run.loadRuns.back().length != address ||
      run.loadRuns.back().length > UINT32_MAX - n)
    run.loadRuns.push_back({address, 0, run.loadBytes.size()});
  run.loadRuns.back().length += n;
  const size_t offset = run.loadBytes.size();
  run.loadBytes.resize(offset + n);
  return run.loadBytes.data() + offset;
}

[[gnu::noinline]] void LoadList(uint32_t at, const int *list, int count) {
  unsigned char *to = LoadSpace(at, (uint32_t)count);
  for (int i = 0; i < count; ++i) to[i] = (unsigned char)list[i];
}

}  // namespace


// A failed run keeps its listing (complete up to the message that ended it)
// and no other half-written output; the image name is left without a file,
// as after errors at the end.
[[noreturn]] void ExitAssembler(int status) {
  if (status && !run.exiting) {
    run.exiting = true;
    if (run.pass == 2 && run.destopen) {
      if (run.output) DiscardOutput(run.output);
      run.output = nullptr;
      run.destopen = 0;
      DeleteImage(run.destfilename);
    }
    CloseList();
  }
  DiscardOutputs();
  if (run.echo) fflush(stdout);
  throw AssemblyEnd{status, false};
}

[[noreturn]] void RefuseOutput(const char *clash) {
  korvan::Diagnostic d;
  d.form = korvan::Form::kBare;
  d.message = clash;
  d.fatal = true;
  Show(std::move(d));
  DiscardOutputs();
  if (run.echo) fflush(stdout);
  throw AssemblyEnd{1, true};
}

namespace {


// The kind of an output as "cannot open ..." names it.
const char *OpeningRole(const char *role) {
  static const char *const kNames[][2] = {{"image", "output file"}, {"listing", "listing file"}};
  for (const auto &n : kNames)
    if (!strcmp(role, n[0])) return n[1];
  return role;
}

// A write failure leaves no image, also one completed before.
[[noreturn]] void OutputWriteError(const char *name) {
  if (run.destDone && PathExists(run.destfilename)) DeleteImage(run.destfilename);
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
  if (!run.listfile) return;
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

void WriteDest() {
  if (!run.desttel) return;
  run.destlen += run.desttel;
  const size_t written = run.output ? fwrite(run.destbuf, 1, run.desttel, run.output) : 0;
  if (written != run.desttel) WriteError(run.destfilename);
  run.desttel = 0;
}

void OpenDest(int mode) {
  run.destlen = 0;
  if (mode && !FileExists(run.destfilename)) mode = 0;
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
  if (!CommitOutput(f)) WriteError(run.destfilename);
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

// =============================================================== listing


namespace {

const char hd[] = "0123456789ABCDEF";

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
  uint32_t &shown = run.shownLine;
  char *const digits = run.shownDigits;  // most significant first
  int &n = run.shownLength;
  const uint32_t v = run.CurrentLocalLine;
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
  for (int i = n; i < run.reglenwidth; ++i) *p++ = '0';
  memcpy(p, digits, (size_t)n);
  p += n;
  p[0] = run.IncludeLevel >= 1 ? '+' : ' ';
  p[1] = run.IncludeLevel >= 2 ? '+' : ' ';
  p[2] = run.IncludeLevel >= 3 ? '+' : ' ';
  p += 3;
}

// Bytes field of a statement line: always 12 characters.
void listbytesfield(char *&p) {
  char *const start = p;
  memset(start, ' ', 12);
  if (run.nEB == 5) {
    for (int i = 0; i < 5; ++i) printhex8(p, (uint32_t)run.EB[i]);
  } else if (run.nEB < 5) {
    for (int i = 0; i < run.nEB; ++i, ++p) printhex8(p, (uint32_t)run.EB[i]);
  }
  p = start + 12;
}

// --cycles column: the T-states in brackets ("[7]", "[12/7]" taken/not
// taken), so that they do not read as one more byte, or blanks.
const int kCyclesWidth = 8;

void listcyclesfield(char *&p) {
  char *const start = p;
  if (run.cyclestaken >= 0) {
    *p++ = '[';
    _printdec(p, (uint32_t)run.cyclestaken);
    if (run.cyclesnottaken != run.cyclestaken) {
      *p++ = '/';
      _printdec(p, (uint32_t)run.cyclesnottaken);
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
  for (int i = 0; i < run.nEB; i += 32) {
    char *p = run.pline + prefixLength;
    printhex16(p, (uint32_t)(address + i));
    *p++ = ' ';
    for (int j = i; j < run.nEB && j < i + 32; ++j) printhex8(p, (uint32_t)run.EB[j]);
    *p++ = '\n';
    ListOut(run.pline, (size_t)(p - run.pline));
  }
}

bool ListingSkipped() {
  if (run.pass == 1 || !run.listfile || run.donotlist) {
    run.nEB = 0;
    run.cyclestaken = run.cyclesnottaken = -1;
    run.donotlist = 0;
    return true;
  }
  return false;
}

void EndListedLine() {
  run.epadres = (int32_t)run.CurAddress;
  run.eadres = -1;
  run.nEB = 0;
  run.cyclestaken = run.cyclesnottaken = -1;
}

}  // namespace

void OpenList() {
  if (!run.listfile) return;
  run.listfp = OpenOutputFile("listing", run.listfilename, false);
  setvbuf(run.listfp, nullptr, _IONBF, 0);  // listBuffer is the buffer: one write per flush
  run.listUsed = 0;
}

void WriteListText(const char *text) {
  if (run.listfp) ListOut(text, strlen(text));
}

namespace {

// What the statement produced, for the symbol index.
[[gnu::noinline]] void NoteLine() {
  if (run.donotlist || !run.index->Recording()) return;
  int taken = -1, nottaken = -1;
  if (!InstructionCycles(run.EB, run.nEB, taken, nottaken)) taken = nottaken = -1;
  run.index->Line(run.statementAddress, run.EB, run.nEB, taken, nottaken);
}

}  // namespace

void ListFile() {
  if (run.index) NoteLine();
  if (ListingSkipped()) return;
  if (run.listmacro && !run.nEB) return;
  const int32_t address = run.eadres == -1 ? run.epadres : run.eadres;
  char *const start = ListReserve(sizeof(run.pline));
  char *p = start;
  printlcurlin(p);
  const size_t prefixLength = (size_t)(p - start);
  printhex16(p, (uint32_t)address);
  *p++ = ' ';
  listbytesfield(p);
  if (run.cyclelisting) listcyclesfield(p);
  if (run.listmacro) *p++ = '>';
  appendsource(p, run.line);
  if (run.nEB > 5) memcpy(run.pline, start, prefixLength);  // for the continuation lines
  ListCommit(p);
  if (run.nEB > 5) listbytes3(address, prefixLength);
  EndListedLine();
}

void ListFileSkip(const char *text) {
  if (ListingSkipped()) return;
  if (run.listmacro) return;
  const int32_t address = run.eadres == -1 ? run.epadres : run.eadres;
  char *p = ListReserve(sizeof(run.pline));
  printlcurlin(p);
  printhex16(p, (uint32_t)address);
  *p++ = '~';
  memset(p, ' ', 12);
  p += 12;
  if (run.cyclelisting) {
    memset(p, ' ', kCyclesWidth);
    p += kCyclesWidth;
  }
  appendsource(p, text);
  ListCommit(p);
  if (run.nEB) Error("Internal error lfs", nullptr, kFatal);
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


void Put16(unsigned char *at, uint32_t v) {
  at[0] = (unsigned char)v;
  at[1] = (unsigned char)(v >> 8);
}

// "8000h"-style address for messages.
std::string AddressText(uint32_t address) {
  char text[16];
  snprintf(text, sizeof text, "%04Xh", address);
  return text;
}

// An option's expression, with the labels of the whole source known and no
// module or label prefix in force; false (reported) when it is not one
// expression or uses an unknown label.
bool EvaluateOption(const char *option, const char *text, uint32_t &value) {
  char buf[kLineSize];  // read as a line is
  const int errorsBefore = run.ErrorCount;
  bool ok = strlen(text) < sizeof buf;
  if (ok) {
    strcpy(buf, text);
    run.ModuleName = nullptr;
    run.vorlabp = const_cast<char *>("_");
    run.macrolabp = nullptr;
    char *p = buf;
    ok = ParseExpression(p, value);
    while (IsLineBlank(*p)) ++p;
    ok = ok && !*p && run.ErrorCount == errorsBefore;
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
  Error(message, AddressText(value).c_str(), kErrorPass2);
  return false;
}

// The first load address, in emission order, outside low..high; false when
// there is none.
bool FirstOutside(uint32_t low, uint32_t high, uint32_t &bad) {
  for (const LoadRun &r : run.loadRuns) {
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
  for (const LoadRun &r : run.loadRuns) low = std::min(low, r.address);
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
  memcpy(h + 1, run.tapname, std::min(strlen(run.tapname), (size_t)10));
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
  for (const LoadRun &r : run.loadRuns)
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
  if (run.loadRuns.empty()) {
    Error("No code for the tape file", nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(0, 0xFFFF, bad)) {
    Error("Tape byte beyond FFFFh", AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (run.taploader && !CheckRange("--entry", entry, 0, 0xFFFF)) return;
  const std::vector<TapChunk> chunks = TapChunks();
  std::vector<unsigned char> tap;
  if (run.taploader) {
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
    TapBlock(tap, 0xFF, run.loadBytes.data() + c.offset, c.length);
  }
  if (run.tzxfilename[0]) run.machineFiles.push_back({"TZX file", run.tzxfilename, machine::TzxFromTap(tap)});
  if (run.tapfilename[0]) run.machineFiles.push_back({"tape file", run.tapfilename, std::move(tap)});
}

// ---- snapshot

const uint32_t kRamStart = 0x4000, kRamSize = 0xC000, kSnaHeader = 27;

void PrepareSnapshot(uint32_t entry) {
  uint32_t bad, sp = 0x10000;  // by default the PC is stored in the top two bytes
  if (run.loadRuns.empty()) {
    Error("No code for the snapshot", nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(kRamStart, 0xFFFF, bad)) {
    Error("Snapshot byte outside 4000h-FFFFh", AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (!CheckRange("--entry", entry, 0, 0xFFFF)) return;
  if (run.snaspexpression && !EvaluateOption(run.stackoption, run.snaspexpression, sp)) return;
  if (sp == 0) sp = 0x10000;
  if (!CheckRange(run.stackoption, sp, kRamStart + 2, 0x10000)) return;
  const uint32_t stored = sp - 2;  // where the PC is pushed
  std::vector<unsigned char> sna(kSnaHeader + kRamSize, 0);
  std::vector<bool> used(kRamSize, false);
  unsigned char *const ram = sna.data() + kSnaHeader;
  memset(ram + (0x5800 - kRamStart), 0x38, 0x300);  // white paper, black ink
  for (const LoadRun &r : run.loadRuns) {
    memcpy(ram + (r.address - kRamStart), run.loadBytes.data() + r.offset, r.length);
    for (uint32_t i = 0; i < r.length; ++i) used[r.address - kRamStart + i] = true;
  }
  for (uint32_t a = stored; a < stored + 2; ++a)
    if (used[a - kRamStart]) {
      Error("Snapshot stack overwrites the image", AddressText(a).c_str(), kErrorPass2);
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
  if (run.z80filename[0]) run.machineFiles.push_back({"Z80 snapshot", run.z80filename, machine::Z80FromSna(sna, entry)});
  if (run.snafilename[0]) run.machineFiles.push_back({"snapshot", run.snafilename, std::move(sna)});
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
  for (const LoadRun &r : run.loadRuns) {
    uint32_t address = r.address;
    const unsigned char *data = run.loadBytes.data() + r.offset;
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
  run.machineFiles.push_back({"HEX file", run.hexfilename, std::vector<unsigned char>(hex.begin(), hex.end())});
}

// ---- files of one block of memory, and S-records

std::vector<machine::Run> MachineRuns() {
  std::vector<machine::Run> runs;
  for (const LoadRun &r : run.loadRuns) runs.push_back({r.address, run.loadBytes.data() + r.offset, r.length});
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
    {"CPC tape", run.cdtfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::CpcTape(i, run.tapname, entry); }},
    {"AMSDOS file", run.amsdosfilename, true, 0xFFFF,
     [](const machine::Image &i, uint32_t entry, const char *name) { return machine::Amsdos(i, entry, name); }},
    {"+3DOS file", run.plus3dosfilename, false, 0xFFFF,
     [](const machine::Image &i, uint32_t, const char *) { return machine::Plus3dos(i); }},
    {"MSX file", run.msxfilename, true, 0x10000,
     [](const machine::Image &i, uint32_t entry, const char *) { return machine::MsxBload(i, entry); }},
};

void PrepareBlockFile(const BlockFormat &format, uint32_t entry) {
  char message[80];
  uint32_t bad;
  if (run.loadRuns.empty()) {
    snprintf(message, sizeof message, "No code for the %s", format.role);
    Error(message, nullptr, kErrorPass2);
    return;
  }
  if (FirstOutside(0, 0xFFFF, bad)) {
    snprintf(message, sizeof message, "Byte beyond FFFFh for the %s", format.role);
    Error(message, AddressText(bad).c_str(), kErrorPass2);
    return;
  }
  if (format.usesEntry && !CheckRange("--entry", entry, 0, 0xFFFF)) return;
  machine::Image image = machine::Flatten(MachineRuns());
  if (image.bytes.size() > format.maxLength) {
    snprintf(message, sizeof message, "Too long for the %s (%05Xh bytes)", format.role, (unsigned)image.bytes.size());
    Error(message, nullptr, kErrorPass2);
    return;
  }
  run.machineFiles.push_back({format.role, format.name, format.build(image, entry, format.name)});
}

void PrepareSRecords(bool withEntry, uint32_t entry) {
  const char *const slash = strrchr(run.srecfilename, '/');
  const std::string header = slash ? slash + 1 : run.srecfilename;
  const std::string text = machine::SRecords(MachineRuns(), header, withEntry, entry);
  run.machineFiles.push_back({"S-record file", run.srecfilename, std::vector<unsigned char>(text.begin(), text.end())});
}

}  // namespace

void PrepareMachineFiles() {
  if (!run.loadtracking || run.ErrorCount) return;
  uint32_t entry = run.loadRuns.empty() ? 0 : run.loadRuns[0].address;
  const bool spectrumTape = run.tapfilename[0] || run.tzxfilename[0];
  bool entryUsed = (spectrumTape && run.taploader) || run.snafilename[0] || run.z80filename[0] || run.hexfilename[0] || run.srecfilename[0];
  for (const BlockFormat &f : kBlockFormats) entryUsed = entryUsed || (f.name[0] && f.usesEntry);
  if (run.taploader && !spectrumTape && run.cdtfilename[0])
    Warning("Option without effect (a CPC tape has no BASIC loader)", "--loader");
  if (run.entryexpression && entryUsed && !EvaluateOption("--entry", run.entryexpression, entry)) return;
  if (spectrumTape) PrepareTape(entry);
  if (run.snafilename[0] || run.z80filename[0]) PrepareSnapshot(entry);
  if (run.hexfilename[0]) PrepareHex(run.entryexpression != nullptr, entry);
  if (run.srecfilename[0]) PrepareSRecords(run.entryexpression != nullptr, entry);
  for (const BlockFormat &f : kBlockFormats)
    if (f.name[0]) PrepareBlockFile(f, entry);
}

void WriteMachineFiles() {
  if (run.ErrorCount) return;
  for (const MachineFile &f : run.machineFiles) WriteOutputFile(f.role, f.name, f.data.data(), f.data.size());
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
