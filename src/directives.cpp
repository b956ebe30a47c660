// Directive table and directive handlers.
#include "directives.h"

#include <cstdio>
#include <cstring>

#include "io.h"
#include "korvan.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"

uint32_t AddressOfMAP = 0;
CStringList *ModuleList = nullptr;
int phaseflag = 0;

namespace {

// Values of AddressOfMAP saved by MAP, newest on top.
struct MapEntry {
  uint32_t val;
  MapEntry *next;
};
MapEntry *AddressList = nullptr;

// Statement cursor target once a directive has assembled further lines:
// those lines reuse `sline`, so the directive's own text is gone.
char noText[1] = {0};

void EndStatement() { lp = noText; }

// Directives that assemble further lines report text left after their
// operands before doing so, while the statement text is still there; the
// text is then done with.
void CheckOperandsEnd() {
  SkipBlanks();
  if (*lp) Error("Unexpected", lp, kErrorPass2);
  EndStatement();
}

bool IsNegative(uint32_t value) { return (int32_t)value < 0; }

// Directives that read further lines nest by recursion (a conditional, a
// repeat or a textarea inside another one); each kind has its own bound, so
// that the stack is bounded, also in a sanitizer build.
struct NestingBound {
  int depth;
  const int limit;
  const char *const message;
};
const int kMaxConditionalDepth = 1024, kMaxRepeatDepth = 256, kMaxTextareaDepth = 256;
NestingBound conditionals = {0, kMaxConditionalDepth, "Conditional nesting too deep"};
NestingBound repeats = {0, kMaxRepeatDepth, "Repeat nesting too deep"};
NestingBound textareas = {0, kMaxTextareaDepth, "Textarea nesting too deep"};

class NestingGuard {
public:
  explicit NestingGuard(NestingBound &b) : bound(b) {
    if (++bound.depth > bound.limit) Error(bound.message, nullptr, kFatal);
  }
  ~NestingGuard() { --bound.depth; }
  NestingGuard(const NestingGuard &) = delete;
  NestingGuard &operator=(const NestingGuard &) = delete;

private:
  NestingBound &bound;
};

}  // namespace

// ---------------------------------------------------------------------------
// Data definition

namespace {

// Byte list capacity: 128 values, the extra zero of dz/abytez, the end mark.
const int kByteListSize = 130;

void EmitByteList(int *list, int count, bool zeroAfter, const char *noArguments) {
  if (!count) {
    Error(noArguments, nullptr, kErrorPass2);
    return;
  }
  if (zeroAfter) {
    list[count] = 0;
    list[count + 1] = -1;
  }
  EmitBytes(list);
}

void ByteDirective(int mode, bool zeroAfter, const char *noArguments) {
  int list[kByteListSize];
  const int count = getBytes(lp, list, 0, mode);
  EmitByteList(list, count, zeroAfter, noArguments);
}

void OffsetByteDirective(int mode, bool zeroAfter) {
  uint32_t offset;
  if (!ParseExpression(lp, offset)) {
    Error("Expression expected", nullptr, kErrorPass2);
    return;
  }
  check8(offset);
  int list[kByteListSize];
  const int count = getBytes(lp, list, (int)(offset & 255), mode);
  EmitByteList(list, count, zeroAfter, ".abyte with no arguments");
}

// The value-list directives: 16, 24 and 32 bits per value.
struct WordKind {
  int (*check)(uint32_t);  // range check, or none
  int entries;             // list entries per value
  int entryBits;           // bits per entry
  const char *tooMany, *noArguments;
};

const WordKind kWord = {check16, 1, 16, "Over 128 values in .word", ".word with no arguments"};
const WordKind kD24 = {check24, 3, 8, "Over 128 values in .d24", ".d24 with no arguments"};
const WordKind kDword = {nullptr, 2, 16, "Over 128 values in .dword", ".dword with no arguments"};

const int kMaxValues = 128;

void WordDirective(const WordKind &kind) {
  int list[kMaxValues * 3 + 1];
  const uint32_t mask = kind.entryBits == 8 ? 0xFFu : 0xFFFFu;
  int values = 0, n = 0;
  SkipBlanks();
  while (*lp) {
    uint32_t val;
    if (!ParseEmittedValue(lp, val)) {
      Error("Syntax error", lp, kErrorOnce);
      return;
    }
    if (kind.check) kind.check(val);
    if (values == kMaxValues) {
      Error(kind.tooMany, nullptr, kFatal);
      return;
    }
    ++values;
    for (int i = 0; i < kind.entries; ++i) list[n++] = (int)((val >> (i * kind.entryBits)) & mask);
    SkipBlanks();
    if (*lp != ',') break;
    ++lp;
    SkipBlanks();
  }
  list[n] = -1;
  if (!values) {
    Error(kind.noArguments, nullptr, kErrorPass2);
    return;
  }
  if (kind.entryBits == 8)
    EmitBytes(list);
  else
    EmitWords(list);
}

}  // namespace

