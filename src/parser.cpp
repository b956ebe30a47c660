// Expression evaluator, line parser, label field and define substitution.
#include "parser.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "directives.h"
#include "io.h"
#include "korvan.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"

char sline[2048];
char *lp = sline;
char *bp = sline;
int comlin = 0;
int comnxtlin = 0;
int replacedefineteller = 0;
uint32_t CurrentGlobalLine = 0;
int synerr = 1;

// ------------------------------------------------------------- expressions

namespace {

// Parentheses and prefix operators nest through recursion; bound it so that
// no line can exhaust the stack.
const int kMaxExpressionDepth = 256;
int expressionDepth = 0;

struct DepthGuard {
  DepthGuard() {
    if (++expressionDepth > kMaxExpressionDepth) Error("Expression nesting too deep", nullptr, 3);
  }
  ~DepthGuard() { --expressionDepth; }
};

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// True when an operator (a symbol or a word) may start at p, after blanks;
// spares the operator readers for the usual end of an operand.
inline bool OperatorMayFollow(char *&p) {
  SkipBlanks(p);
  return (kCharClass[(unsigned char)*p] & kClassOperator) || IsLetter(*p);
}

typedef int (*Level)(char *&p, uint32_t &nval);
typedef uint32_t (*Combine)(uint32_t left, uint32_t right, int op);

// One binary level: operands from `next`, operators from `symbols` (need)
// and up to two words (needa); `combine` applies the operator code.
int BinaryLevel(char *&p, uint32_t &nval, Level next, const char *symbols, const char *word1, int code1,
                const char *word2, int code2, Combine combine) {
  uint32_t left, right;
  if (!next(p, left)) return 0;
  for (;;) {
    if (!OperatorMayFollow(p)) break;
    int op = need(p, symbols);
    if (!op && word1 && IsLetter(*p)) op = needa(p, word1, code1, word2, code2);
    if (!op) break;
    if (!next(p, right)) return 0;
    left = combine(left, right, op);
  }
  nval = left;
  return 1;
}

inline uint32_t Truth(bool b) { return b ? 0xFFFFFFFFu : 0; }

int ParseExpPrim(char *&p, uint32_t &nval);
int ParseExpUnair(char *&p, uint32_t &nval);

int ParseExpMul(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpUnair, "* / % ", "mod", '%', nullptr, 0, [](uint32_t l, uint32_t r, int op) {
    if (op == '*') return l * r;
    if (!r) {
      Error("Division by zero", nullptr);
      return 0u;
    }
    return op == '/' ? l / r : l % r;
  });
}

int ParseExpAdd(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpMul, "+ - ", nullptr, 0, nullptr, 0,
                     [](uint32_t l, uint32_t r, int op) { return op == '+' ? l + r : l - r; });
}

int ParseExpShift(char *&p, uint32_t &nval) {
  uint32_t left, right;
  if (!ParseExpAdd(p, left)) return 0;
  for (;;) {
    if (!OperatorMayFollow(p)) break;
    int op = need(p, "<<>>");
    if (!op && IsLetter(*p)) op = needa(p, "shl", '<' + '<', "shr", '>' + '>');
    if (!op) break;
    if (op == '>' + '>' && *p == '>') ++p;  // >>> is >> as well
    if (!ParseExpAdd(p, right)) return 0;
    right &= 31;
    left = op == '<' + '<' ? left << right : left >> right;
  }
  nval = left;
  return 1;
}

int ParseExpMinMax(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpShift, "<?>?", nullptr, 0, nullptr, 0, [](uint32_t l, uint32_t r, int op) {
    return op == '<' + '?' ? (l < r ? l : r) : (l > r ? l : r);
  });
}

int ParseExpCmp(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpMinMax, "<=>=< > ", nullptr, 0, nullptr, 0, [](uint32_t l, uint32_t r, int op) {
    switch (op) {
      case '<' + '=': return Truth(l <= r);
      case '>' + '=': return Truth(l >= r);
      case '<': return Truth(l < r);
      default: return Truth(l > r);
    }
  });
}

int ParseExpEqu(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpCmp, "=_==!=", nullptr, 0, nullptr, 0,
                     [](uint32_t l, uint32_t r, int op) { return op == '!' + '=' ? Truth(l != r) : Truth(l == r); });
}

int ParseExpBitAnd(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpEqu, "&_", "and", '&', nullptr, 0,
                     [](uint32_t l, uint32_t r, int) { return l & r; });
}

int ParseExpBitXor(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpBitAnd, "^ ", "xor", '^', nullptr, 0,
                     [](uint32_t l, uint32_t r, int) { return l ^ r; });
}

int ParseExpBitOr(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpBitXor, "|_", "or", '|', nullptr, 0,
                     [](uint32_t l, uint32_t r, int) { return l | r; });
}

