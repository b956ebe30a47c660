// Directive table and directive handlers.
#ifndef KORVAN_DIRECTIVES_H
#define KORVAN_DIRECTIVES_H

#include <cstdint>

class CStringList;

extern uint32_t AddressOfMAP;
extern CStringList *ModuleList;
extern int phaseflag;

void InsertDirectives();

#endif
