// Directory and path helpers of the include search; the files a run reads
// and the output files it writes.
#include "loose.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

void GetCurrentDirectory(int bufferSize, char *buffer) {
  if (bufferSize > 0) buffer[0] = 0;
}

// Opened without blocking: a pipe as path must not wait for a writer.
int FileExists(const char *path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int SearchPath(const char *directory, const char *name, const char * /*extension*/, int /*bufferSize*/, char *buffer,
               char **lastComponent) {
  size_t len = 0;
  buffer[0] = 0;
  if (name[0] != '/' && directory[0]) {
    len = strlen(directory);
    if (len >= (size_t)kPathSize) return 0;
    memcpy(buffer, directory, len);
    if (buffer[len - 1] != '/') buffer[len++] = '/';
  }
  size_t nlen = strlen(name);
  if (len + nlen >= (size_t)kPathSize) {
    buffer[0] = 0;
    return 0;
  }
  memcpy(buffer + len, name, nlen + 1);
  if (lastComponent) {
    char *slash = strrchr(buffer, '/');
    *lastComponent = slash ? slash + 1 : buffer;
  }
  return FileExists(buffer);
}

bool IsSpecialFile(const char *path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st);
}

bool IsUnreadableSource(const char *path) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st) &&
         !std::filesystem::is_character_file(st);
}

int DeleteImage(const char *path) {
  if (IsSpecialFile(path)) return 0;
  return remove(path);
}

bool PathExists(const char *path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

namespace {

// What tells two names of one file apart from two files: device and inode
// of an existing regular file, or, for a name where nothing stands yet, the
// directory's device and inode and the last component.
struct FileKey {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string base;  // empty for an existing file
  bool operator==(const FileKey &o) const { return dev == o.dev && ino == o.ino && base == o.base; }
};

// False for something that is neither a regular file nor a missing name (a
// device may serve any number of outputs).
bool KeyOf(const char *path, FileKey &key) {
  struct stat st;
  if (stat(path, &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    key.dev = st.st_dev;
    key.ino = st.st_ino;
    key.base.clear();
    return true;
  }
  if (errno != ENOENT) return false;
  const char *slash = strrchr(path, '/');
  const std::string dir = !slash ? std::string(".") : slash == path ? std::string("/") : std::string(path, slash);
  if (stat(dir.c_str(), &st)) return false;
  key.dev = st.st_dev;
  key.ino = st.st_ino;
  key.base = slash ? slash + 1 : path;
  return true;
}

struct InputFile {
  std::string path;
  FileKey key;
  bool known;  // a regular file with a device and inode
  bool binary;
};

// A few dozen files at most: a linear search per opened file is enough. A
// deque keeps each path where it is, so that its text can be pointed at.
std::deque<InputFile> &InputFiles() {
  static std::deque<InputFile> files;
  return files;
}

const char *InputRole(size_t index) {
  if (index == 0) return "the source";
  return InputFiles()[index].binary ? "a binary include" : "an included file";
}

}  // namespace

const char *NoteInputFile(const char *path, bool binary) {
  std::deque<InputFile> &files = InputFiles();
  for (const InputFile &f : files)
    if (f.path == path) return f.path.c_str();
  InputFile f{path, FileKey(), false, binary};
  f.known = KeyOf(path, f.key) && f.key.base.empty();
  files.push_back(f);
  return files.back().path.c_str();
}

int InputFileCount() { return (int)InputFiles().size(); }

const char *InputFilePath(int index) { return InputFiles()[(size_t)index].path.c_str(); }

const char *InputRoleOf(const char *path) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return nullptr;
  const std::deque<InputFile> &files = InputFiles();
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].known && files[i].key == key) return InputRole(i);
  return nullptr;
}

// ============================================================ outputs

namespace {

const size_t kTempSize = 1100;  // a 1023-character name and the temporary suffix
const int kMaxOutputs = 8;      // listing, image, export, symbol file and a few more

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
};

OutputSlot outputs[kMaxOutputs];

// Outputs finished earlier in this run, by role: an output of another role
// may not replace one.
struct WrittenOutput {
  const char *role;
  FileKey key;
};
std::vector<WrittenOutput> &Written() {
  static std::vector<WrittenOutput> written;
  return written;
}

