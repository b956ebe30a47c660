// Expression evaluator, line parser, label field and define substitution.
#include "parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#ifdef KORVAN_SSE2
#include <emmintrin.h>
#endif

#include "directives.h"
#include "index.h"
#include "io.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"
#include "diagnostics.h"
#include "emission.h"
#include "listing.h"

// ------------------------------------------------------------- expressions

namespace {

// Parentheses and prefix operators nest through recursion; bound it so that
// no line can exhaust the stack.
const int kMaxExpressionDepth = 256;

struct DepthGuard {
  DepthGuard() {
    if (++run.expressionDepth > kMaxExpressionDepth) Error("Expression nesting too deep", nullptr, kFatal);
  }
  ~DepthGuard() { --run.expressionDepth; }
};

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the quote at p (in `text`) is the prime of AF', which opens no
// string.
inline bool IsPrime(const char *p, const char *text) {
  return *p == '\'' && p - text >= 2 && ((p[-2] == 'a' && p[-1] == 'f') || (p[-2] == 'A' && p[-1] == 'F'));
}

typedef int (*Level)(char *&p, uint32_t &nval);

// Binary levels, lowest precedence first.
enum BinaryLevel { kNone, kLogOr, kLogAnd, kBitOr, kBitXor, kBitAnd, kEqu, kCmp, kMinMax, kShift, kAdd, kMul };

enum OperatorId {
  kOpNone, kOpLogOr, kOpLogAnd, kOpOr, kOpXor, kOpAnd, kOpEqual, kOpNotEqual, kOpLessEqual, kOpGreaterEqual,
  kOpLess, kOpGreater, kOpMin, kOpMax, kOpShl, kOpShr, kOpAdd, kOpSub, kOpMul, kOpDiv, kOpMod
};

struct BinaryOperator {
  int level;  // kNone when no binary operator stands here
  OperatorId id;
  int length;  // characters it takes
};

struct OperatorWord {
  const char *word;
  BinaryOperator op;
};
const OperatorWord kOperatorWords[] = {
    {"or", {kBitOr, kOpOr, 2}},    {"xor", {kBitXor, kOpXor, 3}}, {"and", {kBitAnd, kOpAnd, 3}},
    {"shl", {kShift, kOpShl, 3}}, {"shr", {kShift, kOpShr, 3}},  {"mod", {kMul, kOpMod, 3}},
};

// The binary operator at p (blanks already skipped), of whichever level.
// A doubled character belongs to the level of the doubled operator, so a
// single "|", "&" or "=" is told from "||", "&&" and "==".
BinaryOperator PeekOperator(char *p) {
  const char c = p[0], d = p[1];
  const bool less = c == '<';
  switch (c) {
    case '|': return d == '|' ? BinaryOperator{kLogOr, kOpLogOr, 2} : BinaryOperator{kBitOr, kOpOr, 1};
    case '&': return d == '&' ? BinaryOperator{kLogAnd, kOpLogAnd, 2} : BinaryOperator{kBitAnd, kOpAnd, 1};
    case '^': return {kBitXor, kOpXor, 1};
    case '=': return {kEqu, kOpEqual, d == '=' ? 2 : 1};
    case '!': return d == '=' ? BinaryOperator{kEqu, kOpNotEqual, 2} : BinaryOperator{kNone, kOpNone, 0};
    case '<':
    case '>':
      if (d == c) return {kShift, less ? kOpShl : kOpShr, !less && p[2] == '>' ? 3 : 2};  // >>> is >> as well
      if (d == '?') return {kMinMax, less ? kOpMin : kOpMax, 2};
      if (d == '=') return {kCmp, less ? kOpLessEqual : kOpGreaterEqual, 2};
      return {kCmp, less ? kOpLess : kOpGreater, 1};
    case '+': return {kAdd, kOpAdd, 1};
    case '-': return {kAdd, kOpSub, 1};
    case '*': return {kMul, kOpMul, 1};
    case '/': return {kMul, kOpDiv, 1};
    case '%': return {kMul, kOpMod, 1};
    default: break;
  }
  if (IsLetter(c)) {
    const char first = (char)(c | 0x20);
    for (const OperatorWord &w : kOperatorWords) {
      char *q = p;
      if (w.word[0] == first && cmphstr(q, w.word)) return w.op;
    }
  }
  return {kNone, kOpNone, 0};
}

inline uint32_t Truth(bool b) { return b ? 0xFFFFFFFFu : 0; }

uint32_t Combine(OperatorId id, uint32_t l, uint32_t r) {
  switch (id) {
    case kOpLogOr: return Truth(l || r);
    case kOpLogAnd: return Truth(l && r);
    case kOpOr: return l | r;
    case kOpXor: return l ^ r;
    case kOpAnd: return l & r;
    case kOpEqual: return Truth(l == r);
    case kOpNotEqual: return Truth(l != r);
    case kOpLessEqual: return Truth(l <= r);
    case kOpGreaterEqual: return Truth(l >= r);
    case kOpLess: return Truth(l < r);
    case kOpGreater: return Truth(l > r);
    case kOpMin: return l < r ? l : r;
    case kOpMax: return l > r ? l : r;
    case kOpShl: return l << (r & 31);
    case kOpShr: return l >> (r & 31);
    case kOpAdd: return l + r;
    case kOpSub: return l - r;
    case kOpMul: return l * r;
    default: break;
  }
  if (!r) {
    Error("Division by zero", nullptr, kErrorPass2);
    return 0;
  }
  return id == kOpDiv ? l / r : l % r;
}

int ParseExpUnair(char *&p, uint32_t &nval);
[[gnu::always_inline]] inline int ParseExpPrim(char *&p, uint32_t &nval);
extern const Level kLevelFunctions[];

// Prefix operator at p (blanks skipped): its code, consumed; 0 when none.
int ReadPrefixOperator(char *&p) {
  switch (*p) {
    case '!':
    case '~':
    case '+':
    case '-': return *p++;
    // The word operators start with letters of their own, so one word is tried.
    case 'n': case 'N': return cmphstr(p, "not") ? '!' : 0;
    case 'l': case 'L': return cmphstr(p, "low") ? 'l' : 0;
    case 'h': case 'H': return cmphstr(p, "high") ? 'h' : 0;
    default: return 0;
  }
}

// Skips blanks; false when no binary operator can start here.
inline bool MayBeOperator(char *&p) {
  SkipBlanks(p);
  return (kCharClass[(unsigned char)*p] & kClassOperator) || IsLetter(*p);
}

// The operators of `level` or higher that follow the operand `left`.
int ParseOperators(char *&p, uint32_t left, uint32_t &nval, int level) {
  while (MayBeOperator(p)) {
    const BinaryOperator op = PeekOperator(p);
    if (op.level < level || op.level == kNone) break;
    p += op.length;
    uint32_t right;
    if (!kLevelFunctions[op.level + 1](p, right)) return 0;
    left = Combine(op.id, left, right);
  }
  nval = left;
  return 1;
}

// An expression of at least `level`: a unary operand, then operators of
// that level or higher, all left-associative. The right operand of an
// operator of level k is an expression of level k + 1.
int ParseLevel(char *&p, uint32_t &nval, int level) {
  uint32_t left;
  if (!ParseExpUnair(p, left)) return 0;
  return ParseOperators(p, left, nval, level);
}

int ParseExpLogOr(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kLogOr); }
int ParseExpLogAnd(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kLogAnd); }
int ParseExpBitOr(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kBitOr); }
int ParseExpBitXor(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kBitXor); }
int ParseExpBitAnd(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kBitAnd); }
int ParseExpEqu(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kEqu); }
int ParseExpCmp(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kCmp); }
int ParseExpMinMax(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kMinMax); }
int ParseExpShift(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kShift); }
int ParseExpAdd(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kAdd); }
int ParseExpMul(char *&p, uint32_t &nval) { return ParseLevel(p, nval, kMul); }

