#!/usr/bin/env python3
"""The examples run in real emulators, headless.

  emulators.py --korvan K --repo R fuse sna|z80 --fuse F --rom ROM
      examples/bars.asm as a 48K snapshot (SNA or .z80) in Fuse: at the
      label `done` a breakpoint ends Fuse with a byte of memory as its exit
      status: the frame counter the program keeps (FRAMES), and in a second
      run the attribute of the second bar (paper 1: 08h).
  emulators.py --korvan K --repo R fuse tap --fuse F --rom ROM
      a program at the lowest address korvan's tape loader accepts (taken
      from korvan's own refusal of 4000h), once as one CODE block and once
      with a second block, as TAP files with --loader: Fuse types LOAD ""
      (the keys put into LAST_K a frame apart), and at the program's loop
      a breakpoint ends Fuse with the byte the program stored (42).
  emulators.py --korvan K --repo R openmsx --openmsx O
      examples/msxrom.asm as a 16 KiB cartridge in openMSX with C-BIOS: the
      ROM's header, then after some emulated seconds the line the program
      copied to RAM at MARK, and the same line on the text screen (VRAM).

The addresses are read from korvan's symbol file of the example. Exit status
0 when every check holds, 1 otherwise (with the reason).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 60  # seconds of real time; a program that never reaches its breakpoint fails


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def assemble(korvan, repo, example, work, *options):
    source = os.path.join(work, os.path.basename(example))
    shutil.copy(os.path.join(repo, example), source)
    return assemble_in(korvan, work, source, *options)


def assemble_in(korvan, work, source, *options):
    """korvan -s with the options in work; the symbols of the source's symbol file."""
    run = subprocess.run([korvan, "-s", *options], cwd=work, capture_output=True, text=True)
    if run.returncode:
        fail("korvan %s: %s" % (" ".join(options), run.stdout))
    symbols = {}
    with open(os.path.splitext(source)[0] + ".sym") as f:
        for line in f:
            m = re.match(r"(\S+)\s+equ\s+#([0-9A-F]+)$", line.strip())
            if m:
                symbols[m.group(1)] = int(m.group(2), 16)
    return symbols


def headless():
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.setdefault("XDG_RUNTIME_DIR", tempfile.gettempdir())
    return env