std::string clash;  // the text OutputClash and OpenOutputAt hand out

const char *Clash(const char *kind, const char *role, const char *name, const char *what, const char *other) {
  clash = std::string(kind) + role + " " + name + " is " + what + other;
  return clash.c_str();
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

extern "C" void RemoveTempFiles(int sig) {
  for (OutputSlot &s : outputs)
    if (s.live) unlink(s.temp);
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

const char *OutputClash(const char *role, const char *name) {
  FileKey key;
  if (!KeyOf(name, key)) return nullptr;
  if (key.base.empty()) {
    const char *input = InputRoleOf(name);
    if (input) return Clash("Output file is an input: ", role, name, input, "");
  }
  for (const OutputSlot &s : outputs)
    if (s.file && s.keyed && s.key == key && !SameRole(role, s.role))
      return Clash("Output file is used twice: ", role, name, "also the ", s.role);
  for (const WrittenOutput &w : Written())
    if (w.key == key && !MayReplace(role, w.role)) return Clash("Output file is used twice: ", role, name, "also the ", w.role);
  return nullptr;
}

bool SameOutput(const char *a, const char *b) {
  FileKey ka, kb;
  return KeyOf(a, ka) && KeyOf(b, kb) && ka == kb;
}

const char *OpenOutputAt(const char *path) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return nullptr;
  for (const OutputSlot &s : outputs)
    if (s.file && s.keyed && s.key == key) {
      const char *input = InputRoleOf(path);
      return Clash("Output file is an input: ", s.role, s.name.c_str(), input ? input : "an input", "");
    }
  return nullptr;
}

FILE *OpenOutput(const char *role, const char *name, bool keep) {
  OutputSlot *slot = nullptr;
  for (OutputSlot &s : outputs)
    if (!s.file && !s.live) {
      slot = &s;
      break;
    }
  if (!slot) {
    errno = EMFILE;
    return nullptr;
  }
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
  slot->target = name;
  struct stat link;
  if (lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
    char *resolved = realpath(name, nullptr);
    if (resolved) slot->target = resolved;
    free(resolved);
  }
  if (!TempName(slot->target, slot->temp)) return nullptr;
  const int fd = mkostemp(slot->temp, O_CLOEXEC);
  if (fd < 0) return nullptr;
  slot->live = 1;
  bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : CreationMode()) == 0;
  if (ok && keep && exists) ok = CopyInto(fd, name);
  FILE *f = ok ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int saved = errno;
    close(fd);
    unlink(slot->temp);
    slot->live = 0;
    errno = saved;
    return nullptr;
  }
  slot->file = f;
  return f;
}

bool CommitOutput(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (!s) return false;
  bool ok = !ferror(f);
  if (fclose(f) != 0) ok = false;
  s->file = nullptr;
  if (!s->direct) {
    // The old file goes first: a rename over it would make ext4 write the
    // new one out at once (its guard for files replaced by rename), which a
    // large listing pays for in the run's own time. For that moment the
    // name holds no file, never a part of one.
    if (ok) unlink(s->target.c_str());
    if (ok && rename(s->temp, s->target.c_str()) != 0) ok = false;
    if (!ok) unlink(s->temp);
    s->live = 0;
  }
  if (!ok) return false;
  WrittenOutput w{s->role, FileKey()};
  if (KeyOf(s->direct ? s->name.c_str() : s->target.c_str(), w.key)) Written().push_back(w);
  return true;
}

void DiscardOutput(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (!s) return;
  fclose(f);
  s->file = nullptr;
  if (!s->direct) unlink(s->temp);
  s->live = 0;
}

void DiscardOutputs() {
  for (OutputSlot &s : outputs)
    if (s.file) DiscardOutput(s.file);
}

void GuardOutputs() {
  static const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (const int sig : kSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction act;
    memset(&act, 0, sizeof act);
    act.sa_handler = RemoveTempFiles;
    sigemptyset(&act.sa_mask);
    for (const int other : kSignals) sigaddset(&act.sa_mask, other);
    sigaction(sig, &act, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

void ReopenStandardFiles() {
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", fd ? O_WRONLY : O_RDONLY);
}
