// The listing: its buffer and file, and the listing lines of statements.
#ifndef KORVAN_LISTING_H
#define KORVAN_LISTING_H

#include <cstddef>
#include <cstdint>

void OpenList();
void ListFile();
void ListFileSkip(const char *text);
void WriteListText(const char *text);  // raw text into the open listing

// Two and four hexadecimal digits (upper case) at p, which moves past them.
void printhex8(char *&p, uint32_t v);
void printhex16(char *&p, uint32_t v);
// The listing's buffer: text appended (written out in blocks of 64 KiB), and
// the listing completed under its name.
void ListOut(const char *text, size_t n);
void CloseList();

#endif
