// Keyword, label, temporary-label, define, macro and structure tables.
#ifndef KORVAN_TABLES_H
#define KORVAN_TABLES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

typedef void (*pFun)();

// Singly linked list of owned text lines. A recorded body line also keeps
// where it was read (the path its file was opened at, and the line), for
// the notes of the GNU message format.
class CStringList {
public:
  char *string;
  CStringList *next;
  const char *origin = nullptr;
  uint32_t originLine = 0;
  // A recorded line's place in its list, so that two lines of one body
  // can be ordered without a walk.
  uint32_t index = 0;
  // For a line that opened a nested REPT or DUP: the end line found for
  // end word blockEndWord (null when its list ends first), so that each
  // replay of the outer body does not search for it again.
  mutable const char *blockEndWord = nullptr;
  mutable CStringList *blockEnd = nullptr;
  CStringList(const char *text, CStringList *nnext);
};

// Frees a whole list whose nodes nothing refers to any more.
void FreeStringList(CStringList *list);

// Keyword table: word -> handler, stored lower case and upper case.
class CFunctionTable {
public:
  CFunctionTable();
  ~CFunctionTable();
  CFunctionTable(const CFunctionTable &) = delete;
  CFunctionTable &operator=(const CFunctionTable &) = delete;
  int insert(const char *name, pFun handler);
  int insertd(const char *name, pFun handler);
  int zoek(const char *word);
  // The same for the `length` characters at `text` (not terminated there).
  int zoek(const char *text, size_t length);
  // The same with the word's hash computed by the caller's scan (h before
  // the slot is taken from it, as instrlength gives it).
  int zoek(const char *text, size_t length, uint32_t h);
  // Whether the `length` characters at `text` are a name of the table (no
  // handler runs).
  int bestaat(const char *text, size_t length);
  int hash(const char *word);

private:
  struct Entry {
    char *name;
    size_t length;  // of name, so that most probes are rejected at once
    pFun handler;
  };
  static const int kSlots = 4096;
  static const int kEntries = 2729;
  int HashTable[kSlots];
  int NextLocation;
  Entry funtab[kEntries + 1];
  int probe(const char *name, int &slot);
  int store(const char *name, pFun handler);
  const Entry *find(const char *text, size_t length, uint32_t h) const;
};

// Filled in whole by CLabelTable::insert; no other entry is read. No
// constructor: the table's entries (one per slot, of which at most
// kMaxEntries are filled) then cost nothing at startup.
class labtabentrycls {
public:
  char *name;
  bool redefinable;
  uint32_t value;
  int32_t uses;
  // The first 16 bytes of the name, NUL-padded: a lookup of a name shorter
  // than that compares it here, in the entry's own cache line, and does
  // not go to the name itself.
  char head[16];
};

class CLabelTable {
public:
  CLabelTable();
  int insert(const char *name, uint32_t value, bool redefinable);
  int update(const char *name, uint32_t value);
  int zoek(const char *name, uint32_t &value);
  // The same with the name's full hash computed by the caller's scan.
  int zoek(const char *name, uint32_t fullHash, uint32_t &value);
  // The same for a name of `length` characters.
  int zoek(const char *name, size_t length, uint32_t fullHash, uint32_t &value);
  int hash(const char *name);
  // The full hash of the first n characters of a name (the slot is taken
  // from it).
  static uint32_t NameHash(const char *name, size_t n) {
    uint32_t h = 0;
    size_t i = 0;
    // Six bytes cannot reach the top four bits: no folding for them.
    for (; i < n && i < 6; ++i) h = (h << 4) + (unsigned char)name[i];
    for (; i < n; ++i) {
      h = (h << 4) + (unsigned char)name[i];
      const uint32_t g = h & 0xF0000000u;
      if (g) h = (h ^ (g >> 24)) ^ g;
    }
    return h;
  }
  void dump();
  void dumpsym();

private:
  static const int kSlots = 0x8000;
  static const int kMaxEntries = 21844;
  // A slot in 32 bits: the entry number (0 when empty) in the low 15, the
  // upper 17 bits of the entry's full hash above them, which spare most
  // name comparisons. Small slots keep the table's 128 KiB in the cache.
  static const int kIndexBits = 15;
  static int SlotIndex(uint32_t slot) { return (int)(slot & ((1u << kIndexBits) - 1)); }
  static uint32_t SlotTag(uint32_t hash) { return hash >> kIndexBits; }
  static_assert(kMaxEntries < 1 << kIndexBits, "an entry number fits its slot bits");
  uint32_t slots[kSlots];
  int32_t nextIndex;
  labtabentrycls entries[kSlots];
  int find(const char *name) {
    const size_t n = strlen(name);
    return find(name, NameHash(name, n), n);
  }
  // The slot of name (h its full hash, `length` its length) when it is
  // there, else -1 minus the empty slot where it goes. Names are compared a
  // word at a time (a name shorter than an entry's head with the head alone).
  int find(const char *name, uint32_t h, size_t length);
  int found(int slot, uint32_t &value);
};

