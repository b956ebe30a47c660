// Keyword, label, temporary-label, define, macro and structure tables.
#include "tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#ifdef KORVAN_SSE2
#include <emmintrin.h>
#endif

#include "index.h"
#include "io.h"
#include "parser.h"
#include "reader.h"
#include "z80.h"
#include "diagnostics.h"
#include "emission.h"
#include "listing.h"

// Construction order of the global tables matters to nobody but is kept as
// documented: labels, temporary labels, defines, macro arguments, macros,
// structures, then the keyword tables.
CFunctionTable DirectivesTable;
CFunctionTable OpCodeTable;

namespace {

const size_t kMaxLabelLength = 64;
// A name buffer of the reference reader: room for the blocks stored and
// compared past the name.
const size_t kNameBuffer = kMaxLabelLength + 16;

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Appends src at dst + n (dst holds cap bytes), cut to fit and terminated;
// returns the new length.
size_t AppendAt(char *dst, size_t n, const char *src, size_t cap) {
  size_t len = strlen(src);
  if (n + len >= cap) len = cap - 1 - n;
  memcpy(dst + n, src, len);
  n += len;
  dst[n] = 0;
  return n;
}

// Appends node to the singly linked list head..tail.
template <class Node>
void AppendNode(Node *&head, Node *&tail, Node *node) {
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
}

}  // namespace

void CopyBounded(char *dst, const char *src, size_t capacity) {
  size_t n = strlen(src);
  if (n >= capacity) n = capacity - 1;
  memcpy(dst, src, n);
  dst[n] = 0;
}

char *STRDUP(const char *text) {
  char *s = strdup(text ? text : "");
  if (!s) Error("No enough memory!", nullptr, kFatal);
  return s;
}

CStringList::CStringList(const char *text, CStringList *nnext) {
  string = text ? STRDUP(text) : nullptr;
  next = nnext;
}

void FreeStringList(CStringList *list) {
  while (list) {
    CStringList *next = list->next;
    free(list->string);
    delete list;
    list = next;
  }
}

// ---------------------------------------------------------------- keywords

CFunctionTable::CFunctionTable() : NextLocation(1) {
  memset(HashTable, 0, sizeof(HashTable));
  memset(funtab, 0, sizeof(funtab));
}

CFunctionTable::~CFunctionTable() {
  for (int i = 1; i < NextLocation; ++i) free(funtab[i].name);
}

namespace {

// The keyword hash of `length` characters, before the slot is taken from it.
uint32_t KeywordHash(const char *text, size_t length) {
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) h = KeywordHashStep(h, text[i]);
  return h;
}

}  // namespace

int CFunctionTable::hash(const char *word) { return (int)(KeywordHash(word, strlen(word)) & (kSlots - 1)); }

// Slot of `name`, or of the empty slot where it would go; true when found.
int CFunctionTable::probe(const char *name, int &slot) {
  slot = hash(name);
  while (HashTable[slot]) {
    if (!strcmp(funtab[HashTable[slot]].name, name)) return 1;
    slot = (slot + 1) & (kSlots - 1);
  }
  return 0;
}

int CFunctionTable::store(const char *name, pFun handler) {
  if (NextLocation > kEntries) {
    printf("funtab full\n");
    ExitAssembler(1);
  }
  int slot;
  if (probe(name, slot)) return 0;
  HashTable[slot] = NextLocation;
  funtab[NextLocation].name = STRDUP(name);
  funtab[NextLocation].length = strlen(name);
  funtab[NextLocation].handler = handler;
  ++NextLocation;
  return 1;
}

int CFunctionTable::insert(const char *name, pFun handler) {
  if (!store(name, handler)) return 0;
  char upper[64];
  size_t n = 0;
  for (; name[n] && n < sizeof(upper) - 1; ++n) {
    const char c = name[n];
    upper[n] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
  }
  upper[n] = 0;
  return store(upper, handler);
}

int CFunctionTable::insertd(const char *name, pFun handler) {
  if (!insert(name, handler)) return 0;
  char dotted[256];
  snprintf(dotted, sizeof(dotted), ".%s", name);
  return insert(dotted, handler);
}

int CFunctionTable::zoek(const char *word) { return zoek(word, strlen(word)); }

int CFunctionTable::zoek(const char *text, size_t length) { return zoek(text, length, KeywordHash(text, length)); }

