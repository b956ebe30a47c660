#!/usr/bin/python3
"""Random command lines for korvan (best with a sanitizer build).

    fuzz/cmdline.py KORVAN [RUNS [SEED]]

Each run gets a few arguments drawn from options, good and bad file names
and over-long texts, in a scratch directory holding a small program. A run
fails when it ends on a signal, with a status other than 0 and 1, or with a
sanitizer's report on the error stream (korvan itself writes there too: the
hint of the usage, GNU-format messages). Exit status 1 when any run failed;
the failing command lines are printed.
"""

import os
import random
import subprocess
import sys
import tempfile

PROGRAM = b" org 100h\nstart: ld a,1\n include \"inc.asm\"\n incbin \"d.bin\"\n export start\n"
WORDS = [
    "-", "-q", "-l", "-s", "-L", "-Q", "-S", "-x", "-qls", "-lq", "-i", "-iinc", "-iinc/",
    "-i" + "d" * 600, "-q-l", "--", "a.asm", "a", "./a.asm", "inc.asm", "missing.asm", "d.bin",
    "sub", "sub/", "nodir/x.bin", "o.bin", "o.lst", "o.exp", ".a.b", "x.y.z", "", " ",
    "a" * 1023, "a" * 1024, "n/" * 300 + "a.asm", "a.asm" + "x" * 1100, "\xe9.asm",
]
# The options with values and the long options.
WORDS += [
    "-D", "-DX", "-DX=1", "-D1", "-D=", "-M", "-Md.d", "--deps=d.d", "-o", "-oo.bin", "--output=o.bin",
    "--output", "-I", "-Iinc", "--include-dir=inc", "--include-dir", "--help", "-V", "--bogus", "--=",
]


# What the sanitizers print when they find something.
SANITIZER_MARKS = (b"AddressSanitizer", b"LeakSanitizer", b"runtime error:", b"UndefinedBehaviorSanitizer")


def scratch():
    d = tempfile.mkdtemp(prefix="korvan-args-")
    os.makedirs(os.path.join(d, "inc"))
    os.makedirs(os.path.join(d, "sub"))
    with open(os.path.join(d, "a.asm"), "wb") as f:
        f.write(PROGRAM)
    with open(os.path.join(d, "inc", "inc.asm"), "wb") as f:
        f.write(b" nop\n")
    with open(os.path.join(d, "d.bin"), "wb") as f:
        f.write(b"\x01\x02")
    return d


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    korvan = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:exitcode=86",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86")
    failures = 0
    for _ in range(runs):
        args = [rng.choice(WORDS) for _ in range(rng.randint(0, 7))]
        d = scratch()
        try:
            p = subprocess.run([korvan] + args, cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, timeout=20, env=env)
            bad = p.returncode not in (0, 1) or any(m in p.stderr for m in SANITIZER_MARKS)
            why = "status %d" % p.returncode
        except subprocess.TimeoutExpired:
            bad, why = True, "time-out"
        finally:
            subprocess.run(["rm", "-rf", d])
        if bad:
            failures += 1
            print("FAIL (%s): %r" % (why, args))
    print("%d command lines, %d failed" % (runs, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
