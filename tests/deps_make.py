#!/usr/bin/python3
"""The dependency file of -M, read by GNU make.

    tests/deps_make.py KORVAN [MAKE]

A Makefile builds an image with korvan -M and includes the rule it writes.
Checked: make builds and is then up to date; changing an included file, a
file in an include directory or an INCBIN file makes it rebuild with the new
bytes; removing an INCLUDE line and deleting the file does not stop make.
The file names hold a blank, "#" and "$", so make reads back the escapes.
Exit status 1 on the first failure.
"""

import os
import subprocess
import sys
import tempfile

T0 = 1_000_000_000  # a fixed past time: every step is ordered by mtime alone

MAKEFILE = """\
game.bin:
\t"$(KORVAN)" -q -ilib -M game.d "my game.asm" game.bin
-include game.d
"""


class Failure(Exception):
    pass


def write(path, text, when):
    with open(path, "w") as f:
        f.write(text)
    os.utime(path, (when, when))


def check(condition, what):
    if not condition:
        raise Failure(what)


class Project:
    def __init__(self, korvan, make, directory):
        self.korvan = korvan
        self.make = make
        self.dir = directory
        self.step = 0

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_make(self, *args):
        return subprocess.run([self.make, "--no-print-directory", "KORVAN=" + self.korvan, *args],
                              cwd=self.dir, capture_output=True, text=True, timeout=60)

    def build(self, what):
        r = self.run_make()
        check(r.returncode == 0, "%s: make failed (%d):\n%s%s" % (what, r.returncode, r.stdout, r.stderr))
        check("Assembling file:  my game.asm" in r.stdout, "%s: korvan did not run:\n%s" % (what, r.stdout))
        check(self.up_to_date(), "%s: not up to date right after the build" % what)
        # Age the outputs, so that a later change is newer than they are.
        self.step += 10
        for name in ("game.bin", "game.d"):
            os.utime(self.path(name), (T0 + self.step, T0 + self.step))

    def up_to_date(self):
        return self.run_make("-q").returncode == 0

    def change(self, name, text):
        """An edit after the last build (make sees only the time)."""
        write(self.path(name), text, T0 + self.step + 5)
        check(not self.up_to_date(), "a change of %s leaves the image up to date" % name)

    def image(self):
        with open(self.path("game.bin"), "rb") as f:
            return f.read()

    def rule(self):
        with open(self.path("game.d")) as f:
            return f.read()


def scenario(p):
    os.makedirs(p.path("lib"))
    write(p.path("Makefile"), MAKEFILE, T0)
    write(p.path("my game.asm"),
          ' include "h#1.asm"\n include "font data.asm"\n include "d$1.asm"\n incbin "pic.bin"\n', T0)
    write(p.path("h#1.asm"), " db 1\n", T0)
    write(p.path("lib/font data.asm"), " db 2\n", T0)
    write(p.path("d$1.asm"), " db 3\n", T0)
    write(p.path("pic.bin"), "\x04", T0)

    p.build("first build")
    check(p.image() == b"\x01\x02\x03\x04", "first image: %r" % p.image())
    check(p.rule().startswith("game.bin: my\\ game.asm h\\#1.asm lib/font\\ data.asm d$$1.asm pic.bin\n"),
          "rule: %r" % p.rule())

    p.change("h#1.asm", " db 11h\n")
    p.build("included file changed")
    check(p.image() == b"\x11\x02\x03\x04", "after h#1.asm: %r" % p.image())

    p.change("lib/font data.asm", " db 22h\n")
    p.build("file of the include directory changed")
    check(p.image() == b"\x11\x22\x03\x04", "after font data.asm: %r" % p.image())

    p.change("d$1.asm", " db 33h\n")
    p.build("file with a dollar changed")
    check(p.image() == b"\x11\x22\x33\x04", "after d$1.asm: %r" % p.image())

    p.change("pic.bin", "\x44")
    p.build("INCBIN file changed")
    check(p.image() == b"\x11\x22\x33\x44", "after pic.bin: %r" % p.image())

    # The INCLUDE lines go, then the files: the old rule still names them.
    p.change("my game.asm", ' include "h#1.asm"\n incbin "pic.bin"\n')
    os.remove(p.path("lib/font data.asm"))
    os.remove(p.path("d$1.asm"))
    p.build("includes deleted")
    check(p.image() == b"\x11\x44", "after the deletion: %r" % p.image())
    check("font" not in p.rule() and "d$$1" not in p.rule(), "deleted files still in the rule: %r" % p.rule())


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    korvan = os.path.abspath(sys.argv[1])
    make = sys.argv[2] if len(sys.argv) > 2 else "make"
    with tempfile.TemporaryDirectory(prefix="korvan-deps-") as d:
        try:
            scenario(Project(korvan, make, d))
        except Failure as e:
            print("FAIL: %s" % e)
            return 1
    print("deps_make: all steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