namespace {

// Keywords are short: a plain loop beats a library call.
inline bool SameText(const char *a, const char *b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

[[gnu::always_inline]] inline const CFunctionTable::Entry *CFunctionTable::find(const char *text, size_t length, uint32_t h) const {
  const int start = (int)(h & (kSlots - 1));
  int slot = start;
  while (HashTable[slot]) {
    const Entry &e = funtab[HashTable[slot]];
    if (e.length == length && SameText(e.name, text, length)) return &e;
    slot = (slot + 1) & (kSlots - 1);
    if (slot == start) break;
  }
  return nullptr;
}

int CFunctionTable::zoek(const char *text, size_t length, uint32_t h) {
  const Entry *e = find(text, length, h);
  if (!e) return 0;
  e->handler();
  return 1;
}

int CFunctionTable::bestaat(const char *text, size_t length) {
  return find(text, length, KeywordHash(text, length)) != nullptr;
}

// ------------------------------------------------------------------ labels

CLabelTable::CLabelTable() : nextIndex(1) { memset(slots, 0, sizeof(slots)); }

int CLabelTable::hash(const char *name) { return (int)(NameHash(name, strlen(name)) & (kSlots - 1)); }

// Slot holding `name`, or -(empty slot)-1 when absent. The search starts at
// hash(name); similar names have clustered hashes, so the step is taken
// from the upper hash bits (odd, so every slot is visited once), and the
// upper hash bits kept per slot spare most string comparisons.
namespace {

// A label's own copy of its name, padded with NULs to whole eight-byte
// words. The copies are cut from large blocks, one after the other: labels
// defined together lie together, without a heap header each.
char *PaddedName(const char *name, size_t n) {
  char *&block = run.nameBlock;
  size_t &left = run.nameLeft;
  const size_t size = (n / 8 + 1) * 8;
  if (size > left) {
    left = size > 65536 ? size : 65536;
    run.nameBlocks.emplace_back(new char[left]());
    block = run.nameBlocks.back().get();
  }
  char *copy = block;
  block += size;
  left -= size;
  memcpy(copy, name, n);
  return copy;
}

// Whether the padded name a equals b, n characters and a NUL, word by
// word; of b only those n + 1 bytes are read, the last word ending at its
// NUL (overlapping the one before). A shorter a differs at the word holding
// its NUL, so no word past its padding is read. Names shorter than seven
// characters are compared as two overlapping 4- or 2-byte pieces, which
// likewise end at b's NUL.
// The first and the last sizeof(Piece) of `size` bytes (size is at least
// sizeof(Piece), at most twice that) compared as two overlapping pieces.
template <class Piece>
inline bool SameEnds(const char *a, const char *b, size_t size) {
  Piece x0, y0, x1, y1;
  memcpy(&x0, a, sizeof(Piece));
  memcpy(&y0, b, sizeof(Piece));
  memcpy(&x1, a + size - sizeof(Piece), sizeof(Piece));
  memcpy(&y1, b + size - sizeof(Piece), sizeof(Piece));
  return ((x0 ^ y0) | (x1 ^ y1)) == 0;
}

inline bool SameName(const char *a, const char *b, size_t n) {
  const size_t size = n + 1;
  if (size < 8) {
    if (size >= 4) return SameEnds<uint32_t>(a, b, size);
    if (size >= 2) return SameEnds<uint16_t>(a, b, size);
    return a[0] == b[0];
  }
  uint64_t x, y;
  for (size_t i = 0; i + 8 < size; i += 8) {
    memcpy(&x, a + i, 8);
    memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  memcpy(&x, a + size - 8, 8);
  memcpy(&y, b + size - 8, 8);
  return x == y;
}

}  // namespace

int CLabelTable::find(const char *name, uint32_t h, size_t length) {
  const int start = (int)(h & (kSlots - 1));
  const int step = (int)(((h >> 15) | 1) & (kSlots - 1));
  int slot = start;
  const uint32_t tag = SlotTag(h);
  while (slots[slot]) {
    if (slots[slot] >> kIndexBits == tag) {
      const labtabentrycls &e = entries[SlotIndex(slots[slot])];
      if (SameName(length < sizeof(e.head) ? e.head : e.name, name, length)) return slot;
    }
    slot = (slot + step) & (kSlots - 1);
    if (slot == start) return -kSlots - 1;
  }
  return -slot - 1;
}

int CLabelTable::insert(const char *name, uint32_t value, bool redefinable) {
  if (nextIndex > kMaxEntries) Error("Label Table full", nullptr, kFatal);
  const size_t n = strlen(name);
  const uint32_t h = NameHash(name, n);
  const int slot = find(name, h, n);
  if (slot >= 0) {
    labtabentrycls &e = entries[SlotIndex(slots[slot])];
    if (!e.redefinable) return 0;
    e.value = value;
    e.redefinable = redefinable;
    return 1;
  }
  const int empty = -slot - 1;
  slots[empty] = (uint32_t)nextIndex | SlotTag(h) << kIndexBits;
  labtabentrycls &e = entries[nextIndex++];
  e.name = PaddedName(name, n);
  char head[sizeof(e.head)] = {};  // NUL-padded; a longer name fills it whole
  memcpy(head, name, std::min(n, sizeof(head)));
  memcpy(e.head, head, sizeof(head));
  e.redefinable = redefinable;
  e.value = value;
  e.uses = -1;
  return 1;
}

int CLabelTable::update(const char *name, uint32_t value) {
  const int slot = find(name);
  if (slot >= 0) entries[SlotIndex(slots[slot])].value = value;
  return 1;
}

int CLabelTable::zoek(const char *name, uint32_t &value) { return found(find(name), value); }

int CLabelTable::zoek(const char *name, uint32_t fullHash, uint32_t &value) {
  return found(find(name, fullHash, strlen(name)), value);
}

int CLabelTable::zoek(const char *name, size_t length, uint32_t fullHash, uint32_t &value) {
  return found(find(name, fullHash, length), value);
}

// The outcome of a lookup that ended at `slot`.
int CLabelTable::found(int slot, uint32_t &value) {
  if (slot < 0) {
    value = 0;
    run.IsLabelNotFound = 1;
    return 0;
  }
  labtabentrycls &e = entries[SlotIndex(slots[slot])];
  value = e.value;
  if (run.pass == 2) ++e.uses;
  return 1;
}

void CLabelTable::dump() {
  if (!run.listfile) {
    run.listfile = 1;
    OpenList();
  }
  WriteListText("\nvalue      label\n");
  WriteListText("-------- - -----------------------------------------------------------\n");
  char buf[1200];
  for (int i = 1; i < nextIndex; ++i) {
    const labtabentrycls &e = entries[i];
    snprintf(buf, sizeof(buf), "%08X %c %s\n", e.value, e.uses == 0 ? 'X' : ' ', e.name);
    WriteListText(buf);
  }
}

void CLabelTable::dumpsym() {
  FILE *f = OpenOutputFile("symbol file", run.symfilename);
  for (int i = 1; i < nextIndex; ++i)
    if (IsLetter(entries[i].name[0])) WriteSymLine(f, entries[i].name, entries[i].value);
  CloseOutputFile(f, run.symfilename);
}

// -------------------------------------------------------------- label names

namespace {

const size_t kInvalidName = ~(size_t)0;

// Length of a valid label name, kInvalidName for any other text.
size_t LabelNameLength(const char *name) {
  if (!IsLetter(*name) && *name != '_') return kInvalidName;
  const char *c = name;
  for (; *c; ++c)
    if (!islabchar(*c)) return kInvalidName;
  return (size_t)(c - name);
}

void JoinName(char *dst, size_t cap, const char *a, const char *sep1, const char *b, const char *sep2, const char *c) {
  size_t n = 0;
  dst[0] = 0;
  if (a) {
    n = AppendAt(dst, n, a, cap);
    n = AppendAt(dst, n, sep1, cap);
  }
  if (b) {
    n = AppendAt(dst, n, b, cap);
    n = AppendAt(dst, n, sep2, cap);
  }
  AppendAt(dst, n, c, cap);
}

}  // namespace

namespace {

// A full-name buffer handed back by its user, given out again by the next
// AddNewLabel: most definitions then need no heap call.

char *NewLabelName() {
  char *buffer = run.spareLabelName;
  run.spareLabelName = nullptr;
  return buffer ? buffer : new char[kFullNameSize];
}

}  // namespace

void FreeLabelName(char *full) {
  if (run.spareLabelName) delete[] run.spareLabelName;
  run.spareLabelName = full;
}

char *AddNewLabel(const char *text) {
  bool inMacro = run.macrolabp != nullptr;
  if (inMacro && *text == '@') {
    ++text;
    inMacro = false;
  }
  const bool local = *text == '.';
  const bool absolute = *text == '@';
  if (local || absolute) ++text;
  const size_t len = LabelNameLength(text);
  if (len == kInvalidName) {
    Error("Invalid labelname", text, kErrorPass2);
    return nullptr;
  }
  char name[kMaxLabelLength + 1];
  if (len > kMaxLabelLength) Error("1Label too long", text, kErrorPass1);
  const size_t keep = len > kMaxLabelLength ? kMaxLabelLength : len;
  memcpy(name, text, keep);
  name[keep] = 0;

  char *full = NewLabelName();
  if (local && inMacro) {
    JoinName(full, kFullNameSize, run.macrolabp, ">", nullptr, "", name);
  } else if (local) {
    JoinName(full, kFullNameSize, run.ModuleName, ".", run.vorlabp, ".", name);
  } else {
    if (absolute || !run.ModuleName)
      memcpy(full, name, keep + 1);
    else
      JoinName(full, kFullNameSize, run.ModuleName, ".", nullptr, "", name);
    char *const currentGlobal = run.currentGlobal;
    memcpy(currentGlobal, name, keep + 1);
    run.vorlabp = currentGlobal;
  }
  return full;
}

namespace {

#ifdef KORVAN_SSE2
// Bit i set when byte i of the block is a label character: a letter, a
// digit or one of _.?!#@.
inline unsigned LabelBytes(__m128i block) {
  // A byte is in [low, low + width) when, shifted so that low goes to -128,
  // it is below -128 + width: one signed compare per range. "?", "@" and the
  // capitals are one range, "!" and "#" one test (they differ in bit 1).
  const auto in = [block](char low, int width) {
    return _mm_cmpgt_epi8(_mm_set1_epi8((char)(-128 + width)), _mm_add_epi8(block, _mm_set1_epi8((char)(128 - low))));
  };
  __m128i marks = _mm_or_si128(_mm_or_si128(in('a', 26), in('?', 'Z' - '?' + 1)), in('0', 10));
  marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8('_')));
  marks = _mm_or_si128(marks, _mm_cmpeq_epi8(block, _mm_set1_epi8('.')));
  marks = _mm_or_si128(marks, _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(2)), _mm_set1_epi8('#')));
  return (unsigned)_mm_movemask_epi8(marks);
}
#endif