def fuse_byte(args, work, snapshot, breakpoint, address):
    """Runs the snapshot to the breakpoint; Fuse's exit status is the byte at address."""
    commands = "break 0x%04x\ncommands 1\nexit [0x%04x]\nend" % (breakpoint, address)
    try:
        run = subprocess.run([args.fuse, "--machine", "48", "--rom-48", args.rom, "--no-sound",
                              "--snapshot", snapshot, "--debugger-command", commands],
                             cwd=work, env=headless(), capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("%s did not reach %04Xh in %d s" % (snapshot, breakpoint, TIMEOUT))
    return run.returncode


def test_fuse(args, work):
    snapshot = "bars." + args.kind
    s = assemble(args.korvan, args.repo, "examples/bars.asm", work, "bars.asm", "--" + args.kind + "=" + snapshot)
    checks = [("frames counted", s["frames"], s["FRAMES"]), ("attribute of the second bar", s["ATTRS"] + 4, 0x08)]
    for what, address, expected in checks:
        got = fuse_byte(args, work, snapshot, s["done"], address)
        if got != expected:
            fail("%s at %04Xh: %02Xh, expected %02Xh" % (what, address, got, expected))
        print("%s: %s at %04Xh is %02Xh" % (snapshot, what, address, got))


# The loader's program: a byte stored, then a loop; with a second block, a
# byte far above (the loader LOADs each block before it runs the first).
TAPE_PROGRAM = " org %d\n ld a,42\n ld (5B00h),a\ndone jr done\n"
TAPE_SECOND = " org 0F000h\n db 1\n"
# LOAD "" in K mode, then ENTER: LOAD is the token EFh.
TAPE_KEYS = (0xEF, 0x22, 0x22, 0x0D)


def typed_load(tape, breakpoint, args, work):
    """Fuse with the tape, LOAD "" typed; the exit status is the byte at 5B00h."""
    commands = ["set $k 0"]
    for i, key in enumerate(TAPE_KEYS, 1):
        commands += ["break 0x0038 if $k==%d && spectrum:frames>%d" % (i - 1, 150 + 25 * i),
                     "commands %d" % i, "set 0x5c08 %d" % key, "set 0x5c3b [0x5c3b]|32", "set $k %d" % i,
                     "continue", "end"]
    commands += ["break 0x%04x" % breakpoint, "commands %d" % (len(TAPE_KEYS) + 1), "exit [0x5b00]", "end"]
    try:
        run = subprocess.run([args.fuse, "--machine", "48", "--rom-48", args.rom, "--no-sound", "--no-auto-load",
                              "--traps", "--tape", tape, "--debugger-command", "\n".join(commands)],
                             cwd=work, env=headless(), capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("%s: the loader did not reach %04Xh in %d s" % (tape, breakpoint, TIMEOUT))
    return run.returncode


def test_fuse_tape(args, work):
    for blocks in (1, 2):
        # The bound depends on the loader's length: ask with as many blocks.
        with open(os.path.join(work, "low.asm"), "w") as f:
            f.write(TAPE_PROGRAM % 0x4000 + (TAPE_SECOND if blocks == 2 else ""))
        run = subprocess.run([args.korvan, "-q", "low.asm", "--tap=low.tap", "--loader"], cwd=work,
                             capture_output=True, text=True)
        m = re.search(r"lowest usable: ([0-9A-F]+)h", run.stdout)
        if not m:
            fail("korvan did not refuse code at 4000h for the loader:\n" + run.stdout)
        lowest = int(m.group(1), 16)
        name = "prog%d.asm" % blocks
        with open(os.path.join(work, name), "w") as f:
            f.write(TAPE_PROGRAM % lowest + (TAPE_SECOND if blocks == 2 else ""))
        tape = "prog%d.tap" % blocks
        s = assemble_in(args.korvan, work, os.path.join(work, name), name, "--tap=" + tape, "--loader")
        got = typed_load(tape, s["done"], args, work)
        if got != 42:
            fail("%s (%d blocks, code from %04Xh): stored %d, expected 42" % (tape, blocks, lowest, got))
        print("%s: %d block(s) from the lowest usable address %04Xh ran" % (tape, blocks, lowest))


OPENMSX_SCRIPT = """set renderer none
set throttle off
after time 10 {
  set f [open "memory.txt" w]
  for {set a %d} {$a < %d} {incr a} { puts -nonewline $f [format "%%02X" [debug read memory $a]] }
  puts $f ""
  for {set a 0} {$a < 0x4000} {incr a} { puts -nonewline $f [format "%%02X" [debug read VRAM $a]] }
  puts $f ""
  close $f
  exit
}
"""


def test_openmsx(args, work):
    s = assemble(args.korvan, args.repo, "examples/msxrom.asm", work, "msxrom.asm", "msxrom.rom")
    with open(os.path.join(work, "msxrom.rom"), "rb") as f:
        rom = f.read()
    if len(rom) != 0x4000 or rom[:2] != b"AB" or rom[2] | rom[3] << 8 != s["init"]:
        fail("msxrom.rom: %d bytes, header %s" % (len(rom), rom[:4].hex()))
    start = s["message"] - 0x4000
    line = rom[start:start + s["length"]]
    with open(os.path.join(work, "t.tcl"), "w") as f:
        f.write(OPENMSX_SCRIPT % (s["MARK"], s["MARK"] + s["length"]))
    try:
        subprocess.run([args.openmsx, "-machine", "C-BIOS_MSX1", "-cart", "msxrom.rom", "-script", "t.tcl"],
                       cwd=work, env=headless(), capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("openMSX did not end in %d s" % TIMEOUT)
    try:
        with open(os.path.join(work, "memory.txt")) as f:
            ram, vram = (bytes.fromhex(l.strip()) for l in f.read().splitlines()[:2])
    except (OSError, ValueError):
        fail("openMSX wrote no memory dump")
    if ram != line:
        fail("RAM at %04Xh: %r, expected %r" % (s["MARK"], ram, line))
    text = line.rstrip(b"\r\n\0")
    if text not in vram:
        fail("%r is not on the screen" % text)
    print("msxrom.rom: %r in RAM at %04Xh and on the screen" % (text.decode(), s["MARK"]))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--korvan", required=True)
    p.add_argument("--repo", required=True)
    sub = p.add_subparsers(dest="emulator", required=True)
    fuse = sub.add_parser("fuse")
    fuse.add_argument("kind", choices=["sna", "z80", "tap"])
    fuse.add_argument("--fuse", required=True)
    fuse.add_argument("--rom", required=True)
    msx = sub.add_parser("openmsx")
    msx.add_argument("--openmsx", required=True)
    args = p.parse_args()
    args.korvan = os.path.abspath(args.korvan)
    with tempfile.TemporaryDirectory() as work:
        if args.emulator == "openmsx":
            test_openmsx(args, work)
        elif args.kind == "tap":
            test_fuse_tape(args, work)
        else:
            test_fuse(args, work)


if __name__ == "__main__":
    main()
