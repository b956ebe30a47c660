// Directory and path helpers of the include search; the files a run reads
// and the output files it writes.
#ifndef KORVAN_LOOSE_H
#define KORVAN_LOOSE_H

#include <cstdio>
#include <string>
#include <vector>

static const int kPathSize = 512;
// A file name as given on the command line or to a directive, and the other
// names the command line gives (defines, the tape name).
static const size_t kFileNameSize = 1024;

// Builds directory + "/" + name into buffer (kPathSize); false when the
// path does not fit or no readable file is there.
int SearchPath(const char *directory, const char *name, const char *extension, int bufferSize, char *buffer, char **lastComponent);
void GetCurrentDirectory(int bufferSize, char *buffer);
int FileExists(const char *path);
// True when something other than a regular file stands at path.
bool IsSpecialFile(const char *path);
// True when path names a directory, a pipe, a socket or a block device:
// nothing a source can be read from (opening a pipe would wait for ever).
// Character devices such as /dev/null may serve as sources.
bool IsUnreadableSource(const char *path);
// Deletes the binary image `path`; something that is not a regular file (a
// device such as /dev/null named as target) is left alone. 0 on success.
int DeleteImage(const char *path);
// True when anything (also a dangling link) stands at path.
bool PathExists(const char *path);

// The files read by this run (sources, includes, binary includes), each path
// once, in the order first read. Paths are as opened (through the include
// search), so they name the file from the working directory. NoteInputFile
// returns the kept copy of path, which lives for the whole run. The first
// file noted is the source; `binary` marks an INCBIN file. Each is also known
// by its identity, so that no output can be one of them.
const char *NoteInputFile(const char *path, bool binary = false);
int InputFileCount();
const char *InputFilePath(int index);

// --- Output files, through the run's output sink ---
// OutputClash: why `name` may not be opened as an output of `role`, as
// "Output file is ...", or nullptr. It may not be an input, nor an output
// of another role open or written before, except a symbol file over the
// export file (an output of the same role is the one it follows, as OUTPUT
// files). The text lives until the next call.
const char *OutputClash(const char *role, const char *name);
// Whether two names would be one output file (devices never are).
bool SameOutput(const char *a, const char *b);
// The open output that the input file at `path` would be, as for
// OutputClash, or nullptr.
const char *OpenOutputAt(const char *path);
// Opens an output; with `keep`, it starts as a copy of the existing file.
// nullptr when it cannot be created.
FILE *OpenOutput(const char *role, const char *name, bool keep);
// Completes `f` with every write checked and keeps it for CommitOutputs,
// the old file staying until then; false on any failure (then it is
// dropped).
bool FinishOutput(FILE *f);
// Puts the finished outputs (only those of the `roles` given, all when
// none) in place of their old files and drops the rest; the name of one
// that could not be put in place, or nullptr (the text lives until the
// next call).
const char *CommitOutputs(const std::vector<std::string> &roles);
// What a failed run commits: the listing, which holds its messages, and
// the symbol file, which is written also when errors occurred.
const std::vector<std::string> &FailedRunOutputs();
// A file for the run's own use, read and written, gone when closed; null
// when none can be made.
FILE *OpenScratch();
// Drops `f` unfinished; an old file stays.
void DiscardOutput(FILE *f);
// Discards every output, open or finished (a refused run).
void DiscardOutputs();

#endif