int ParseExpLogAnd(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpBitOr, "&&", nullptr, 0, nullptr, 0,
                     [](uint32_t l, uint32_t r, int) { return Truth(l && r); });
}

int ParseExpLogOr(char *&p, uint32_t &nval) {
  return BinaryLevel(p, nval, ParseExpLogAnd, "||", nullptr, 0, nullptr, 0,
                     [](uint32_t l, uint32_t r, int) { return Truth(l || r); });
}

int ParseExpUnair(char *&p, uint32_t &nval) {
  int op = OperatorMayFollow(p) ? need(p, "! ~ + - ") : 0;
  if (!op && IsLetter(*p)) op = needa(p, "not", '!', "low", 'l', "high", 'h');
  if (!op) return ParseExpPrim(p, nval);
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

inline bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int ParseExpPrim(char *&p, uint32_t &nval) {
  SkipBlanks(p);
  const char c = *p;
  if (!c) return 0;
  if (c == '(') {
    DepthGuard guard;
    ++p;
    if (!ParseExpression(p, nval)) return 0;
    if (!need(p, ')')) {
      Error("')' expected", nullptr);
      return 0;
    }
    return 1;
  }
  if ((c >= '0' && c <= '9') || ((c == '#' || c == '$') && IsAlnum(p[1])) || c == '%') return getConstant(p, nval);
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '@')
    return getLabelValue(p, nval);
  if (c == '$') {
    ++p;
    nval = CurAddress;
    return 1;
  }
  if (getCharConst(p, nval)) return 1;
  if (synerr) Error("Syntax error", p, 4);
  return 0;
}

}  // namespace

int ParseExpression(char *&p, uint32_t &nval) {
  if (ParseExpLogOr(p, nval)) return 1;
  nval = 0;
  return 0;
}

// ------------------------------------------------------- define substitution

namespace {

const size_t kMaxSubstitutedLine = 1023;
char rescanBuffer[2048];

// Output cursor into sline that stops at its capacity; the length check at
// the end of the scan then reports the overlong line.
struct LineWriter {
  char *out;
  size_t n;
  bool overflow;
  void put(char c) {
    if (n < sizeof(sline) - 1)
      out[n++] = c;
    else
      overflow = true;
  }
  void puts(const char *s) {
    while (*s) put(*s++);
  }
  void write(const char *s, size_t len) {
    if (n + len >= sizeof(sline)) {
      overflow = true;
      len = sizeof(sline) - 1 - n;
    }
    char *d = out + n;
    n += len;
    while (len--) *d++ = *s++;
  }
};

// Characters at which the substitution scan outside comments must look:
// end, comment starts, quotes and identifier starts.
// Without defines and macro arguments identifiers need no attention either.
struct ScanStopTable {
  bool stop[256];
  explicit ScanStopTable(bool identifiers) : stop() {
    for (int c = 0; c < 256; ++c) stop[c] = identifiers && (kCharClass[c] & kClassIdStart) != 0;
    for (const char c : {'\0', ';', '/', '"', '\''}) stop[(unsigned char)c] = true;
  }
};
const ScanStopTable kStopAtIdentifiers(true);
const ScanStopTable kStopPlain(false);

// One left-to-right scan of `text` into sline; true when it replaced
// anything. `open`, `openedHere` are the block-comment counts it maintains.
bool ScanLine(const char *text, int &earlier, int &openedHere, LineWriter &w) {
  bool replaced = false;
  const char *p = text;
  const bool *const kScanStop =
      DefineTable.empty() && !macrolabp ? kStopPlain.stop : kStopAtIdentifiers.stop;
  for (;;) {
    const bool open = earlier || openedHere;
    const char c = *p;
    if (open && c == '*' && p[1] == '/') {
      w.put(' ');
      p += 2;
      if (openedHere > 0)
        --openedHere;
      else
        --earlier;
      continue;
    }
    if (!open && (c == ';' || (c == '/' && p[1] == '/'))) break;
    if (c == '/' && p[1] == '*') {
      p += 2;
      ++openedHere;
      continue;
    }
    if (open) {
      // Inside a block comment only the comment markers count.
      if (!c) break;
      ++p;
      continue;
    }
    if (c == '"' || c == '\'') {
      w.put(c);
      const bool prime = c == '\'' && p - text >= 2 &&
                         ((p[-2] == 'a' && p[-1] == 'f') || (p[-2] == 'A' && p[-1] == 'F'));
      ++p;
      if (prime) continue;
      while (*p && *p != c) w.put(*p++);
      if (!*p) break;
      w.put(*p++);
      continue;
    }
    if ((IsLetter(c) || c == '_') && kScanStop[(unsigned char)c]) {
      const char *start = p;
      while (islabchar(*p)) ++p;
      const size_t n = (size_t)(p - start);
      const bool candidate = DefineTable.mayhave(c) || (macrolabp && MacroDefineTable.mayhave(c));
      const char *rep = nullptr;
      if (candidate && n < 1024) {
        char id[1024];
        memcpy(id, start, n);
        id[n] = 0;
        rep = DefineTable.getverv(id);
        if (!rep && macrolabp) rep = MacroDefineTable.getverv(id);
      }
      if (rep) {
        w.puts(rep);
        replaced = true;
      } else {
        w.write(start, n);
      }
      continue;
    }
    if (!c) break;
    // Copy a run of characters that need no attention in one go.
    const char *start = p++;
    while (!kScanStop[(unsigned char)*p]) ++p;
    w.write(start, (size_t)(p - start));
  }
  w.out[w.n] = 0;
  return replaced;
}

}  // namespace