// Copies the label characters at p into name (room for kMaxLabelLength + 16
// bytes) with a NUL after them and returns their number. Of a longer name
// the number is only known to exceed kMaxLabelLength, and name holds a part
// of it, maybe without the NUL. Names in the statement buffer are scanned
// 16 bytes at a time.
size_t CopyLabelName(const char *p, char *name) {
#ifdef KORVAN_SSE2
  const uintptr_t at = (uintptr_t)p, begin = (uintptr_t)run.sline;
  if (at >= begin && at + kMaxLabelLength + 16 <= begin + sizeof(run.sline)) {
    size_t off = 0;
    for (; off <= kMaxLabelLength; off += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + off));
      const unsigned other = ~LabelBytes(block) & 0xFFFFu;
      if (!other) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(name + off), block);
        continue;
      }
      // The NUL goes in with the block: a byte store after it would hold up
      // the word-wise compare of the name that follows.
      const int n = __builtin_ctz(other);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(name + off), KeepBytes(block, n));
      return off + (size_t)n;
    }
    return kMaxLabelLength + 1;
  }
#endif
  size_t n = 0;
  for (; islabchar(p[n]) && n <= kMaxLabelLength; ++n) name[n] = p[n];
  if (n <= kMaxLabelLength) name[n] = 0;
  return n;
}

// Reports the name at start as too long; the end of the name.
[[gnu::noinline]] char *ReportLongName(char *start, const char *tooLong) {
  char *p = start + kMaxLabelLength;
  while (islabchar(*p)) ++p;
  char full[kLineSize];
  const size_t len = (size_t)(p - start), show = len < sizeof(full) ? len : sizeof(full) - 1;
  memcpy(full, start, show);
  full[show] = 0;
  Error(tooLong, full, kErrorPass2);
  return p;
}

// Reads a label name at p into name (at most kMaxLabelLength characters
// kept, the buffer readable and writable for kNameBuffer bytes); reports
// "Invalid labelname" with `prefix` and returns false when none starts
// here, and `tooLong` for a longer name (kCutName then). `length` is that
// of the name kept.
enum { kNoName = 0, kWholeName, kCutName };
inline int ReadReferenceName(char *&p, char *name, const char *prefix, const char *tooLong, size_t &length) {
  if (!IsLetter(*p) && *p != '_') {
    Error("Invalid labelname", prefix, kErrorPass2);
    return kNoName;
  }
  char *const start = p;
  const size_t n = CopyLabelName(p, name);
  const bool cut = n > kMaxLabelLength;
  length = cut ? kMaxLabelLength : n;
  if (cut) {
    name[kMaxLabelLength] = 0;
    p = ReportLongName(start, tooLong);
    return kCutName;
  }
  p += n;
  return kWholeName;
}

// With the symbol index on: the full name a reference found, copied (the
// name may be the caller's own buffer).
[[gnu::noinline]] void NoteResolved(const char *fullname) {
  CopyBounded(run.resolvedLabel, fullname, sizeof run.resolvedLabel);
  run.resolvedName = run.resolvedLabel;
}

// Tries one full name; a miss leaves IsLabelNotFound as it was on entry.
bool TryLabel(const char *fullname, uint32_t &value, int savedNotFound) {
  if (run.LabelTable.zoek(fullname, value)) {
    if (run.index) NoteResolved(fullname);
    return true;
  }
  run.IsLabelNotFound = savedNotFound;
  return false;
}

// The same for a name whose full hash is known.
bool TryLabel(const char *fullname, uint32_t hash, uint32_t &value, int savedNotFound) {
  if (run.LabelTable.zoek(fullname, hash, value)) {
    if (run.index) NoteResolved(fullname);
    return true;
  }
  run.IsLabelNotFound = savedNotFound;
  return false;
}