// The function of each level, by level; past the last binary level comes
// the unary one.
const Level kLevelFunctions[] = {ParseExpLogOr,  ParseExpLogOr, ParseExpLogAnd, ParseExpBitOr, ParseExpBitXor,
                                 ParseExpBitAnd, ParseExpEqu,   ParseExpCmp,    ParseExpMinMax, ParseExpShift,
                                 ParseExpAdd,    ParseExpMul,   ParseExpUnair};

// The value of prefix operator `op` applied to the operand at p.
[[gnu::noinline]] int ApplyPrefix(int op, char *&p, uint32_t &nval) {
  DepthGuard guard;
  uint32_t right;
  if (!ParseExpUnair(p, right)) return 0;
  switch (op) {
    case '!': nval = Truth(right == 0); break;
    case '~': nval = ~right; break;
    case '+': nval = right; break;
    case '-': nval = 0u - right; break;
    case 'l': nval = right & 255; break;
    default: nval = (right >> 8) & 255; break;
  }
  return 1;
}

// An operand: its prefix operators, then a primary. A unary plus changes
// nothing (the displacement of (IX+d) has one) and is skipped without
// nesting. The usual operands, numbers and names, end in a tail call:
// everything that nests is out of line.
int ParseExpUnair(char *&p, uint32_t &nval) {
  SkipBlanks(p);
  while (*p == '+') {
    ++p;
    SkipBlanks(p);
  }
  const int op = ReadPrefixOperator(p);
  if (!op) return ParseExpPrim(p, nval);
  return ApplyPrefix(op, p, nval);
}

