#!/usr/bin/python3
"""The out-of-tree Makefile of README.md, run by GNU make.

    tests/outoftree_make.py KORVAN README [MAKE]

The Makefile is taken from the README as it stands (the indented block
after "An out-of-tree build names every output") and run with korvan first
in PATH over a source tree with an include file of the include directory,
one beside the source, an INCBIN file and an EXPORT line. Checked: the build
writes the image, listing, export, symbol and dependency files under
build/ and nothing into src/ (no file added, none changed); make is then up
to date and a second make runs nothing; touching each dependency makes it
rebuild, with the new bytes. Exit status 1 on the first failure.
"""

import os
import subprocess
import sys
import tempfile

T0 = 1_000_000_000  # a fixed past time: every step is ordered by mtime alone
MARK = "An out-of-tree build names every output"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def makefile_of(readme):
    """The first indented block after the paragraph that starts with MARK."""
    with open(readme) as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(MARK))
    i = start
    while lines[i].strip():  # the paragraph
        i += 1
    while not lines[i].strip():
        i += 1
    block = []
    while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
        block.append(lines[i][4:])
        i += 1
    return "\n".join(block).strip("\n") + "\n"


def write(path, data, when):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (when, when))


def tree(directory):
    """Every file under `directory` with its size and mtime."""
    found = {}
    for root, _, files in os.walk(directory):
        for name in files:
            path = os.path.join(root, name)
            st = os.stat(path)
            found[os.path.relpath(path, directory)] = (st.st_size, st.st_mtime_ns)
    return found


class Project:
    def __init__(self, korvan, make, directory):
        self.make = make
        self.dir = directory
        self.step = 0
        bindir = os.path.join(directory, "bin")
        os.makedirs(bindir)
        os.symlink(korvan, os.path.join(bindir, "korvan"))
        self.env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_make(self, *args):
        return subprocess.run([self.make, "--no-print-directory", *args], cwd=self.dir, env=self.env,
                              capture_output=True, text=True, timeout=60)

    def build(self, what):
        before = tree(self.path("src"))
        r = self.run_make()
        check(r.returncode == 0, "%s: make failed (%d):\n%s%s" % (what, r.returncode, r.stdout, r.stderr))
        check("Assembling file:  src/game.asm" in r.stdout, "%s: korvan did not run:\n%s" % (what, r.stdout))
        check(tree(self.path("src")) == before, "%s: the source tree changed: %r" % (what, tree(self.path("src"))))
        check(self.run_make("-q").returncode == 0, "%s: not up to date right after the build" % what)
        r = self.run_make()
        check(r.returncode == 0 and "korvan" not in r.stdout, "%s: a second make ran again:\n%s" % (what, r.stdout))
        # Age the outputs, so that a later change is newer than they are.
        self.step += 10
        for name in os.listdir(self.path("build")):
            os.utime(self.path("build/" + name), (T0 + self.step, T0 + self.step))

    def touch(self, name, data):
        write(self.path(name), data, T0 + self.step + 5)
        check(self.run_make("-q").returncode != 0, "a change of %s leaves the image up to date" % name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()


def scenario(p, makefile):
    write(p.path("Makefile"), makefile.encode(), T0)
    write(p.path("src/game.asm"),
          b' org 8000h\nstart include "sound.inc"\n include "beside.inc"\n incbin "pic.bin"\n export start\n', T0)
    write(p.path("src/lib/sound.inc"), b" db 1\n", T0)
    write(p.path("src/beside.inc"), b" db 2\n", T0)
    write(p.path("src/pic.bin"), b"\x03", T0)

    p.build("first build")
    check(p.read("build/game.bin") == b"\x01\x02\x03", "first image: %r" % p.read("build/game.bin"))
    for name in ("game.lst", "game.exp", "game.sym", "game.d"):
        check(os.path.exists(p.path("build/" + name)), "build/%s was not written" % name)
    check(p.read("build/game.exp") == b"start\t\tequ\t#8000\n", "export: %r" % p.read("build/game.exp"))
    rule = p.read("build/game.d").decode()
    check(rule.startswith("build/game.bin: src/game.asm src/lib/sound.inc src/beside.inc src/pic.bin\n"),
          "rule: %r" % rule)

    p.touch("src/lib/sound.inc", b" db 11h\n")
    p.build("file of the include directory changed")
    check(p.read("build/game.bin") == b"\x11\x02\x03", "after sound.inc: %r" % p.read("build/game.bin"))

    p.touch("src/beside.inc", b" db 22h\n")
    p.build("included file changed")
    check(p.read("build/game.bin") == b"\x11\x22\x03", "after beside.inc: %r" % p.read("build/game.bin"))

    p.touch("src/pic.bin", b"\x33")
    p.build("INCBIN file changed")
    check(p.read("build/game.bin") == b"\x11\x22\x33", "after pic.bin: %r" % p.read("build/game.bin"))

    p.touch("src/game.asm",
            b' org 9000h\nstart include "sound.inc"\n include "beside.inc"\n incbin "pic.bin"\n export start\n')
    p.build("source changed")
    check(p.read("build/game.exp") == b"start\t\tequ\t#9000\n", "export after the source: %r" % p.read("build/game.exp"))


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    korvan = os.path.abspath(sys.argv[1])
    makefile = makefile_of(sys.argv[2])
    make = sys.argv[3] if len(sys.argv) > 3 else "make"
    with tempfile.TemporaryDirectory(prefix="korvan-outoftree-") as d:
        try:
            scenario(Project(korvan, make, d), makefile)
        except Failure as e:
            print("FAIL: %s" % e)
            return 1
    print("outoftree_make: all steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
