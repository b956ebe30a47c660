// Directory and path helpers of the include search.
#include "loose.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>

// Builds and probes file paths, and keeps a list of the files read. SearchPath joins directory and
// name, then has FileExists try to open the result. The special-file tests ask only for the file's
// type, so they open nothing. The list behind InputFiles only grows, which keeps returned pointers
// valid.
void GetCurrentDirectory(int bufferSize, char *buffer) {
  if (bufferSize > 0) buffer[0] = 0;
}

int FileExists(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return 0;
  fclose(f);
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
    // A directory of 511 characters still has room for the slash, at index 511; the next length
    // test then refuses the path.
    if (buffer[len - 1] != '/') buffer[len++] = '/';
  }
  size_t nlen = strlen(name);
  // The closing NUL needs a byte: after "inc/" a name of 507 characters fits, one of 508 does not.
  if (len + nlen >= (size_t)kPathSize) {
    buffer[0] = 0;
    return 0;
  }
  memcpy(buffer + len, name, nlen + 1);
  // Set before the file is tested, so it is valid even when no file is found.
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

namespace {

// A few dozen files at most: a linear search per opened file is enough. A
// deque keeps each path where it is, so that its text can be pointed at.
std::deque<std::string> &InputFiles() {
  static std::deque<std::string> files;
  return files;
}

}  // namespace

const char *NoteInputFile(const char *path) {
  std::deque<std::string> &files = InputFiles();
  // Paths are compared as text: "a.asm" and "./a.asm" get separate entries.
  for (const std::string &f : files)
    if (f == path) return f.c_str();
  files.emplace_back(path);
  return files.back().c_str();
}

int InputFileCount() { return (int)InputFiles().size(); }

// The index must be below InputFileCount(); it is not checked here.
const char *InputFilePath(int index) { return InputFiles()[(size_t)index].c_str(); }
