// Directory and path helpers of the include search.
#ifndef KORVAN_LOOSE_H
#define KORVAN_LOOSE_H

static const int kPathSize = 512;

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

// The files read by this run (sources, includes, binary includes), each path
// once, in the order first read. Paths are as opened (through the include
// search), so they name the file from the working directory. NoteInputFile
// returns the kept copy of path, which lives for the whole run.
const char *NoteInputFile(const char *path);
int InputFileCount();
const char *InputFilePath(int index);

#endif
