// File helpers: what may be read as a source or binary, what the deletion
// of a failed image may remove, and the safe writer of output files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "loose.h"
#include "run.h"
#include "safewriter.h"

namespace {

// A fresh run that reads the disk and writes through the command line's
// safe writer, for the length of a test.
class DiskRun {
 public:
  // The run gets plain pointers to members of this object, so it must not use them after the
  // object is gone.
  DiskRun() : disk_(korvan::MakeDiskProvider()) {
    BeginRun();
    run.provider = disk_.get();
    run.sink = &writer_;
  }
  // The body runs before the members are destroyed, so EndRun still finds the provider and the
  // writer alive.
  ~DiskRun() { EndRun(); }

 private:
  std::unique_ptr<korvan::SourceProvider> disk_;
  SafeWriter writer_;
};

std::string ScratchDir() {
  const std::string dir = (std::filesystem::temp_directory_path() / "korvan-loose-XXXXXX").string();
  std::string buf = dir;
  // mkdtemp replaces the X's in place and so needs a writable buffer. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value. Callers remove the directory
  // themselves.
  EXPECT_NE(mkdtemp(&buf[0]), nullptr);
  return buf;
}

TEST(Files, KindsOfPath) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string file = dir + "/f.asm";
  FILE *f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_FALSE(IsSpecialFile(file.c_str()));
  EXPECT_FALSE(IsUnreadableSource(file.c_str()));
  // A missing path does not count as special.
  EXPECT_FALSE(IsSpecialFile((dir + "/missing").c_str()));
  EXPECT_TRUE(IsSpecialFile(dir.c_str()));
  EXPECT_TRUE(IsUnreadableSource(dir.c_str()));
  EXPECT_TRUE(IsUnreadableSource(fifo.c_str()));
  EXPECT_TRUE(IsSpecialFile("/dev/zero"));
  EXPECT_FALSE(IsUnreadableSource("/dev/null"));  // a character device reads as empty
  std::filesystem::remove_all(dir);
}

TEST(Files, DeleteImageRemovesOnlyRegularFiles) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string image = dir + "/a.bin";
  FILE *f = fopen(image.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // A result of 0 does not prove a deletion: the pipe below also gives 0 and stays. A missing file
  // gives a nonzero result.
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
  // Making a device node needs privileges, so for other users, or where mknod fails, this part is
  // skipped without a message.
  if (geteuid() == 0 && mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
    EXPECT_EQ(DeleteImage(node.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(node));
  }
  std::filesystem::remove_all(dir);
}

// A file that cannot be opened gives an empty string, just like an empty file, so tests compare
// against text that is not empty.
std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const std::string &path, const char *text) {
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the next call looks at it.
  std::ofstream(path, std::ios::binary) << text;
}

// Names in dir that belong to no finished file: the temporary outputs.
int TemporaryFiles(const std::string &dir) {
  int n = 0;
  // Only the entries' own names are searched, not the path, and subdirectories are not entered.
  for (const auto &e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".korvan-") != std::string::npos) ++n;
  return n;
}

