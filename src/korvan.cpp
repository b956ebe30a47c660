// Command line and pass driver.
#include "korvan.h"

#include <cstdio>
#include <cstring>

#include "directives.h"
#include "io.h"
#include "loose.h"
#include "parser.h"
#include "tables.h"
#include "z80.h"

char sourcefilename[1024], destfilename[1024], listfilename[1024], expfilename[1024], symfilename[1024];
int labellisting = 0, listfile = 1, symfile = 0;
CStringList *dirlstp = nullptr;
char *huidigzoekpad = nullptr;
int pass = 0;

namespace {

char currentDirectory[kPathSize];
const size_t kNameLimit = sizeof(sourcefilename) - 1;

const char *const kUsage[] = {
    "Syntax:  KORVAN [options] SourceFile [TargetFile [ListFile [ExportFile]]]\n",
    "\nOptions:\n",
    "  -l        Label Table in listing\n",
    "  -s        Generate .SYM symbol file\n",
    "  -q        No listing\n",
    "  -i<path>  Includepath\n",
};

// Refuses a name that does not fit its buffer instead of cutting it.
void CopyName(char *dst, const char *src) {
  if (strlen(src) > kNameLimit) {
    printf("File name too long: %s\n", src);
    ExitAssembler(1);
  }
  strcpy(dst, src);
}

void AddIncludeDirectory(const char *dir) {
  if (strlen(dir) >= (size_t)kPathSize) {
    printf("Include path too long: %s\n", dir);
    ExitAssembler(1);
  }
  dirlstp = new CStringList(dir, dirlstp);
}

// Reads consecutive option arguments from argv[i]; returns where it stopped.
const char *getOptions(char **argv, int &i, int argc) {
  while (i < argc && argv[i][0] == '-') {
    const char *o = argv[i++] + 1;
    if (!*o) printf("Unknown option: \n");
    for (; *o; ++o) {
      const char c = (*o >= 'A' && *o <= 'Z') ? (char)(*o - 'A' + 'a') : *o;
      if (c == 'l') {
        labellisting = 1;
      } else if (c == 'q') {
        listfile = 0;
      } else if (c == 's') {
        symfile = 1;
      } else if (c == 'i') {
        AddIncludeDirectory(o + 1);
        break;
      } else {
        printf("Unknown option: %c\n", *o);
      }
    }
  }
  return i < argc ? argv[i] : nullptr;
}

// SourceFile with its extension replaced: cut at the first "." of the file
// name part, so directories with dots in them are left alone.
void DeriveName(char *dst, const char *extension) {
  const char *slash = strrchr(sourcefilename, '/');
  const char *namePart = slash ? slash + 1 : sourcefilename;
  const char *dot = strchr(namePart, '.');
  const size_t keep = dot ? (size_t)(dot - sourcefilename) : strlen(sourcefilename);
  if (keep + strlen(extension) > kNameLimit) {
    printf("File name too long: %s\n", sourcefilename);
    ExitAssembler(1);
  }
  memcpy(dst, sourcefilename, keep);
  strcpy(dst + keep, extension);
}

// The outputs named on the command line are refused before anything is
// written when they would be the source or each other (the listing is open
// by now, the image not yet). A source named like its own image (x.bin, as in
// "korvan prog.bin prog.asm" with the names swapped) is an image given as
// source: its target may well be the real source.
[[noreturn]] void RefuseName(const char *format, const char *name) {
  static char clash[kNameLimit + 80];
  snprintf(clash, sizeof clash, format, name);
  RefuseOutput(clash);
}

void CheckOutputNames(bool destGiven) {
  CheckOutputName("image", destfilename);
  if (symfile) CheckOutputName("symbol file", symfilename);
  if (symfile && SameOutput(symfilename, destfilename))
    RefuseName("Output file is used twice: symbol file %s is also the image", symfilename);
  char own[sizeof(destfilename)];
  DeriveName(own, ".bin");
  if (destGiven && !strcmp(own, sourcefilename)) RefuseName("Source file is named like an image: %s", sourcefilename);
}

int DigitsFor(uint32_t n) {
  int w = 1;
  for (uint32_t limit = 9; w < 7 && n > limit; limit = limit * 10 + 9) ++w;
  return w;
}

}  // namespace

void InitPass(int p) {
  reglenwidth = DigitsFor(maxlin);
  ModuleName = nullptr;
  vorlabp = const_cast<char *>("_");
  macrolabp = nullptr;
  listmacro = 0;
  pass = p;
  AddressOfMAP = 0;
  CurAddress = 0;
  IsRunning = 1;
  CurrentLocalLine = 0;
  CurrentGlobalLine = 0;
  eadres = 0;
  epadres = 0;
  macronummer = 0;
  lijst = 0;
  comlin = 0;
  ModuleList = nullptr;
  StructureTable.init();
  MacroTable.init();
  DefineTable.init();
  MacroDefineTable.init();
}

int KorvanMain(int argc, char *argv[]) {
  ReopenStandardFiles();
  GuardOutputs();
  printf("Korvan Z80 Cross Assembler  Version 0.02\n\n");
  sourcefilename[0] = destfilename[0] = listfilename[0] = expfilename[0] = 0;
  if (argc == 1) {
    for (const char *piece : kUsage) fputs(piece, stdout);
    ExitAssembler(1);
  }
  GetCurrentDirectory(kPathSize, currentDirectory);
  huidigzoekpad = currentDirectory;

  char *const names[4] = {sourcefilename, destfilename, listfilename, expfilename};
  int i = 1;
  for (char *name : names) {
    const char *arg = getOptions(argv, i, argc);
    if (!arg) break;
    CopyName(name, arg);
    ++i;
  }
  getOptions(argv, i, argc);

  if (!sourcefilename[0]) {
    printf("No inputfile\n");
    ExitAssembler(1);
  }
  const bool destGiven = destfilename[0] != 0;
  if (!destfilename[0]) DeriveName(destfilename, ".bin");
  if (!listfilename[0]) DeriveName(listfilename, ".lst");
  strcpy(symfilename, expfilename);
  if (!expfilename[0]) DeriveName(expfilename, ".exp");
  if (!symfilename[0]) DeriveName(symfilename, ".sym");

  printf("Assembling file:  %s\n", sourcefilename);
  CheckSource(sourcefilename);
  Initpi();

  InitPass(1);
  OpenList();
  CheckOutputNames(destGiven);
  OpenFile(sourcefilename);

  InitPass(2);
  OpenDest();
  OpenFile(sourcefilename);
  WarnOpenComment();

  if (labellisting) LabelTable.dump();
  Close();
  EndDest();
  if (symfile) LabelTable.dumpsym();

  printf("Errors: %d\tWarnings: %d\tLines: %lu\n", ErrorCount, WarningCount, (unsigned long)CurrentGlobalLine);
  fflush(stdout);
  if (ErrorCount) {
    if (PathExists(destfilename) && DeleteImage(destfilename)) printf("Error deleting file: %s\n", destfilename);
  } else if (!WarningCount) {
    printf("Sussesfully compiling!\n\n");
  }
  fflush(stdout);
  return ErrorCount ? 1 : 0;
}

#ifndef KORVAN_NO_MAIN
int main(int argc, char *argv[]) { return KorvanMain(argc, argv); }
#endif
