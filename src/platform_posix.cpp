// The POSIX half of the platform layer (platform.h).
#include "platform.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace platform {

// ============================================================ paths

bool IsSeparator(char c) { return c == '/'; }

const char *LastSeparator(const char *path) { return strrchr(path, '/'); }

const char *BaseName(const char *path) {
  const char *slash = LastSeparator(path);
  return slash ? slash + 1 : path;
}

bool IsAbsolute(const char *path) { return path[0] == '/'; }

size_t DriveLength(const char *) { return 0; }

const char kNullDevice[] = "/dev/null";

// ============================================================ files read

namespace {

// Nanoseconds in one integer, so that two changes within the same second still differ: 2 s and 5
// ns give 2000000005.
int64_t ChangeTime(const struct stat &st) { return (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec; }

Kind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return Kind::kRegular;
  if (S_ISCHR(mode)) return Kind::kCharacterDevice;
  if (S_ISDIR(mode)) return Kind::kDirectory;
  if (S_ISFIFO(mode)) return Kind::kPipe;
  if (S_ISSOCK(mode)) return Kind::kSocket;
  return Kind::kOther;
}

// The caller supplies `changed` because KeyOf needs 0 for a directory, whose own change time moves
// whenever an entry is added or removed.
korvan::FileIdentity IdentityOfStat(const struct stat &st, int64_t changed) {
  korvan::FileIdentity id;
  id.device = (uint64_t)st.st_dev;
  id.inode = (uint64_t)st.st_ino;
  id.changed = changed;
  id.known = true;
  return id;
}

// A file of the disk, read through its own descriptor.
class DiskStream : public korvan::SourceStream {
 public:
  explicit DiskStream(int fd) : fd_(fd) {}
  ~DiskStream() override { close(fd_); }
  // Loops because one read may return less than asked, as a pipe does. True with got < n therefore
  // means the end was reached; on false, `got` still counts the bytes stored before the error.
  bool Read(char *to, size_t n, size_t &got) override {
    got = 0;
    while (got < n) {
      const ssize_t r = read(fd_, to + got, n - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return false;
      if (r == 0) break;
      got += (size_t)r;
    }
    return true;
  }
  // -1 means "not known", not an error: it covers pipes and devices, and also a regular file that
  // is empty or already read to its end. Seeking by 0 only reports the position.
  long Remaining() override {
    struct stat st;
    if (fstat(fd_, &st) || !S_ISREG(st.st_mode)) return -1;
    const off_t here = lseek(fd_, 0, SEEK_CUR);
    if (here < 0 || st.st_size <= here) return -1;
    return (long)(st.st_size - here);
  }

 private:
  int fd_;
};

}  // namespace

Kind KindOf(const char *path) {
  struct stat st;
  // Any failure of stat counts as missing, so a dangling link or an unsearchable directory gives
  // kMissing too.
  if (stat(path, &st)) return Kind::kMissing;
  return KindOfMode(st.st_mode);
}

bool Exists(const char *path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

bool CanOpenForReading(const char *path) {
  // Without O_NONBLOCK, opening a FIFO for reading would wait until some process opens it for
  // writing.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

korvan::FileIdentity IdentityOf(const char *path) {
  struct stat st;
  if (stat(path, &st) || !S_ISREG(st.st_mode)) return {};
  return IdentityOfStat(st, ChangeTime(st));
}

std::unique_ptr<korvan::SourceStream> OpenForReading(const char *path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<korvan::SourceStream>(new DiskStream(fd));
}

std::FILE *OpenFile(const char *path, const char *mode) { return fopen(path, mode); }

// An inode another process freed and reused is another file: the change
// time tells them apart. A missing name has none (the directory changes as
// temporaries come and go).
bool KeyOf(const char *given, FileKey &key) {
  // Links are resolved first, so a dangling link and the name it leads to get the same key before
  // the file exists.
  const std::string resolved = Resolved(given);
  const char *const path = resolved.c_str();
  struct stat st;
  if (stat(path, &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    key.id = IdentityOfStat(st, ChangeTime(st));
    key.base.clear();
    return true;
  }
  // ENOENT is also what a missing directory gives; the stat of `dir` below then fails and the name
  // is refused.
  if (errno != ENOENT) return false;
  const char *slash = strrchr(path, '/');
  // "a.bin" gives ".", "/a.bin" gives "/" and "d/a.bin" gives "d"; the root needs its own case
  // because cutting at its slash would leave an empty name.
  const std::string dir = !slash ? std::string(".") : slash == path ? std::string("/") : std::string(path, slash);
  if (stat(dir.c_str(), &st)) return false;
  key.id = IdentityOfStat(st, 0);
  key.base = slash ? slash + 1 : path;
  return true;
}

std::string Resolved(const char *path) {
  std::string name = path;
  // The bound ends a cycle of links (a to b to a), which would otherwise loop forever.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char to[4096];
    // readlink writes no terminating null, so one byte is kept free for it.
    const ssize_t n = readlink(name.c_str(), to, sizeof to - 1);
    if (n <= 0) break;
    to[n] = 0;
    const size_t slash = name.rfind('/');
    // A relative target counts from the directory of the link: "d/link" leading to "x" becomes
    // "d/x", while a target "/x" replaces the whole name.
    name = to[0] == '/' || slash == std::string::npos ? std::string(to) : name.substr(0, slash + 1) + to;
  }
  return name;
}

// Tests the spelling only: a link that leads to /dev/null does not match unless its name went
// through Resolved first.
bool IsDeviceName(const char *path) { return !strncmp(path, "/dev/", 5) || !strncmp(path, "/proc/", 6); }

bool MayWrite(const char *path) { return access(path, W_OK) == 0; }

// ============================================================ files written

namespace {

mode_t CreationMode() {
  // umask can be read only by setting it, so it is set to 0 and put back at once. This happens on
  // the first call only; a later change of the mask is not seen. A mask of 022 gives 0644.
  static const mode_t mask = [] {
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return 0666 & ~mask;
}

// Copies the file at `from` into `fd`; false on a failed read or write
// (errno tells which).
bool CopyInto(int fd, const char *from) {
  const int in = open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // Static to keep 64 KiB off the stack; all calls share it, so two copies must not run at the
  // same time.
  static char block[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, block, sizeof block);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // write may take only part of the block: if 40000 of 65536 bytes go out, the next round writes
    // the remaining 25536.
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(fd, block + done, (size_t)(got - done));
      if (put <= 0) ok = false;
      done += put > 0 ? put : 0;
    }
    if (!ok) break;
  }
  // close may change errno, which the caller reads to report the failed read or write.
  const int saved = errno;
  close(in);
  errno = saved;
  return ok;
}

// The permissions of the file at `like`, or those of a new file.
mode_t ModeLike(const char *like) {
  struct stat st;
  if (like && stat(like, &st) == 0) return st.st_mode & 07777;
  return CreationMode();
}

}  // namespace

std::FILE *CreateTemporary(Temporary &temp, const char *like, const char *copyFrom) {
  int fd;
  {
    // A signal between the creation of the file and `live = 1` would end the process with the file
    // left behind, so both happen with the guards held off.
    const GuardsHeld held;
    fd = mkostemp(temp.name, O_CLOEXEC);
    if (fd < 0) return nullptr;
    temp.live = 1;
  }
  // mkostemp creates the file with mode 0600, so the mode is set even when `like` is null. fchmod
  // ignores the umask, which is why CreationMode applies it itself.
  bool ok = fchmod(fd, ModeLike(like)) == 0;
  if (ok && copyFrom) ok = CopyInto(fd, copyFrom);
  FILE *f = ok ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int saved = errno;
    // Without a FILE the descriptor still belongs to this function; once fdopen succeeds, closing
    // the FILE closes it.
    close(fd);
    RemoveTemporary(temp);
    errno = saved;
  }
  return f;
}

// fclose writes out what is still buffered, so a full disk may show only here. The FILE is gone
// even when this returns false.
bool CloseTemporary(Temporary &, std::FILE *f) { return fclose(f) == 0; }

void RemoveTemporary(Temporary &temp) {
  const GuardsHeld held;
  unlink(temp.name);
  temp.live = 0;
}

// rename replaces the old file at once.
bool ReplaceWithTemporary(Temporary &temp, const char *target) {
  const GuardsHeld held;
  const bool ok = rename(temp.name, target) == 0;
  if (!ok) unlink(temp.name);
  temp.live = 0;
  return ok;
}

int RemoveFile(const char *path) { return remove(path); }

// Runs inside a signal handler, so it is limited to unlink, which may be called there.
void RemoveTemporaryNow(Temporary &temp) { unlink(temp.name); }

bool IsWriteFailure(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO; }

// ============================================================ signals

namespace {

// The signals whose default action ends the process, but SIGKILL and
// SIGSTOP (which cannot be caught) and SIGXFSZ (ignored: a write beyond the
// file size limit fails and is reported).
const int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
                              SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM,
                              SIGPROF, SIGIO,   SIGPWR,  SIGSYS,
#ifdef SIGSTKFLT
                              SIGSTKFLT,
#endif
};

// Raised by a faulting instruction: returning runs it again, under the
// action restored.
bool IsFault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

sigset_t guarded;                 // the signals caught, blocked while a GuardsHeld lives
struct sigaction previous[NSIG];  // their actions before GuardTemporaries
void (*removeTemporaries)() = nullptr;

// The previous action is restored before the signal strikes again, so the process ends by that
// signal and its parent sees the usual status.
extern "C" void EndingSignal(int sig, siginfo_t *info, void *) {
  if (removeTemporaries) removeTemporaries();
  sigaction(sig, &previous[sig], nullptr);
  // A real fault has a positive si_code and recurs when the instruction runs again; a SIGSEGV sent
  // with kill has si_code 0 and would be lost without raise.
  if (!IsFault(sig) || info->si_code <= 0) raise(sig);  // delivered once the handler returns
}

// The ending signals and the real-time ones (whose default action ends the
// process too), each once.
std::vector<int> EndingSignals() {
  std::vector<int> all(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
  // unique drops only neighbouring duplicates, hence the sort.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

}  // namespace

// Saves the caller's mask, so an inner guard here would leave the outer one in force. Code for
// both systems must still not nest them: the Windows half takes a lock that is not recursive.
GuardsHeld::GuardsHeld() {
  static_assert(sizeof saved_ >= sizeof(sigset_t), "the saved mask fits");
  pthread_sigmask(SIG_BLOCK, &guarded, reinterpret_cast<sigset_t *>(saved_));
}

// A signal that arrived meanwhile stayed pending and is delivered now, when the records agree with
// the disk again.
GuardsHeld::~GuardsHeld() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t *>(saved_), nullptr); }