// The end of a reference not found: 0 with IsLabelNotFound set, reported in
// pass 2 under the full name in temp.
int LabelNotFound(const char *name, uint32_t &value) {
  run.IsLabelNotFound = 1;
  value = 0;
  if (run.pass == 2) {
    char fact[64];
    const char *const kind = OperandKeywordKind(name);
    const bool isRegister = kind && !strcmp(kind, "Register");
    if (isRegister) snprintf(fact, sizeof fact, "%s is a register; this operand cannot be one here", name);
    ErrorWithFact("Label not found", run.temp, kErrorPass2, isRegister ? fact : nullptr);
    WarnMixedOperand(name);
  }
  return 1;
}

// A plain name without a module: read straight into temp and compared a
// word at a time. While SkipLabelLookups is set (outside macro expansions)
// it is read but not looked up: it reads as 0.
int PlainLabelValue(char *&p, uint32_t &value) {
  size_t length;
  const int got = ReadReferenceName(p, run.temp, "", "3Label too long", length);
  if (!got) return 0;
  if (run.SkipLabelLookups && !run.macrolabp && got == kWholeName) {
    value = 0;
    return 1;
  }
  if (run.LabelTable.zoek(run.temp, length, CLabelTable::NameHash(run.temp, length), value)) {
    if (run.index) NoteResolved(run.temp);
    return 1;
  }
  return LabelNotFound(run.temp, value);
}

// The other references: macro-local, local, absolute and module names, and
// plain names in a macro expansion.
[[gnu::noinline]] int QualifiedLabelValue(char *&p, uint32_t &value) {
  const int savedNotFound = run.IsLabelNotFound;
  char name[kNameBuffer];
  size_t length;
  bool skipMacroLocal = false;
  if (run.macrolabp && *p == '@') {
    ++p;
    skipMacroLocal = true;
  }
  if (run.macrolabp && !skipMacroLocal && *p == '.') {
    char *q = p + 1;
    if (!ReadReferenceName(q, name, "", "2Label too long", length)) return 0;
    JoinName(run.temp, sizeof(run.temp), run.macrolabp, ">", nullptr, "", name);
    char *candidate = run.temp;
    for (;;) {
      if (TryLabel(candidate, value, savedNotFound)) {
        p = q;
        return 1;
      }
      char *gt = strchr(candidate, '>');
      char *dot = strchr(candidate, '.');
      if (!dot || dot > gt) break;
      candidate = dot + 1;
    }
  }
  const bool local = *p == '.';
  const bool absolute = *p == '@';
  if (!local && !absolute && !run.ModuleName) return PlainLabelValue(p, value);
  if (local || absolute) ++p;
  const char *prefix = local ? "." : absolute ? "@" : "";
  if (!ReadReferenceName(p, name, prefix, "3Label too long", length)) return 0;
  const uint32_t hash = CLabelTable::NameHash(name, length);
  if (local) {
    JoinName(run.temp, sizeof(run.temp), run.ModuleName, ".", run.vorlabp, ".", name);
    if (TryLabel(run.temp, value, savedNotFound)) return 1;
  } else if (absolute) {
    CopyBounded(run.temp, name, sizeof(run.temp));
    if (TryLabel(run.temp, hash, value, savedNotFound)) return 1;
  } else {
    JoinName(run.temp, sizeof(run.temp), run.ModuleName, ".", nullptr, "", name);
    if (TryLabel(run.temp, value, savedNotFound)) return 1;
    if (TryLabel(name, hash, value, savedNotFound)) {
      CopyBounded(run.temp, name, sizeof(run.temp));
      return 1;
    }
    JoinName(run.temp, sizeof(run.temp), run.ModuleName, ".", nullptr, "", name);
  }
  return LabelNotFound(name, value);
}

}  // namespace

namespace {

// A use of a label found, for the symbol index.
[[gnu::noinline]] void NoteLabelUse(const char *start, const char *end) {
  if (run.IsLabelNotFound || !run.resolvedName) return;
  SkipBlanks(const_cast<char *&>(start));
  run.index->Refer(korvan::SymbolKind::kLabel, run.resolvedName, start, (size_t)(end - start));
}

// The reference at p, without the index.
inline int LabelValue(char *&p, uint32_t &value) {
  if (run.macrolabp || run.ModuleName || *p == '.' || *p == '@') return QualifiedLabelValue(p, value);
  return PlainLabelValue(p, value);
}

// The same, noting the use of the label found in the index.
[[gnu::noinline]] int IndexedLabelValue(char *&p, uint32_t &value) {
  char *const start = p;
  run.resolvedName = nullptr;
  const int savedNotFound = run.IsLabelNotFound;
  run.IsLabelNotFound = 0;
  const int got = LabelValue(p, value);
  if (got) NoteLabelUse(start, p);
  run.IsLabelNotFound |= savedNotFound;
  return got;
}

}  // namespace

int getLabelValue(char *&p, uint32_t &value) {
  if (run.index) return IndexedLabelValue(p, value);
  return LabelValue(p, value);
}

int DefinedLabelValue(char *&p, uint32_t &value) { return LabelValue(p, value); }

// --------------------------------------------------------- temporary labels

CLocalLabelTable::CLocalLabelTable() : first(nullptr), last(nullptr) {}

CLocalLabelTable::~CLocalLabelTable() {
  for (loklabtabentrycls *e = first; e;) {
    loklabtabentrycls *const next = e->next;
    delete e;
    e = next;
  }
}

void CLocalLabelTable::insert(uint32_t number, uint32_t value) {
  loklabtabentrycls *e = new loklabtabentrycls;
  e->lineNumber = run.CurrentGlobalLine;
  e->number = number;
  e->value = value;
  e->next = nullptr;
  e->prev = last;
  if (last)
    last->next = e;
  else
    first = e;
  last = e;
  byNumber[number].push_back(e);  // recorded in line order
}

const std::vector<loklabtabentrycls *> *CLocalLabelTable::entriesOf(uint32_t number) const {
  const auto it = byNumber.find(number);
  return it == byNumber.end() ? nullptr : &it->second;
}

namespace {

// First of the entries (in line order) whose line number is above `line`.
std::vector<loklabtabentrycls *>::const_iterator FirstAfter(const std::vector<loklabtabentrycls *> &v,
                                                            uint32_t line) {
  return std::upper_bound(v.begin(), v.end(), line,
                          [](uint32_t l, const loklabtabentrycls *e) { return l < e->lineNumber; });
}

}  // namespace

