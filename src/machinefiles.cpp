// Machine files built from the code at its load addresses.
#include "machinefiles.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

namespace machine {

namespace {

void Put16(unsigned char *at, uint32_t v) {
  at[0] = (unsigned char)v;
  at[1] = (unsigned char)(v >> 8);
}

void Put24(unsigned char *at, uint32_t v) {
  Put16(at, v);
  at[2] = (unsigned char)(v >> 16);
}

void Append(Bytes &to, const unsigned char *from, size_t n) { to.insert(to.end(), from, from + n); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }

const char *BaseName(const std::string &path) { return platform::BaseName(path.c_str()); }

}  // namespace

// ================================================================ ZX Spectrum

namespace {

const unsigned char kTzxSignature[10] = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
const uint32_t kRomPause = 1000;  // ms after each block, as the ROM's SAVE leaves

}  // namespace

Bytes TzxSignature() { return Bytes(kTzxSignature, kTzxSignature + sizeof kTzxSignature); }

void AppendTzxBlocks(Bytes &tzx, const Bytes &tap) {
  for (size_t at = 0; at + 2 <= tap.size();) {
    const size_t n = std::min((size_t)(tap[at] | tap[at + 1] << 8), tap.size() - at - 2);
    unsigned char head[5] = {0x10};
    Put16(head + 1, kRomPause);
    Put16(head + 3, (uint32_t)n);
    Append(tzx, head, sizeof head);
    Append(tzx, tap.data() + at + 2, n);
    at += 2 + n;
  }
}

Bytes Plus3dos(const Image &image) {
  const size_t kHeader = 128;
  Bytes file(kHeader, 0);
  memcpy(file.data(), "PLUS3DOS\x1A\x01\x00", 11);
  const uint32_t total = (uint32_t)(kHeader + image.bytes.size());
  Put16(file.data() + 11, total);
  Put16(file.data() + 13, total >> 16);
  file[15] = 3;  // CODE
  Put16(file.data() + 16, (uint32_t)image.bytes.size());
  Put16(file.data() + 18, image.load);
  Put16(file.data() + 20, 32768);
  unsigned sum = 0;
  for (size_t i = 0; i < kHeader - 1; ++i) sum += file[i];
  file[kHeader - 1] = (unsigned char)sum;
  Append(file, image.bytes.data(), image.bytes.size());
  return file;
}

namespace {

// The SNA header: offsets of its registers.
enum SnaField : size_t {
  kSnaI = 0, kSnaHL2 = 1, kSnaDE2 = 3, kSnaBC2 = 5, kSnaAF2 = 7, kSnaHL = 9, kSnaDE = 11, kSnaBC = 13,
  kSnaIY = 15, kSnaIX = 17, kSnaIff2 = 19, kSnaR = 20, kSnaAF = 21, kSnaSP = 23, kSnaIM = 25, kSnaBorder = 26,
  kSnaHeader = 27
};

// .z80 header fields that are copied from a register pair of the SNA: the
// offset in the .z80 header, the offset in the SNA header, and whether the
// pair is stored as A then F (AF pairs in the SNA are F then A).
struct PairCopy {
  size_t z80, sna;
  bool highFirst;
};
const PairCopy kPairs[] = {
    {0, kSnaAF, true},    {2, kSnaBC, false},   {4, kSnaHL, false},   {13, kSnaDE, false},
    {15, kSnaBC2, false}, {17, kSnaDE2, false}, {19, kSnaHL2, false}, {21, kSnaAF2, true},
    {23, kSnaIY, false},  {25, kSnaIX, false},
};

const size_t kZ80Header = 86;  // 30 bytes, then 54 more with their length word
const unsigned kPageSize = 0x4000;
// 48K pages in the order written: page number, offset of its RAM from 4000h.
const struct {
  unsigned char page;
  uint32_t ram;
} kZ80Pages[] = {{4, 0x4000}, {5, 0x8000}, {8, 0x0000}};

// The format's run-length code: ED ED n b for n (up to 255) times b, for
// runs of five or more, and of two or more EDh; a byte right after a single
// EDh is kept literal so that it cannot read as a code.
Bytes CompressPage(const unsigned char *data, size_t n) {
  Bytes out;
  for (size_t i = 0; i < n;) {
    const unsigned char b = data[i];
    size_t run = 1;
    while (i + run < n && run < 255 && data[i + run] == b) ++run;
    if (run >= 5 || (b == 0xED && run >= 2)) {
      const unsigned char code[4] = {0xED, 0xED, (unsigned char)run, b};
      Append(out, code, sizeof code);
      i += run;
      continue;
    }
    out.push_back(b);
    ++i;
    if (b == 0xED && i < n) out.push_back(data[i++]);
  }
  return out;
}

}  // namespace

Bytes Z80FromSna(const Bytes &sna, uint32_t pc) {
  Bytes z80(kZ80Header, 0);
  unsigned char *const h = z80.data();
  const unsigned char *const s = sna.data();
  for (const PairCopy &p : kPairs) {
    h[p.z80] = s[p.sna + (p.highFirst ? 1 : 0)];
    h[p.z80 + 1] = s[p.sna + (p.highFirst ? 0 : 1)];
  }
  Put16(h + 8, (uint32_t)(s[kSnaSP] | s[kSnaSP + 1] << 8) + 2);  // after the RETN
  h[10] = s[kSnaI];
  h[11] = s[kSnaR] & 0x7F;
  h[12] = (unsigned char)((s[kSnaR] >> 7) | (s[kSnaBorder] & 7) << 1);
  h[27] = h[28] = (s[kSnaIff2] & 4) ? 1 : 0;
  h[29] = s[kSnaIM] & 3;
  Put16(h + 30, kZ80Header - 32);
  Put16(h + 32, pc);
  Put16(h + 55, 0x443F);  // T-state counter at 0: the quarter-frame count runs down from 443Fh
  h[57] = 3;
  h[61] = h[62] = 0xFF;  // 0000h-3FFFh is ROM
  for (const auto &page : kZ80Pages) {
    const unsigned char *const ram = s + kSnaHeader + page.ram;
    const Bytes packed = CompressPage(ram, kPageSize);
    const bool raw = packed.size() >= kPageSize;
    unsigned char head[3];
    Put16(head, raw ? 0xFFFF : (uint32_t)packed.size());
    head[2] = page.page;
    Append(z80, head, sizeof head);
    if (raw)
      Append(z80, ram, kPageSize);
    else
      Append(z80, packed.data(), packed.size());
  }
  return z80;
}

// ================================================================ Amstrad CPC

namespace {

const size_t kCpcBlock = 0x800;   // the firmware writes a file in blocks of 2 KiB
const size_t kCpcSegment = 256;  // each followed by its CRC
const size_t kCpcHeader = 64;
// The firmware's default speed (SPEED WRITE 0): a zero bit is two halves of
// 333 us, a one bit two halves of twice that; in T-states of 3.5 MHz.
const uint32_t kCpcZeroHalf = 1167, kCpcOneHalf = 2 * kCpcZeroHalf;
const uint32_t kCpcLeaderPulses = 2 * 2048;  // 2048 one bits
const unsigned char kCpcTrailer[4] = {0xFF, 0xFF, 0xFF, 0xFF};  // 32 one bits
const uint32_t kCpcPause = 2000;  // ms of silence after each record
enum : unsigned char { kCpcHeaderSync = 0x2C, kCpcDataSync = 0x16, kCpcBinary = 2 };

// CRC-16 of the CPC ROM: polynomial 1021h, from FFFFh, MSB first, inverted.
uint32_t CpcCrc(const unsigned char *data, size_t n) {
  uint32_t crc = 0xFFFF;
  for (size_t i = 0; i < n; ++i) {
    crc ^= (uint32_t)data[i] << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1 ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return crc ^ 0xFFFF;
}

// One record as a turbo-speed block (ID 11h): the sync byte, the data in
// 256-byte segments (the last padded with zeros), each with its CRC high
// byte first, then the trailer.
void CpcRecord(Bytes &cdt, unsigned char sync, const unsigned char *data, size_t n) {
  Bytes body(1, sync);
  for (size_t done = 0; done < n; done += kCpcSegment) {
    unsigned char segment[kCpcSegment] = {};
    memcpy(segment, data + done, std::min(kCpcSegment, n - done));
    const uint32_t crc = CpcCrc(segment, sizeof segment);
    Append(body, segment, sizeof segment);
    body.push_back((unsigned char)(crc >> 8));
    body.push_back((unsigned char)crc);
  }
  Append(body, kCpcTrailer, sizeof kCpcTrailer);
  unsigned char head[19] = {0x11};
  const uint32_t timings[6] = {kCpcOneHalf, kCpcZeroHalf, kCpcZeroHalf, kCpcZeroHalf, kCpcOneHalf, kCpcLeaderPulses};
  for (int i = 0; i < 6; ++i) Put16(head + 1 + 2 * i, timings[i]);
  head[13] = 8;  // all bits of the last byte
  Put16(head + 14, kCpcPause);
  Put24(head + 16, (uint32_t)body.size());
  Append(cdt, head, sizeof head);
  Append(cdt, body.data(), body.size());
}

// The fields from 16 on that the tape header and the AMSDOS header share.
void CpcFileFields(unsigned char *h, size_t blockLength, uint32_t location, bool first, size_t total, uint32_t entry) {
  h[18] = kCpcBinary;
  Put16(h + 19, (uint32_t)blockLength);
  Put16(h + 21, location);
  h[23] = first ? 0xFF : 0;
  Put16(h + 24, (uint32_t)total);
  Put16(h + 26, entry);
}

}  // namespace

Bytes CpcTape(const Image &image, const std::string &name, uint32_t entry) {
  Bytes cdt(kTzxSignature, kTzxSignature + sizeof kTzxSignature);
  const size_t total = image.bytes.size();
  for (size_t done = 0, block = 1; done < total; done += kCpcBlock, ++block) {
    const size_t n = std::min(kCpcBlock, total - done);
    unsigned char h[kCpcHeader] = {};
    for (size_t i = 0; i < name.size() && i < 16; ++i) h[i] = (unsigned char)Upper(name[i]);
    h[16] = (unsigned char)block;
    h[17] = done + n == total ? 0xFF : 0;
    CpcFileFields(h, n, image.load + (uint32_t)done, block == 1, total, entry);
    CpcRecord(cdt, kCpcHeaderSync, h, sizeof h);
    CpcRecord(cdt, kCpcDataSync, image.bytes.data() + done, n);
  }
  return cdt;
}

Bytes Amsdos(const Image &image, uint32_t entry, const std::string &fileName) {
  const size_t kHeader = 128;
  Bytes file(kHeader, 0);
  unsigned char *const h = file.data();
  const char *const base = BaseName(fileName);
  const char *const dot = strrchr(base, '.');
  const size_t nameLength = dot ? (size_t)(dot - base) : strlen(base);
  memset(h + 1, ' ', 11);
  for (size_t i = 0; i < nameLength && i < 8; ++i) h[1 + i] = (unsigned char)Upper(base[i]);
  for (size_t i = 0; dot && dot[1 + i] && i < 3; ++i) h[9 + i] = (unsigned char)Upper(dot[1 + i]);
  const size_t total = image.bytes.size();
  CpcFileFields(h, total, image.load, true, total, entry);
  Put24(h + 64, (uint32_t)total);
  unsigned sum = 0;
  for (size_t i = 0; i < 67; ++i) sum += h[i];
  Put16(h + 67, sum & 0xFFFF);
  Append(file, image.bytes.data(), total);
  return file;
}

// ================================================================ MSX

Bytes MsxBload(const Image &image, uint32_t entry) {
  const size_t kHeader = 7;
  Bytes file(kHeader + image.bytes.size());
  file[0] = 0xFE;
  Put16(file.data() + 1, image.load);
  Put16(file.data() + 3, image.load + (uint32_t)image.bytes.size() - 1);
  Put16(file.data() + 5, entry);
  std::copy(image.bytes.begin(), image.bytes.end(), file.begin() + kHeader);
  return file;
}

// ================================================================ S-records

namespace {

void SRecord(std::string &out, int type, uint32_t address, size_t addressBytes, const unsigned char *data, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  unsigned sum = 0;
  auto put = [&](unsigned v) {
    out += kDigits[v >> 4 & 15];
    out += kDigits[v & 15];
    sum += v & 0xFF;
  };
  out += 'S';
  out += (char)('0' + type);
  put((unsigned)(addressBytes + n + 1));
  for (size_t i = addressBytes; i-- > 0;) put(address >> (8 * i) & 0xFF);
  for (size_t i = 0; i < n; ++i) put(data[i]);
  put(~sum & 0xFF);
  out += '\n';
}

}  // namespace

SRecordWriter::SRecordWriter(uint64_t highest, const std::string &header, std::string &out)
    : addressBytes_(highest <= 0xFFFF ? 2 : highest <= 0xFFFFFF ? 3 : 4), out_(out) {
  SRecord(out_, 0, 0, 2, (const unsigned char *)header.data(), std::min(header.size(), (size_t)64));
}

void SRecordWriter::Data(uint32_t address, const unsigned char *data, size_t n) {
  for (size_t done = 0; done < n; done += 16, ++records_)
    SRecord(out_, (int)addressBytes_ - 1, address + (uint32_t)done, addressBytes_, data + done,
            std::min((size_t)16, n - done));
}

void SRecordWriter::End(bool withEntry, uint32_t entry) {
  if (records_ <= 0xFFFFFF)
    SRecord(out_, records_ <= 0xFFFF ? 5 : 6, (uint32_t)records_, records_ <= 0xFFFF ? 2 : 3, nullptr, 0);
  if (withEntry) SRecord(out_, 11 - (int)addressBytes_, entry, addressBytes_, nullptr, 0);
}

}  // namespace machine
