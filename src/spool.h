// Bytes kept in the order they arrive and read back in that order: the
// first ones in memory, the rest in a scratch file, so that a run that
// emits gigabytes holds only a bounded part of them.
#ifndef KORVAN_SPOOL_H
#define KORVAN_SPOOL_H

#include <cstddef>
#include <cstdio>
#include <vector>

class Spool {
 public:
  // `memoryLimit` bytes stay in memory; `openScratch` gives the file for
  // the rest (read and written, gone when closed), or null.
  Spool(size_t memoryLimit, std::FILE *(*openScratch)());
  ~Spool();
  Spool(const Spool &) = delete;
  Spool &operator=(const Spool &) = delete;

  // Adds bytes at the end; false when the scratch file cannot be made or
  // written. Every byte is added before the first is read.
  bool Append(const unsigned char *data, size_t n);
  // Reading starts again from the first byte.
  void Rewind();
  // The next `n` bytes into `to`; false when they cannot be read.
  bool ReadNext(unsigned char *to, size_t n);
  size_t size() const { return size_; }

 private:
  size_t memoryLimit_;
  std::FILE *(*openScratch_)();
  std::vector<unsigned char> head_;
  std::FILE *scratch_ = nullptr;
  size_t size_ = 0;
  size_t next_ = 0;  // offset of the next byte read
  bool writing_ = false;  // the file was last written: flushed (and checked) before it is read
};

#endif
