// Directory and path helpers of the include search.
#ifndef KORVAN_LOOSE_H
#define KORVAN_LOOSE_H

static const int kPathSize = 512;

// Builds directory + "/" + name into buffer (kPathSize); false when the
// path does not fit or no readable file is there.
int SearchPath(const char *directory, const char *name, const char *extension, int bufferSize, char *buffer, char **lastComponent);
void GetCurrentDirectory(int bufferSize, char *buffer);
int FileExists(const char *path);

#endif
