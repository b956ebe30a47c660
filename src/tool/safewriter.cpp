// The command line's output sink: each output is written under a hidden
// temporary name beside its final name and renamed over it when complete,
// so that the final name only ever holds a complete file or none; a device
// (/dev/null, /dev/stdout) is written in place. No output may be an input
// or another output of the run. Every signal that ends the run removes the
// temporary files first; they are created with those signals blocked until
// they are recorded, so none escapes the cleanup.
#include "safewriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <string>
#include <vector>

namespace {

// What tells two names of one file apart from two files: device, inode and
// change time of an existing regular file (an inode another process freed
// and reused is another file), or, for a name where nothing stands yet, the
// directory's device and inode and the last component.
struct FileKey {
  dev_t dev = 0;
  ino_t ino = 0;
  int64_t changed = 0;  // 0 for a missing name (the directory changes as temporaries come and go)
  std::string base;     // empty for an existing file
  bool operator==(const FileKey &o) const {
    return dev == o.dev && ino == o.ino && changed == o.changed && base == o.base;
  }
};

int64_t ChangeTime(const struct stat &st) { return (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec; }

// The name a symbolic link finally stands for, also where nothing stands
// yet (a dangling link): an output named by a link is written there.
std::string Resolved(const char *path) {
  std::string name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char to[4096];
    const ssize_t n = readlink(name.c_str(), to, sizeof to - 1);
    if (n <= 0) break;
    to[n] = 0;
    const size_t slash = name.rfind('/');
    name = to[0] == '/' || slash == std::string::npos ? std::string(to) : name.substr(0, slash + 1) + to;
  }
  return name;
}

// False for something that is neither a regular file nor a missing name (a
// device may serve any number of outputs).
bool KeyOf(const char *given, FileKey &key) {
  const std::string resolved = Resolved(given);
  const char *const path = resolved.c_str();
  struct stat st;
  if (stat(path, &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    key.dev = st.st_dev;
    key.ino = st.st_ino;
    key.changed = ChangeTime(st);
    key.base.clear();
    return true;
  }
  if (errno != ENOENT) return false;
  const char *slash = strrchr(path, '/');
  const std::string dir = !slash ? std::string(".") : slash == path ? std::string("/") : std::string(path, slash);
  if (stat(dir.c_str(), &st)) return false;
  key.dev = st.st_dev;
  key.ino = st.st_ino;
  key.changed = 0;
  key.base = slash ? slash + 1 : path;
  return true;
}

// ============================================================ outputs

const size_t kTempSize = 1100;  // a 1023-character name and the temporary suffix

// An output from its opening to its commit: open (`file` set), then
// finished (complete in its temporary file, which replaces the old file
// at the commit of the run), then free for the next one.
struct OutputSlot {
  volatile sig_atomic_t live = 0;  // `temp` names a file to remove on a signal
  char temp[kTempSize];
  FILE *file = nullptr;
  const char *role = nullptr;
  std::string name;    // as given, for messages
  std::string target;  // the name renamed over (a link resolved)
  FileKey key;
  bool keyed = false;
  bool direct = false;  // a device, written in place
  bool finished = false;
  bool Used() const { return file || finished; }
};

// Every output of the run; changed only with the guarded signals held, so
// that the signal handler sees it whole. A deque: slots do not move.
std::deque<OutputSlot> outputs;

std::string ClashText(const char *kind, const char *role, const char *name, const char *what, const char *other) {
  return std::string(kind) + role + " " + name + " is " + what + other;
}

// The inputs of the run by identity, the first of each, indexed as the
// list grows (a run may read tens of thousands of files).
struct IdentityHash {
  size_t operator()(const korvan::FileIdentity &id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device ^ (uint64_t)id.changed);
  }
};
struct InputIndex {
  const std::vector<korvan::InputFile> *list = nullptr;
  size_t indexed = 0;
  std::unordered_map<korvan::FileIdentity, size_t, IdentityHash> byIdentity;
};
InputIndex inputIndex;

// The index in `inputs` of the file with identity `id`, or -1.
long InputIndexOf(const korvan::FileIdentity &id, const std::vector<korvan::InputFile> &inputs) {
  InputIndex &x = inputIndex;
  if (x.list != &inputs || x.indexed > inputs.size()) x = InputIndex{&inputs, 0, {}};
  for (; x.indexed < inputs.size(); ++x.indexed)
    if (inputs[x.indexed].identity.known) x.byIdentity.emplace(inputs[x.indexed].identity, x.indexed);
  const auto found = x.byIdentity.find(id);
  return found == x.byIdentity.end() ? -1 : (long)found->second;
}

// The role of the input that `path` is ("the source", "an included file",
// "a binary include"), or null when it is none of them.
const char *InputRoleOf(const char *path, const std::vector<korvan::InputFile> &inputs) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return nullptr;
  korvan::FileIdentity id;
  id.device = (uint64_t)key.dev;
  id.inode = (uint64_t)key.ino;
  id.changed = key.changed;
  id.known = true;
  const long i = InputIndexOf(id, inputs);
  if (i < 0) return nullptr;
  if (i == 0) return "the source";
  return inputs[(size_t)i].binary ? "a binary include" : "an included file";
}

