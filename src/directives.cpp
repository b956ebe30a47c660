// Directive table and directive handlers.
#include "directives.h"

#include <cstdio>
#include <cstring>

#include "index.h"
#include "io.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "z80.h"
#include "diagnostics.h"
#include "emission.h"
#include "listing.h"

namespace {

// Statement cursor target once a directive has assembled further lines:
// those lines reuse `sline`, so the directive's own text is gone.

void EndStatement() { run.lp = run.noText; }

// Directives that assemble further lines report text left after their
// operands before doing so, while the statement text is still there; the
// text is then done with.
void CheckOperandsEnd() {
  SkipBlanks();
  if (*run.lp) Error("Unexpected", run.lp, kErrorPass2);
  EndStatement();
}

bool IsNegative(uint32_t value) { return (int32_t)value < 0; }

// Directives that read further lines nest by recursion (a conditional, a
// repeat or a textarea inside another one); each kind has its own bound, so
// that the stack is bounded, also in a sanitizer build.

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
  const int count = getBytes(run.lp, list, 0, mode);
  EmitByteList(list, count, zeroAfter, noArguments);
}

void OffsetByteDirective(int mode, bool zeroAfter) {
  uint32_t offset;
  if (!ParseExpression(run.lp, offset)) {
    Error("Expression expected", nullptr, kErrorPass2);
    return;
  }
  check8(offset);
  int list[kByteListSize];
  const int count = getBytes(run.lp, list, (int)(offset & 255), mode);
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
  while (*run.lp) {
    uint32_t val;
    if (!ParseEmittedValue(run.lp, val)) {
      Error("Syntax error", run.lp, kErrorOnce);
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
    if (*run.lp != ',') break;
    ++run.lp;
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
  if (!ParseExpression(run.lp, count)) {
    Error("Syntax Error", run.lp, kErrorOnce);
    return;
  }
  if (IsNegative(count)) {
    Error("Negative .block?", nullptr, kFatal);
    return;
  }
  if (comma(run.lp) && !ParseExpression(run.lp, fill)) fill = 0;
  EmitBlock(fill, count);
}

// ---------------------------------------------------------------------------
// Address and output control

void dirORG() {
  if (run.pass == 1 && run.phaseflag) Error("Phase error (address mismatch)", nullptr, kFatal);
  uint32_t val;
  if (!ParseExpression(run.lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (val < run.CurAddress) Warning("Retrograde ORG", nullptr);
  run.CurAddress = val;
  run.addressSet = true;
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
  if (!ParseExpressionForward(run.lp, val, forward)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return false;
  }
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
  return true;
}

}  // namespace

void dirMAP() {
  run.AddressList = new MapEntry{run.AddressOfMAP, run.AddressList};
  uint32_t val;
  bool forward;
  if (ParseExpressionForward(run.lp, val, forward))
    run.AddressOfMAP = val;
  else
    Error("Syntax error", nullptr, kErrorOnce);
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
}

void dirENDMAP() {
  if (!run.AddressList) {
    Error("ENDMAP without MAP", nullptr, kErrorPass2);
    return;
  }
  MapEntry *top = run.AddressList;
  run.AddressOfMAP = top->val;
  run.AddressList = top->next;
  delete top;
}

void dirALIGN() {
  uint32_t boundary;
  {
    const ScopedRestore quiet(run.synerr, 0);
    if (!ParseExpression(run.lp, boundary)) boundary = 4;
  }
  if (boundary == 1) return;
  if (boundary < 2 || boundary > 32768 || (boundary & (boundary - 1))) {
    Error("Illegal align", nullptr, kErrorPass2);
    return;
  }
  EmitBlock(0, (0u - run.CurAddress) & (boundary - 1));
}

// The first SIZE of the run, taken in pass 1, stays in force; a later one
// asking for another length is reported once, in pass 2.
void dirSIZE() {
  uint32_t val;
  if (!ParseExpression(run.lp, val)) {
    Error("Syntax error", run.bp, kErrorOnce);
    return;
  }
  if (IsNegative(val)) {  // a wrapped length: 4 GB of padding
    Error("Negative size?", nullptr, kErrorPass1);
    return;
  }
  if (run.pass == 2) {
    if (run.size != -1 && (int32_t)val != run.size) Error("Multiple sizes?", nullptr, kErrorPass2);
    return;
  }
  if (run.size == -1) run.size = (int32_t)val;
}

namespace {

// The block's name as written: TEXTAREA, PHASE or DISP (one handler).
const char *PhaseKeyword() {
  const char *w = run.bp;
  if (*w == '.') ++w;
  if (*w == 't' || *w == 'T') return "TEXTAREA";
  return *w == 'd' || *w == 'D' ? "DISP" : "PHASE";
}

}  // namespace

void dirPHASE() {
  const uint32_t realAddress = run.CurAddress;
  uint32_t val;
  bool forward;
  if (!ParseExpressionForward(run.lp, val, forward)) {
    Error("No address given", nullptr, kErrorPass2);
    return;
  }
  run.phaseflag = 1;
  if (forward) Error("Forward reference", nullptr, kErrorBothPasses);
  CheckOperandsEnd();
  ListFile();
  NestingGuard guard(run.textareas);
  const OpenBlock block(PhaseKeyword());
  // The block's bytes load where they stand, counting on from the real address.
  const uint32_t savedDelta = run.loaddelta;
  run.loaddelta = realAddress + run.loaddelta - val;
  run.CurAddress = val;
  if (ReadFile() != 3) ErrorOpenBlock("No end of textarea", kErrorPass2);
  run.loaddelta = savedDelta;
  run.CurAddress = realAddress + (run.CurAddress - val);
  run.addressSet = true;
  EndStatement();
}

void dirENDT() { Error("Endt without textarea", nullptr, kErrorPass2); }
void dirDEPHASE() { Error("Dephase without Phase", nullptr, kErrorPass2); }
void dirENT() { Error("Ent without Disp", nullptr, kErrorPass2); }

void dirFORG() {
  SkipBlanks();
  const int whence = (*run.lp == '+' || *run.lp == '-') ? 1 : 0;
  uint32_t val;
  if (!ParseExpression(run.lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (run.pass == 2) SeekDest((int32_t)val, whence);
}

void dirOUTPUT() {
  char name[kFileNameSize];
  const char *fn = getfilename(run.lp);
  if (*fn == '<') ++fn;
  CopyBounded(name, fn, sizeof name);
  int mode = 0;
  if (comma(run.lp)) {
    static const char kModes[] = "tra";  // create, rewrite, append
    const char c = (*run.lp >= 'A' && *run.lp <= 'Z') ? (char)(*run.lp - 'A' + 'a') : *run.lp;
    const char *m = c ? strchr(kModes, c) : nullptr;
    if (m)
      mode = (int)(m - kModes);
    else
      Error("Syntax error", run.bp, kErrorOnce);
    if (*run.lp) ++run.lp;
  }
  if (run.pass == 1) PlanImage(name);
  if (run.pass == 2) NewDest(name, mode);
}

// ---------------------------------------------------------------------------
// Conditional assembly

namespace {

// Reads the rest of a conditional construct, assembling the selected group
// and skipping the other.
void Conditional(bool condition, const char *keyword) {
  NestingGuard guard(run.conditionals);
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
  char *p = run.line;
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
  Conditional((run.DefineTable.bestaat(id) != 0) == wantDefined, shown);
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
  const ScopedRestore keptLijst(run.lijst, 1);
  const ScopedRestore keptLijstp(run.lijstp), keptLijstend(run.lijstend, stop);
  const ReadingContext replay(ReadingContext::kRepeat, start.keyword, start.at);
  for (uint32_t i = 0; i < count && run.IsRunning; ++i) {
    run.lijstp = body;
    while (run.lijstp != stop && run.IsRunning) {
      NextRecordedLine();
      ParseLine(true);
    }
  }
}

void Repeat(const RepeatKind &kind) {
  uint32_t count;
  const uint32_t overflowsBefore = run.overflows;
  if (!ParseValueNeededNow(count)) return;
  // A count read as its low bits (reported in pass 2) repeats nothing.
  if (run.overflows != overflowsBefore) count = 0;
  if (IsNegative(count)) {
    Error(kind.badCount, nullptr, kErrorOnce);
    return;
  }
  CheckOperandsEnd();
  NestingGuard guard(run.repeats);
  const OpenBlock block(kind.shown);
  ListFile();
  // Inside a recorded body the block is a part of that body, not a copy.
  const bool copied = !run.lijst;
  CStringList *body = nullptr, *stop = nullptr;
  // A copy lives for one execution of its directive, also when a fatal
  // error in the body ends the run.
  struct OwnedCopy {
    const bool owned;
    CStringList *&list;
    ~OwnedCopy() {
      if (owned) FreeStringList(list);
    }
  } const copy{copied, body};
  if (!ReadFileToStringLst(body, kind.end, kind.begin, &stop)) ErrorOpenBlock(kind.missingEnd, kErrorPass1);
  ListFile();
  const int oldListmacro = run.listmacro;
  run.listmacro = 1;
  char saved[sizeof run.line];
  memcpy(saved, run.line, sizeof run.line);
  if (body != stop) ReplayBody(body, stop, count, block);
  memcpy(run.line, saved, sizeof run.line);
  run.listmacro = oldListmacro;
  run.donotlist = 1;
  EndStatement();
}

}  // namespace

void dirREPT() { Repeat(kRept); }
void dirDUP() { Repeat(kDup); }

// ---------------------------------------------------------------------------
// Defines and macros

void dirDEFINE() {
  char *p = run.line;
  while (*p && *p != 'd' && *p != 'D') ++p;
  if (!*p || !cmphstr(p, "define")) {
    Error("define error", nullptr, kFatal);
    return;
  }
  char name[kLineSize];  // a word of the line
  if (!ReadName(p, name, "illegal define", kErrorPass2)) return;
  run.DefineTable.add(name, p);
  if (run.index) run.index->Define(korvan::SymbolKind::kDefine, name, name);
  run.lp += strlen(run.lp);
}

namespace {

// macro-header: "name MACRO params", the form of other assemblers, makes
// `name` an address label and the first parameter the macro's name.
[[gnu::noinline]] void WarnMacroHeader() {
  const int n = (int)(LabelFieldEnd(run.sline) - run.sline);
  const int word = (int)(run.lp - run.bp);  // MACRO as written
  char *rest = run.lp;
  SkipBlanks(rest);
  int restLength = (int)strlen(rest);
  while (restLength && isblankchar(rest[restLength - 1])) --restLength;
  char *p = rest;
  const char *name = getid(p);
  char message[640], advice[1200];
  if (name)
    snprintf(message, sizeof(message), "Label \"%.*s\" before %.*s is read as an address label, and \"%s\" as the macro's name",
             n, run.sline, word, run.bp, name);
  else
    snprintf(message, sizeof(message), "Label \"%.*s\" before %.*s is read as an address label, and the macro has no name",
             n, run.sline, word, run.bp);
  snprintf(advice, sizeof(advice), "write \"%.*s %.*s%s%.*s\", indented", word, run.bp, n, run.sline, restLength ? " " : "",
           restLength, rest);
  OptionalWarning(kWarnMacroHeader, message, advice);
}

}  // namespace

void dirMACRO() {
  if (run.lijst) {
    Error("No macro definitions allowed here", nullptr, kFatal);
    return;
  }
  if (WarningEnabled(kWarnMacroHeader) && run.pass == 2 && !isblankchar(run.sline[0])) WarnMacroHeader();
  char name[kLineSize];  // a word of the line
  if (!ReadName(run.lp, name, "Illegal macroname", kErrorPass1)) return;
  if (run.index) run.index->Define(korvan::SymbolKind::kMacro, name, name);
  run.MacroTable.add(name, run.lp);
}

void dirENDM() { Error("End macro without macro", nullptr, kErrorPass2); }

// ---------------------------------------------------------------------------
// Structures

// STRUCT [@]name [, offset]: reads the member lines up to ENDS.
void dirSTRUCT() {
  ++run.CurrentGlobalLine;  // counts the ENDS line
  const int global = SkipGlobalMark(run.lp);
  char *id = getid(run.lp);
  if (!id) {
    Error("Illegal structurename", nullptr, kErrorPass1);
    return;
  }
  char name[kLineSize];  // a word of the line
  CopyBounded(name, id, sizeof(name));
  uint32_t offset = 0;
  if (comma(run.lp) && !ParseValueNeededNow(offset)) return;
  structcls *st = run.StructureTable.add(name, offset, global);
  if (run.index) run.index->Define(korvan::SymbolKind::kStructure, st->naam, name);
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
    ListFileSkip(run.line);
  }
  st->deflab();
  EndStatement();
}

void dirENDS() { Error("End structre without structure", nullptr, kErrorPass2); }

// ---------------------------------------------------------------------------
// Modules, files, export, assert, display

void dirMODULE() {
  run.ModuleList = new CStringList(run.ModuleName, run.ModuleList);
  if (SkipBlanks()) {
    run.ModuleName = nullptr;
    return;
  }
  const char *id = getid(run.lp);
  if (!id) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  run.ModuleName = KeepName(id);
  if (run.index) run.index->Define(korvan::SymbolKind::kModule, id, id);
}

void dirENDMODULE() {
  if (!run.ModuleList) {
    Error(".endmodule without module", nullptr, kErrorPass2);
    return;
  }
  CStringList *const top = run.ModuleList;
  run.ModuleName = top->string ? KeepName(top->string) : nullptr;
  run.ModuleList = top->next;
  top->next = nullptr;
  FreeStringList(top);
}

void dirEND() { run.IsRunning = 0; }

void dirINCLUDE() {
  char name[kFileNameSize];
  CopyBounded(name, getfilename(run.lp), sizeof name);
  CheckOperandsEnd();
  ListFile();
  // The included file is the line source of its own constructs, also when
  // the INCLUDE stands in a replayed body.
  const int oldLijst = run.lijst;
  CStringList *const oldLijstp = run.lijstp;
  run.lijst = 0;
  OpenFile(name);
  run.lijst = oldLijst;
  run.lijstp = oldLijstp;
  run.donotlist = 1;
  EndStatement();
}

void dirINCBIN() {
  char name[kFileNameSize];
  CopyBounded(name, getfilename(run.lp), sizeof name);
  int offset = -1, length = -1;
  bool negative = false;  // a value given that reads as negative: it would wrap
  const uint32_t overflowsBefore = run.overflows;
  if (comma(run.lp)) {
    const bool skipOffset = comma(run.lp);
    uint32_t val;
    if (!ParseExpression(run.lp, val)) {
      Error("Syntax error", run.bp, kErrorOnce);
      return;
    }
    negative = IsNegative(val);
    (skipOffset ? length : offset) = (int)val;
    if (!skipOffset && comma(run.lp)) {
      if (!ParseExpression(run.lp, val)) {
        Error("Syntax error", run.bp, kErrorOnce);
        return;
      }
      negative = negative || IsNegative(val);
      length = (int)val;
    }
  }
  // A value read as its low bits (reported in pass 2) includes nothing.
  if (run.overflows != overflowsBefore) return;
  if (negative) {
    Error("Negative offset or length?", nullptr, kErrorPass1);
    return;
  }
  BinIncFile(name, offset, length);
}

void dirEXPORT() {
  if (run.pass == 1) return;
  char name[kLineSize];  // a word of the line
  if (!ReadName(run.lp, name, "Syntax error", kErrorOnce, true)) return;
  run.IsLabelNotFound = 0;
  char *p = name;
  uint32_t val;
  getLabelValue(p, val);
  if (run.IsLabelNotFound) {
    Error("Label not found", name, kErrorSkipLine);
    return;
  }
  WriteExp(name, val);
}

void dirASSERT() {
  const char *operand = run.lp;
  uint32_t val;
  if (!ParseExpression(run.lp, val)) {
    Error("Syntax error", nullptr, kErrorOnce);
    return;
  }
  if (run.pass == 2 && !val) Error("Assertion failed", operand, kErrorPass2);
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
    Error(message, run.line, kErrorPass2);
    return false;
  }

  bool Prefix() {
    char c = run.lp[1];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    const DisplayPrefix *found = nullptr;
    for (const DisplayPrefix &d : kDisplayPrefixes)
      if (d.letter == c) found = &d;
    if (!found) return Fail("[DISPLAY] Syntax error");
    run.lp += 2;
    if (!comma(run.lp)) return Fail("[DISPLAY] Syntax error");
    SkipBlanks();
    if (found->format >= 0) format = found->format;
    return true;
  }

  bool String(int (*reader)(char *&, uint32_t &)) {
    const char quote = *run.lp++;
    if (!*run.lp || *run.lp == quote) return Fail("[DISPLAY] Syntax error");
    while (*run.lp && *run.lp != quote) {
      uint32_t c;
      reader(run.lp, c);
      if (length == kDisplayMax) return Fail("[DISPLAY] Too many arguments");
      text[length++] = (char)c;
    }
    if (!*run.lp) return Fail("[DISPLAY] Syntax error");
    ++run.lp;
    return true;
  }

  bool Value() {
    uint32_t val;
    if (!ParseExpression(run.lp, val)) return Fail("[DISPLAY] Syntax error");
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
    if (*run.lp == '/' && !Prefix()) return false;
    if (*run.lp == '"') return String(getCharConstChar1);
    if (*run.lp == '\'') return String(getCharConstCharSingle);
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
      Error("[DISPLAY] Too many arguments", run.lp, kErrorPass2);
      break;
    }
    if (!m.Item()) return;
    SkipBlanks();
    if (*run.lp != ',') break;
    ++run.lp;
  }
  m.text[m.length] = 0;
  if (run.pass == 2 && run.echo) printf("> %s\n", m.text);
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

std::vector<std::string> korvan::DirectiveNames() {
  std::vector<std::string> names;
  for (const DirectiveName &d : kDirectives) names.push_back(d.name);
  return names;
}