inline bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The primaries other than a decimal number or a name.
[[gnu::noinline]] int OtherPrimary(char *&p, uint32_t &nval) {
  const char c = *p;
  if (!c) return 0;
  if (c == '(') {
    DepthGuard guard;
    ++p;
    if (!ParseExpression(p, nval)) return 0;
    if (!need(p, ')')) {
      Error("')' expected", nullptr, kErrorPass2);
      return 0;
    }
    return 1;
  }
  if (((c == '#' || c == '$') && IsAlnum(p[1])) || c == '%') return getConstant(p, nval);
  if (c == '$') {
    ++p;
    nval = run.CurAddress;
    return 1;
  }
  if (getCharConst(p, nval)) return 1;
  if (run.synerr) Error("Syntax error", p, kErrorOnce);
  return 0;
}

inline int ParseExpPrim(char *&p, uint32_t &nval) {
  SkipBlanks(p);
  const char c = *p;
  if (c >= '0' && c <= '9') return getConstant(p, nval);  // the usual operands first
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '@')
    return getLabelValue(p, nval);
  return OtherPrimary(p, nval);
}

}  // namespace

bool IsPrefixOperatorWord(const char *word) {
  char text[8];
  if (strlen(word) >= sizeof(text)) return false;
  strcpy(text, word);
  char *p = text;
  return ReadPrefixOperator(p) && !*p;
}

// ParseExpLogOr, with an operand that no operator follows (the usual
// expression) returned at once.
int ParseExpression(char *&p, uint32_t &nval) {
  uint32_t left;
  if (ParseExpUnair(p, left)) {
    if (!MayBeOperator(p)) {
      nval = left;
      return 1;
    }
    if (ParseOperators(p, left, nval, kLogOr)) return 1;
  }
  nval = 0;
  return 0;
}

int ParseExpressionForward(char *&p, uint32_t &nval, bool &forward) {
  run.IsLabelNotFound = 0;
  const int ok = ParseExpression(p, nval);
  forward = run.IsLabelNotFound;
  return ok;
}

// Pass 1 only counts bytes, so a value that only fills them is not needed
// there: its plain labels are read without their lookups (each reads as 0,
// as a forward reference does). Its errors are reported in pass 2 only, so
// the other values change nothing either.
int ParseEmittedValue(char *&p, uint32_t &nval) {
  if (run.pass != 1) return ParseExpression(p, nval);
  const ScopedRestore skip(run.SkipLabelLookups, true);
  return ParseExpression(p, nval);
}

// ------------------------------------------------------- define substitution

