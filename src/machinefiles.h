// Machine files: the bytes of a file that a machine or its tools load,
// built from the code at its load addresses. Pure functions; the checks of
// addresses and values, the messages and the writing stay with the caller.
#ifndef KORVAN_MACHINEFILES_H
#define KORVAN_MACHINEFILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace machine {

using Bytes = std::vector<unsigned char>;

// One block of memory from the lowest load address to the highest: gaps
// are zero, and bytes loaded twice at an address keep the later ones.
struct Image {
  uint32_t load;
  Bytes bytes;
};

// ---- ZX Spectrum
// A TZX file (version 1.20) of the blocks of a TAP file, each as a
// standard-speed block (ID 10h) with the ROM's pause after it: the
// signature, then the blocks of each part of the TAP file in turn.
Bytes TzxSignature();
void AppendTzxBlocks(Bytes &tzx, const Bytes &tap);
// A +3DOS file: the 128-byte header of a CODE file, then the image.
Bytes Plus3dos(const Image &image);
// A 48K .z80 snapshot (version 3) of the machine a 48K SNA file starts:
// its registers and RAM, after the RETN that pops the PC the SNA keeps on
// the stack (so `pc` is the SNA's stored PC).
Bytes Z80FromSna(const Bytes &sna, uint32_t pc);

// ---- Amstrad CPC
// A CDT tape: per 2 KiB of the image a header record and a data record,
// as the firmware writes them at its default speed. `name` is cut to 16
// characters and upper-cased.
Bytes CpcTape(const Image &image, const std::string &name, uint32_t entry);
// An AMSDOS file: the 128-byte header of a binary file, then the image;
// the header names the file by `fileName` (any directory is dropped).
Bytes Amsdos(const Image &image, uint32_t entry, const std::string &fileName);

// ---- MSX
// A BLOAD file: FEh, start, end (inclusive), execution address, the bytes.
Bytes MsxBload(const Image &image, uint32_t entry);

// ---- Motorola S-records
// Written piece by piece: an S0 header with `header`, data records of up to
// 16 bytes with the shortest address that holds `highest` (S1, S2 or S3),
// then the count of data records (S5/S6) and, with an entry, the end record.
class SRecordWriter {
 public:
  SRecordWriter(uint64_t highest, const std::string &header, std::string &out);
  // Bytes of one run; a run given in parts is cut where each part ends, so
  // every part but its last holds a multiple of 16 bytes.
  void Data(uint32_t address, const unsigned char *data, size_t n);
  void End(bool withEntry, uint32_t entry);

 private:
  size_t addressBytes_;
  size_t records_ = 0;
  std::string &out_;
};

}  // namespace machine

#endif