bool SameRole(const char *a, const char *b) { return !strcmp(a, b); }

// The one overlap the language has: the symbol file replaces the export file.
bool MayReplace(const char *role, const char *earlier) {
  return SameRole(role, earlier) || (SameRole(role, "symbol file") && SameRole(earlier, "export file"));
}

OutputSlot *SlotOf(FILE *f) {
  for (OutputSlot &s : outputs)
    if (f && s.file == f) return &s;
  return nullptr;
}

bool IsDevicePath(const char *name) { return !strncmp(name, "/dev/", 5) || !strncmp(name, "/proc/", 6); }

// What a pipe or a socket at `name` is called, outside /dev/ (where
// /dev/stdout may be one, written in place); null for anything else.
// Opening either would block the run or fail.
const char *SpecialFileAt(const char *name) {
  struct stat st;
  if (IsDevicePath(name) || stat(name, &st) != 0) return nullptr;
  if (S_ISFIFO(st.st_mode)) return "a named pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return nullptr;
}

mode_t CreationMode() {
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
  static char block[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, block, sizeof block);
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = write(fd, block + done, (size_t)(got - done));
      if (put <= 0) ok = false;
      done += put > 0 ? put : 0;
    }
    if (!ok) break;
  }
  const int saved = errno;
  close(in);
  errno = saved;
  return ok;
}

// Where the temporary file of `target` goes: ".NAME.korvan-XXXXXX" in its
// directory.
bool TempName(const std::string &target, char *temp) {
  const size_t slash = target.rfind('/');
  const size_t dirLength = slash == std::string::npos ? 0 : slash + 1;
  const int n = snprintf(temp, kTempSize, "%.*s.%s.korvan-XXXXXX", (int)dirLength, target.c_str(),
                         target.c_str() + dirLength);
  if (n < 0 || (size_t)n >= kTempSize) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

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

sigset_t guarded;                      // the signals caught, blocked around changes of the outputs
struct sigaction previous[NSIG];       // their actions before GuardOutputs

extern "C" void RemoveTempFiles(int sig, siginfo_t *info, void *) {
  for (OutputSlot &s : outputs)
    if (s.live) unlink(s.temp);
  sigaction(sig, &previous[sig], nullptr);
  if (!IsFault(sig) || info->si_code <= 0) raise(sig);  // delivered once the handler returns
}

// The guarded signals held for the life of the object.
class SignalsHeld {
 public:
  SignalsHeld() { pthread_sigmask(SIG_BLOCK, &guarded, &old_); }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld &) = delete;
  SignalsHeld &operator=(const SignalsHeld &) = delete;

 private:
  sigset_t old_;
};

// Creates the temporary file of `slot` and records it, with the signals
// held in between; -1 on failure.
int CreateTemp(OutputSlot &slot) {
  const SignalsHeld held;
  const int fd = mkostemp(slot.temp, O_CLOEXEC);
  if (fd >= 0) slot.live = 1;
  return fd;
}

// Removes the temporary file of `slot` and forgets it.
void RemoveTemp(OutputSlot &slot) {
  const SignalsHeld held;
  unlink(slot.temp);
  slot.live = 0;
}

// Puts the temporary file of `slot` in place of its target: the rename
// replaces the old file at once, so that the name holds the old file or
// the new one at every instant.
bool PutInPlace(OutputSlot &slot) {
  const SignalsHeld held;
  const bool ok = rename(slot.temp, slot.target.c_str()) == 0;
  if (!ok) unlink(slot.temp);
  slot.live = 0;
  return ok;
}

}  // namespace

namespace {

// A free slot: one that served an output before, or a new one.
OutputSlot &FreeSlot() {
  for (OutputSlot &s : outputs)
    if (!s.Used() && !s.live) return s;
  const SignalsHeld held;
  outputs.emplace_back();
  return outputs.back();
}

// The finished output that an output of `role` at `key` follows (an OUTPUT
// file named again, the symbol file over the export file), or null.
OutputSlot *FinishedAt(const FileKey &key, const char *role) {
  for (OutputSlot &s : outputs)
    if (s.finished && s.keyed && s.key == key && MayReplace(role, s.role)) return &s;
  return nullptr;
}

void Drop(OutputSlot &s) {
  if (s.file) fclose(s.file);
  s.file = nullptr;
  s.finished = false;
  if (!s.direct && s.live) RemoveTemp(s);
}

// Where the bytes of a kept output come from: the finished output it
// follows, else the file of its name.
const char *KeptFrom(const OutputSlot *earlier, const char *name) { return earlier && !earlier->direct ? earlier->temp : name; }

}  // namespace

SafeWriter::SafeWriter() { inputIndex = InputIndex(); }