namespace {

const size_t kMaxSubstitutedLine = 1023;

// Characters at which the substitution scan outside comments must look:
// end, comment starts, quotes and identifier starts.
// Without defines and macro arguments identifiers need no attention either.
struct ScanStopTable {
  bool stop[256];
  explicit constexpr ScanStopTable(bool identifiers) : stop() {
    for (int c = 0; c < 256; ++c) stop[c] = identifiers && (kCharClass[c] & kClassIdStart) != 0;
    for (const char c : {'\0', ';', '/', '"', '\''}) stop[(unsigned char)c] = true;
  }
};
constexpr ScanStopTable kStopAtIdentifiers(true);
constexpr ScanStopTable kStopPlain(false);

// Output cursor into sline that stops at its capacity; the length check at
// the end of the scan then reports the overlong line.
struct LineWriter {
  char *out;
  size_t n;
  bool overflow;
  void put(char c) {
    if (n < sizeof(run.sline) - 1)
      out[n++] = c;
    else
      overflow = true;
  }
  void puts(const char *s) {
    while (*s) put(*s++);
  }
  // Copies plain text up to the next character in `stop`; false when sline
  // is full (the length check then ends the run).
  bool copyPlain(const char *&s, const bool *stop) {
    if (stop == kStopPlain.stop) {
      // Without identifiers to look at, the library's span search is fastest.
      size_t len = strcspn(s, ";/\"'");
      if (n + len >= sizeof(run.sline)) {
        overflow = true;
        len = sizeof(run.sline) - 1 - n;
      }
      memcpy(out + n, s, len);
      n += len;
      s += len;
      return !overflow;
    }
    char *d = out + n;
    char *const limit = out + sizeof(run.sline) - 1;
    while (!stop[(unsigned char)*s] && d < limit) *d++ = *s++;
    n = (size_t)(d - out);
    if (d == limit && !stop[(unsigned char)*s]) overflow = true;
    return !overflow;
  }
  void write(const char *s, size_t len) {
    if (n + len >= sizeof(run.sline)) {
      overflow = true;
      len = sizeof(run.sline) - 1 - n;
    }
    char *d = out + n;
    n += len;
    while (len--) *d++ = *s++;
  }
};

// A define replaced on the line as read: its use, at its own columns.
[[gnu::noinline]] void NoteDefineUse(const char *name, size_t n, const char *line) {
  const std::string id(name, n);
  if (!run.DefineTable.getverv(id.c_str())) return;  // a macro argument
  korvan::Place at = StatementPlace(nullptr, 0);
  at.begin = (uint32_t)(name - line);
  at.end = (uint32_t)(name - line + n);
  run.index->ReferAt(korvan::SymbolKind::kDefine, id.c_str(), at);
}

// One left-to-right scan of `text` into sline; true when it replaced
// anything. `earlier`, `openedHere`: the counts it maintains of the block
// comments still open, opened on earlier lines and on this one.
// One step of the scan after the plain text: a comment marker, a string or
// a name; false at the end of the statement.
[[gnu::always_inline]] inline bool ScanStep(const char *text, const char *&p, int &earlier, int &openedHere,
                                            LineWriter &w, const bool *kScanStop, bool &replaced) {
  const bool open = earlier || openedHere;
  const char c = *p;
  if (open && c == '*' && p[1] == '/') {
    w.put(' ');
    p += 2;
    if (openedHere > 0)
      --openedHere;
    else
      --earlier;
    return true;
  }
  if (!open && (c == ';' || (c == '/' && p[1] == '/'))) return false;
  if (c == '/' && p[1] == '*') {
    p += 2;
    ++openedHere;
    return true;
  }
  if (open) {
    // Inside a block comment only the comment markers count.
    if (!c) return false;
    ++p;
    return true;
  }
  if (c == '"' || c == '\'') {
    w.put(c);
    const bool prime = IsPrime(p, text);
    ++p;
    if (prime) return true;
    while (*p && *p != c) w.put(*p++);
    if (!*p) return false;
    w.put(*p++);
    return true;
  }
  if ((IsLetter(c) || c == '_') && kScanStop[(unsigned char)c]) {
    const char *start = p;
    while (islabchar(*p)) ++p;
    const size_t n = (size_t)(p - start);
    const bool candidate = run.DefineTable.mayhave(c) || (run.macrolabp && run.MacroDefineTable.mayhave(c));
    const char *rep = nullptr;
    if (candidate && n < kLineSize) {
      char id[kLineSize];
      memcpy(id, start, n);
      id[n] = 0;
      rep = run.DefineTable.getverv(id);
      if (!rep && run.macrolabp) rep = run.MacroDefineTable.getverv(id);
    }
    if (rep && run.index && text == run.line && !run.lijst) NoteDefineUse(start, n, text);
    if (rep) {
      w.puts(rep);
      replaced = true;
    } else {
      w.write(start, n);
    }
    return true;
  }
  if (!c) return false;
  w.put(c);  // a "/" that starts no comment
  ++p;
  return true;
}

// The columns of the output just written, [n0, n), in the text scanned: one
// to one where as much was written as read, else all of it to the span
// read (a name replaced, a comment dropped). Rescans compose with the map
// of the scan before, so that the map leads back to the line as read.
[[gnu::noinline]] void MapSpan(size_t n0, size_t n, size_t from, size_t to, bool rescan) {
  const bool direct = n - n0 == to - from;
  for (size_t k = n0; k < n && k < kLineSize * 2; ++k) {
    const size_t b = direct ? from + (k - n0) : from, e = direct ? b + 1 : to;
    const size_t last = e > b ? e - 1 : b;
    run.mapBegin[k] = rescan ? run.mapPrevBegin[b] : (uint16_t)b;
    run.mapEnd[k] = rescan ? run.mapPrevEnd[last] : (uint16_t)e;
  }
}

bool ScanLine(const char *text, int &earlier, int &openedHere, LineWriter &w) {
  bool replaced = false;
  const char *p = text;
  const bool *const kScanStop =
      run.DefineTable.empty() && !run.macrolabp ? kStopPlain.stop : kStopAtIdentifiers.stop;
  const bool mapping = run.index != nullptr;
  for (;;) {
    if (!earlier && !openedHere) {  // plain text up to the next character to look at
      const size_t n0 = w.n;
      const char *const p0 = p;
      const bool room = w.copyPlain(p, kScanStop);
      if (mapping) MapSpan(n0, w.n, (size_t)(p0 - text), (size_t)(p - text), text != run.line);
      if (!room) break;
    }
    const size_t n0 = w.n;
    const char *const p0 = p;
    const bool more = ScanStep(text, p, earlier, openedHere, w, kScanStop, replaced);
    if (mapping) MapSpan(n0, w.n, (size_t)(p0 - text), (size_t)(p - text), text != run.line);
    if (!more) break;
  }
  w.out[w.n] = 0;
  return replaced;
}

// Offset of the first NUL, ";", "/", or quote at or after `at`; the bytes
// up to it and it are copied to sline. A line in `line` is scanned 16 bytes
// at a time (the buffer has room to read past its end).
size_t NextStop(const char *text, size_t at) {
#ifdef KORVAN_SSE2
  if (text == run.line) {
    const __m128i nul = _mm_setzero_si128(), semicolon = _mm_set1_epi8(';'), slash = _mm_set1_epi8('/'),
                  quote = _mm_set1_epi8('"'), prime = _mm_set1_epi8('\'');
    for (;; at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(run.sline + at), block);
      const __m128i stops =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, nul), _mm_cmpeq_epi8(block, semicolon)),
                       _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, slash), _mm_cmpeq_epi8(block, quote)),
                                    _mm_cmpeq_epi8(block, prime)));
      const unsigned hits = (unsigned)_mm_movemask_epi8(stops);
      if (hits) return at + (size_t)__builtin_ctz(hits);
    }
  }
