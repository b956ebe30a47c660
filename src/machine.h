// The machine files of a run: built after pass 2 from the load runs.
#ifndef KORVAN_MACHINE_H
#define KORVAN_MACHINE_H

#include <cstdint>


// The tape, snapshot and HEX files after pass 2: Prepare evaluates --entry
// and --sna-sp and builds them (reporting errors), Write writes them when
// the run had no errors.
void PrepareMachineFiles();
void WriteMachineFiles();
// A warning for each option of these files that this run gives no effect
// (the file it applies to is not written), before the first pass.
void WarnIdleOptions();
// Where the machine files need no load runs, pass 2 streams its bytes to
// them: StreamHex writes the HEX records of bytes as they are loaded.
void StreamHex(uint32_t address, const unsigned char *data, uint32_t n);

#endif