class loklabtabentrycls {
public:
  uint32_t lineNumber, number, value;
  loklabtabentrycls *next, *prev;
};

class CLocalLabelTable {
public:
  CLocalLabelTable();
  ~CLocalLabelTable();
  CLocalLabelTable(const CLocalLabelTable &) = delete;
  CLocalLabelTable &operator=(const CLocalLabelTable &) = delete;
  void insert(uint32_t number, uint32_t value);
  uint32_t zoekf(uint32_t number);
  uint32_t zoekb(uint32_t number);
  uint32_t foundLine = 0;  // the global line of the entry the last search found

private:
  loklabtabentrycls *first, *last;
  // The entries of each number in line order, so that a search (also one
  // that finds nothing) is a binary search instead of a walk of the list.
  std::unordered_map<uint32_t, std::vector<loklabtabentrycls *>> byNumber;
  const std::vector<loklabtabentrycls *> *entriesOf(uint32_t number) const;
};

class CDefineTableEntry {
public:
  char *name, *value;
  CDefineTableEntry *next;
  CDefineTableEntry(const char *nname, const char *nvalue, CDefineTableEntry *nnext);
};

// Index of names to the newest entry of that name (open addressing, grown
// at half load), so that a lookup costs the same with 20 names or 20,000.
// The entries and their names are owned by the caller.
class CNameIndex {
public:
  void *find(const char *name) const;
  // Makes entry the one found for name (which must live as long as it).
  void put(const char *name, void *entry);
  void clear();

private:
  struct Slot {
    const char *name;
    void *entry;
    uint32_t hash;
  };
  std::vector<Slot> slots;
  size_t used = 0;
  static uint32_t hash(const char *name);
  size_t probe(const char *name, uint32_t h) const;
  void grow();
};

class CDefineTable {
public:
  CDefineTable() : all(nullptr) { init(); }
  ~CDefineTable() { init(); }
  CDefineTable(const CDefineTable &) = delete;
  CDefineTable &operator=(const CDefineTable &) = delete;
  void init();
  void add(const char *name, const char *value);
  const char *getverv(const char *name);
  int bestaat(const char *name);
  // False when no define name starts with c.
  bool mayhave(char c) const { return used[c & 127]; }
  bool empty() const { return !count; }

private:
  bool used[128];
  CDefineTableEntry *all;  // every binding of the pass, newest first
  int count;               // an int, tested with the other per-line flags
  CNameIndex index;
};

class CMacroDefineTable {
public:
  CMacroDefineTable() : defs(nullptr) { init(); }
  ~CMacroDefineTable();
  CMacroDefineTable(const CMacroDefineTable &) = delete;
  CMacroDefineTable &operator=(const CMacroDefineTable &) = delete;
  void init();
  void AddMacro(const char *name, const char *value);
  CDefineTableEntry *getdefs() { return defs; }
  // Frees the bindings made since `keep` was the newest.
  void restore(CDefineTableEntry *keep);
  const char *getverv(const char *name);
  bool mayhave(char c) const { return used[c & 127]; }

private:
  int used[128];
  CDefineTableEntry *defs;
};

class CMacroTableEntry {
public:
  char *name;
  CStringList *args, *body;
  CMacroTableEntry *next;
};

class CMacroTable {
public:
  CMacroTable() : list(nullptr) { init(); }
  ~CMacroTable() { init(); }
  CMacroTable(const CMacroTable &) = delete;
  CMacroTable &operator=(const CMacroTable &) = delete;
  void init();
  int bestaat(const char *name);
  void add(const char *name, char *&p);
  int emit(const char *name, char *&p);
  // False when no macro name starts with c (a quick test per statement).
  bool mayhave(char c) const { return used[c & 127]; }
  bool empty() const { return !list; }

private:
  int used[128];
  CMacroTableEntry *list;  // newest first
  CNameIndex index;
  CMacroTableEntry *find(const char *name);
};

