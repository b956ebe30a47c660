// The parts of the Windows platform layer that no run of korvan.exe shows:
// the scratch file (a temporary file in the user's temporary directory,
// gone when closed), and the guards on abort() and a fault, in a child
// process of this program. Run under Wine by .ci/run; prints "N passed,
// N failed".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"

namespace {

int passed = 0, failed = 0;

void Check(const char *what, bool ok) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  ++(ok ? passed : failed);
}

// How many scratch files stand in the temporary directory.
int ScratchFiles() {
  wchar_t dir[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH + 1, dir)) return -1;
  const std::wstring pattern = std::wstring(dir) + L"korvan-??????";
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do ++n;
  while (FindNextFileW(h, &found));
  FindClose(h);
  return n;
}

void ScratchFile() {
  const int before = ScratchFiles();
  std::FILE *a = platform::OpenScratchFile();
  std::FILE *b = platform::OpenScratchFile();
  Check("scratch file: two open at once", a && b && a != b);
  if (!a || !b) return;
  Check("scratch file: in the temporary directory while open", ScratchFiles() == before + 2);
  static const char kText[] = "line 1\nline 2\n\x1a\r\n";
  const size_t n = sizeof kText - 1;
  const bool written = std::fwrite(kText, 1, n, a) == n && std::fflush(a) == 0;
  std::rewind(a);
  char back[sizeof kText] = {};
  const bool read = std::fread(back, 1, n, a) == n;
  Check("scratch file: reads back what was written, byte for byte", written && read && !std::memcmp(back, kText, n));
  std::fclose(a);
  std::fclose(b);
  Check("scratch file: gone when closed", ScratchFiles() == before);
}

// ------------------------------------------------------------ guards

const char kProbe[] = ".probe.korvan-XXXXXX";
platform::Temporary probe;

void RemoveProbe() {
  if (probe.live) platform::RemoveTemporaryNow(probe);
}

// The child: a temporary file being written, then the end `how` asks for.
int Child(const char *how) {
  std::memcpy(probe.name, kProbe, sizeof kProbe);
  std::FILE *f = platform::CreateTemporary(probe, nullptr, nullptr);
  if (!f || std::fputs("bytes", f) < 0 || std::fflush(f)) return 2;
  platform::GuardTemporaries(RemoveProbe);
  if (!std::strcmp(how, "abort")) std::abort();
  if (!std::strcmp(how, "fault")) {
    SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no dialog on Windows: the status alone
    volatile int *volatile nowhere = nullptr;
    *nowhere = 1;
  }
  TerminateProcess(GetCurrentProcess(), 9);  // killed from outside: nothing removes it
  return 2;
}

// How many probes stand in the current directory (removing them).
int Probes() {
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW(L".probe.korvan-*", &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int n = 0;
  do {
    ++n;
    DeleteFileW(found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return n;
}

// Runs this program as the child of `how`; its exit status.
DWORD RunChild(const wchar_t *how) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = std::wstring(L"\"") + self + L"\" " + how;
  // Its console output (a crash report of Wine's debugger) goes nowhere.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                 OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = si.hStdOutput = si.hStdError = nul;
  PROCESS_INFORMATION pi;
  const BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(nul);
  if (!started) return ~0u;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD status = ~0u;
  GetExitCodeProcess(pi.hProcess, &status);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return status;
}

void Guards() {
  Probes();
  const DWORD killed = RunChild(L"kill");
  Check("guards: a killed child leaves its temporary file (nothing removes it)", killed == 9 && Probes() == 1);
  const DWORD aborted = RunChild(L"abort");
  Check("guards: abort() removes the temporary file, the status is abort()'s", aborted == 3 && Probes() == 0);
  const DWORD faulted = RunChild(L"fault");
  Check("guards: a fault removes the temporary file, the status is the fault's",
        faulted == (DWORD)EXCEPTION_ACCESS_VIOLATION && Probes() == 0);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2) return Child(argv[1]);
  ScratchFile();
  Guards();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed || !passed ? 1 : 0;
}