TEST(Files, ExistenceTestOfAPipeDoesNotWait) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for reading waits for a writer. If that happened, the alarm signal would end
  // the process instead of leaving the test run stuck; the call with 0 cancels it.
  alarm(10);  // a blocking open would hang here
  EXPECT_TRUE(FileExists(fifo.c_str()));
  alarm(0);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, FinalNameHoldsTheOldFileUntilCommit) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string name = dir + "/a.lst";
  Spit(name, "old\n");
  FILE *f = OpenOutput("listing", name.c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("new\n", f);
  // Without the flush the text could still sit in the stream's buffer, and the old content below
  // would prove nothing.
  fflush(f);
  EXPECT_EQ(Slurp(name), "old\n");
  EXPECT_EQ(TemporaryFiles(dir), 1);
  EXPECT_TRUE(FinishOutput(f));
  EXPECT_EQ(Slurp(name), "old\n");  // finished, not yet committed
  EXPECT_EQ(TemporaryFiles(dir), 1);
  // An empty list commits every finished output, and a null result means success. Until this call
  // the new text stands only under the temporary name.
  EXPECT_EQ(CommitOutputs({}), nullptr);
  EXPECT_EQ(Slurp(name), "new\n");
  EXPECT_EQ(TemporaryFiles(dir), 0);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, DiscardLeavesTheOldFile) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string name = dir + "/a.bin";
  Spit(name, "old");
  FILE *f = OpenOutput("image", name.c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("half", f);
  DiscardOutput(f);
  EXPECT_EQ(Slurp(name), "old");
  EXPECT_EQ(TemporaryFiles(dir), 0);
  f = OpenOutput("image", (dir + "/new.bin").c_str(), false);
  ASSERT_NE(f, nullptr);
  // Takes no stream: it drops the output still open from the line above, and the final name is not
  // created.
  DiscardOutputs();
  EXPECT_FALSE(PathExists((dir + "/new.bin").c_str()));
  EXPECT_EQ(TemporaryFiles(dir), 0);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, KeepStartsFromTheExistingBytesAndMode) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string name = dir + "/a.bin";
  Spit(name, "abc");
  // A mode other than the usual default, so that the final check shows it was carried over to the
  // new file.
  ASSERT_EQ(chmod(name.c_str(), 0640), 0);
  FILE *f = OpenOutput("image", name.c_str(), true);
  ASSERT_NE(f, nullptr);
  // The stream holds a copy of "abc"; moving to its end makes the result "abcde" rather than
  // overwriting the first bytes.
  ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
  fputs("de", f);
  EXPECT_TRUE(FinishOutput(f));
  EXPECT_EQ(CommitOutputs({}), nullptr);
  EXPECT_EQ(Slurp(name), "abcde");
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, ALinkIsWrittenThrough) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  Spit(dir + "/real.bin", "old");
  // The target is relative and is resolved from the link's directory, not from the working
  // directory.
  ASSERT_EQ(symlink("real.bin", (dir + "/link.bin").c_str()), 0);
  FILE *f = OpenOutput("image", (dir + "/link.bin").c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  EXPECT_TRUE(FinishOutput(f));
  EXPECT_EQ(CommitOutputs({}), nullptr);
  struct stat st;
  // lstat looks at the link itself. Had the new file replaced the name given, this would now be a
  // regular file and real.bin would still hold "old".
  ASSERT_EQ(lstat((dir + "/link.bin").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Slurp(dir + "/real.bin"), "new");
  std::filesystem::remove_all(dir);
}

TEST(Outputs, AFinishedOutputIsFollowedByTheNextOfItsName) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string name = dir + "/a.bin";
  Spit(name, "old");
  FILE *f = OpenOutput("image", name.c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("ab", f);
  EXPECT_TRUE(FinishOutput(f));
  // The other spelling of the path must lead to the same output. Keeping starts from the pending
  // "ab", not from "old" on disk, so the commit gives "abcd", and there is still one temporary
  // file.
  f = OpenOutput("image", (dir + "/./a.bin").c_str(), true);  // appends to the finished one
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fseek(f, 0, SEEK_END), 0);
  fputs("cd", f);
  EXPECT_TRUE(FinishOutput(f));
  EXPECT_EQ(TemporaryFiles(dir), 1);
  EXPECT_EQ(Slurp(name), "old");
  EXPECT_EQ(CommitOutputs({}), nullptr);
  EXPECT_EQ(Slurp(name), "abcd");
  EXPECT_EQ(TemporaryFiles(dir), 0);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, AFailedRunCommitsTheListingAlone) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  Spit(dir + "/a.lst", "old listing");
  Spit(dir + "/a.tap", "old tape");
  FILE *f = OpenOutput("listing", (dir + "/a.lst").c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("new listing", f);
  EXPECT_TRUE(FinishOutput(f));
  f = OpenOutput("tape file", (dir + "/a.tap").c_str(), false);
  ASSERT_NE(f, nullptr);
  fputs("new tape", f);
  EXPECT_TRUE(FinishOutput(f));
  // Only outputs of the kinds listed reach their final names; the finished tape is dropped
  // together with its temporary file.
  EXPECT_EQ(CommitOutputs({"listing"}), nullptr);
  EXPECT_EQ(Slurp(dir + "/a.lst"), "new listing");
  EXPECT_EQ(Slurp(dir + "/a.tap"), "old tape");
  EXPECT_EQ(TemporaryFiles(dir), 0);
  std::filesystem::remove_all(dir);
}

TEST(Outputs, AFailedWriteIsNoSuccess) {
  DiskRun disk;
  // On Linux, each write to this device fails for lack of space. The short text fits in the
  // stream's buffer, so the error may appear only when FinishOutput flushes it.
  FILE *f = OpenOutput("listing", "/dev/full", false);
  ASSERT_NE(f, nullptr);
  fputs("text", f);
  EXPECT_FALSE(FinishOutput(f));
}

TEST(Outputs, ClashesWithInputsAndOtherOutputs) {
  DiskRun disk;
  const std::string dir = ScratchDir();
  const std::string source = dir + "/s.asm";
  Spit(source, " nop\n");
  // A hard link is the same file under an unrelated name, so comparing paths would miss this
  // clash.
  ASSERT_EQ(link(source.c_str(), (dir + "/hard.asm").c_str()), 0);
  NoteInputFile(source.c_str());
  const char *clash = OutputClash("image", (dir + "/hard.asm").c_str());
  ASSERT_NE(clash, nullptr);
  EXPECT_NE(strstr(clash, "Output file is an input: image "), nullptr) << clash;
  EXPECT_EQ(OutputClash("image", (dir + "/s.bin").c_str()), nullptr);

  // a name where nothing stands yet, through another path
  FILE *f = OpenOutput("listing", (dir + "/s.lst").c_str(), false);
  ASSERT_NE(f, nullptr);
  // The final name does not exist yet, so there is no file to compare and the two spellings of the
  // path have to be matched.
  clash = OutputClash("image", (dir + "/./s.lst").c_str());
  ASSERT_NE(clash, nullptr);
  EXPECT_NE(strstr(clash, "is also the listing"), nullptr) << clash;
  EXPECT_TRUE(FinishOutput(f));
  // A finished output still holds its name against other kinds until it is committed or discarded.
  EXPECT_NE(OutputClash("symbol file", (dir + "/s.lst").c_str()), nullptr);
  DiscardOutputs();
  EXPECT_TRUE(SameOutput((dir + "/s.lst").c_str(), (dir + "/./s.lst").c_str()));
  // Outputs sent to the null device do not count as the same file, so several may go there.
  EXPECT_FALSE(SameOutput("/dev/null", "/dev/null"));
  EXPECT_EQ(OutputClash("listing", "/dev/null"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
