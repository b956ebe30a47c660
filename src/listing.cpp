// The listing: its buffer and file, and the listing lines of statements.
#include "listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "directives.h"
#include "emission.h"
#include "index.h"
#include "io.h"
#include "loose.h"
#include "run.h"
#include "z80.h"

namespace {

// The two hex digits of every byte, so that a byte is one two-byte copy.
struct HexPairs {
  char digits[512];
  constexpr HexPairs() : digits() {
    const char hex[] = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
      digits[2 * v] = hex[v >> 4];
      digits[2 * v + 1] = hex[v & 15];
    }
  }
};
constexpr HexPairs kHexPairs;

}  // namespace

void printhex8(char *&p, uint32_t v) {
  memcpy(p, kHexPairs.digits + 2 * (v & 0xFF), 2);
  p += 2;
}

void printhex16(char *&p, uint32_t v) {
  printhex8(p, v >> 8);
  printhex8(p, v);
}

namespace {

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

}  // namespace

void CloseList() {
  if (!run.listfp) return;
  FlushList();
  FILE *const f = run.listfp;
  run.listfp = nullptr;
  if (f && !FinishOutput(f)) WriteError(run.listfilename);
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

namespace {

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
  run.index->Line(run.statementAddress, run.EB, run.nEB, run.cyclestaken, run.cyclesnottaken);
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
