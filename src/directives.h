// Directive table and directive handlers.
#ifndef KORVAN_DIRECTIVES_H
#define KORVAN_DIRECTIVES_H

#include <cstdint>

class CStringList;


void InsertDirectives();
// Writes value in decimal at p (a NUL after it); returns the number of
// characters written.
int _printdec(char *&p, uint32_t value);

#endif