char *ReplaceDefine(char *text) {
  LineWriter w{sline, 0, false};
  if (++replacedefineteller > 20) Error("Over 20 defines nested", nullptr, 3);
  bool replaced = ScanLine(text, comlin, comnxtlin, w);
  while (true) {
    if (w.overflow || w.n > kMaxSubstitutedLine) Error("line too long after macro expansion", nullptr, 3);
    if (!replaced) return sline;
    if (++replacedefineteller > 20) Error("Over 20 defines nested", nullptr, 3);
    memcpy(rescanBuffer, sline, w.n + 1);
    // A rescan starts outside any block comment; comments that the
    // replacement text opens stay open for the following lines.
    int none = 0, opened = 0;
    w = LineWriter{sline, 0, false};
    replaced = ScanLine(rescanBuffer, none, opened, w);
    comnxtlin += opened;
  }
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

const int kMaxSafeDepth = 260;
char savedSlines[kMaxSafeDepth][sizeof(sline)];
int safeDepth = 0;

}  // namespace

void ParseLine(bool withLabel) {
  if (CurrentGlobalLine >= kMaxLines) Error("Too many lines", nullptr, 3);
  ++CurrentGlobalLine;
  comnxtlin = 0;
  replacedefineteller = 0;
  lp = ReplaceDefine(line);
  if (comlin) {
    comlin += comnxtlin;
    ListFileSkip(line);
    return;
  }
  comlin = comnxtlin;
  if (*lp) {
    if (withLabel) ParseLabel();
    if (!SkipBlanks()) ParseMacro();
    if (!SkipBlanks()) ParseInstruction();
    if (!SkipBlanks()) Error("Unexpected", lp);
  }
  ListFile();
}

void ParseLineSafe(bool withLabel) {
  if (safeDepth >= kMaxSafeDepth) Error("Macro nesting too deep", nullptr, 3);
  char *saved = savedSlines[safeDepth++];
  char *savedLp = lp;
  memcpy(saved, sline, sizeof(sline));
  ParseLine(withLabel);
  memcpy(sline, saved, sizeof(sline));
  lp = savedLp;
  --safeDepth;
}

void ParseMacro() {
  char *p = lp;
  const int global = SkipGlobalMark(p);
  // Most statement words can be neither a structure nor a macro.
  if (!StructureTable.mayhave(*p) && (global || !MacroTable.mayhave(*p))) return;
  char *id = getid(p);
  if (!id) return;
  char word[1024];
  snprintf(word, sizeof(word), "%s", id);
  if (StructureTable.emit(word, nullptr, p, global)) {
    *lp = 0;
    return;
  }
  if (!global && MacroTable.emit(word, p)) *lp = 0;
}

int ParseInstruction() {
  if (ParseDirective()) return 1;
  piZ80();
  return 0;
}

int ParseDirective() {
  bp = lp;
  char *p = lp;
  char *word = getinstr(p);
  if (!word) {
    if (p[0] != '#' || p[1] != '#') return 0;
    lp = p + 2;
    uint32_t n;
    synerr = 0;
    if (!ParseExpression(lp, n)) n = 4;
    synerr = 1;
    AddressOfMAP += (0u - AddressOfMAP) & (n - 1);
    return 1;
  }
  lp = p;
  if (DirectivesTable.zoek(word)) return 1;
  lp = bp;
  return 0;
}

// ------------------------------------------------------------- label field

