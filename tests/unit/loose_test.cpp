// File helpers: what may be read as a source or binary, and what the
// deletion of a failed image may remove.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "loose.h"

namespace {

std::string ScratchDir() {
  const std::string dir = (std::filesystem::temp_directory_path() / "korvan-loose-XXXXXX").string();
  std::string buf = dir;
  EXPECT_NE(mkdtemp(&buf[0]), nullptr);
  return buf;
}

TEST(Files, KindsOfPath) {
  const std::string dir = ScratchDir();
  const std::string file = dir + "/f.asm";
  FILE *f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_FALSE(IsSpecialFile(file.c_str()));
  EXPECT_FALSE(IsUnreadableSource(file.c_str()));
  EXPECT_FALSE(IsSpecialFile((dir + "/missing").c_str()));
  EXPECT_TRUE(IsSpecialFile(dir.c_str()));
  EXPECT_TRUE(IsUnreadableSource(dir.c_str()));
  EXPECT_TRUE(IsUnreadableSource(fifo.c_str()));
  EXPECT_TRUE(IsSpecialFile("/dev/zero"));
  EXPECT_FALSE(IsUnreadableSource("/dev/null"));  // a character device reads as empty
  std::filesystem::remove_all(dir);
}

TEST(Files, DeleteImageRemovesOnlyRegularFiles) {
  const std::string dir = ScratchDir();
  const std::string image = dir + "/a.bin";
  FILE *f = fopen(image.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(DeleteImage(image.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(image));
  EXPECT_NE(DeleteImage(image.c_str()), 0);  // nothing left to delete

  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(DeleteImage(fifo.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(fifo));

  // A device node named as target, as /dev/null would be, stays (where this
  // process may make one).
  const std::string node = dir + "/null";
  if (geteuid() == 0 && mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    EXPECT_EQ(DeleteImage(node.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(node));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