#endif
  const size_t n = strcspn(text + at, ";/\"'");
  memcpy(run.sline + at, text + at, n + 1);
  return at + n;
}

// With nothing to substitute and no comment open, the statement text is
// the line up to its comment: strings are copied as they stand (a ";" in
// them starts no comment) and a "/" that starts no comment is plain text.
// False when the line needs the full scan (a block comment opens).
bool CopyPlainLine(const char *text) {
  size_t at = 0;
  for (;;) {
    const size_t stop = NextStop(text, at);
    const char c = text[stop];
    if (!c || c == ';' || (c == '/' && text[stop + 1] == '/')) {
      // At the end of the line the NUL is copied already: no byte store
      // into the block just stored, which would hold up the block-wise
      // reads of the statement that follow.
      if (c) run.sline[stop] = 0;
      return true;
    }
    at = stop + 1;
    if (c == '/') {
      if (text[stop + 1] == '*') return false;
      continue;
    }
    if (IsPrime(text + stop, text)) continue;
    size_t close = at;
    while (text[close] && text[close] != c) ++close;
    memcpy(run.sline + at, text + at, close - at + 1);
    if (!text[close]) return true;  // an open string runs to the end of the line
    at = close + 1;
  }
}

// The substitution scan, repeated while it replaces something.
[[gnu::noinline]] char *ScanAndRescan(char *text) {
  if (run.index) run.mapLine = run.CurrentGlobalLine;
  LineWriter w{run.sline, 0, false};
  bool replaced = ScanLine(text, run.comlin, run.comnxtlin, w);
  while (true) {
    if (w.overflow || w.n > kMaxSubstitutedLine) Error("line too long after macro expansion", nullptr, kFatal);
    if (!replaced) return run.sline;
    if (++run.replacedefineteller > 20) Error("Over 20 defines nested", nullptr, kFatal);
    memcpy(run.rescanBuffer, run.sline, w.n + 1);
    if (run.index) {
      memcpy(run.mapPrevBegin, run.mapBegin, sizeof run.mapBegin);
      memcpy(run.mapPrevEnd, run.mapEnd, sizeof run.mapEnd);
    }
    // A rescan starts outside any block comment; comments that the
    // replacement text opens stay open for the following lines.
    int none = 0, opened = 0;
    w = LineWriter{run.sline, 0, false};
    replaced = ScanLine(run.rescanBuffer, none, opened, w);
    run.comnxtlin += opened;
  }
}

}  // namespace

char *ReplaceDefine(char *text) {
  if (++run.replacedefineteller > 20) Error("Over 20 defines nested", nullptr, kFatal);
  if (!run.comlin && !run.comnxtlin && run.DefineTable.empty() && !run.macrolabp && CopyPlainLine(text)) return run.sline;
  return ScanAndRescan(text);
}

// ------------------------------------------------------------- line parser

namespace {

// Lines parsed in one pass: the counter tells temporary labels apart and
// must not wrap. A fuzzing build stops far earlier, so that huge repeat
// counts end at once instead of passing for hangs.
#ifdef KORVAN_FUZZ
const uint32_t kMaxLines = 1u << 16;
#else
const uint32_t kMaxLines = 0xFFFFFFFFu;
#endif

// Where the block comment that is still open began.

void NoteCommentStart() {
  memcpy(run.commentFile, run.filename, sizeof(run.filename));
  run.commentLine = run.CurrentLocalLine;
}

// One saved line per macro expansion in progress.

// name-operator: a name that ends in "!" or "?" right before "=" takes in
// the first character of what was meant as "!=" (or a blank was left out),
// and a define or macro parameter so written is not replaced.
[[gnu::noinline]] void WarnNameOperators(const char *text) {
  for (const char *p = text; *p;) {
    const char c = *p;
    if ((c == '"' || c == '\'') && !IsPrime(p, text)) {
      const char *close = strchr(p + 1, c);
      if (!close) return;  // an open string runs to the end
      p = close + 1;
      continue;
    }
    if (!islabchar(c)) {
      ++p;
      continue;
    }
    const char *const word = p;
    while (islabchar(*p)) ++p;
    const bool name = (IsLetter(c) || c == '_' || c == '.' || c == '@') && (word == text || word[-1] != '$');
    if (!name || *p != '=' || (p[-1] != '!' && p[-1] != '?')) continue;
    const int n = (int)(p - word);
    char base[256], message[640];
    if ((size_t)n > sizeof(base)) continue;
    memcpy(base, word, (size_t)n - 1);
    base[n - 1] = 0;
    const char *hidden = run.DefineTable.getverv(base) ? "define" : nullptr;
    if (!hidden && run.macrolabp && run.MacroDefineTable.getverv(base)) hidden = "macro parameter";
    if (hidden)
      snprintf(message, sizeof(message), "Name \"%.*s\" takes in the \"%c\" before \"=\", so the %s \"%s\" is not replaced",
               n, word, p[-1], hidden, base);
    else
      snprintf(message, sizeof(message), "Name \"%.*s\" takes in the \"%c\" before \"=\"", n, word, p[-1]);
    char advice[64];
    snprintf(advice, sizeof(advice), "put a blank before \"%c\" if it is no part of the name", p[-1]);
    OptionalWarning(kWarnNameOperator, message, advice);
  }
}

}  // namespace