void dirDB() { ByteDirective(0, false, "DB with no arguments"); }
void dirDC() { ByteDirective(1, false, "DC with no arguments"); }
void dirDZ() { ByteDirective(0, true, "DZ with no arguments"); }
void dirDX() { ByteDirective(2, false, "DX with no arguments"); }
void dirABYTE() { OffsetByteDirective(0, false); }
void dirABYTEC() { OffsetByteDirective(1, false); }
void dirABYTEZ() { OffsetByteDirective(0, true); }
void dirWORD() { WordDirective(kWord); }
void dirD24() { WordDirective(kD24); }
void dirDWORD() { WordDirective(kDword); }

void dirBLOCK() {
  uint32_t count, fill = 0;
  if (!ParseExpression(lp, count)) {
    Error("Syntax Error", lp, kErrorOnce);
    return;
  }
  if (IsNegative(count)) {
    Error("Negative .block?", nullptr, kFatal);
    return;
  }
  if (comma(lp) && !ParseExpression(lp, fill)) fill = 0;
  EmitBlock(fill, count);
}

// ---------------------------------------------------------------------------
// Address and output control

void dirORG() {
  if (pass == 1 && phaseflag) Error("Phase error (address mismatch)", nullptr, kFatal);
  uint32_t val;
  if (!ParseExpression(lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (val < CurAddress) Warning("Retrograde ORG", nullptr);
  CurAddress = val;
}

namespace {

// The name at p, copied into `name` (getid's buffer is reused by the next
// word); false after `message` (with the rest of the text, when `showRest`)
// when no name stands there.
bool ReadName(char *&p, char (&name)[kLineSize], const char *message, ErrorLevel level, bool showRest = false) {
  const char *id = getid(p);
  if (!id) {
    Error(message, showRest ? p : nullptr, level);
    return false;
  }
  CopyBounded(name, id, sizeof name);
  return true;
}

// The value of IF, REPT, DUP and a STRUCT offset, which the pass needs at
// once: "Syntax error" when it cannot be read (false), "Forward reference"
// when it uses a label not yet defined.
bool ParseValueNeededNow(uint32_t &val) {
  bool forward;
  if (!ParseExpressionForward(lp, val, forward)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return false;
  }
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
  return true;
}

}  // namespace

void dirMAP() {
  AddressList = new MapEntry{AddressOfMAP, AddressList};
  uint32_t val;
  bool forward;
  if (ParseExpressionForward(lp, val, forward))
    AddressOfMAP = val;
  else
    Error("Syntax error", nullptr, kErrorOnce);
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
}

void dirENDMAP() {
  if (!AddressList) {
    Error("ENDMAP without MAP", nullptr, kErrorPass2);
    return;
  }
  MapEntry *top = AddressList;
  AddressOfMAP = top->val;
  AddressList = top->next;
  delete top;
}

void dirALIGN() {
  uint32_t boundary;
  {
    const ScopedRestore quiet(synerr, 0);
    if (!ParseExpression(lp, boundary)) boundary = 4;
  }
  if (boundary == 1) return;
  if (boundary < 2 || boundary > 32768 || (boundary & (boundary - 1))) {
    Error("Illegal align", nullptr, kErrorPass2);
    return;
  }
  EmitBlock(0, (0u - CurAddress) & (boundary - 1));
}

// The first SIZE of the run, taken in pass 1, stays in force; a later one
// asking for another length is reported once, in pass 2.
void dirSIZE() {
  uint32_t val;
  if (!ParseExpression(lp, val)) {
    Error("Syntax error", bp, kErrorOnce);
    return;
  }
  if (pass == 2) {
    if (size != -1 && (int32_t)val != size) Error("Multiple sizes?", nullptr, kErrorPass2);
    return;
  }
  if (size == -1) size = (int32_t)val;
}

namespace {

// The block's name as written: TEXTAREA, PHASE or DISP (one handler).
const char *PhaseKeyword() {
  const char *w = bp;
  if (*w == '.') ++w;
  if (*w == 't' || *w == 'T') return "TEXTAREA";
  return *w == 'd' || *w == 'D' ? "DISP" : "PHASE";
}

}  // namespace

void dirPHASE() {
  const uint32_t realAddress = CurAddress;
  uint32_t val;
  bool forward;
  if (!ParseExpressionForward(lp, val, forward)) {
    Error("No address given", nullptr, kErrorPass2);
    return;
  }
  phaseflag = 1;
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
  CheckOperandsEnd();
  ListFile();
  NestingGuard guard(textareas);
  const OpenBlock block(PhaseKeyword());
  // The block's bytes load where they stand, counting on from the real address.
  const uint32_t savedDelta = loaddelta;
  loaddelta = realAddress + loaddelta - val;
  CurAddress = val;
  if (ReadFile() != 3) ErrorOpenBlock("No end of textarea", kErrorPass2);
  loaddelta = savedDelta;
  CurAddress = realAddress + (CurAddress - val);
  EndStatement();
}

void dirENDT() { Error("Endt without textarea", nullptr, kErrorPass2); }
void dirDEPHASE() { Error("Dephase without Phase", nullptr, kErrorPass2); }
void dirENT() { Error("Ent without Disp", nullptr, kErrorPass2); }

void dirFORG() {
  SkipBlanks();
  const int whence = (*lp == '+' || *lp == '-') ? 1 : 0;
  uint32_t val;
  if (!ParseExpression(lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (pass == 2) SeekDest((int32_t)val, whence);
}

void dirOUTPUT() {
  char name[kFileNameSize];
  const char *fn = getfilename(lp);
  if (*fn == '<') ++fn;
  CopyBounded(name, fn, sizeof name);
  int mode = 0;
  if (comma(lp)) {
    static const char kModes[] = "tra";  // create, rewrite, append
    const char c = (*lp >= 'A' && *lp <= 'Z') ? (char)(*lp - 'A' + 'a') : *lp;
    const char *m = c ? strchr(kModes, c) : nullptr;
    if (m)
      mode = (int)(m - kModes);
    else
      Error("Syntax error", bp, kErrorOnce);
    if (*lp) ++lp;
  }
  if (pass == 1) PlanImage(name);
  if (pass == 2) NewDest(name, mode);
}

// ---------------------------------------------------------------------------
// Conditional assembly

namespace {

// Reads the rest of a conditional construct, assembling the selected group
// and skipping the other.
void Conditional(bool condition, const char *keyword) {
  NestingGuard guard(conditionals);
  const OpenBlock block(keyword);
  ListFile();
  const int r = condition ? ReadFile() : SkipFile();
  if (r == 1) {
    if ((condition ? SkipFile() : ReadFile()) != 2) ErrorOpenBlock("No endif", kErrorPass2);
  } else if (r != 2) {
    ErrorOpenBlock("No endif!", kErrorPass2);
  }
  EndStatement();
}

// IFDEF/IFNDEF take the name from the raw line: the statement text has the
// defines already replaced.
void DefineConditional(const char *keyword, const char *shown, const char *failure, bool wantDefined) {
  char *p = line;
  while (*p && *p != 'i' && *p != 'I') ++p;
  if (!*p || !cmphstr(p, keyword)) {
    Error(failure, nullptr, kFatal);
    return;
  }
  const char *id = getid(p);
  if (!id) {
    Error("Illegal identifier", nullptr, kErrorPass1);
    return;
  }
  Conditional((DefineTable.bestaat(id) != 0) == wantDefined, shown);
}

}  // namespace

void dirIF() {
  uint32_t val;
  if (!ParseValueNeededNow(val)) return;
  CheckOperandsEnd();
  Conditional(val != 0, "IF");
}

void dirIFDEF() { DefineConditional("ifdef", "IFDEF", "ifdef error", true); }
void dirIFNDEF() { DefineConditional("ifndef", "IFNDEF", "ifndef error", false); }
void dirELSE() { Error("Else without if", nullptr, kErrorPass2); }
void dirENDIF() { Error("Endif without if", nullptr, kErrorPass2); }

// ---------------------------------------------------------------------------
// Repetition

namespace {

struct RepeatKind {
  const char *begin, *end, *badCount, *missingEnd, *shown;
};

const RepeatKind kRept = {"rept", "endr", "Illegal repeat value", "Unexpected end of repeat", "REPT"};
const RepeatKind kDup = {"dup", "edup", "Illegal dup value", "Unexpected end of dup", "DUP"};

// Replays the recorded lines from body up to stop `count` times. They are
// the line source while they run, so readers of further lines
// (conditionals, nested repeats) take their lines from them.
void ReplayBody(CStringList *body, CStringList *stop, uint32_t count, const OpenBlock &start) {
  const ScopedRestore keptLijst(lijst, 1);
  const ScopedRestore keptLijstp(lijstp), keptLijstend(lijstend, stop);
  const ReadingContext replay(ReadingContext::kRepeat, start.keyword, start.at);
  for (uint32_t i = 0; i < count && IsRunning; ++i) {
    lijstp = body;
    while (lijstp != stop && IsRunning) {
      NextRecordedLine();
      ParseLine(true);
    }
  }
}

void Repeat(const RepeatKind &kind) {
  uint32_t count;
  if (!ParseValueNeededNow(count)) return;
  if (IsNegative(count)) {
    Error(kind.badCount, nullptr, kErrorOnce);
    return;
  }
  CheckOperandsEnd();
  NestingGuard guard(repeats);
  const OpenBlock block(kind.shown);
  ListFile();
  // Inside a recorded body the block is a part of that body, not a copy.
  const bool copied = !lijst;
  CStringList *body = nullptr, *stop = nullptr;
  if (!ReadFileToStringLst(body, kind.end, kind.begin, &stop)) ErrorOpenBlock(kind.missingEnd, kErrorPass1);
  ListFile();
  const int oldListmacro = listmacro;
  listmacro = 1;
  char saved[sizeof line];
  memcpy(saved, line, sizeof line);
  if (body != stop) ReplayBody(body, stop, count, block);
  if (copied) FreeStringList(body);  // a copy lives for one execution of its directive
  memcpy(line, saved, sizeof line);
  listmacro = oldListmacro;
  donotlist = 1;
  EndStatement();
}

}  // namespace

void dirREPT() { Repeat(kRept); }
void dirDUP() { Repeat(kDup); }

// ---------------------------------------------------------------------------
// Defines and macros

void dirDEFINE() {
  char *p = line;
  while (*p && *p != 'd' && *p != 'D') ++p;
  if (!*p || !cmphstr(p, "define")) {
    Error("define error", nullptr, kFatal);
    return;
  }
  char name[kLineSize];  // a word of the line
  if (!ReadName(p, name, "illegal define", kErrorPass2)) return;
  DefineTable.add(name, p);
  lp += strlen(lp);
}

namespace {

// macro-header: "name MACRO params", the form of other assemblers, makes
// `name` an address label and the first parameter the macro's name.
[[gnu::noinline]] void WarnMacroHeader() {
  const int n = (int)(LabelFieldEnd(sline) - sline);
  const int word = (int)(lp - bp);  // MACRO as written
  char *rest = lp;
  SkipBlanks(rest);
  int restLength = (int)strlen(rest);
  while (restLength && isblankchar(rest[restLength - 1])) --restLength;
  char *p = rest;
  const char *name = getid(p);
  char message[640], advice[1200];
  if (name)
    snprintf(message, sizeof(message), "Label \"%.*s\" before %.*s is read as an address label, and \"%s\" as the macro's name",
             n, sline, word, bp, name);
  else
    snprintf(message, sizeof(message), "Label \"%.*s\" before %.*s is read as an address label, and the macro has no name",
             n, sline, word, bp);
  snprintf(advice, sizeof(advice), "write \"%.*s %.*s%s%.*s\", indented", word, bp, n, sline, restLength ? " " : "",
           restLength, rest);
  OptionalWarning(kWarnMacroHeader, message, advice);
}

}  // namespace

void dirMACRO() {
  if (lijst) {
    Error("No macro definitions allowed here", nullptr, kFatal);
    return;
  }
  if (WarningEnabled(kWarnMacroHeader) && pass == 2 && !isblankchar(sline[0])) WarnMacroHeader();
  char name[kLineSize];  // a word of the line
  if (!ReadName(lp, name, "Illegal macroname", kErrorPass1)) return;
  MacroTable.add(name, lp);
}

void dirENDM() { Error("End macro without macro", nullptr, kErrorPass2); }

// ---------------------------------------------------------------------------
// Structures

// STRUCT [@]name [, offset]: reads the member lines up to ENDS.
void dirSTRUCT() {
  ++CurrentGlobalLine;  // counts the ENDS line
  const int global = SkipGlobalMark(lp);
  char *id = getid(lp);
  if (!id) {
    Error("Illegal structurename", nullptr, kErrorPass1);
    return;
  }
  char name[kLineSize];  // a word of the line
  CopyBounded(name, id, sizeof(name));
  uint32_t offset = 0;
  if (comma(lp) && !ParseValueNeededNow(offset)) return;
  structcls *st = StructureTable.add(name, offset, global);
  CheckOperandsEnd();
  const OpenBlock block("STRUCT");
  ListFile();
  for (;;) {
    if (!GetNextLine()) {
      ErrorOpenBlock("Unexpected end of structure", kErrorPass1);
      break;
    }
    // An indented ENDS, tested on the raw line before comments are removed.
    if (FirstWordIs("ends", true)) break;
    if (KeywordWarningsOn()) WarnMissedWord("ends", true, "does not end the structure");
    ParseStructLine(st);
    ListFileSkip(line);
  }
  st->deflab();
  EndStatement();
}

void dirENDS() { Error("End structre without structure", nullptr, kErrorPass2); }

// ---------------------------------------------------------------------------
// Modules, files, export, assert, display

void dirMODULE() {
  ModuleList = new CStringList(ModuleName, ModuleList);
  if (SkipBlanks()) {
    ModuleName = nullptr;
    return;
  }
  const char *id = getid(lp);
  if (!id) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  ModuleName = STRDUP(id);
}

void dirENDMODULE() {
  if (!ModuleList) {
    Error(".endmodule without module", nullptr, kErrorPass2);
    return;
  }
  ModuleName = ModuleList->string;
  ModuleList = ModuleList->next;
}

void dirEND() { IsRunning = 0; }

void dirINCLUDE() {
  char name[kFileNameSize];
  CopyBounded(name, getfilename(lp), sizeof name);
  CheckOperandsEnd();
  ListFile();
  // The included file is the line source of its own constructs, also when
  // the INCLUDE stands in a replayed body.
  const int oldLijst = lijst;
  CStringList *const oldLijstp = lijstp;
  lijst = 0;
  OpenFile(name);
  lijst = oldLijst;
  lijstp = oldLijstp;
  donotlist = 1;
  EndStatement();
}

void dirINCBIN() {
  char name[kFileNameSize];
  CopyBounded(name, getfilename(lp), sizeof name);
  int offset = -1, length = -1;
  if (comma(lp)) {
    const bool skipOffset = comma(lp);
    uint32_t val;
    if (!ParseExpression(lp, val)) {
      Error("Syntax error", bp, kErrorOnce);
      return;
    }
    (skipOffset ? length : offset) = (int)val;
    if (!skipOffset && comma(lp)) {
      if (!ParseExpression(lp, val)) {
        Error("Syntax error", bp, kErrorOnce);
        return;
      }
      length = (int)val;
    }
  }
  BinIncFile(name, offset, length);
}

void dirEXPORT() {
  if (pass == 1) return;
  char name[kLineSize];  // a word of the line
  if (!ReadName(lp, name, "Syntax error", kErrorOnce, true)) return;
  IsLabelNotFound = 0;
  char *p = name;
  uint32_t val;
  getLabelValue(p, val);
  if (IsLabelNotFound) {
    Error("Label not found", name, kErrorSkipLine);
    return;
  }
  WriteExp(name, val);
}

void dirASSERT() {
  const char *operand = lp;
  uint32_t val;
  if (!ParseExpression(lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (pass == 2 && !val) Error("Assertion failed", operand, kErrorPass2);
  CheckOperandsEnd();
}

// Writes value in decimal at p; returns the number of characters written.
int _printdec(char *&p, uint32_t value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  for (int i = n - 1; i >= 0; --i) *p++ = digits[i];
  *p = 0;
  return n;
}

namespace {

const int kDisplayMax = 1023;  // characters of a DISPLAY message

struct DisplayPrefix {
  char letter;
  int format;  // -1: accepted, format unchanged
};
const DisplayPrefix kDisplayPrefixes[] = {{'A', 2}, {'D', 1}, {'H', 0}, {'L', -1}, {'T', -1}};

// DISPLAY message under construction; false from any reader means the
// directive ends without printing.
struct DisplayMessage {
  char text[kDisplayMax + 1];
  int length = 0;
  int format = 0;

  bool Fail(const char *message) {
    Error(message, line, kErrorPass2);
    return false;
  }

  bool Prefix() {
    char c = lp[1];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    const DisplayPrefix *found = nullptr;
    for (const DisplayPrefix &d : kDisplayPrefixes)
      if (d.letter == c) found = &d;
    if (!found) return Fail("[DISPLAY] Syntax error");
    lp += 2;
    if (!comma(lp)) return Fail("[DISPLAY] Syntax error");
    SkipBlanks();
    if (found->format >= 0) format = found->format;
    return true;
  }

  bool String(int (*reader)(char *&, uint32_t &)) {
    const char quote = *lp++;
    if (!*lp || *lp == quote) return Fail("[DISPLAY] Syntax error");
    while (*lp && *lp != quote) {
      uint32_t c;
      reader(lp, c);
      if (length == kDisplayMax) return Fail("[DISPLAY] Too many arguments");
      text[length++] = (char)c;
    }
    if (!*lp) return Fail("[DISPLAY] Syntax error");
    ++lp;
    return true;
  }

  bool Value() {
    uint32_t val;
    if (!ParseExpression(lp, val)) return Fail("[DISPLAY] Syntax error");
    check16(val);
    val &= 0xFFFF;
    static const char kHex[] = "0123456789ABCDEF";
    char form[24];
    char *p = form;
    if (format != 1) {
      *p++ = '#';
      for (int shift = 12; shift >= 0; shift -= 4) *p++ = kHex[(val >> shift) & 15];
    }
    if (format == 2) {
      *p++ = ',';
      *p++ = ' ';
    }
    if (format != 0) _printdec(p, val);
    const int n = (int)(p - form);
    if (length + n > kDisplayMax) return Fail("[DISPLAY] Too many arguments");
    memcpy(text + length, form, (size_t)n);
    length += n;
    format = 0;
    return true;
  }

  bool Item() {
    if (*lp == '/' && !Prefix()) return false;
    if (*lp == '"') return String(getCharConstChar1);
    if (*lp == '\'') return String(getCharConstCharSingle);
    return Value();
  }
};

}  // namespace

void dirDISPLAY() {
  DisplayMessage m;
  for (;;) {
    if (SkipBlanks()) {
      Error("[DISPLAY] Expression expected", nullptr, kErrorPass2);
      break;
    }
    if (m.length >= kDisplayMax) {
      Error("[DISPLAY] Too many arguments", lp, kErrorPass2);
      break;
    }
    if (!m.Item()) return;
    SkipBlanks();
    if (*lp != ',') break;
    ++lp;
  }
  m.text[m.length] = 0;
  if (pass == 2) printf("> %s\n", m.text);
}

// ---------------------------------------------------------------------------
// Directive table

namespace {

struct DirectiveName {
  const char *name;
  pFun handler;
};

const DirectiveName kDirectives[] = {
    {"assert", dirASSERT},   {"abyte", dirABYTE},         {"abytec", dirABYTEC},
    {"abytez", dirABYTEZ},   {"align", dirALIGN},         {"byte", dirDB},
    {"block", dirBLOCK},     {"word", dirWORD},           {"dword", dirDWORD},
    {"d24", dirD24},         {"org", dirORG},             {"map", dirMAP},
    {"module", dirMODULE},   {"size", dirSIZE},           {"textarea", dirPHASE},
    {"phase", dirPHASE},     {"disp", dirPHASE},          {"else", dirELSE},
    {"export", dirEXPORT},   {"end", dirEND},             {"display", dirDISPLAY},
    {"include", dirINCLUDE}, {"incbin", dirINCBIN},       {"if", dirIF},
    {"output", dirOUTPUT},   {"define", dirDEFINE},       {"ifdef", dirIFDEF},
    {"ifndef", dirIFNDEF},   {"macro", dirMACRO},         {"struct", dirSTRUCT},
    {"dc", dirDC},           {"dz", dirDZ},               {"dx", dirDX},
    {"db", dirDB},           {"dw", dirWORD},             {"ds", dirBLOCK},
    {"dd", dirDWORD},        {"dm", dirDB},               {"defb", dirDB},
    {"defw", dirWORD},       {"defs", dirBLOCK},          {"defd", dirDWORD},
    {"defm", dirDB},         {"defc", dirDC},             {"defz", dirDZ},
    {"defx", dirDX},         {"endmod", dirENDMODULE},    {"endmodule", dirENDMODULE},
    {"endmap", dirENDMAP},   {"rept", dirREPT},           {"dup", dirDUP},
    {"fpos", dirFORG},       {"endif", dirENDIF},         {"endt", dirENDT},
    {"dephase", dirDEPHASE}, {"ent", dirENT},             {"edup", dirENDM},
    {"endm", dirENDM},       {"endr", dirENDM},           {"ends", dirENDS},
    {"cpu", dirCPU},
};

}  // namespace

void InsertDirectives() {
  for (const DirectiveName &d : kDirectives) DirectivesTable.insertd(d.name, d.handler);
}