uint32_t CLocalLabelTable::zoekf(uint32_t number) {
  const auto *v = entriesOf(number);
  if (!v) return 0xFFFFFFFFu;
  const auto it = FirstAfter(*v, run.CurrentGlobalLine);
  if (it == v->end()) return 0xFFFFFFFFu;
  foundLine = (*it)->lineNumber;
  return (*it)->value;
}

uint32_t CLocalLabelTable::zoekb(uint32_t number) {
  const auto *v = entriesOf(number);
  if (!v) return 0xFFFFFFFFu;
  const auto it = FirstAfter(*v, run.CurrentGlobalLine);
  if (it == v->begin()) return 0xFFFFFFFFu;
  foundLine = (*(it - 1))->lineNumber;
  return (*(it - 1))->value;
}

bool TemporaryLabelNumber(const char *digits, uint32_t &number) {
  number = 0;
  for (const char *c = digits; *c >= '0' && *c <= '9'; ++c) {
    const uint32_t digit = (uint32_t)(*c - '0');
    if (number > (0xFFFFFFFFu - digit) / 10) return false;
    number = number * 10 + digit;
  }
  return true;
}

int getLocaleLabelValue(char *&op, uint32_t &value) {
  char *p = op;
  SkipBlanks(p);
  if (*p < '0' || *p > '9') return 0;
  char *digits = p;
  uint32_t number;
  const bool fits = TemporaryLabelNumber(p, number);
  while (*p >= '0' && *p <= '9') ++p;
  const char dir = *p;
  const bool backward = dir == 'b' || dir == 'B';
  const bool forward = dir == 'f' || dir == 'F';
  if (!backward && !forward) return 0;
  const char after = p[1];
  if (IsLetter(after) || (after >= '0' && after <= '9')) return 0;
  if (!fits) {
    const std::string written(digits, (size_t)(p + 1 - digits));
    Error("Overflow", written.c_str(), kErrorSkipLine);
    ++run.overflows;
    value = 0;
    op = p + 1;
    return 1;
  }
  const uint32_t v = backward ? run.LocalLabelTable.zoekb(number) : run.LocalLabelTable.zoekf(number);
  if (v == 0xFFFFFFFFu) {
    if (run.pass == 2) {
      char ctx[kLineSize];
      const size_t n = (size_t)(p - digits) < sizeof(ctx) - 1 ? (size_t)(p - digits) : sizeof(ctx) - 1;
      memcpy(ctx, digits, n);
      ctx[n] = 0;
      Error("Label not found", ctx, kErrorSkipLine);
    }
    value = 0;
  } else {
    value = v;
    if (run.index)
      run.index->Refer(korvan::SymbolKind::kTemporary,
                       TemporaryLabelKey(number, run.LocalLabelTable.foundLine).c_str(), digits,
                       (size_t)(p + 1 - digits));
  }
  op = p + 1;
  return 1;
}

// ----------------------------------------------------------------- defines

CDefineTableEntry::CDefineTableEntry(const char *nname, const char *nvalue, CDefineTableEntry *nnext) {
  name = STRDUP(nname);
  while (*nvalue && (signed char)*nvalue <= 32 && *nvalue != '\n' && *nvalue != '\r') ++nvalue;
  size_t n = strcspn(nvalue, "\n\r");
  value = new char[n + 1];
  memcpy(value, nvalue, n);
  value[n] = 0;
  next = nnext;
}

// ----------------------------------------------------------- name index

uint32_t CNameIndex::hash(const char *name) {
  uint32_t h = CLabelTable::NameHash(name, strlen(name));
  h *= 0x9E3779B1u;  // the slot takes the low bits: mix the high ones in
  return h ^ (h >> 15);
}

// The slot of name, or the empty slot where it would go.
size_t CNameIndex::probe(const char *name, uint32_t h) const {
  const size_t mask = slots.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const Slot &s = slots[i];
    if (!s.name || (s.hash == h && !strcmp(s.name, name))) return i;
  }
}

void *CNameIndex::find(const char *name) const {
  if (!used) return nullptr;
  return slots[probe(name, hash(name))].entry;
}

void CNameIndex::grow() {
  std::vector<Slot> old(slots.size() ? slots.size() * 2 : 64, Slot{nullptr, nullptr, 0});
  old.swap(slots);
  for (const Slot &s : old)
    if (s.name) slots[probe(s.name, s.hash)] = s;
}

void CNameIndex::put(const char *name, void *entry) {
  if (2 * (used + 1) > slots.size()) grow();
  const uint32_t h = hash(name);
  Slot &s = slots[probe(name, h)];
  if (!s.name) ++used;
  s = Slot{name, entry, h};
}

void CNameIndex::clear() {
  if (!used) return;
  std::fill(slots.begin(), slots.end(), Slot{nullptr, nullptr, 0});
  used = 0;
}

namespace {

void FreeDefineEntry(CDefineTableEntry *e) {
  free(e->name);
  delete[] e->value;
  delete e;
}

}  // namespace

void CDefineTable::init() {
  while (all) {
    CDefineTableEntry *next = all->next;
    FreeDefineEntry(all);
    all = next;
  }
  index.clear();
  memset(used, 0, sizeof(used));
  count = 0;
}

// A second binding of a name is kept (newest first in `all`) but only the
// newest is found.
void CDefineTable::add(const char *name, const char *value) {
  if (bestaat(name)) Error("Duplicate define", name, kErrorPass2);
  all = new CDefineTableEntry(name, value, all);
  index.put(all->name, all);
  used[name[0] & 127] = true;
  ++count;
}

const char *CDefineTable::getverv(const char *name) {
  if (!used[name[0] & 127]) return nullptr;
  const CDefineTableEntry *e = static_cast<const CDefineTableEntry *>(index.find(name));
  return e ? e->value : nullptr;
}

int CDefineTable::bestaat(const char *name) { return getverv(name) != nullptr; }

CMacroDefineTable::~CMacroDefineTable() { restore(nullptr); }

void CMacroDefineTable::restore(CDefineTableEntry *keep) {
  while (defs && defs != keep) {
    CDefineTableEntry *const next = defs->next;
    FreeDefineEntry(defs);
    defs = next;
  }
  defs = keep;
}

