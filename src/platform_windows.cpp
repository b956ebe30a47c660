// The Windows half of the platform layer (platform.h): UTF-8 paths become
// wide ones at each call; files are told apart by volume serial number and
// file index; a temporary file is hidden and replaces its target by
// MoveFileExW; Ctrl-C, Ctrl-Break and a closing console remove the
// temporary files before the process ends.
#include "platform.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>  // the system's: this unit is built without the include directory src/
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace platform {

namespace {

// ============================================================ names

// UTF-8 to UTF-16; a name that is no UTF-8 (a source's Latin-1 bytes) is
// read in the code page of the system, as a narrow call would.
std::wstring Widen(const char *text) {
  const int n = (int)strlen(text);
  UINT page = CP_UTF8;
  int size = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text, n, nullptr, 0);
  if (n && size <= 0) {
    page = CP_ACP;
    size = MultiByteToWideChar(page, 0, text, n, nullptr, 0);
  }
  std::wstring wide((size_t)(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(page, page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, text, n, &wide[0], size);
  return wide;
}

std::string Narrow(const wchar_t *text, int n) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, n, nullptr, 0, nullptr, nullptr);
  std::string narrow((size_t)(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, n, &narrow[0], size, nullptr, nullptr);
  return narrow;
}

// errno for the last failed call, as the C library would set it.
struct ErrorMapping {
  DWORD error;
  int code;
};
const ErrorMapping kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},    {ERROR_PATH_NOT_FOUND, ENOENT},   {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},      {ERROR_INVALID_DRIVE, ENOENT},    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES}, {ERROR_LOCK_VIOLATION, EACCES},   {ERROR_WRITE_PROTECT, EACCES},
    {ERROR_FILE_EXISTS, EEXIST},       {ERROR_ALREADY_EXISTS, EEXIST},   {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},  {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM}, {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
};

void SetErrno() {
  const DWORD error = GetLastError();
  errno = EIO;
  for (const ErrorMapping &m : kErrors)
    if (m.error == error) errno = m.code;
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_PATHNAME;
}

// An open handle, closed at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  HANDLE release() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
};

// The POSIX names of the null device and the standard outputs stand for
// their Windows forms, so that one command line serves both systems.
struct PosixDevice {
  const char *name;
  const wchar_t *device;  // a device of its own name, or null
  int fd;                 // else the standard file written to
};
const PosixDevice kPosixDevices[] = {{"/dev/null", L"NUL", -1}, {"/dev/stdout", nullptr, 1}, {"/dev/stderr", nullptr, 2}};

const PosixDevice *PosixDeviceAt(const char *path) {
  for (const PosixDevice &d : kPosixDevices)
    if (!strcmp(path, d.name)) return &d;
  return nullptr;
}

