#!/usr/bin/env python3
"""Reads back machine files as their formats are documented, independently
of the program that wrote them; used by the `tool` sections of the cases.

  decode.py amsdos FILE     the AMSDOS header (checksum recomputed); the data to FILE.data
  decode.py plus3dos FILE   the +3DOS header (checksum recomputed); the data to FILE.data
  decode.py msx FILE        the BLOAD header; the data to FILE.data
  decode.py cdt FILE        the TZX blocks of an Amstrad CPC tape, each record's sync
                            byte, segment CRCs and header fields; the data to FILE.data
  decode.py tape FILE       the blocks of a Spectrum tape (TAP, or TZX of standard blocks):
                            each header, each block's checksum; the code to FILE.data
  decode.py diff A B        the bytes where two files differ

Sources: the Spectrum ROM's tape blocks (flag, data, XOR checksum; a
17-byte header of type, name, length, param1, param2); the AMSDOS header as the CPC firmware guide (ch. 9) gives it;
the +3DOS header of the +3 manual; the MSX BLOAD layout; TZX 1.20 and the
CPC ROM's cassette records (2Ch header, 16h data, 256-byte segments each
followed by a CRC-16: polynomial 1021h, from FFFFh, MSB first, inverted,
high byte first).
"""
import functools
import sys


def w16(b, at):
    return b[at] | b[at + 1] << 8


def w24(b, at):
    return w16(b, at) | b[at + 2] << 16


def status(ok):
    return "ok" if ok else "BAD"


def text(raw):
    return raw.decode("latin-1")


def write_data(name, data):
    with open(name + ".data", "wb") as f:
        f.write(data)


def amsdos(name, f):
    h = f[:128]
    print("user %d, name %r, extension %r" % (h[0], text(h[1:9]), text(h[9:12])))
    print("type %d, data length %04Xh, load %04Xh, first block %02Xh" % (h[18], w16(h, 19), w16(h, 21), h[23]))
    print("logical length %04Xh, entry %04Xh, real length %06Xh" % (w16(h, 24), w16(h, 26), w24(h, 64)))
    print("checksum %04Xh %s" % (w16(h, 67), status(w16(h, 67) == sum(h[:67]) & 0xFFFF)))
    print("data after the header: %d bytes" % (len(f) - 128))
    write_data(name, f[128:])


def plus3dos(name, f):
    h = f[:128]
    print("signature %r, soft EOF %02Xh, issue %d, version %d" % (text(h[:8]), h[8], h[9], h[10]))
    length = w16(h, 11) | w16(h, 13) << 16
    print("file length %d (the file has %d bytes)" % (length, len(f)))
    print("type %d, length %04Xh, param1 %04Xh, param2 %04Xh" % (h[15], w16(h, 16), w16(h, 18), w16(h, 20)))
    print("checksum %02Xh %s" % (h[127], status(h[127] == sum(h[:127]) & 0xFF)))
    write_data(name, f[128:128 + w16(h, 16)])


def msx(name, f):
    start, end, run = w16(f, 1), w16(f, 3), w16(f, 5)
    print("id %02Xh, start %04Xh, end %04Xh, execution %04Xh" % (f[0], start, end, run))
    print("data after the header: %d bytes (end - start + 1 = %d)" % (len(f) - 7, end - start + 1))
    write_data(name, f[7:])


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc ^ 0xFFFF


def cpc_record(body):
    """Sync byte, then 258-byte segments (256 data, CRC high, CRC low), then the trailer."""
    sync, segments, at = body[0], [], 1
    while at + 258 <= len(body):
        seg = body[at:at + 256]
        segments.append((seg, crc16(seg) == (body[at + 256] << 8 | body[at + 257])))
        at += 258
    return sync, segments, body[at:]


def cdt(name, f):
    print("signature %r, version %d.%02d" % (text(f[:8]), f[8], f[9]))
    at, data, expect = 10, b"", 0
    while at < len(f):
        block = f[at]
        if block != 0x11:
            print("block %02Xh" % block)
            return
        t = [w16(f, at + 1 + 2 * i) for i in range(6)]
        pause, n = w16(f, at + 14), w24(f, at + 16)
        body = f[at + 19:at + 19 + n]
        at += 19 + n
        sync, segments, trailer = cpc_record(body)
        print("11h: pilot %d x %d T, sync %d/%d T, bits %d/%d T, %d bits in the last byte, pause %d ms"
              % (t[5], t[0], t[1], t[2], t[3], t[4], f[at - n - 6], pause))
        print("  sync %02Xh, %d segment(s), CRCs %s, trailer %s"
              % (sync, len(segments), status(all(ok for _, ok in segments)), trailer.hex()))
        payload = b"".join(seg for seg, _ in segments)
        if sync == 0x2C:
            h = payload[:64]
            expect = w16(h, 19)
            print("  header: name %r, block %d, last %02Xh, type %d, length %04Xh, location %04Xh,"
                  " first %02Xh, logical length %04Xh, entry %04Xh"
                  % (text(h[:16].rstrip(b"\0")), h[16], h[17], h[18], expect, w16(h, 21), h[23],
                     w16(h, 24), w16(h, 26)))
        else:
            data += payload[:expect]
    write_data(name, data)


def spectrum_blocks(f):
    """The blocks (flag, data, checksum) of a TAP file or of a TZX file's 10h blocks."""
    at, step = 0, 2
    if f[:8] == b"ZXTape!\x1a":
        print("signature %r, version %d.%02d" % (text(f[:8]), f[8], f[9]))
        at, step = 10, 5
    while at < len(f):
        if step == 5 and f[at] != 0x10:
            print("block %02Xh" % f[at])
            return
        n = w16(f, at + step - 2)
        yield f[at + step:at + step + n]
        at += step + n


def tape(name, f):
    data, expect = b"", None
    for block in spectrum_blocks(f):
        flag, body = block[0], block[1:-1]
        ok = block[-1] == flag ^ functools.reduce(lambda a, b: a ^ b, body, 0)
        if flag == 0 and len(body) == 17:
            expect = body[0]
            print("header type %d %r, length %d, param1 %04Xh, param2 %04Xh, checksum %s"
                  % (body[0], text(body[1:11]), w16(body, 11), w16(body, 13), w16(body, 15), status(ok)))
        else:
            print("  data flag %02Xh, %d bytes, checksum %s" % (flag, len(body), status(ok)))
            if expect == 3:
                data += body
    write_data(name, data)


def diff(a, b):
    print("sizes %d %d" % (len(a), len(b)))
    for i in range(min(len(a), len(b))):
        if a[i] != b[i]:
            print("%04X: %02X %02X" % (i, a[i], b[i]))


def main():
    what, names = sys.argv[1], sys.argv[2:]
    files = []
    for n in names:
        with open(n, "rb") as f:
            files.append(f.read())
    if what == "diff":
        diff(*files)
    else:
        {"amsdos": amsdos, "plus3dos": plus3dos, "msx": msx, "cdt": cdt, "tape": tape}[what](names[0], files[0])


if __name__ == "__main__":
    main()