// Structures (member kinds, layout items and member labels).
enum structmembs { SMEMBUNKNOWN, SMEMBALIGN, SMEMBBYTE, SMEMBWORD, SMEMBBLOCK, SMEMBDWORD, SMEMBD24, SMEMBPARENOPEN, SMEMBPARENCLOSE };

class structmembncls {
public:
  char *name;
  uint32_t offset;
  structmembncls *next;
};

class structmembicls {
public:
  uint32_t offset, length, fill;
  structmembs kind;
  structmembicls *next;
};

class structcls {
public:
  char *naam, *id;
  int global;
  uint32_t totalSize;
  structcls *next;
  structmembncls *mnf, *mnl;
  structmembicls *mbf, *mbl;
  structcls(const char *nnaam, const char *nid, int nglobal, structcls *nnext);
  void addlabel(const char *name);
  void addmemb(structmembicls *item);
  void copylabel(const char *name, uint32_t offset);
  void cpylabels(structcls *st);
  void copymemb(structmembicls *item, uint32_t fill);
  void cpymembs(structcls *st, char *&p);
  void deflab();
  void emitlab(const char *label);
  void emitmembs(char *&p);
};

class CStructureTable {
public:
  CStructureTable() : strs(), count(0) {}
  ~CStructureTable();
  CStructureTable(const CStructureTable &) = delete;
  CStructureTable &operator=(const CStructureTable &) = delete;
  void init();
  structcls *add(const char *name, uint32_t offset, int global);
  structcls *zoek(const char *name, int global);
  int bestaat(const char *name);
  int emit(const char *name, const char *label, char *&p, int global);
  // False when no structure at all is defined (a quick test per statement).
  bool mayhave(char) const { return count != 0; }

private:
  structcls *strs[128];
  int count;
};

extern CFunctionTable DirectivesTable;
extern CFunctionTable OpCodeTable;

// A label's or structure's full name, joined from the module, the global
// label and the local part (cut to fit).
static const size_t kFullNameSize = 1024;
// Expansions of macros inside macros.
static const int kMaxMacroDepth = 256;


char *AddNewLabel(const char *text);
// Gives a buffer of AddNewLabel back once its user is done with it.
void FreeLabelName(char *full);
int getLabelValue(char *&p, uint32_t &value);
int getLocaleLabelValue(char *&p, uint32_t &value);
// getLabelValue for the label a definition just entered (pass 2 compares
// its value): it is no use of the label, so the symbol index is not told.
int DefinedLabelValue(char *&p, uint32_t &value);
// The number of a temporary label from its digits; false when it does not
// fit in 32 bits.
bool TemporaryLabelNumber(const char *digits, uint32_t &number);

// The opt-in keyword warnings. A statement word, label or first word that
// is read as something else although it spells a keyword: "Mnemonic" or
// "Directive" (or "Keyword" for EQU and FIELD) when the `length`
// characters at `text` are one as written (KeywordKind) or in mixed case
// (MixedCaseKeyword, which leaves the word in lower case in `lower`).
const char *KeywordKind(const char *text, size_t length);
const char *MixedCaseKeyword(const char *text, size_t length, char (&lower)[16]);
// Whether label-keyword or mixed-case is on, in pass 2 (where they report).
bool KeywordWarningsOn();
// Reports a keyword in the label column read as a label (label-keyword, or
// mixed-case when it is in mixed case); `what` says what it did instead.
void WarnKeywordLabel(const char *text, size_t length, const char *what);
// Reports a word in mixed case that spells a keyword (mixed-case); `what`
// says what became of it.
void WarnMixedCase(const char *text, size_t length, const char *what);
// Reports a label not found whose name is a register, condition or prefix
// operator in mixed case (mixed-case).
void WarnMixedOperand(const char *name);

// Heap copy that ends the run with "No enough memory!" on failure.
char *STRDUP(const char *text);
// Copies src into dst (capacity bytes), cut to fit and always terminated.
void CopyBounded(char *dst, const char *src, size_t capacity);

#endif