SafeWriter::~SafeWriter() { DiscardAll(); }

std::string SafeWriter::Clash(const char *role, const char *name, const std::vector<korvan::InputFile> &inputs) {
  const char *special = SpecialFileAt(name);
  if (special) return ClashText("Output file is not a file: ", role, name, special, "");
  FileKey key;
  if (!KeyOf(name, key)) return {};
  if (key.base.empty()) {
    const char *input = InputRoleOf(name, inputs);
    if (input) return ClashText("Output file is an input: ", role, name, input, "");
  }
  for (const OutputSlot &s : outputs) {
    if (!s.Used() || !s.keyed || !(s.key == key)) continue;
    if (s.file ? !SameRole(role, s.role) : !MayReplace(role, s.role))
      return ClashText("Output file is used twice: ", role, name, "also the ", s.role);
  }
  return {};
}

bool SafeWriter::SameOutput(const char *a, const char *b) {
  FileKey ka, kb;
  return KeyOf(a, ka) && KeyOf(b, kb) && ka == kb;
}

std::string SafeWriter::OpenOutputAt(const char *path, const std::vector<korvan::InputFile> &inputs) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return {};
  for (const OutputSlot &s : outputs)
    if (s.Used() && s.keyed && s.key == key) {
      const char *input = InputRoleOf(path, inputs);
      return ClashText("Output file is an input: ", s.role, s.name.c_str(), input ? input : "an input", "");
    }
  return {};
}

FILE *SafeWriter::Open(const char *role, const char *name, bool keep) {
  OutputSlot *slot = &FreeSlot();
  struct stat st;
  const bool exists = stat(name, &st) == 0;
  slot->role = role;
  slot->name = name;
  slot->keyed = KeyOf(name, slot->key);
  slot->direct = (exists && !S_ISREG(st.st_mode)) || IsDevicePath(name);
  // A file the user may not write stays so: the rename would replace it.
  if (exists && access(name, W_OK) != 0) return nullptr;
  if (slot->direct) {
    slot->file = fopen(name, keep && exists ? "r+b" : "wb");
    return slot->file;
  }
  OutputSlot *const earlier = slot->keyed ? FinishedAt(slot->key, role) : nullptr;
  slot->target = earlier ? earlier->target : name;
  if (!earlier) slot->target = Resolved(name);
  if (!TempName(slot->target, slot->temp)) return nullptr;
  const int fd = CreateTemp(*slot);
  if (fd < 0) return nullptr;
  bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : CreationMode()) == 0;
  if (ok && keep && (exists || earlier)) ok = CopyInto(fd, KeptFrom(earlier, name));
  FILE *f = ok ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int saved = errno;
    close(fd);
    RemoveTemp(*slot);
    errno = saved;
    return nullptr;
  }
  if (earlier) Drop(*earlier);  // the new output takes its place
  slot->file = f;
  return f;
}

bool SafeWriter::Finish(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (!s) return false;
  bool ok = !ferror(f);
  if (fclose(f) != 0) ok = false;
  s->file = nullptr;
  s->finished = ok;
  if (!ok && !s->direct) RemoveTemp(*s);
  return ok;
}

std::string SafeWriter::CommitFinished(const std::vector<std::string> &roles) {
  std::string failed;
  for (OutputSlot &s : outputs) {
    if (!s.finished) continue;
    const bool wanted = roles.empty() || std::find(roles.begin(), roles.end(), s.role) != roles.end();
    if (failed.empty() && wanted && !s.direct && !PutInPlace(s)) failed = s.name;
    Drop(s);
  }
  DiscardAll();
  return failed;
}

void SafeWriter::Discard(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (s) Drop(*s);
}

void SafeWriter::DiscardAll() {
  for (OutputSlot &s : outputs)
    if (s.Used()) Drop(s);
}

int SafeWriter::DeleteImage(const char *path) {
  struct stat st;
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return 0;
  return remove(path);
}

bool SafeWriter::PathExists(const char *path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

namespace {

// The ending signals and the real-time ones (whose default action ends the
// process too), each once.
std::vector<int> EndingSignals() {
  std::vector<int> all(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) all.push_back(sig);
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

}  // namespace

void GuardOutputs() {
  const std::vector<int> signals = EndingSignals();
  sigemptyset(&guarded);
  for (const int sig : signals) {
    if (sigaction(sig, nullptr, &previous[sig]) || previous[sig].sa_handler == SIG_IGN) continue;
    sigaddset(&guarded, sig);
  }
  struct sigaction act;
  memset(&act, 0, sizeof act);
  act.sa_sigaction = RemoveTempFiles;
  act.sa_flags = SA_SIGINFO;
  act.sa_mask = guarded;
  for (const int sig : signals)
    if (sigismember(&guarded, sig)) sigaction(sig, &act, nullptr);
  signal(SIGXFSZ, SIG_IGN);
}

void ReopenStandardFiles() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", fd ? O_WRONLY : O_RDONLY);
}