void WarnOpenComment() {
  if (!run.comlin || run.pass != 2) return;
  char savedFile[sizeof(run.filename)];
  memcpy(savedFile, run.filename, sizeof(run.filename));
  const uint32_t savedLine = run.CurrentLocalLine;
  memcpy(run.filename, run.commentFile, sizeof(run.filename));
  run.CurrentLocalLine = run.commentLine;
  Warning("Unterminated block comment", nullptr);
  memcpy(run.filename, savedFile, sizeof(run.filename));
  run.CurrentLocalLine = savedLine;
}

namespace {

// The start of every statement line: counts it and puts its statement text
// into sline, lp at it. False when the line lies inside a block comment.
bool StartStatement() {
  if (run.CurrentGlobalLine >= kMaxLines) Error("Too many lines", nullptr, kFatal);
  ++run.CurrentGlobalLine;
  run.statementAddress = run.CurAddress;  // a store is cheaper than a test
  run.comnxtlin = 0;
  run.replacedefineteller = 0;
  run.lp = ReplaceDefine(run.line);
  if (run.comlin) {
    run.comlin += run.comnxtlin;
    return false;
  }
  if (run.comnxtlin) NoteCommentStart();
  run.comlin = run.comnxtlin;
  return true;
}

}  // namespace

void ParseLine(bool withLabel) {
  if (!StartStatement()) {
    ListFileSkip(run.line);
    return;
  }
  if (WarningEnabled(kWarnNameOperator) && run.pass == 2) WarnNameOperators(run.lp);
  if (*run.lp) {
    if (withLabel) ParseLabel();
    if (!SkipBlanks()) ParseMacro();
    if (!SkipBlanks()) ParseInstruction();
    if (!SkipBlanks()) Error("Unexpected", run.lp, kErrorPass2);
  }
  if (WarningEnabled(kWarnAddressWrap) && run.pass == 2) WarnAddressWrap();
  ListFile();
}

void ParseLineSafe(bool withLabel) {
  if (run.safeDepth >= kMaxMacroDepth) Error("Macro nesting too deep", nullptr, kFatal);
  char *saved = run.savedSlines[run.safeDepth++];
  char *savedLp = run.lp;
  memcpy(saved, run.sline, sizeof(run.sline));
  ParseLine(withLabel);
  memcpy(run.sline, saved, sizeof(run.sline));
  run.mapLine = 0;  // the map was of the last line parsed inside
  run.lp = savedLp;
  --run.safeDepth;
}

namespace {

// The structure instance or macro expansion named at lp, if any.
[[gnu::noinline]] void ExpandNamed() {
  char *p = run.lp;
  const int global = SkipGlobalMark(p);
  char *id = getid(p);
  if (!id) return;
  char word[kLineSize];
  CopyBounded(word, id, sizeof(word));
  if (run.StructureTable.emit(word, nullptr, p, global)) {
    *run.lp = 0;
    return;
  }
  if (!global && run.MacroTable.emit(word, p)) *run.lp = 0;
}

}  // namespace

// lp stands at the statement (blanks skipped). Most statement words can be
// neither a structure nor a macro: a name written as global ("@") only a
// structure, others only what starts with a letter some macro starts with.
void ParseMacro() {
  if (run.MacroTable.empty() && !run.StructureTable.mayhave(*run.lp)) return;  // the usual case, tested first
  if (!run.StructureTable.mayhave(*run.lp) && (*run.lp == '@' || !run.MacroTable.mayhave(*run.lp))) return;
  ExpandNamed();
}

// The directive named by the `length` characters at `word`, or the "##"
// form when there is no word; 1 when it ran.
int ParseDirective(char *word, size_t length) {
  if (!length) {
    if (word[0] != '#' || word[1] != '#') return 0;
    run.lp = word + 2;
    uint32_t n;
    {
      const ScopedRestore quiet(run.synerr, 0);
      if (!ParseExpression(run.lp, n)) n = 4;
    }
    run.AddressOfMAP += (0u - run.AddressOfMAP) & (n - 1);
    return 1;
  }
  run.lp = word + length;
  if (DirectivesTable.zoek(word, length)) return 1;
  run.lp = run.bp;
  return 0;
}

