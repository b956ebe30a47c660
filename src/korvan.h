// Command line and pass driver.
#ifndef KORVAN_KORVAN_H
#define KORVAN_KORVAN_H

#include "loose.h"

class CStringList;


void InitPass(int p);
int KorvanMain(int argc, char *argv[]);

#endif
