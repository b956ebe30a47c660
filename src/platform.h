// What differs between the systems korvan runs on: file identity, files
// read and written, temporary files and their atomic replace, links and
// special files, the process guards (signals, console control events), the
// command line and the standard files. Paths are UTF-8 throughout; the
// Windows half converts them at its calls. The build compiles one half:
// platform_posix.cpp or platform_windows.cpp.
#ifndef KORVAN_PLATFORM_H
#define KORVAN_PLATFORM_H

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"

namespace platform {

// ------------------------------------------------------------ paths

// '/' everywhere, '\\' too on Windows.
bool IsSeparator(char c);
// The last separator in `path`, or null.
const char *LastSeparator(const char *path);
// The part after the last separator.
const char *BaseName(const char *path);
// A path that does not start from the current directory: "/x", and on
// Windows "C:\x", "C:/x", "\x" and "\\server\share".
bool IsAbsolute(const char *path);
// How many leading characters name a drive ("C:" on Windows), which make
// reads without escapes; 0 elsewhere.
size_t DriveLength(const char *path);
// The name of the null device, for outputs dropped unread.
extern const char kNullDevice[];

// ------------------------------------------------------------ files read

// What stands at a path (links followed): the kinds a source, a target and
// an output are told apart by.
enum class Kind { kMissing, kRegular, kCharacterDevice, kDirectory, kPipe, kSocket, kOther };
Kind KindOf(const char *path);
// Whether anything stands at `path`, a dangling link too.
bool Exists(const char *path);
// Whether `path` can be opened for reading, without waiting for the writer
// of a pipe.
bool CanOpenForReading(const char *path);
// The identity of the regular file at `path` (unknown for anything else):
// device and inode with the change time on POSIX, the volume serial
// number and file index with the creation time on Windows.
korvan::FileIdentity IdentityOf(const char *path);
// The file at `path`, read front to back; null when it cannot be opened
// (errno says why).
std::unique_ptr<korvan::SourceStream> OpenForReading(const char *path);
// fopen with a UTF-8 name.
std::FILE *OpenFile(const char *path, const char *mode);
// What tells two names of one output apart from two outputs: the identity
// of an existing regular file, or, for a name where nothing stands yet, the
// identity of its directory and the last component (`base`, empty for an
// existing file).
struct FileKey {
  korvan::FileIdentity id;
  std::string base;
  bool operator==(const FileKey &o) const { return id == o.id && base == o.base; }
};
// False for something that is neither a regular file nor a missing name in
// an existing directory (a device may serve any number of outputs).
bool KeyOf(const char *path, FileKey &key);
// The name a symbolic link finally stands for, also where nothing stands
// yet (a dangling link); any other path as given.
std::string Resolved(const char *path);
// A name that is written in place, never through a temporary file:
// /dev/... and /proc/... on POSIX, NUL, CON and \\.\... on Windows.
bool IsDeviceName(const char *path);
// Whether the user may write the existing file at `path`.
bool MayWrite(const char *path);

// ------------------------------------------------------------ files written

// A temporary file of an output, from its creation to its removal or
// rename. `live` is set while `name` names a file that the process guards
// must remove; `handle` is the system's handle of the open file on
// Windows, which the guards close before they remove it (-1 once closed).
struct Temporary {
  static const size_t kNameSize = 1100;  // a 1023-character name and the suffix
  volatile std::sig_atomic_t live = 0;
  std::intptr_t handle = -1;
  char name[kNameSize];
};
// Creates the temporary file `temp.name` (a name ending in "XXXXXX",
// replaced by a unique suffix), hidden, with the permissions of the file
// at `like` (null: those of a new file), holding a copy of the file at
// `copyFrom` (null: empty); open for writing. Null on failure, errno saying
// why, nothing left on the disk.
std::FILE *CreateTemporary(Temporary &temp, const char *like, const char *copyFrom);
// Closes the FILE of the temporary file (from CreateTemporary); false when
// a write failed.
bool CloseTemporary(Temporary &temp, std::FILE *f);
// Removes the temporary file (its FILE closed before) and forgets it.
void RemoveTemporary(Temporary &temp);
// Puts the temporary file (closed) in place of `target` in one step, so
// that the name holds the old file or the new one at every instant; on
// failure the temporary file is removed.
bool ReplaceWithTemporary(Temporary &temp, const char *target);
// Removes a file; 0 on success.
int RemoveFile(const char *path);

// The process guards: every signal whose default action ends the process
// (SIGKILL and SIGSTOP aside), or on Windows Ctrl-C, Ctrl-Break and the
// closing console, first calls `removeAll` and then ends the process as it
// would have. `removeAll` removes the live temporaries with
// RemoveFileNow. Signals and events ignored at start stay so; SIGXFSZ is
// ignored, so that a write beyond the file size limit fails and is
// reported.
void GuardTemporaries(void (*removeAll)());
// Removes a live temporary file from within `removeAll`; on Windows, where
// an open file stays until it is closed, it is closed first.
void RemoveTemporaryNow(Temporary &temp);
// Holds the guards off for its life: the records `removeAll` reads are
// changed only while one is held.
class GuardsHeld {
 public:
  GuardsHeld();
  ~GuardsHeld();
  GuardsHeld(const GuardsHeld &) = delete;
  GuardsHeld &operator=(const GuardsHeld &) = delete;

 private:
  alignas(8) unsigned char saved_[128];  // the signal mask held (POSIX)
};

// Whether a failed open or write means the disk has no room (or the file
// grew beyond its limit, or the device failed): a write error.
bool IsWriteFailure(int error);

// ------------------------------------------------------------ the process

// Reopens stdin, stdout and stderr on the null device where they are
// closed, so that no output file takes their place; puts stdout and stderr
// in binary mode (the console gets the same bytes on every system).
void ReopenStandardFiles();
// A protocol on stdin and stdout (the language server): binary mode on
// Windows; on POSIX SIGPIPE ignored, so that a client gone mid-write is an
// end of input, not a death.
void ProtocolStdio();
// Reads what stdin has (blocking for the first bytes): the count, 0 at the
// end or on an error.
size_t ReadInput(char *to, size_t n);
// Writes all of it to stdout; false when the reader is gone.
bool WriteOutput(const char *bytes, size_t n);
// Whether stdin has more bytes (or its end) ready now.
bool InputWaiting();
// What changes when the regular file at `path` does (its modification time
// and size), or -1 when no regular file is there.
long long ModificationStamp(const char *path);
// The command-line arguments in UTF-8 (on Windows read again from the wide
// command line), kept for the life of the object.
class Arguments {
 public:
  Arguments(int argc, char **argv);
  Arguments(const Arguments &) = delete;
  Arguments &operator=(const Arguments &) = delete;
  int count() const { return (int)pointers_.size() - 1; }
  char **values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char *> pointers_;  // into texts_, null at the end
};
// An anonymous temporary file for reading and writing, gone when closed
// (or when the process ends); null on failure.
std::FILE *OpenScratchFile();

}  // namespace platform

#endif