void GuardTemporaries(void (*removeAll)()) {
  removeTemporaries = removeAll;
  const std::vector<int> signals = EndingSignals();
  sigemptyset(&guarded);
  // This pass completes `previous` and `guarded` before any handler is installed: the handler
  // reads the first, and the second becomes its mask, so that no other guarded signal interrupts
  // the cleanup.
  for (const int sig : signals) {
    if (sigaction(sig, nullptr, &previous[sig]) || previous[sig].sa_handler == SIG_IGN) continue;
    sigaddset(&guarded, sig);
  }
  struct sigaction act;
  memset(&act, 0, sizeof act);
  act.sa_sigaction = EndingSignal;
  act.sa_flags = SA_SIGINFO;
  act.sa_mask = guarded;
  for (const int sig : signals)
    if (sigismember(&guarded, sig)) sigaction(sig, &act, nullptr);
  signal(SIGXFSZ, SIG_IGN);
}

// ============================================================ the process

void ReopenStandardFiles() {
  // open returns the lowest free descriptor, so going upwards from 0 makes each one land on the
  // number found closed.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open(kNullDevice, fd ? O_WRONLY : O_RDONLY);
}

// With the signal ignored, write fails instead and WriteOutput returns false.
void ProtocolStdio() { signal(SIGPIPE, SIG_IGN); }

size_t ReadInput(char *to, size_t n) {
  for (;;) {
    // Returns after one successful read rather than filling the buffer: waiting for all `n` bytes
    // would stall on a client that sent a short message and awaits the reply.
    const ssize_t got = read(STDIN_FILENO, to, n);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? (size_t)got : 0;
  }
}

bool WriteOutput(const char *bytes, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t put = write(STDOUT_FILENO, bytes + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += (size_t)put;
  }
  return true;
}

bool InputWaiting() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // POLLHUP counts as ready because a read then returns the end without blocking.
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP));
}

long long ModificationStamp(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  // The sum is useful only for comparison with another stamp of the same path: 1 s, 5 ns and 10
  // bytes give 1000000015.
  return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
}

Arguments::Arguments(int argc, char **argv) : texts_(argv, argv + argc) {
  // Pointers are taken only once `texts_` is complete, since growing the vector could move the
  // strings they point into.
  for (std::string &t : texts_) pointers_.push_back(&t[0]);
  pointers_.push_back(nullptr);
}

std::FILE *OpenScratchFile() { return std::tmpfile(); }

}  // namespace platform
