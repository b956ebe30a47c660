// Command line and pass driver.
#ifndef KORVAN_KORVAN_H
#define KORVAN_KORVAN_H

class CStringList;

extern char sourcefilename[1024], destfilename[1024], listfilename[1024], expfilename[1024], symfilename[1024];
extern int labellisting, listfile, symfile;
extern CStringList *dirlstp;
extern char *huidigzoekpad;
extern int pass;
// Options beyond the classic four: -M, --tap, --sna, --hex, --tap-name,
// --entry, --sna-sp, --tap-loader, --cycles, -D (in the order given, each
// "NAME" or "NAME=TEXT"). Empty names and null expressions when not given.
extern char depfilename[1024], tapfilename[1024], snafilename[1024], hexfilename[1024], tapname[1024];
extern const char *entryexpression, *snaspexpression;
extern int taploader, cyclelisting;
extern CStringList *cmdlinedefines;

void InitPass(int p);
int KorvanMain(int argc, char *argv[]);

#endif