// The wide name of `path`: its Windows device for a POSIX device name.
std::wstring WideName(const char *path) {
  const PosixDevice *d = PosixDeviceAt(path);
  return d && d->device ? std::wstring(d->device) : Widen(path);
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file or directory at `path`, links followed, opened for its
// attributes (or with `access`).
HANDLE OpenExisting(const char *path, DWORD access = FILE_READ_ATTRIBUTES) {
  return CreateFileW(WideName(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

int64_t TimeOf(const FILETIME &t) { return (int64_t)(((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime); }

korvan::FileIdentity IdentityOfHandle(HANDLE h, bool withTime) {
  korvan::FileIdentity id;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return id;
  id.device = info.dwVolumeSerialNumber;
  id.inode = ((uint64_t)info.nFileIndexHigh << 32) | info.nFileIndexLow;
  id.changed = withTime ? TimeOf(info.ftCreationTime) : 0;
  id.known = true;
  return id;
}

bool IsDirectoryHandle(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

Kind KindOfHandle(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_DISK: return IsDirectoryHandle(h) ? Kind::kDirectory : Kind::kRegular;
    case FILE_TYPE_CHAR: return Kind::kCharacterDevice;
    case FILE_TYPE_PIPE: return Kind::kPipe;
    default: return Kind::kOther;
  }
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

// The names that are devices in every directory, before any extension.
const char *const kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",    "COM3",    "COM4",
                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1",    "LPT2",    "LPT3",
                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",    "CONIN$", "CONOUT$"};

bool IsReservedName(const char *base) {
  size_t n = strcspn(base, ".:");
  while (n && base[n - 1] == ' ') --n;
  for (const char *name : kDeviceNames) {
    if (strlen(name) != n) continue;
    size_t i = 0;
    while (i < n && AsciiUpper(base[i]) == name[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

bool StartsWithDevicePrefix(const char *path) {
  return IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?') && IsSeparator(path[3]);
}

// A name where nothing stands yet, as the file system compares names:
// without regard to case.
std::string Folded(const char *name) {
  std::wstring wide = Widen(name);
  if (!wide.empty()) CharUpperBuffW(&wide[0], (DWORD)wide.size());
  return Narrow(wide.c_str(), (int)wide.size());
}

}  // namespace

// ============================================================ paths

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

const char *LastSeparator(const char *path) {
  const char *last = nullptr;
  for (const char *p = path; *p; ++p)
    if (IsSeparator(*p)) last = p;
  return last;
}

const char *BaseName(const char *path) {
  const char *slash = LastSeparator(path);
  return slash ? slash + 1 : path + DriveLength(path);
}

bool IsAbsolute(const char *path) { return IsSeparator(path[0]) || DriveLength(path); }

size_t DriveLength(const char *path) {
  const char c = AsciiUpper(path[0]);
  return c >= 'A' && c <= 'Z' && path[1] == ':' ? 2 : 0;
}

const char kNullDevice[] = "NUL";

// ============================================================ files read

namespace {

// A file read through its handle.
class DiskStream : public korvan::SourceStream {
 public:
  explicit DiskStream(HANDLE h) : h_(h) {}
  ~DiskStream() override { CloseHandle(h_); }
  bool Read(char *to, size_t n, size_t &got) override {
    got = 0;
    while (got < n) {
      const DWORD ask = (DWORD)std::min<size_t>(n - got, 1u << 30);
      DWORD r = 0;
      if (!ReadFile(h_, to + got, ask, &r, nullptr)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) break;  // the writer is gone: the end
        SetErrno();
        return false;
      }
      if (r == 0) break;
      got += r;
    }
    return true;
  }
  long Remaining() override {
    LARGE_INTEGER size, here, zero;
    zero.QuadPart = 0;
    if (GetFileType(h_) != FILE_TYPE_DISK || !GetFileSizeEx(h_, &size) ||
        !SetFilePointerEx(h_, zero, &here, FILE_CURRENT) || size.QuadPart <= here.QuadPart)
      return -1;
    return (long)(size.QuadPart - here.QuadPart);
  }

 private:
  HANDLE h_;
};

}  // namespace

Kind KindOf(const char *path) {
  if (IsDeviceName(path)) return Kind::kCharacterDevice;
  const Handle h(OpenExisting(path));
  if (h.ok()) return KindOfHandle(h.get());
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::kMissing;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::kDirectory : Kind::kRegular;
}

bool Exists(const char *path) { return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool CanOpenForReading(const char *path) {
  const Handle h(CreateFileW(WideName(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  return h.ok();
}

korvan::FileIdentity IdentityOf(const char *path) {
  const Handle h(OpenExisting(path));
  if (!h.ok() || KindOfHandle(h.get()) != Kind::kRegular) return {};
  return IdentityOfHandle(h.get(), true);
}

std::unique_ptr<korvan::SourceStream> OpenForReading(const char *path) {
  Handle h(CreateFileW(WideName(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!h.ok()) {
    SetErrno();
    return nullptr;
  }
  return std::unique_ptr<korvan::SourceStream>(new DiskStream(h.release()));
}

std::FILE *OpenFile(const char *path, const char *mode) {
  const PosixDevice *d = PosixDeviceAt(path);
  if (!d || d->device) return _wfopen(WideName(path).c_str(), Widen(mode).c_str());
  fflush(d->fd == 1 ? stdout : stderr);
  const int fd = _dup(d->fd);
  std::FILE *f = fd < 0 ? nullptr : _fdopen(fd, "wb");
  if (!f && fd >= 0) _close(fd);
  return f;
}

bool KeyOf(const char *given, FileKey &key) {
  const std::string resolved = Resolved(given);
  const char *const path = resolved.c_str();
  if (IsDeviceName(path)) return false;
  {
    const Handle h(OpenExisting(path));
    if (h.ok()) {
      if (KindOfHandle(h.get()) != Kind::kRegular) return false;
      key.id = IdentityOfHandle(h.get(), true);
      key.base.clear();
      return key.id.known;
    }
    if (!IsMissingError(GetLastError())) return false;
  }
  const char *const base = BaseName(path);
  std::string dir(path, base);
  if (dir.empty()) dir = ".";
  const Handle h(OpenExisting(dir.c_str()));
  if (!h.ok() || KindOfHandle(h.get()) != Kind::kDirectory) return false;
  key.id = IdentityOfHandle(h.get(), false);
  key.base = Folded(base);
  return key.id.known;
}

// A symbolic link (a reparse point) stands for the final path of what it
// leads to; a dangling one, and every other name, as given.
std::string Resolved(const char *path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  const Handle h(OpenExisting(path));
  if (!h.ok()) return path;
  wchar_t final[32768];
  const DWORD n = GetFinalPathNameByHandleW(h.get(), final, sizeof final / sizeof final[0], FILE_NAME_NORMALIZED);
  if (n == 0 || n >= sizeof final / sizeof final[0]) return path;
  const wchar_t *p = final;
  if (!wcsncmp(p, L"\\\\?\\UNC\\", 8)) return "\\\\" + Narrow(p + 8, (int)n - 8);
  if (!wcsncmp(p, L"\\\\?\\", 4)) return Narrow(p + 4, (int)n - 4);
  return Narrow(p, (int)n);
}

bool IsDeviceName(const char *path) {
  return PosixDeviceAt(path) || StartsWithDevicePrefix(path) || IsReservedName(BaseName(path));
}

// A device says so when it is opened.
bool MayWrite(const char *path) { return IsDeviceName(path) || _waccess(Widen(path).c_str(), 2) == 0; }

// ============================================================ files written

namespace {

// Six characters of a unique name: the process, the time and a count.
void FillUnique(char *x) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static unsigned count = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  uint64_t v = (uint64_t)now.QuadPart * 2654435761u ^ ((uint64_t)GetCurrentProcessId() << 20) ^ (++count * 40503u);
  for (int i = 0; i < 6; ++i, v /= 36) x[i] = kDigits[v % 36];
}

// Creates a new file of a unique name from `name` (its last six characters
// replaced), for writing.
HANDLE CreateUnique(char *name, DWORD attributes, DWORD flags, DWORD share) {
  char *const x = name + strlen(name) - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillUnique(x);
    const HANDLE h = CreateFileW(Widen(name).c_str(), GENERIC_READ | GENERIC_WRITE | (flags ? DELETE : 0), share,
                                 nullptr, CREATE_NEW, attributes | flags, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

// Copies the file at `from` into `to`; false on a failed read or write
// (errno tells which).
bool CopyInto(HANDLE to, const char *from) {
  const Handle in(CreateFileW(Widen(from).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!in.ok()) {
    SetErrno();
    return false;
  }
  static char block[1 << 16];
  for (;;) {
    DWORD got = 0, put = 0;
    if (!ReadFile(in.get(), block, sizeof block, &got, nullptr)) break;
    if (got == 0) return true;
    if (!WriteFile(to, block, got, &put, nullptr) || put != got) break;
  }
  SetErrno();
  return false;
}

// A FILE over the handle, which it then owns; null on failure (the handle
// closed).
std::FILE *StreamOf(HANDLE h, int flags, const char *mode) {
  const int fd = _open_osfhandle((intptr_t)h, flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE *f = _fdopen(fd, mode);
  if (!f) _close(fd);
  return f;
}

}  // namespace

// A hidden file, which another process may delete or rename while it is
// open (so that the guards remove it at once). Its permissions are those
// its directory gives new files, whatever `like` has.
std::FILE *CreateTemporary(Temporary &temp, const char *, const char *copyFrom) {
  HANDLE h;
  {
    const GuardsHeld held;
    h = CreateUnique(temp.name, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, 0, kShareAll);
    if (h == INVALID_HANDLE_VALUE) {
      SetErrno();
      return nullptr;
    }
    temp.live = 1;
  }
  bool ok = !copyFrom || CopyInto(h, copyFrom);
  std::FILE *f = nullptr;
  if (ok) {
    temp.handle = (std::intptr_t)h;  // the FILE owns it from here
    f = StreamOf(h, _O_WRONLY, "wb");
    if (!f) temp.handle = -1;
  } else {
    const int saved = errno;
    CloseHandle(h);
    errno = saved;
  }
  if (!f) {
    const int saved = errno;
    RemoveTemporary(temp);
    errno = saved;
  }
  return f;
}

bool CloseTemporary(Temporary &temp, std::FILE *f) {
  const GuardsHeld held;
  temp.handle = -1;
  return fclose(f) == 0;
}

void RemoveTemporary(Temporary &temp) {
  const GuardsHeld held;
  DeleteFileW(Widen(temp.name).c_str());
  temp.live = 0;
}

namespace {

// Another process may hold the old file open for a moment (a virus
// scanner, an indexer, another run looking at it): the rename is refused
// while it does, and tried again for about a second.
const int kReplaceAttempts = 100;
const DWORD kReplacePause = 10;  // milliseconds

bool MoveOver(const wchar_t *from, const wchar_t *to) {
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == kReplaceAttempts) return false;
    Sleep(kReplacePause);
  }
}

}  // namespace

// MoveFileExW replaces the old file by a rename: at once. The new file
// shows again (it was hidden while it was written).
bool ReplaceWithTemporary(Temporary &temp, const char *target) {
  const GuardsHeld held;
  const std::wstring from = Widen(temp.name);
  SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
  const bool ok = MoveOver(from.c_str(), Widen(target).c_str());
  if (!ok) DeleteFileW(from.c_str());
  temp.live = 0;
  return ok;
}

int RemoveFile(const char *path) {
  if (DeleteFileW(Widen(path).c_str())) return 0;
  SetErrno();
  return -1;
}

// Nothing here allocates: the writing thread, stopped, may hold the heap.
void RemoveTemporaryNow(Temporary &temp) {
  if (temp.handle != -1) CloseHandle((HANDLE)temp.handle);
  temp.handle = -1;
  wchar_t wide[Temporary::kNameSize];
  const int n = MultiByteToWideChar(CP_UTF8, 0, temp.name, -1, wide, (int)Temporary::kNameSize);
  if (n > 0) DeleteFileW(wide);
}

bool IsWriteFailure(int error) { return error == ENOSPC || error == EFBIG || error == EIO; }

// ============================================================ the guards

namespace {

// Held by the records' changes and, for good, by the cleanup: the process
// ends before anything changes them again.
SRWLOCK guardLock = SRWLOCK_INIT;
void (*removeTemporaries)() = nullptr;
HANDLE mainThread = nullptr;  // the thread that writes the outputs
UINT consoleOutputPage = 0;  // the console's code page before ours, 0 when unchanged

void RestoreConsole() {
  if (consoleOutputPage) SetConsoleOutputCP(consoleOutputPage);
}

// Removes the temporary files. A console event comes on a thread of its
// own: the writing thread stops first (outside any change of the records),
// so that nothing writes or creates a file while they go. A fault or
// abort() comes in the writing thread itself, which may be inside a change
// (a failed allocation): the records are taken as that change left them.
void RemoveTemporaries(bool fromOtherThread) {
  if (fromOtherThread) {
    AcquireSRWLockExclusive(&guardLock);
    if (mainThread) SuspendThread(mainThread);
  } else {
    TryAcquireSRWLockExclusive(&guardLock);
  }
  if (removeTemporaries) removeTemporaries();
  RestoreConsole();
}

// Ends the process as the event would have (STATUS_CONTROL_C_EXIT),
// without running anything else.
BOOL WINAPI ConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  RemoveTemporaries(true);
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  for (;;) Sleep(INFINITE);
}

// A fault (an access violation and the like) that nothing else handles:
// the process then ends as it would have.
LONG WINAPI Fault(EXCEPTION_POINTERS *) {
  RemoveTemporaries(false);
  return EXCEPTION_CONTINUE_SEARCH;
}

// abort() ends the process once this returns.
extern "C" void Aborted(int) { RemoveTemporaries(false); }

}  // namespace

GuardsHeld::GuardsHeld() { AcquireSRWLockExclusive(&guardLock); }

GuardsHeld::~GuardsHeld() { ReleaseSRWLockExclusive(&guardLock); }

// Ctrl-C ignored at start (inherited from the parent) never reaches the
// handler: it stays ignored.
void GuardTemporaries(void (*removeAll)()) {
  removeTemporaries = removeAll;
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(ConsoleEvent, TRUE);
  SetUnhandledExceptionFilter(Fault);
  signal(SIGABRT, Aborted);
}

// ============================================================ the process

namespace {

// Where a standard file is not open, the null device stands for it.
void ReopenIfClosed(std::FILE *stream, int fd, const char *mode) {
  if (_get_osfhandle(fd) >= 0) return;
  if (!_wfreopen(L"NUL", Widen(mode).c_str(), stream)) return;
  if (_fileno(stream) != fd) _dup2(_fileno(stream), fd);
}

// UTF-8 on the console, so that the names korvan prints (UTF-8) read as
// they are; the user's code page comes back at the end.
void Utf8Console() {
  if (!GetConsoleWindow() || GetConsoleOutputCP() == CP_UTF8) return;
  consoleOutputPage = GetConsoleOutputCP();
  if (SetConsoleOutputCP(CP_UTF8))
    atexit(RestoreConsole);
  else
    consoleOutputPage = 0;
}

}  // namespace

void ReopenStandardFiles() {
  ReopenIfClosed(stdin, 0, "rb");
  ReopenIfClosed(stdout, 1, "wb");
  ReopenIfClosed(stderr, 2, "wb");
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  Utf8Console();
}

void ProtocolStdio() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

size_t ReadInput(char *to, size_t n) {
  const int got = _read(0, to, (unsigned)std::min<size_t>(n, 1u << 30));
  return got > 0 ? (size_t)got : 0;
}

bool WriteOutput(const char *bytes, size_t n) {
  size_t done = 0;
  while (done < n) {
    const int put = _write(1, bytes + done, (unsigned)std::min<size_t>(n - done, 1u << 30));
    if (put <= 0) return false;
    done += (size_t)put;
  }
  return true;
}

// A pipe tells what it holds (a broken one: its end is there; one that
// cannot tell, as Wine's pipes of the host, is taken for empty); a console
// is signalled when a key waits; a file is always ready.
bool InputWaiting() {
  const HANDLE in = (HANDLE)_get_osfhandle(0);
  switch (GetFileType(in)) {
    case FILE_TYPE_PIPE: {
      DWORD available = 0;
      if (!PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) return GetLastError() == ERROR_BROKEN_PIPE;
      return available > 0;
    }
    case FILE_TYPE_CHAR: return WaitForSingleObject(in, 0) == WAIT_OBJECT_0;
    default: return true;
  }
}

long long ModificationStamp(const char *path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return -1;
  const long long size = (long long)(((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow);
  return TimeOf(data.ftLastWriteTime) * 100 + size;  // in nanoseconds, as on POSIX
}

// The wide command line, split as the C library splits it, in UTF-8; argv
// (in the narrow code page) where it cannot be read.
Arguments::Arguments(int argc, char **argv) {
  int n = 0;
  wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide && n == argc) {
    for (int i = 0; i < n; ++i) texts_.push_back(Narrow(wide[i], (int)wcslen(wide[i])));
  } else {
    texts_.assign(argv, argv + argc);
  }
  if (wide) LocalFree(wide);
  for (std::string &t : texts_) pointers_.push_back(&t[0]);
  pointers_.push_back(nullptr);
}

// In the user's temporary directory (the C library's tmpfile may try the
// root of the drive, where a user may not write), deleted when closed.
std::FILE *OpenScratchFile() {
  wchar_t dir[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  if (n == 0 || n > MAX_PATH) return nullptr;
  std::string name = Narrow(dir, (int)n) + "korvan-XXXXXX";
  HANDLE h = CreateUnique(&name[0], FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, FILE_FLAG_DELETE_ON_CLOSE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrno();
    return nullptr;
  }
  return StreamOf(h, _O_RDWR, "w+b");
}

}  // namespace platform
