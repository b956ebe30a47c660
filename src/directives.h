// Directive table and directive handlers.
#ifndef KORVAN_DIRECTIVES_H
#define KORVAN_DIRECTIVES_H

#include <cstdint>

class CStringList;

extern uint32_t AddressOfMAP;
extern CStringList *ModuleList;
extern int phaseflag;

void InsertDirectives();
// Writes value in decimal at p (a NUL after it); returns the number of
// characters written.
int _printdec(char *&p, uint32_t value);

#endif
