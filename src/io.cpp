// Source reading and include nesting, the conditional and recording line
// readers, and where each line came from.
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
#include "diagnostics.h"
#include "emission.h"
#include "index.h"
#include "listing.h"
#include "loose.h"
#include "machinefiles.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"

// ================================================= where lines come from

SourcePlace FilePlace() { return {run.filepath, run.CurrentLocalLine}; }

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

bool ColumnsOnLine(const char *text, size_t length, uint32_t &begin, uint32_t &end) {
  const char *const line = run.line;
  const size_t lineLength = strcspn(line, "\r\n");
  begin = 0;
  end = (uint32_t)lineLength;
  if (!text) return false;
  while (length && isblankchar(text[length - 1])) --length;
  if (!length) return false;
  // A substituted statement has its map back to the line as read (kept
  // with the symbol index on); one that was not is the line itself up to
  // its comment: the same offset.
  const bool inStatement = text >= run.sline && text + length <= run.sline + sizeof(run.sline);
  const size_t at = inStatement ? (size_t)(text - run.sline) : 0;
  if (inStatement && run.mapLine == run.CurrentGlobalLine) {
    begin = run.mapBegin[at];
    end = run.mapEnd[at + length - 1];
    return true;
  }
  if (inStatement && at + length <= lineLength && !memcmp(line + at, text, length)) {
    begin = (uint32_t)at;
    end = (uint32_t)(at + length);
    return true;
  }
  // Other text (a name copied out, a message's context) is its first
  // occurrence on the line that does not cut a name in two.
  const std::string want(text, length);
  for (const char *q = strstr(line, want.c_str()); q && (size_t)(q - line) < lineLength; q = strstr(q + 1, want.c_str())) {
    const size_t from = (size_t)(q - line), to = from + length;
    const bool starts = from == 0 || !islabchar(line[from - 1]) || !islabchar(want[0]);
    const bool ends = to >= lineLength || !islabchar(line[to]) || !islabchar(want.back());
    if (!starts || !ends || to > lineLength) continue;
    begin = (uint32_t)from;
    end = (uint32_t)to;
    return true;
  }
  return false;
}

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
  bool nul = false;  // a NUL byte was read from this file: lines are searched for one
};

namespace {

const size_t kLineLimit = kLineSize - 1;  // a line must be shorter
const int kMaxIncludeLevel = 20;

// Refills the buffer; false at end of file. A read error is fatal.
bool FillSource() {
  run.source->pos = 0;
  size_t want = sizeof(run.source->data) - 16;
  if (run.source->left >= 0 && run.source->left < (long)want) want = (size_t)run.source->left;
  size_t got = 0;
  if (want && !run.input->Read(run.source->data, want, got)) Error("Read error", nullptr, kFatal);
  run.source->len = got;
  run.source->nul = run.source->nul || memchr(run.source->data, 0, got);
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
  if (run.source->nul && run.pass == 2 && memchr(run.line, 0, crlf ? n - 1 : n))
    Warning("NUL byte in line: the rest is ignored", nullptr);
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

// A UTF-8 byte-order mark (editors on Windows write one) is no text.
void SkipUtf8Mark() {
  static const char kUtf8Mark[] = "\xEF\xBB\xBF";
  if (run.source->len >= 3 && !memcmp(run.source->data, kUtf8Mark, 3)) run.source->pos = 3;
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

// An INCLUDE or INCBIN of the file at `path`: the file is "defined" at its
// first line, and the name on the directive's line is a use of it.
void NoteFileUse(korvan::SymbolKind kind, const char *path, const korvan::Place &named) {
  korvan::Place start;
  start.path = path;
  start.line = 1;
  run.index->DefineAt(kind, path, start);
  run.index->ReferAt(kind, path, named);
}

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
  SkipUtf8Mark();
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