namespace {

enum LabelKind { kAddress, kConstant, kAssignment, kField };

// Value of an EQU or "=" expression; reports what the kind demands.
uint32_t DefinitionValue(const char *forwardMessage) {
  uint32_t val;
  if (!ParseExpression(lp, val)) {
    Error("Expression error", lp);
    val = 0;
  }
  if (IsLabelNotFound) Error(forwardMessage, nullptr, 1);
  return val;
}

void EnterLabel(char *text, uint32_t val, LabelKind kind) {
  char *full = AddNewLabel(text);
  if (!full) return;
  if (pass == 1) {
    if (kind == kAssignment) {
      if (!LabelTable.insert(full, val, true)) Error("Impossible assign", full, 1);
    } else if (!LabelTable.insert(full, val, false)) {
      Error("Duplicate label", full, 1);
    }
  } else {
    char *t = text;
    uint32_t old;
    if (!getLabelValue(t, old)) Error("Internal error. ParseLabel()", nullptr, 3);
    if (kind == kAssignment && old != val) LabelTable.update(full, val);
  }
  delete[] full;
}

}  // namespace

void ParseLabel() {
  if (white()) return;
  char label[1024];
  size_t n = 0;
  while (*lp && !white() && *lp != ':' && *lp != '=') {
    if (n < sizeof(label) - 1) label[n++] = *lp;
    ++lp;
  }
  label[n] = 0;
  if (*lp == ':') ++lp;
  SkipBlanks();
  IsLabelNotFound = 0;

  if (label[0] >= '0' && label[0] <= '9') {
    if (needequ() || needassign() || needfield()) {
      Error("Numberlabels only allowed as addresslabels", nullptr);
      return;
    }
    uint32_t number = 0;
    for (const char *c = label; *c >= '0' && *c <= '9'; ++c) number = number * 10 + (uint32_t)(*c - '0');
    if (pass == 1) LocalLabelTable.insert(number, CurAddress);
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
    val = AddressOfMAP;
    uint32_t fieldSize;
    synerr = 0;
    if (ParseExpression(lp, fieldSize)) AddressOfMAP += fieldSize;
    synerr = 1;
    if (IsLabelNotFound) Error("Forward reference_3", nullptr, 1);
  } else {
    char *p = lp;
    const int global = SkipGlobalMark(p);
    char *id = getid(p);
    if (id && StructureTable.mayhave(id[0])) {
      char word[1024];
      snprintf(word, sizeof(word), "%s", id);
      if (StructureTable.emit(word, label, p, global)) {
        lp = p;
        return;
      }
    }
    val = CurAddress;
  }
  EnterLabel(label, val, kind);
}

// -------------------------------------------------- structure definitions

namespace {

// Member label of a definition line; sets prevlab (null when none).
void ParseStructLabel(structcls *st) {
  prevlab = nullptr;
  if (white()) return;
  if (*lp == '.') ++lp;
  static char label[1024];
  size_t n = 0;
  while (islabchar(*lp)) {
    if (n < sizeof(label) - 1) label[n++] = *lp;
    ++lp;
  }
  label[n] = 0;
  if (*lp == ':') ++lp;
  SkipBlanks();
  if (!n) return;
  if (label[0] >= '0' && label[0] <= '9') {
    Error("Numberlabels not allowed within structs", nullptr);
    return;
  }
  prevlab = label;
  st->addlabel(label);
}

uint32_t OptionalOperand(uint32_t fallback) {
  uint32_t v;
  return ParseExpression(lp, v) ? v : fallback;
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
  if (!ParseExpression(lp, length)) {
    Error("Expression expected", nullptr, 1);
    length = 1;
  }
  if (comma(lp) && !ParseExpression(lp, fill)) {
    Error("Expression expected", nullptr, 1);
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
  if (!ParseExpression(lp, n)) n = 4;
  const uint32_t gap = (0u - st->totalSize) & (n - 1);
  if (!gap) return;
  structmembicls item{st->totalSize, gap, 0, SMEMBBLOCK, nullptr};
  st->copymemb(&item, 0);
}

void ParseNestedMember(structcls *st) {
  char *p = lp;
  const int global = SkipGlobalMark(p);
  char *id = getid(p);
  if (!id) return;
  structcls *inner = StructureTable.zoek(id, global);
  if (!inner) return;
  if (inner == st) {
    Error("Recursive structure", nullptr, 1);
    lp += strlen(lp);
    return;
  }
  lp = p;
  st->cpylabels(inner);
  st->cpymembs(inner, lp);
}

void ParseInSTRUCTion(structcls *st) {
  const structmembs kind = (structmembs)GetStructMemberId(lp);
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
  comnxtlin = 0;
  replacedefineteller = 0;
  lp = ReplaceDefine(line);
  ++CurrentGlobalLine;
  if (comlin) {
    comlin += comnxtlin;
    return;
  }
  comlin = comnxtlin;
  if (!*lp) return;
  ParseStructLabel(st);
  if (SkipBlanks()) return;
  ParseInSTRUCTion(st);
  if (!SkipBlanks()) Error("Unexpected", lp);
}
