// The T-states decoder on the edges of its input: bytes that end inside an
// instruction, entries above 255, and sequences. The figures themselves are
// checked against an emulator (tests/z80ex).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "z80.h"

namespace {

struct Figures {
  bool whole;
  int taken, nottaken;
};

Figures Time(const std::vector<int32_t> &bytes) {
  Figures f{false, -1, -1};
  f.whole = InstructionCycles(bytes.data(), (int)bytes.size(), f.taken, f.nottaken);
  return f;
}

// One instruction of each length and prefix group: no proper head of it is a
// whole instruction, and it times alike with its entries above 255.
TEST(Cycles, PartsOfAnInstructionAreNoInstruction) {
  const std::vector<std::vector<int32_t>> instructions = {
    {0x00},                    // nop
    {0x3E, 0x05},              // ld a,5
    {0xC4, 0x34, 0x12},        // call nz,1234h
    {0xCB, 0x46},              // bit 0,(hl)
    {0xED, 0xB0},              // ldir
    {0xED, 0x43, 0x34, 0x12},  // ld (1234h),bc
    {0xDD, 0x21, 0x34, 0x12},  // ld ix,1234h
    {0xFD, 0x36, 0x02, 0x07},  // ld (iy+2),7
    {0xDD, 0xCB, 0x01, 0x9F},  // res 3,(ix+1),a
    {0xDD, 0x65},              // ld ixh,ixl
  };
  for (const std::vector<int32_t> &whole : instructions) {
    const Figures all = Time(whole);
    ASSERT_TRUE(all.whole) << whole[0];
    EXPECT_GT(all.taken, 0);
    EXPECT_GT(all.nottaken, 0);
    for (size_t n = 0; n < whole.size(); ++n) {
      const std::vector<int32_t> head(whole.begin(), whole.begin() + (long)n);
      EXPECT_FALSE(Time(head).whole) << whole[0] << " cut to " << n;
    }
    std::vector<int32_t> high = whole;
    for (int32_t &b : high) b += 0x100;
    const Figures same = Time(high);
    EXPECT_TRUE(same.whole);
    EXPECT_EQ(same.taken, all.taken);
    EXPECT_EQ(same.nottaken, all.nottaken);
  }
}

// A sequence is the sum of its instructions, each side apart.
TEST(Cycles, SequencesSumEachSide) {
  const std::vector<int32_t> jr = {0x20, 0x05}, ldir = {0xED, 0xB0}, push = {0xDD, 0xE5};
  std::vector<int32_t> all(jr);
  all.insert(all.end(), ldir.begin(), ldir.end());
  all.insert(all.end(), push.begin(), push.end());
  const Figures a = Time(jr), b = Time(ldir), c = Time(push), sum = Time(all);
  ASSERT_TRUE(sum.whole);
  EXPECT_NE(a.taken, a.nottaken);
  EXPECT_EQ(c.taken, c.nottaken);
  EXPECT_EQ(sum.taken, a.taken + b.taken + c.taken);
  EXPECT_EQ(sum.nottaken, a.nottaken + b.nottaken + c.nottaken);
  all.pop_back();
  EXPECT_FALSE(Time(all).whole);
}

}  // namespace