// The statement word is found once for both tables. No mnemonic is named
// like a directive, so trying the mnemonics first, the usual case, changes
// nothing but the time taken.
// lp stands at the statement: ParseLine has skipped the blanks.
int ParseInstruction() {
  run.bp = run.lp;
  char *word = run.lp;
  uint32_t hash;
  const size_t length = instrlength(word, hash);
  if (length) {
    run.lp = word + length;
    const int first = run.nEB;
    if (OpCodeTable.zoek(word, length, hash)) {
      if (run.wantcycles) NoteCycles(first);
      return 1;
    }
    run.lp = run.bp;
  }
  if (ParseDirective(word, length)) return 1;
  piZ80(word, length);
  return 0;
}

// ------------------------------------------------------------- label field

namespace {

enum LabelKind { kAddress, kConstant, kAssignment, kField };

// Value of an EQU or "=" expression; reports what the kind demands.
uint32_t DefinitionValue(const char *forwardMessage) {
  uint32_t val;
  bool forward;
  if (!ParseExpressionForward(run.lp, val, forward)) {
    Error("Expression error", run.lp, kErrorPass2);
    val = 0;
  }
  if (forward) Error(forwardMessage, nullptr, kErrorPass1);
  return val;
}

// The kind of label a label field defines, for the symbol index.
korvan::SymbolKind LabelSymbolKind(const char *text) {
  if (*text == '.') return korvan::SymbolKind::kLocal;
  if (run.macrolabp && *text != '@') return korvan::SymbolKind::kMacroLocal;
  return korvan::SymbolKind::kLabel;
}

void EnterLabel(char *text, uint32_t val, LabelKind kind, const char *at) {
  char *full = AddNewLabel(text);
  if (!full) return;
  if (run.index) run.index->Define(LabelSymbolKind(text), full, at, strlen(text));
  if (run.pass == 1) {
    if (kind == kAssignment) {
      if (!run.LabelTable.insert(full, val, true)) Error("Impossible assign", full, kErrorPass1);
    } else if (!run.LabelTable.insert(full, val, false)) {
      Error("Duplicate label", full, kErrorPass1);
      run.duplicateLabels.insert(full);
    }
  } else {
    char *t = text;
    uint32_t old;
    if (!DefinedLabelValue(t, old)) Error("Internal error. ParseLabel()", nullptr, kFatal);
    if (kind == kAssignment && old != val) run.LabelTable.update(full, val);
    // An address that moved between the passes: what was assembled with
    // the value of pass 1 is wrong.
    if (kind == kAddress && old != val && !run.duplicateLabels.count(full))
      Error("Label has different value in pass 2", full, kErrorPass2);
  }
  FreeLabelName(full);
}

}  // namespace

namespace {

// The label field of a line that has one.
[[gnu::noinline]] void ReadLabelField() {
  const char *const at = run.lp;
  char label[kLineSize];
  char *end = LabelFieldEnd(run.lp);
  const size_t n = std::min((size_t)(end - run.lp), sizeof(label) - 1);
  memcpy(label, run.lp, n);
  label[n] = 0;
  run.lp = end;
  const bool colon = *run.lp == ':';
  if (colon) ++run.lp;
  SkipBlanks();

  if (label[0] >= '0' && label[0] <= '9') {
    if (needequ() || needassign() || needfield()) {
      Error("Numberlabels only allowed as addresslabels", nullptr, kErrorPass2);
      return;
    }
    uint32_t number;
    if (!TemporaryLabelNumber(label, number)) {
      Error("Overflow", label, kErrorSkipLine);
      return;
    }
    if (run.pass == 1) run.LocalLabelTable.insert(number, run.CurAddress);
    if (run.index) run.index->Define(korvan::SymbolKind::kTemporary, TemporaryLabelKey(number, run.CurrentGlobalLine).c_str(), at, strlen(label));
    return;
  }

  uint32_t val;
  LabelKind kind = kAddress;
  if (needequ()) {
    kind = kConstant;
    val = DefinitionValue("Forward reference_1");
  } else if (needassign()) {
    kind = kAssignment;
    val = DefinitionValue("Forward reference_2");
  } else if (needfield()) {
    kind = kField;
    val = run.AddressOfMAP;
    uint32_t fieldSize;
    bool forward;
    {
      const ScopedRestore quiet(run.synerr, 0);
      if (ParseExpressionForward(run.lp, fieldSize, forward)) run.AddressOfMAP += fieldSize;
    }
    if (forward) Error("Forward reference_3", nullptr, kErrorPass1);
  } else {
    char *p = run.lp;
    const int global = SkipGlobalMark(p);
    SkipBlanks(p);
    char *id = run.StructureTable.mayhave(*p) ? getid(p) : nullptr;  // only a structure's name is read
    if (id) {
      char word[kLineSize];
      CopyBounded(word, id, sizeof(word));
      if (run.StructureTable.emit(word, label, p, global)) {
        run.lp = p;
        return;
      }
    }
    val = run.CurAddress;
    // A keyword in the first column without a colon and without a statement
    // after it is most likely a statement that lost its indentation (a
    // failing statement after it reports it, see WarnStatementLabel).
    if (!colon && !*run.lp && KeywordWarningsOn()) WarnKeywordLabel(label, n, "is read as a label");
  }
  EnterLabel(label, val, kind, at);
}

}  // namespace

