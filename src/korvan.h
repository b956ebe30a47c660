// Command line and pass driver.
#ifndef KORVAN_KORVAN_H
#define KORVAN_KORVAN_H

class CStringList;

extern char sourcefilename[1024], destfilename[1024], listfilename[1024], expfilename[1024], symfilename[1024];
extern int labellisting, listfile, symfile;
extern CStringList *dirlstp;
extern char *huidigzoekpad;
extern int pass;

void InitPass(int p);
int KorvanMain(int argc, char *argv[]);

#endif
