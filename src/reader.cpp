// Lexical scanner: reads tokens at a text cursor and advances it.
#include "reader.h"

#include <cstdio>
#include <cstring>

#include "io.h"
#include "parser.h"
#include "diagnostics.h"


namespace {

// Names handed out by getid/getinstr/getfilename: a small ring of fixed
// buffers, so that a caller may hold a few names at once without allocating.

char *NextNameBuffer() {
  char *b = run.nameRing[run.nameNext];
  run.nameNext = (run.nameNext + 1) % StatementState::kNameBuffers;
  return b;
}

inline bool IsBlank(char c) { return isblankchar(c); }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }

}  // namespace

#ifdef KORVAN_SSE2
const unsigned char kKeepMask[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
#endif


size_t IdLength(const char *p) {
  if (!IsLetter(*p) && *p != '_') return 0;
  size_t n = 0;
  while (islabchar(p[n])) ++n;
  return n;
}

char *getid(char *&p) {
  SkipBlanks(p);
  if (!IdLength(p)) return nullptr;
  char *b = NextNameBuffer();
  int n = 0;
  while (islabchar(*p) && n < (int)kLineSize - 1) b[n++] = *p++;
  b[n] = 0;
  return b;
}

int SkipGlobalMark(char *&p) {
  SkipBlanks(p);
  if (*p != '@') return 0;
  ++p;
  return 1;
}

size_t instrlength(char *&p) {
  SkipBlanks(p);
  uint32_t hash;
  return instrlength(p, hash);
}

size_t instrlength(char *&p, uint32_t &hash) {
  if (!IsLetter(*p) && *p != '.') return 0;
  const char *q = p;
  uint32_t h = KeywordHashStep(0, *q++);
  while (kCharClass[(unsigned char)*q] & kClassAlnum) h = KeywordHashStep(h, *q++);
  hash = h;
  return (size_t)(q - p);
}

char *getinstr(char *&p) {
  SkipBlanks(p);
  if (!IsLetter(*p) && *p != '.') return nullptr;
  char *b = NextNameBuffer();
  int n = 0;
  b[n++] = *p++;
  while (IsAlnum(*p) && n < (int)kLineSize - 1) b[n++] = *p++;
  b[n] = 0;
  return b;
}

int cmphstr(char *&p, const char *word) {
  const bool upper = IsUpper(*p);
  size_t i = 0;
  for (; word[i]; ++i) {
    char w = word[i];
    if (upper && w >= 'a' && w <= 'z') w = (char)(w - 'a' + 'A');
    if (p[i] != w) return 0;
  }
  if (p[i] && !IsBlank(p[i])) return 0;
  p += i;
  return 1;
}

int needequ() {
  char *p = run.lp;
  SkipBlanks(p);
  if (*p == '.') ++p;
  if (!cmphstr(p, "equ")) return 0;
  run.lp = p;
  return 1;
}

int needassign() {
  char *p = run.lp;
  SkipBlanks(p);
  if (*p != '=') return 0;
  run.lp = p + 1;
  return 1;
}

int needfield() {
  char *p = run.lp;
  SkipBlanks(p);
  if (*p == '#') {
    run.lp = p + 1;
    return 1;
  }
  if (*p == '.') ++p;
  if (!cmphstr(p, "field")) return 0;
  run.lp = p;
  return 1;
}

int comma(char *&p) { return need(p, ','); }

int need(char *&p, char c) {
  SkipBlanks(p);
  if (*p != c) return 0;
  ++p;
  return 1;
}

int needcomma(char *&p) {
  SkipBlanks(p);
  const int ok = *p == ',';
  if (!ok) Error("Comma expected", nullptr, kErrorPass2);
  if (*p) ++p;
  return ok;
}

int oparen(char *&p, char c) {
  SkipBlanks(p);
  if (*p != c) return 0;
  switch (c) {
    case '[': run.cpc = ']'; break;
    case '(': run.cpc = ')'; break;
    case '{': run.cpc = '}'; break;
    default: break;
  }
  ++p;
  return 1;
}

int cparen(char *&p, int partner) {
  SkipBlanks(p);
  if (*p != partner) return 0;
  ++p;
  return 1;
}

char *getparen(char *p) {
  SkipBlanks(p);
  if (!*p) return nullptr;
  int depth = 0;
  for (; *p; ++p) {
    if (*p == '(') {
      ++depth;
    } else if (*p == ')') {
      if (depth == 1) {
        ++p;
        SkipBlanks(p);
        return p;
      }
      --depth;
    }
  }
  return nullptr;
}

int need(char *&p, const char *operators) {
  SkipBlanks(p);
  if (!(kCharClass[(unsigned char)*p] & kClassOperator) && *p != operators[0]) return 0;
  for (const char *o = operators; o[0] && o[1]; o += 2) {
    const char f = o[0], s = o[1];
    if (p[0] != f) continue;
    if (s == ' ') {
      ++p;
      return f;
    }
    if (s == '_' && p[1] != f) {
      ++p;
      return f;
    }
    if (p[1] == s) {
      p += 2;
      return f + s;
    }
  }
  return 0;
}

int needa(char *&p, const char *c1, int r1, const char *c2, int r2, const char *c3, int r3) {
  if (!IsLetter(*p)) return 0;
  if (cmphstr(p, c1)) return r1;
  if (c2 && cmphstr(p, c2)) return r2;
  if (c3 && cmphstr(p, c3)) return r3;
  return 0;
}

namespace {

// Value of a digit in the bases up to 36 (letters count from 10), 36 for any
// other byte.
struct DigitValues {
  unsigned char value[256];
  constexpr DigitValues() : value() {
    for (int c = 0; c < 256; ++c) value[c] = 36;
    for (int d = 0; d < 10; ++d) value['0' + d] = (unsigned char)d;
    for (int d = 0; d < 26; ++d) value['a' + d] = value['A' + d] = (unsigned char)(10 + d);
  }
};
constexpr DigitValues kDigits;

inline int DigitValue(char c) { return kDigits.value[(unsigned char)c]; }

}  // namespace

int getval(int c) {
  const int d = c >= 0 && c < 256 ? DigitValue((char)c) : 36;
  return d < 36 ? d : 200;
}

namespace {

// v = v * base + d, wrapping at 32 bits; notes when it wrapped.
inline void AddDigit(uint64_t &v, int base, int d, bool &overflow) {
  v = v * (unsigned)base + (unsigned)d;
  if (v > 0xFFFFFFFFull) {
    overflow = true;
    v &= 0xFFFFFFFFull;
  }
}

// What a number's digits came to: read, or the error that ends it.
enum DigitsRead { kDigitsRead, kNoNumber, kDigitNotInBase, kNoDigits };

// The digits after a prefix, left to right: letters too in base 16, only
// digits in base 2.
DigitsRead ReadPrefixedDigits(char *&p, int base, uint64_t &v, bool &overflow) {
  const int last = base == 16 ? 35 : 9;
  const char *start = p;
  for (int d; (d = DigitValue(*p)) <= last; ++p) {
    if (d >= base) return kDigitNotInBase;
    AddDigit(v, base, d, overflow);
  }
  return p == start ? kNoDigits : kDigitsRead;
}

// The digits from p to end in `base`, the base taken from the suffix at
// end[-1] (none: decimal).
DigitsRead ReadSuffixedDigits(const char *p, const char *end, uint64_t &v, bool &overflow) {
  int base = 10;
  const char *last = end;
  switch (end[-1]) {
    case 'b': case 'B': base = 2; --last; break;
    case 'h': case 'H': base = 16; --last; break;
    case 'o': case 'O': case 'q': case 'Q': base = 8; --last; break;
    case 'd': case 'D': --last; break;
    default:
      if (DigitValue(end[-1]) > 9) return kNoNumber;
  }
  v = 0;
  overflow = false;
  for (; p < last; ++p) {
    const int d = DigitValue(*p);
    if (d >= base) return kDigitNotInBase;
    AddDigit(v, base, d, overflow);
  }
  return kDigitsRead;
}

// The report of a number that is none; 0.
[[gnu::noinline]] int BadConstant(DigitsRead what, char *context) {
  if (what == kDigitNotInBase) Error("Digit not in base", context, kErrorPass2);
  if (what == kNoDigits) Error("Syntax error", context, kErrorOnce);
  return 0;
}

// A number that overflowed: reported, then read as its low 32 bits.
[[gnu::noinline]] int OverflowedConstant(char *&op, char *end, uint64_t v, uint32_t &val) {
  Error("Overflow", op, kErrorSkipLine);
  ++run.overflows;
  val = (uint32_t)v;
  op = end;
  return 1;
}

}  // namespace

// A number with a "$", "#" or "0x" prefix (hexadecimal), a "%" prefix
// (binary), or a suffix "b", "h", "o", "q" or "d". The usual plain decimal
// number is converted while its word is found; a word that goes on after
// its digits is converted again in the base of its suffix. The reports end
// out of line (tail calls), which keeps the reading itself short.
int getConstant(char *&op, uint32_t &val) {
  char *p = op;
  SkipBlanks(p);
  uint64_t v = 0;
  bool overflow = false;
  int base = 0;
  if (*p == '#' || *p == '$') {
    base = 16;
    ++p;
  } else if (*p == '%') {
    base = 2;
    ++p;
  } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (base) {
    const DigitsRead got = ReadPrefixedDigits(p, base, v, overflow);
    if (got != kDigitsRead) return BadConstant(got, op);
  } else {
    char *end = p;
    for (int d; (d = DigitValue(*end)) <= 9; ++end) AddDigit(v, 10, d, overflow);
    if (end == p || DigitValue(*end) < 36) {
      while (DigitValue(*end) < 36) ++end;
      if (end == p) return 0;
      const DigitsRead got = ReadSuffixedDigits(p, end, v, overflow);
      if (got != kDigitsRead) return BadConstant(got, op);
    }
    p = end;
  }
  if (overflow) return OverflowedConstant(op, p, v, val);
  val = (uint32_t)v;
  op = p;
  return 1;
}

int getCharConst(char *&p, uint32_t &val) {
  const char q = *p;
  if (q != '\'' && q != '"') return 0;
  char *s = p + 1;
  char *e = s;
  while (*e && *e != q) ++e;
  if (!*e || e == s) return 0;
  uint32_t v = 0;
  for (char *c = s; c < e; ++c) v = v * 256 + (unsigned char)*c;
  if (e - s > 4) {
    Error("Overflow", p, kErrorSkipLine);
    ++run.overflows;
  }
  val = v;
  p = e + 1;
  return 1;
}

int getCharConstChar(char *&op, uint32_t &val) {
  val = (unsigned char)*op++;
  return 1;
}

namespace {

struct EscapeCode {
  char letter;
  unsigned char value;
};
const EscapeCode kEscapes[] = {
    {'\\', 92}, {'"', 34}, {'\'', 39}, {'?', 63}, {'a', 7}, {'b', 8}, {'d', 127},
    {'e', 27},  {'f', 12}, {'n', 10},  {'r', 13}, {'t', 9}, {'v', 11},
};

// Value of the escape that a backslash followed by c stands for; -1 when
// there is none.
int EscapeValue(char c) {
  if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  for (const EscapeCode &e : kEscapes)
    if (e.letter == c) return e.value;
  return -1;
}

}  // namespace

int getCharConstChar1(char *&op, uint32_t &val) {
  val = (unsigned char)*op;
  if (*op++ != '\\') return 1;
  const int escape = EscapeValue(*op);
  if (escape >= 0) {
    val = (uint32_t)escape;
    ++op;
    return 1;
  }
  val = '\\';
  Error("Unknown escape", op, kErrorPass2);
  return 1;
}

int getCharConstCharSingle(char *&op, uint32_t &val) {
  val = (unsigned char)*op;
  if (*op++ != '\\') return 1;
  if (*op == '\'') {
    val = '\'';
    ++op;
  }
  return 1;
}

char *getfilename(char *&p) {
  char *fn = NextNameBuffer();
  int n = 0;
  fn[0] = 0;
  SkipBlanks(p);
  if (!*p) return fn;
  char form = 0;
  if (*p == '"' || *p == '<') {
    form = *p;
    ++p;
  }
  if (form == '<') fn[n++] = '<';
  while (*p && *p != '"' && *p != '>' && !(form == 0 && *p == ':') && n < (int)kLineSize - 1) fn[n++] = *p++;
  fn[n] = 0;
  if (form == '"' && *p == '>') {
    Error("No closing '\"'", nullptr, kErrorPass2);
  } else if (form == '<' && *p == '"') {
    Error("No closing '>'", nullptr, kErrorPass2);
  } else if (*p) {
    ++p;
  }
  if (!form) {
    // A bare name runs to the end of the statement: drop its trailing
    // blanks and line break.
    while (n > 0 && IsBlank(fn[n - 1])) fn[--n] = 0;
  }
  for (char *c = fn; *c; ++c)
    if (*c == '\\') *c = '/';
  return fn;
}

namespace {

// A value outside the range of a field, with the value and the range as a
// note (built only in pass 2, where the error is shown). Out of line: the
// checks that call it are on the path of every operand.
[[gnu::noinline, gnu::cold]] void RangeError(const char *message, uint32_t value, const char *what, long low, long high) {
  if (run.pass != 2) return;
  char fact[128];
  const int32_t v = (int32_t)value;
  if (v < 0)
    snprintf(fact, sizeof fact, "%ld %s (%ld to %ld)", (long)v, what, low, high);
  else
    snprintf(fact, sizeof fact, "%lu (%lXh) %s (%ld to %ld)", (unsigned long)value, (unsigned long)value, what, low,
             high);
  ErrorWithFact(message, nullptr, kErrorPass2, fact);
}

}  // namespace

int check8(uint32_t val) {
  if (val <= 255 || val >= 4294967168u) return 1;
  RangeError("Bytes lost", val, "does not fit in 8 bits", -128, 255);
  return 0;
}

int check8o(uint32_t val) {
  const int32_t v = (int32_t)val;
  if (v >= -128 && v <= 127) return 1;
  RangeError("Offset out of range", val, "does not fit in a signed 8-bit offset", -128, 127);
  return 0;
}

int check16(uint32_t val) {
  if (val <= 65535 || val >= 4294934528u) return 1;
  RangeError("Bytes lost", val, "does not fit in 16 bits", -32768, 65535);
  return 0;
}

int check24(uint32_t val) {
  if (val <= 16777215 || val >= 4286578688u) return 1;
  RangeError("Bytes lost", val, "does not fit in 24 bits", -8388608, 16777215);
  return 0;
}

namespace {

// string-escape: a DB string takes a backslash sequence as its two bytes,
// where other assemblers take the escape; the advice writes the string's
// escapes as values, as DISPLAY reads them.
[[gnu::noinline]] void WarnStringEscapes(const char *s, const char *end) {
  const char *first = nullptr;
  char advice[512];
  size_t n = 0;
  bool open = false;  // a quoted run is being written
  auto put = [&](const char *text) {
    const size_t len = strlen(text);
    if (n + len < sizeof(advice)) {
      memcpy(advice + n, text, len);
      n += len;
    }
  };
  put("write ");
  const size_t kHead = n;  // items after the first follow a comma
  bool beforeQuote = false;  // a backslash right before the closing quote, where others read \" as a quote
  for (const char *c = s; c < end; ++c) {
    int escape = *c == '\\' && c + 1 < end ? EscapeValue(c[1]) : -1;
    if (*c == '\\' && c + 1 == end) {
      beforeQuote = true;
      escape = '\\';
    }
    if (escape < 0) {
      if (!open) put(n > kHead ? ",\"" : "\"");
      open = true;
      const char one[2] = {*c, 0};
      put(one);
      continue;
    }
    if (!first && !beforeQuote) first = c;
    if (open) put("\"");
    open = false;
    char value[8];
    snprintf(value, sizeof(value), n > kHead ? ",%d" : "%d", escape);
    put(value);
    ++c;
  }
  if (!first && !beforeQuote) return;
  if (open) put("\"");
  advice[n] = 0;
  char message[160];
  if (first)
    snprintf(message, sizeof(message), "Backslash sequence \"%.2s\" in a string gives the bytes %02X %02X, not %02X",
             first, (unsigned char)first[0], (unsigned char)first[1], EscapeValue(first[1]));
  else
    snprintf(message, sizeof(message), "Backslash before the closing quote gives the byte 5C, and the string ends there");
  OptionalWarning(kWarnStringEscape, message, advice);
}

// string-escape: a single-quoted string of more than one character in a
// byte list is one value, not one byte per character.
[[gnu::noinline]] void WarnQuotedBytes(const char *p) {
  const char *close = strchr(p + 1, '\'');
  if (!close || close - p <= 2) return;
  const int n = (int)(close - p - 1);
  char message[320], advice[320];
  snprintf(message, sizeof(message), "Single-quoted '%.*s' in a byte list is one value, not %d bytes", n, p + 1, n);
  if (n == 2 && p[1] == '\\' && EscapeValue(p[2]) >= 0)
    snprintf(advice, sizeof(advice), "write %d", EscapeValue(p[2]));
  else
    snprintf(advice, sizeof(advice), "write \"%.*s\" for its bytes", n, p + 1);
  OptionalWarning(kWarnStringEscape, message, advice);
}

}  // namespace

int getBytes(char *&p, int *e, int add, int dc) {
  int t = 0;
  for (;;) {
    SkipBlanks(p);
    if (!*p) {
      Error("Expression expected", nullptr, kErrorSkipLine);
      break;
    }
    if (t == 128) {
      Error("Too many arguments", p, kErrorSkipLine);
      break;
    }
    if (*p == '"') {
      char *s = ++p;
      while (*p && *p != '"') ++p;
      if (!*p || p == s) {
        Error("Syntax error", s - 1, kErrorSkipLine);
        break;
      }
      if (WarningEnabled(kWarnStringEscape) && run.pass == 2) WarnStringEscapes(s, p);
      bool full = false;
      for (char *c = s; c < p; ++c) {
        if (t == 128) {
          Error("Too many arguments", c, kErrorSkipLine);
          full = true;
          break;
        }
        int v = (add + (unsigned char)*c) & 255;
        if (dc == 2) v |= 128;
        e[t++] = v;
      }
      if (full) break;
      ++p;
      if (dc == 1) e[t - 1] |= 128;
    } else {
      if (*p == '\'' && WarningEnabled(kWarnStringEscape) && run.pass == 2) WarnQuotedBytes(p);
      uint32_t val;
      if (!ParseEmittedValue(p, val)) {
        Error("Syntax error", p, kErrorSkipLine);
        break;
      }
      check8(val);
      int v = (int)((add + val) & 255);
      if (dc == 2) v |= 128;
      e[t++] = v;
    }
    SkipBlanks(p);
    if (*p != ',') break;
    ++p;
  }
  e[t] = -1;
  return t;
}

namespace {

struct MemberKeyword {
  const char *word;
  int kind;
};
// Kind numbers: 1 align, 2 byte, 3 word, 4 block, 5 dword, 6 d24.
const MemberKeyword kMemberKeywords[] = {
    {"byte", 2}, {"db", 2},  {"defb", 2},  {"word", 3}, {"dw", 3},   {"defw", 3},   {"d24", 6},
    {"dword", 5}, {"dd", 5}, {"defd", 5}, {"block", 4}, {"ds", 4}, {"defs", 4}, {"align", 1},
};

}  // namespace

int GetStructMemberId(char *&p) {
  SkipBlanks(p);
  if (p[0] == '#') {
    const int kind = p[1] == '#' ? 1 : 4;
    p += kind == 1 ? 2 : 1;
    return kind;
  }
  for (const MemberKeyword &k : kMemberKeywords)
    if (cmphstr(p, k.word)) return k.kind;
  return 0;
}
