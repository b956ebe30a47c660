// Bytes in memory up to a limit, then in a scratch file, read back from
// the start without seeking (a stream offset is 32 bits on some hosts).
#include "spool.h"

#include <algorithm>
#include <cstring>

Spool::Spool(size_t memoryLimit, std::FILE *(*openScratch)()) : memoryLimit_(memoryLimit), openScratch_(openScratch) {}

Spool::~Spool() {
  if (scratch_) std::fclose(scratch_);
}

bool Spool::Append(const unsigned char *data, size_t n) {
  const size_t inMemory = std::min(n, memoryLimit_ - std::min(memoryLimit_, size_));
  head_.insert(head_.end(), data, data + inMemory);
  size_ += inMemory;
  data += inMemory;
  n -= inMemory;
  if (!n) return true;
  if (!scratch_ && !(scratch_ = openScratch_ ? openScratch_() : nullptr)) return false;
  if (std::fwrite(data, 1, n, scratch_) != n) return false;
  writing_ = true;
  size_ += n;
  return true;
}

void Spool::Rewind() { next_ = 0; }

bool Spool::ReadNext(unsigned char *to, size_t n) {
  if (n > size_ - next_) return false;
  if (next_ < head_.size()) {
    const size_t fromMemory = std::min(n, head_.size() - next_);
    std::memcpy(to, head_.data() + next_, fromMemory);
    to += fromMemory;
    next_ += fromMemory;
    n -= fromMemory;
  }
  if (!n) return true;
  if (next_ == head_.size()) {  // the file's first byte follows the last one in memory
    if (writing_ && std::fflush(scratch_)) return false;  // a write it held back failed
    writing_ = false;
    std::rewind(scratch_);
  }
  if (std::fread(to, 1, n, scratch_) != n) return false;
  next_ += n;
  return true;
}
