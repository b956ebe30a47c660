// The parts of the Windows platform layer that no run of korvan.exe shows:
// the scratch file (a temporary file in the user's temporary directory,
// gone when closed). Run under Wine by .ci/run; prints "N passed, N failed".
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

}  // namespace

int main() {
  ScratchFile();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed || !passed ? 1 : 0;
}