void CMacroDefineTable::init() {
  memset(used, 0, sizeof(used));
  restore(nullptr);
}

void CMacroDefineTable::AddMacro(const char *name, const char *value) {
  defs = new CDefineTableEntry(name, value, defs);
  used[name[0] & 127] = 1;
}

const char *CMacroDefineTable::getverv(const char *name) {
  if (!used[name[0] & 127]) return nullptr;
  for (CDefineTableEntry *e = defs; e; e = e->next)
    if (!strcmp(e->name, name)) return e->value;
  return nullptr;
}

// ------------------------------------------------------------------ macros

namespace {

// Frees the argument bindings made since `keep` was the head.
void DropBindings(CDefineTableEntry *keep) {
  run.MacroDefineTable.restore(keep);
}

// Reads one macro argument at p into arg; false when the line ends first.
bool ReadMacroArgument(char *&p, char *arg, size_t cap) {
  size_t n = 0;
  SkipBlanks(p);
  if (!*p) return false;
  if (*p == '<') {
    ++p;
    while (*p != '>') {
      if (!*p) return false;
      if (*p == '!' && p[1]) ++p;
      if (n + 1 < cap) arg[n++] = *p;
      ++p;
    }
    ++p;
  } else {
    while (*p && *p != ',')
      if (n + 1 < cap) arg[n++] = *p++;
      else ++p;
  }
  arg[n] = 0;
  return true;
}

}  // namespace

void CMacroTable::init() {
  while (list) {
    CMacroTableEntry *next = list->next;
    free(list->name);
    FreeStringList(list->args);
    FreeStringList(list->body);
    delete list;
    list = next;
  }
  index.clear();
  memset(used, 0, sizeof(used));
}

CMacroTableEntry *CMacroTable::find(const char *name) {
  if (!used[name[0] & 127]) return nullptr;
  return static_cast<CMacroTableEntry *>(index.find(name));
}

int CMacroTable::bestaat(const char *name) { return find(name) != nullptr; }

void CMacroTable::add(const char *nname, char *&p) {
  if (find(nname)) Error("Duplicate macroname", nullptr, kErrorPass1);
  CMacroTableEntry *m = new CMacroTableEntry;
  m->name = STRDUP(nname);
  m->args = nullptr;
  m->body = nullptr;
  m->next = list;
  list = m;
  index.put(m->name, m);  // hides an older macro of the name
  used[m->name[0] & 127] = 1;
  CStringList *tail = nullptr;
  SkipBlanks(p);
  while (*p) {
    char *arg = getid(p);
    if (!arg) {
      Error("Illegal macro argument", p, kErrorPass1);
      break;
    }
    AppendNode(m->args, tail, new CStringList(arg, nullptr));
    SkipBlanks(p);
    if (*p != ',') break;
    ++p;
    SkipBlanks(p);
    if (!*p) {
      Error("Illegal macro argument", p, kErrorPass1);
      break;
    }
  }
  SkipBlanks(p);
  if (*p) Error("Unexpected", p, kErrorPass1);
  p += strlen(p);  // the body replaces the raw line; nothing more to parse
  const OpenBlock block("MACRO");
  ListFile();
  if (!ReadFileToStringLst(m->body, "endm")) ErrorOpenBlock("Unexpected end of macro", kErrorPass1);
}

int CMacroTable::emit(const char *nname, char *&p) {
  CMacroTableEntry *m = find(nname);
  if (!m) return 0;
  if (run.index) run.index->Refer(korvan::SymbolKind::kMacro, nname, nname);
  if (run.macroDepth >= kMaxMacroDepth) Error("Macro nesting too deep", nullptr, kFatal);
  char *const savedPrefix = run.macrolabp;
  const ScopedRestore keptPrefix(run.macrolabp);
  std::string &prefix = run.prefixBuffers[run.macroDepth];
  prefix = std::to_string(run.macronummer++);
  if (savedPrefix) {
    prefix += '.';
    prefix += savedPrefix;
  } else {
    run.MacroDefineTable.init();
  }
  run.macrolabp = &prefix[0];
  CDefineTableEntry *savedDefs = run.MacroDefineTable.getdefs();

  char arg[kLineSize];
  for (CStringList *a = m->args; a; a = a->next) {
    bool ok = ReadMacroArgument(p, arg, sizeof(arg));
    if (ok) {
      run.MacroDefineTable.AddMacro(a->string, arg);
      SkipBlanks(p);
      if (a->next) {
        ok = *p == ',';
        if (ok) ++p;
      } else if (*p == ',') {
        ++p;
      }
    }
    if (!ok) {
      Error("Not enough arguments for macro", nname, kErrorPass2);
      DropBindings(savedDefs);
      return 1;
    }
  }
  SkipBlanks(p);
  run.lp = p;
  if (*p) Error("Too many arguments for macro", nname, kErrorPass2);

  ListFile();
  {
    const ScopedRestore keptLine(run.line);
    const ScopedRestore keptLijst(run.lijst, 1), keptListmacro(run.listmacro, 1);
    const ScopedRestore keptLijstp(run.lijstp, m->body);
    const ScopedRestore keptLijstend(run.lijstend, (CStringList *)nullptr);
    const ScopedRestore deeper(run.macroDepth, run.macroDepth + 1);
    const ReadingContext expansion(ReadingContext::kMacro, m->name, CurrentPlace());
    while (run.lijstp && run.IsRunning) {
      NextRecordedLine();
      ParseLineSafe(true);
    }
  }
  DropBindings(savedDefs);
  run.donotlist = 1;
  return 2;
}

// -------------------------------------------------------------- structures