char *LabelFieldEnd(char *p) {
  while (!(kCharClass[(unsigned char)*p] & kClassFieldEnd)) ++p;
  return p;
}

void ParseLabel() {
  if (white()) return;
  ReadLabelField();
}

void WarnStatementLabel() {
  if (!run.sline[0] || isblankchar(run.sline[0])) return;
  char *const end = LabelFieldEnd(run.sline);
  if (*end != ':') WarnKeywordLabel(run.sline, (size_t)(end - run.sline), "is read as a label");
}

// -------------------------------------------------- structure definitions

namespace {

// Member label of a definition line; sets prevlab (null when none).
void ParseStructLabel(structcls *st) {
  run.prevlab = nullptr;
  if (white()) return;
  if (*run.lp == '.') ++run.lp;
  char *const label = run.structLabel;
  size_t n = 0;
  while (islabchar(*run.lp)) {
    if (n < sizeof(run.structLabel) - 1) label[n++] = *run.lp;
    ++run.lp;
  }
  label[n] = 0;
  if (*run.lp == ':') ++run.lp;
  SkipBlanks();
  if (!n) return;
  if (label[0] >= '0' && label[0] <= '9') {
    Error("Numberlabels not allowed within structs", nullptr, kErrorPass2);
    return;
  }
  run.prevlab = label;
  st->addlabel(label);
}

uint32_t OptionalOperand(uint32_t fallback) {
  uint32_t v;
  return ParseExpression(run.lp, v) ? v : fallback;
}

void ParseValueMember(structcls *st, structmembs kind) {
  static const uint32_t kLength[] = {0, 0, 1, 2, 0, 4, 3};
  const uint32_t v = OptionalOperand(0);
  if (kind == SMEMBBYTE) check8(v);
  if (kind == SMEMBWORD) check16(v);
  if (kind == SMEMBD24) check24(v);
  structmembicls item{st->totalSize, kLength[kind], v, kind, nullptr};
  st->copymemb(&item, v);
}

void ParseBlockMember(structcls *st) {
  uint32_t length, fill = 0;
  if (!ParseExpression(run.lp, length)) {
    Error("Expression expected", nullptr, kErrorPass1);
    length = 1;
  }
  if (comma(run.lp) && !ParseExpression(run.lp, fill)) {
    Error("Expression expected", nullptr, kErrorPass1);
    fill = 0;
  }
  check8(fill);
  structmembicls item{st->totalSize, length, fill & 255, SMEMBBLOCK, nullptr};
  st->copymemb(&item, fill & 255);
}

// The gap up to the alignment becomes a zero-filled item, so instances are
// as long as the structure and members stand at their offsets.
void ParseAlignMember(structcls *st) {
  uint32_t n;
  if (!ParseExpression(run.lp, n)) n = 4;
  const uint32_t gap = (0u - st->totalSize) & (n - 1);
  if (!gap) return;
  structmembicls item{st->totalSize, gap, 0, SMEMBBLOCK, nullptr};
  st->copymemb(&item, 0);
}

void ParseNestedMember(structcls *st) {
  char *p = run.lp;
  const int global = SkipGlobalMark(p);
  char *id = getid(p);
  if (!id) return;
  structcls *inner = run.StructureTable.zoek(id, global);
  if (!inner) return;
  if (inner == st) {
    Error("Recursive structure", nullptr, kErrorPass1);
    run.lp += strlen(run.lp);
    return;
  }
  run.lp = p;
  st->cpylabels(inner);
  st->cpymembs(inner, run.lp);
}

void ParseInSTRUCTion(structcls *st) {
  const structmembs kind = (structmembs)GetStructMemberId(run.lp);
  switch (kind) {
    case SMEMBBYTE:
    case SMEMBWORD:
    case SMEMBD24:
    case SMEMBDWORD: ParseValueMember(st, kind); break;
    case SMEMBBLOCK: ParseBlockMember(st); break;
    case SMEMBALIGN: ParseAlignMember(st); break;
    default: ParseNestedMember(st); break;
  }
}

}  // namespace

void ParseStructLine(structcls *st) {
  if (!StartStatement() || !*run.lp) return;
  ParseStructLabel(st);
  if (SkipBlanks()) return;
  ParseInSTRUCTion(st);
  if (!SkipBlanks()) Error("Unexpected", run.lp, kErrorPass2);
}
