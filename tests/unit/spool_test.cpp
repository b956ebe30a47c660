// The spool of the load runs: bytes kept in memory up to a limit, then in
// a scratch file, read back in order as often as asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "spool.h"

namespace {

std::FILE *TemporaryFile() { return std::tmpfile(); }
std::FILE *NoFile() { return nullptr; }

std::vector<unsigned char> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> bytes(n);
  for (unsigned char &b : bytes) b = (unsigned char)random();
  return bytes;
}

// Appends `bytes` in pieces of random sizes up to `piece`, as loads come.
void AppendInPieces(Spool &spool, const std::vector<unsigned char> &bytes, size_t piece, unsigned seed) {
  std::mt19937 random(seed);
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min(bytes.size() - at, (size_t)(random() % piece) + 1);
    ASSERT_TRUE(spool.Append(bytes.data() + at, n));
    at += n;
  }
}

std::vector<unsigned char> ReadAll(Spool &spool, size_t piece, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> got(spool.size());
  spool.Rewind();
  for (size_t at = 0; at < got.size();) {
    const size_t n = std::min(got.size() - at, (size_t)(random() % piece) + 1);
    EXPECT_TRUE(spool.ReadNext(got.data() + at, n)) << "at " << at;
    at += n;
  }
  return got;
}

TEST(Spool, ReadsBackWhatWasAppendedAcrossTheMemoryLimit) {
  struct Row {
    size_t limit, total, appendPiece, readPiece;
  };
  const Row rows[] = {
      {0, 5000, 100, 77},            // every byte in the file
      {1, 5000, 3, 1000},            // one byte in memory
      {4096, 4096, 4096, 4096},      // exactly the limit: no file
      {4096, 4097, 4096, 4096},      // one byte past it
      {1000, 300000, 70000, 65533},  // long loads and tape-sized reads
      {1 << 20, 3 << 20, 65535, 1 << 16},
  };
  for (const Row &r : rows) {
    Spool spool(r.limit, TemporaryFile);
    const std::vector<unsigned char> bytes = RandomBytes(r.total, (unsigned)r.total);
    AppendInPieces(spool, bytes, r.appendPiece, 1);
    ASSERT_EQ(spool.size(), r.total);
    EXPECT_EQ(ReadAll(spool, r.readPiece, 2), bytes) << "limit " << r.limit << ", " << r.total << " bytes";
    EXPECT_EQ(ReadAll(spool, r.readPiece * 2 + 1, 3), bytes) << "read again, limit " << r.limit;
  }
}

TEST(Spool, ReadsNoFurtherThanTheLastByte) {
  Spool spool(10, TemporaryFile);
  const std::vector<unsigned char> bytes = RandomBytes(25, 4);
  ASSERT_TRUE(spool.Append(bytes.data(), bytes.size()));
  unsigned char to[26];
  spool.Rewind();
  EXPECT_FALSE(spool.ReadNext(to, 26));
  EXPECT_TRUE(spool.ReadNext(to, 25));
  EXPECT_FALSE(spool.ReadNext(to, 1));
}

TEST(Spool, WithoutAScratchFileOnlyTheMemoryHolds) {
  Spool spool(8, NoFile);
  const std::vector<unsigned char> bytes = RandomBytes(9, 5);
  EXPECT_TRUE(spool.Append(bytes.data(), 8));
  EXPECT_FALSE(spool.Append(bytes.data() + 8, 1));
  EXPECT_EQ(spool.size(), 8u);
  unsigned char to[8];
  spool.Rewind();
  ASSERT_TRUE(spool.ReadNext(to, 8));
  EXPECT_TRUE(std::equal(to, to + 8, bytes.begin()));
}

}  // namespace