namespace {

// One instance emits at most this many bytes (the listing byte list).
const uint32_t kMaxInstanceBytes = 65536;

inline bool IsValueKind(structmembs k) {
  return k == SMEMBBYTE || k == SMEMBWORD || k == SMEMBD24 || k == SMEMBDWORD;
}

// Defines one structure or instance label: inserted in pass 1, checked in
// pass 2. False when the text is no valid label name.
bool DefineStructLabel(const char *text, uint32_t value) {
  char *full = AddNewLabel(text);
  if (!full) return false;
  if (run.pass == 1) {
    if (!run.LabelTable.insert(full, value, false)) Error("Duplicate label", full, kErrorPass1);
  } else {
    char buf[kFullNameSize];
    snprintf(buf, sizeof(buf), "%s", text);
    char *t = buf;
    uint32_t old;
    if (!DefinedLabelValue(t, old)) Error("Internal error. ParseLabel()", nullptr, kFatal);
    if (old != value) Error("Label has different value in pass 2", full, kErrorPass2);
  }
  FreeLabelName(full);
  return true;
}

void ComposeLabel(char *dst, size_t cap, const char *a, const char *b) {
  snprintf(dst, cap, "%s.%s", a, b);
}

// Reads an optional value; the default when none evaluates.
uint32_t OptionalValue(char *&p, uint32_t fallback) {
  uint32_t v;
  const ScopedRestore quiet(run.synerr, 0);
  if (!ParseExpression(p, v)) v = fallback;
  return v;
}

void OpenBrace(char *&p, int &braces) {
  SkipBlanks(p);
  if (*p == '{') {
    ++braces;
    ++p;
  }
}

void CloseBrace(char *&p, int &braces) {
  SkipBlanks(p);
  if (braces && *p == '}') {
    --braces;
    ++p;
    comma(p);
  }
}

void ExpectClosingBraces(char *&p, int braces) {
  while (braces--) {
    SkipBlanks(p);
    if (*p == '}')
      ++p;
    else
      Error("closing } missing", nullptr, kErrorPass2);
  }
}

// Items of all structures of a pass. A nested structure copies the items of
// the inner one, so a few lines could ask for exponentially many.
const uint32_t kMaxStructureItems = 1u << 18;

structmembicls *NewItem(uint32_t offset, uint32_t length, uint32_t fill, structmembs kind) {
  if (++run.structureItems > kMaxStructureItems) Error("Structures too large", nullptr, kFatal);
  structmembicls *m = new structmembicls;
  m->offset = offset;
  m->length = length;
  m->fill = fill;
  m->kind = kind;
  m->next = nullptr;
  return m;
}

// Walks the items of st, reading instance values at p: a value item takes
// the value written there or its default; braces group the values of
// nested structures. onItem(item, value) gets every value and block item.
template <class OnItem>
void WalkItems(structcls *st, char *&p, const char *internalError, OnItem onItem) {
  int braces = 0;
  OpenBrace(p, braces);
  for (structmembicls *m = st->mbf; m; m = m->next) {
    if (IsValueKind(m->kind)) {
      onItem(m, OptionalValue(p, m->fill));
      comma(p);
    } else if (m->kind == SMEMBBLOCK) {
      onItem(m, m->fill);
    } else if (m->kind == SMEMBPARENOPEN) {
      OpenBrace(p, braces);
    } else if (m->kind == SMEMBPARENCLOSE) {
      CloseBrace(p, braces);
    } else {
      Error(internalError, nullptr, kFatal);
    }
  }
  ExpectClosingBraces(p, braces);
}

}  // namespace

structcls::structcls(const char *nnaam, const char *nid, int nglobal, structcls *nnext)
    : naam(STRDUP(nnaam)), id(STRDUP(nid)), global(nglobal), totalSize(0), next(nnext),
      mnf(nullptr), mnl(nullptr), mbf(nullptr), mbl(nullptr) {}

void structcls::copylabel(const char *name, uint32_t offset) {
  structmembncls *m = new structmembncls;
  m->name = STRDUP(name);
  m->offset = offset;
  m->next = nullptr;
  AppendNode(mnf, mnl, m);
}

void structcls::addlabel(const char *name) {
  if (run.index) run.index->Define(korvan::SymbolKind::kMember, (std::string(naam) + "." + name).c_str(), name);
  copylabel(name, totalSize);
}

void structcls::addmemb(structmembicls *item) {
  AppendNode(mbf, mbl, item);
  totalSize += item->length;
}

void structcls::copymemb(structmembicls *item, uint32_t fill) {
  addmemb(NewItem(totalSize, item->length, fill, item->kind));
}

void structcls::cpylabels(structcls *st) {
  if (!run.prevlab) return;
  char name[kFullNameSize];
  for (structmembncls *m = st->mnf; m; m = m->next) {
    ComposeLabel(name, sizeof(name), run.prevlab, m->name);
    copylabel(name, totalSize + m->offset);
  }
}

void structcls::cpymembs(structcls *st, char *&p) {
  addmemb(NewItem(totalSize, 0, 0, SMEMBPARENOPEN));
  WalkItems(st, p, "internalerror structcls::cpymembs",
            [this](structmembicls *m, uint32_t value) { copymemb(m, value); });
  addmemb(NewItem(totalSize, 0, 0, SMEMBPARENCLOSE));
}

void structcls::deflab() {
  char name[kFullNameSize];
  snprintf(name, sizeof(name), "@%s", id);
  DefineStructLabel(name, totalSize);
  for (structmembncls *m = mnf; m; m = m->next) {
    snprintf(name, sizeof(name), "@%s.%s", id, m->name);
    DefineStructLabel(name, m->offset);
  }
}

void structcls::emitlab(const char *label) {
  const bool valid = DefineStructLabel(label, run.CurAddress);
  char name[kFullNameSize];
  for (structmembncls *m = mnf; m; m = m->next) {
    ComposeLabel(name, sizeof(name), label, m->name);
    if (valid)
      DefineStructLabel(name, run.CurAddress + m->offset);
    else
      Error("Illegal labelname", name, kErrorPass1);
  }
}

void structcls::emitmembs(char *&p) {
  uint64_t total = 0;
  for (structmembicls *m = mbf; m; m = m->next) total += m->length;
  if (total > kMaxInstanceBytes) {
    Error("Structure too large", nullptr, kErrorPass2);
    p += strlen(p);
    return;
  }
  int *e = run.instanceBytes;
  int n = 0;
  WalkItems(this, p, "internalerror structcls::emitmembs", [e, &n](structmembicls *m, uint32_t v) {
    if (m->kind == SMEMBBLOCK) {
      for (uint32_t i = 0; i < m->length; ++i) e[n++] = (int)(v & 255);
      return;
    }
    for (uint32_t i = 0; i < m->length; ++i) e[n++] = (int)((v >> (8 * i)) & 255);
    if (m->kind == SMEMBBYTE) check8(v);
    if (m->kind == SMEMBWORD) check16(v);
    if (m->kind == SMEMBD24) check24(v);
  });
  SkipBlanks(p);
  if (*p) {
    Error("Syntax error - too many arguments?", nullptr, kErrorPass2);
    p += strlen(p);
  }
  e[n] = -1;
  EmitBytes(e);
}

