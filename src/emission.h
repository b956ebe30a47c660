// Code emission, the image and the other output files, the export file.
#ifndef KORVAN_EMISSION_H
#define KORVAN_EMISSION_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

void emit(int value);
void EmitByte(int value);
void EmitBytes(const int *list);
// EmitBytes for a list of `count` values whose length is known (no -1 end
// needed).
void EmitByteList(const int *list, int count);
void EmitWords(const int *list);
void EmitBlock(uint32_t value, uint32_t count);
// -Waddress-wrap, at the end of a statement: its bytes ran past FFFFh.
void WarnAddressWrap();
void WriteDest();
void OpenDest(int mode = 0);
void NewDest(const char *newfilename, int mode = 0);
// OUTPUT in pass 1: the name is checked at once and again by
// CheckPlannedImages when pass 1 has read every input, so that a refused
// name ends the run before anything is written.
void PlanImage(const char *name);
void CheckPlannedImages();
void SeekDest(long offset, int whence);
void CloseDest();
// The image being written is dropped, the listing finished, and it alone
// is committed.
void CommitListingAlone();
// A failed run: the image being written is dropped, the listing (complete
// up to the message that ended the run) is the only output committed, and
// once the image was opened in pass 2 its name is left without a file.
void FailOutputs();
// End of the run, in this order: Close flushes and pads the image and
// completes the export file and the listing; then EndDest completes the
// image, or after errors removes it unwritten. A write failure of an output
// completed after it (symbol file, whole outputs) deletes it again.
void Close();
void EndDest();
void BinIncFile(const char *fname, int offset, int length);
// Load addresses of the emitted bytes, kept in pass 2 when a tape, snapshot
// or HEX file is wanted. A byte loads at CurAddress + loaddelta: 0 except in
// a PHASE block, whose bytes load where they stand in the sequence.


// --- Output files ---
// Ends the run with the reason when `name` may not be written as an output
// of kind `role` (it is an input or another output).
void CheckOutputName(const char *role, const char *name);
// Opens an output file of kind `role` ("symbol file") through the safe
// writer of loose, or ends the run with the reason.
FILE *OpenOutputFile(const char *role, const char *name, bool keep = false);
// Completes it (every write checked); a failure is fatal.
void CloseOutputFile(FILE *f, const char *name);


// --- Whole output files ---
// Writes a complete output file built in memory (dependency rules, tape,
// snapshot and HEX files). `role` names the kind of file in messages
// ("dependency file"). A failure to create or write it is fatal.
void WriteOutputFile(const char *role, const char *name, const void *data, size_t size);

// --- Export ---
void WriteExp(const char *name, uint32_t value);
void WriteSymLine(FILE *f, const char *name, uint32_t value);


// Room for `n` (> 0) bytes emitted from `at` on, for the machine files;
// the caller fills it before the next load.
unsigned char *LoadSpace(uint32_t at, uint32_t n);
// Hands the last load on to the machine files' memory, HEX stream and
// load runs.
void FlushLoads();

#endif
