// Lexical scanner: blanks, words, keywords, punctuation, constants, file
// names and range checks; the data-list and structure-member scanners.
#ifndef KORVAN_READER_H
#define KORVAN_READER_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "run.h"
#ifdef KORVAN_SSE2
#include <emmintrin.h>
#endif


// Character classes of the scanner, one table lookup each.
enum { kClassBlank = 1, kClassLabel = 2, kClassIdStart = 4, kClassOperator = 8, kClassAlnum = 16, kClassFieldEnd = 32 };
namespace reader_detail {

constexpr bool InSet(int c, const char *set) {
  for (; *set; ++set)
    if (c == *set) return true;
  return false;
}

// Blank: bytes 1-32 and 128-255 (signed bytes below 33). Label: letters,
// digits and _.?!#@. Identifier start: letters and _. Operator: first
// characters of the operators. Alnum: letters and digits. Field end: what
// ends a label field (the end of the line, a blank, ':' and '=').
constexpr unsigned char CharClassOf(int c) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool digit = c >= '0' && c <= '9';
  int k = 0;
  if ((c >= 1 && c <= ' ') || c >= 128) k |= kClassBlank;
  if (letter || digit || InSet(c, "_.?!#@")) k |= kClassLabel;
  if (letter || c == '_') k |= kClassIdStart;
  if (InSet(c, "!%&*+-/<=>^|~")) k |= kClassOperator;
  if (letter || digit) k |= kClassAlnum;
  if (c == 0 || (k & kClassBlank) || c == ':' || c == '=') k |= kClassFieldEnd;
  return (unsigned char)k;
}

constexpr std::array<unsigned char, 256> CharClassTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = CharClassOf(c);
  return table;
}

}  // namespace reader_detail

inline constexpr std::array<unsigned char, 256> kCharClass = reader_detail::CharClassTable();

inline int islabchar(char c) { return kCharClass[(unsigned char)c] & kClassLabel; }
// Blanks are the bytes 1 to 32 and those above 127 (kClassBlank): as a
// signed byte, at most ' ' and not 0. Printable ASCII is decided by the
// first compare.
inline bool isblankchar(char c) { return (signed char)c <= ' ' && c != 0; }


#ifdef KORVAN_SSE2
// 16 bytes from kKeepMask + 16 - n: 0xFF for the first n, 0 after them.
extern const unsigned char kKeepMask[32];
// The first n (0 to 16) bytes of a block, zeros after them: the text and
// its terminating NUL in one store.
inline __m128i KeepBytes(__m128i block, int n) {
  return _mm_and_si128(block, _mm_loadu_si128(reinterpret_cast<const __m128i *>(kKeepMask + 16 - n)));
}
#endif

inline void SkipBlanks(char *&p) {
  while (isblankchar(*p)) ++p;
}
inline int white() { return isblankchar(*run.lp); }
inline int SkipBlanks() {
  SkipBlanks(run.lp);
  return *run.lp == 0;
}

// getid/getinstr return a scanner-owned buffer (valid until a few more
// calls); callers that keep the name copy it.
char *getid(char *&p);
// Length of the name getid reads at p (no blanks skipped), 0 when none
// starts there; it keeps no state, so it serves outside an assembly too.
size_t IdLength(const char *p);
// Skips blanks and a leading "@" (a name written as global); 1 when there
// was one.
int SkipGlobalMark(char *&p);
char *getinstr(char *&p);
// Length of the instruction word at p (blanks skipped first, p left at the
// word), as getinstr reads it; 0 when there is none.
size_t instrlength(char *&p);
// The keyword hash of the keyword tables, one character at a time.
inline uint32_t KeywordHashStep(uint32_t h, char c) { return h * 8 + (uint32_t)(int)(signed char)c; }
// The same at p, where the caller has skipped the blanks, also giving the
// keyword hash of the word for the keyword tables.
size_t instrlength(char *&p, uint32_t &hash);
int cmphstr(char *&p, const char *word);
int needequ();
int needassign();
int needfield();

int comma(char *&p);
int need(char *&p, char c);
int needcomma(char *&p);
int oparen(char *&p, char c);
int cparen(char *&p, int partner);
char *getparen(char *p);
int need(char *&p, const char *operators);
int needa(char *&p, const char *c1, int r1, const char *c2 = nullptr, int r2 = 0, const char *c3 = nullptr, int r3 = 0);

int getval(int c);
int getConstant(char *&op, uint32_t &val);
int getCharConst(char *&p, uint32_t &val);
int getCharConstChar(char *&op, uint32_t &val);
int getCharConstChar1(char *&op, uint32_t &val);
int getCharConstCharSingle(char *&op, uint32_t &val);

// File-name operand; returns a scanner-owned buffer of kLineSize characters.
// Trailing blanks of a bare name are dropped.
char *getfilename(char *&p);

int check8(uint32_t val);
int check8o(uint32_t val);
int check16(uint32_t val);
int check24(uint32_t val);

// Byte list of the data directives: at most 128 values, then -1.
int getBytes(char *&p, int *e, int add, int dc);

// Structure member keyword at p (kind number, 0 when none).
int GetStructMemberId(char *&p);

#endif