namespace {

void FreeStructure(structcls *st) {
  for (structmembncls *m = st->mnf; m;) {
    structmembncls *const next = m->next;
    free(m->name);
    delete m;
    m = next;
  }
  for (structmembicls *m = st->mbf; m;) {
    structmembicls *const next = m->next;
    delete m;
    m = next;
  }
  free(st->naam);
  free(st->id);
  delete st;
}

}  // namespace

CStructureTable::~CStructureTable() { init(); }

void CStructureTable::init() {
  for (structcls *&first : strs)
    for (structcls *st = first; st;) {
      structcls *const next = st->next;
      FreeStructure(st);
      st = next;
    }
  memset(strs, 0, sizeof(strs));
  count = 0;
  run.structureItems = 0;
}

structcls *CStructureTable::add(const char *name, uint32_t offset, int global) {
  char fullname[kFullNameSize];
  if (!global && run.ModuleName)
    ComposeLabel(fullname, sizeof(fullname), run.ModuleName, name);
  else
    snprintf(fullname, sizeof(fullname), "%s", name);
  if (bestaat(fullname)) Error("Duplicate structurename", name, kErrorPass1);
  const int i = fullname[0] & 127;
  structcls *st = new structcls(name, fullname, global, strs[i]);
  strs[i] = st;
  ++count;
  if (offset) st->addmemb(NewItem(0, offset, 0, SMEMBBLOCK));
  return st;
}

int CStructureTable::bestaat(const char *name) {
  for (structcls *s = strs[name[0] & 127]; s; s = s->next)
    if (!strcmp(s->id, name)) return 1;
  return 0;
}

structcls *CStructureTable::zoek(const char *name, int global) {
  char fullname[kFullNameSize];
  if (!global && run.ModuleName) {
    ComposeLabel(fullname, sizeof(fullname), run.ModuleName, name);
    for (structcls *s = strs[fullname[0] & 127]; s; s = s->next)
      if (!strcmp(s->id, fullname)) return s;
  }
  for (structcls *s = strs[name[0] & 127]; s; s = s->next)
    if (!strcmp(s->id, name)) return s;
  return nullptr;
}

int CStructureTable::emit(const char *name, const char *label, char *&p, int global) {
  structcls *st = zoek(name, global);
  if (!st) return 0;
  if (run.index) run.index->Refer(korvan::SymbolKind::kStructure, st->naam, name);
  if (label) st->emitlab(label);
  st->emitmembs(p);
  return 1;
}

// ------------------------------------------------- opt-in keyword warnings

const char *KeywordKind(const char *text, size_t length) {
  if (OpCodeTable.bestaat(text, length) || IsCpuMnemonic(text, length)) return "Mnemonic";
  if (DirectivesTable.bestaat(text, length)) return "Directive";
  return nullptr;
}

namespace {

// Keywords of the label field, which are no entries of the directive table.
const char *const kLabelFieldKeywords[] = {"equ", "field", ".equ", ".field"};

// The lower-case form of a word that mixes the cases; false for any other
// word and for one longer than every keyword.
bool FoldMixedCase(const char *text, size_t length, char (&lower)[16]) {
  if (length >= sizeof(lower)) return false;
  bool hasLower = false, hasUpper = false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    hasLower = hasLower || (c >= 'a' && c <= 'z');
    hasUpper = hasUpper || (c >= 'A' && c <= 'Z');
    lower[i] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
  }
  lower[length] = 0;
  return hasLower && hasUpper;
}

int Shown(size_t length) { return (int)std::min(length, (size_t)200); }

// "KIND "Text" in mixed case WHAT: write text or TEXT[ADVICE]".
void ReportMixedCase(const char *kind, const char *text, size_t length, const char (&lower)[16], const char *what,
                     const char *more) {
  char upper[16];
  for (size_t i = 0; i < sizeof(upper); ++i)
    upper[i] = (lower[i] >= 'a' && lower[i] <= 'z') ? (char)(lower[i] - 'a' + 'A') : lower[i];
  char message[640], advice[64];
  snprintf(message, sizeof(message), "%s \"%.*s\" in mixed case %s", kind, Shown(length), text, what);
  snprintf(advice, sizeof(advice), "write %s or %s%s", lower, upper, more);
  OptionalWarning(kWarnMixedCase, message, advice);
}

}  // namespace

const char *MixedCaseKeyword(const char *text, size_t length, char (&lower)[16]) {
  if (!FoldMixedCase(text, length, lower)) return nullptr;
  if (const char *kind = KeywordKind(lower, length)) return kind;
  for (const char *w : kLabelFieldKeywords)
    if (!strcmp(lower, w)) return "Directive";
  return nullptr;
}

bool KeywordWarningsOn() {
  return (WarningEnabled(kWarnLabelKeyword) || WarningEnabled(kWarnMixedCase)) && run.pass == 2;
}

void WarnKeywordLabel(const char *text, size_t length, const char *what) {
  if (WarningEnabled(kWarnLabelKeyword)) {
    if (const char *kind = KeywordKind(text, length)) {
      char message[320];
      snprintf(message, sizeof(message), "%s \"%.*s\" in the label column %s", kind, Shown(length), text, what);
      OptionalWarning(kWarnLabelKeyword, message, "indent it");
      return;
    }
  }
  if (!WarningEnabled(kWarnMixedCase)) return;
  char lower[16], how[320];
  const char *kind = MixedCaseKeyword(text, length, lower);
  if (!kind) return;
  snprintf(how, sizeof(how), "in the label column %s", what);
  ReportMixedCase(kind, text, length, lower, how, ", indented");
}

void WarnMixedCase(const char *text, size_t length, const char *what) {
  if (!WarningEnabled(kWarnMixedCase)) return;
  char lower[16];
  if (const char *kind = MixedCaseKeyword(text, length, lower)) ReportMixedCase(kind, text, length, lower, what, "");
}

void WarnMixedOperand(const char *name) {
  if (!WarningEnabled(kWarnMixedCase)) return;
  const size_t length = strlen(name);
  char lower[16];
  if (!FoldMixedCase(name, length, lower)) return;
  const char *kind = OperandKeywordKind(lower);
  if (!kind && IsPrefixOperatorWord(lower)) kind = "Operator";
  if (kind) ReportMixedCase(kind, name, length, lower, "is read as a label", "");
}
