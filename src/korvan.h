// Command line and pass driver.
#ifndef KORVAN_KORVAN_H
#define KORVAN_KORVAN_H

#include "loose.h"

class CStringList;

extern char sourcefilename[kFileNameSize], destfilename[kFileNameSize], listfilename[kFileNameSize], expfilename[kFileNameSize], symfilename[kFileNameSize];
extern int labellisting, listfile, symfile;
extern CStringList *dirlstp;
extern char *huidigzoekpad;
extern int pass;
// Options beyond the classic four: -M, --tap, --sna, --hex, --tap-name,
// --entry, --sna-sp, --tap-loader, --cycles, -D (in the order given, each
// "NAME" or "NAME=TEXT"). Empty names and null expressions when not given.
extern char depfilename[kFileNameSize], tapfilename[kFileNameSize], snafilename[kFileNameSize], hexfilename[kFileNameSize], tapname[kFileNameSize];
// The machine files beyond TAP, SNA and HEX: --tzx, --cdt, --amsdos,
// --plus3dos, --msx, --z80, --srec.
extern char tzxfilename[kFileNameSize], cdtfilename[kFileNameSize], amsdosfilename[kFileNameSize], plus3dosfilename[kFileNameSize], msxfilename[kFileNameSize], z80filename[kFileNameSize], srecfilename[kFileNameSize];
extern const char *entryexpression, *snaspexpression;
// The name the stack pointer's option was given by (--stack or --sna-sp), for messages.
extern const char *stackoption;
extern int taploader, cyclelisting;
extern CStringList *cmdlinedefines;

void InitPass(int p);
int KorvanMain(int argc, char *argv[]);

#endif
