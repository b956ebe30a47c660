#!/usr/bin/python3
"""The editor matchers of README.md against a real consumer: Vim.

Runs korvan on a small program with errors in an included file, in a macro
expansion and in a repeat body, loads its messages into Vim's quickfix list
with the errorformat the README gives (a headless `vim -es` run), jumps to
every entry and compares the file and line Vim lands on, and the entry's
type and text, with what is expected. Both message formats are checked:
the GNU format (stderr, paths as opened, notes) and the default one.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(os.path.dirname(HERE), "README.md")

FILES = {
    "main.asm": " include \"defs.asm\"\n include \"io.inc\"\n nop\n wait 3\n rept 2\n nop\n bogus\tx\n endr\n org 0\n",
    "defs.asm": "; waits n loops\n macro wait n\n ld b,n\n djnz nowhere\n endm\n",
    "lib/io.inc": " nop\n frob 1\n",
    "open.asm": " nop\n if 1\n nop\n",
    "want.asm": " nop\n include \"scren.inc\"\n",
    "plain.asm": " include \"lib/io.inc\"\n include \"defs.asm\"\n wait 3\n bogus\tx\n org 0\n",
}

# Each run: arguments, the stream that has the messages, and per quickfix
# entry the file and line Vim jumps to, the type letter and the text (None
# for an entry that is not a position, which is not jumped to; on stdout
# such entries are the banner and the summary and are left out).
RUNS = [
    ("gnu", ["-q", "-E", "gnu", "-i", "lib", "main.asm"], "stderr", [
        ("lib/io.inc", 2, "e", "Unrecognized instruction: frob 1"),
        ("lib/io.inc", 2, "n", "included from main.asm:2"),
        ("main.asm", 4, "e", "Label not found: nowhere"),
        ("defs.asm", 4, "n", "in expansion of macro wait from main.asm:4"),
        ("main.asm", 8, "e", "Unrecognized instruction: bogus x"),
        ("main.asm", 7, "n", "in REPT body from main.asm:5"),
        ("main.asm", 8, "e", "Unrecognized instruction: bogus x"),
        ("main.asm", 7, "n", "in REPT body from main.asm:5"),
        ("main.asm", 9, "w", "Retrograde ORG"),
    ]),
    ("gnu", ["-q", "-E", "gnu", "open.asm"], "stderr", [
        ("open.asm", 3, "e", "Unexpected end of file"),
        ("open.asm", 2, "n", "the IF opened here"),
    ]),
    ("gnu", ["-q", "-E", "gnu", "want.asm"], "stderr", [
        ("want.asm", 2, "e", "cannot open include file \"scren.inc\": No such file or directory"),
    ]),
    ("gnu", ["-q", "-E", "gnu", "gone.asm"], "stderr", [
        (None, 0, "", "korvan: error: cannot open source file \"gone.asm\": No such file or directory"),
    ]),
    # The default format names files as written: the included file is named
    # with its directory here.
    ("korvan", ["-q", "open.asm"], "stdout", [
        ("open.asm", 3, "E", "Unexpected end of file"),
    ]),
    ("korvan", ["-q", "plain.asm"], "stdout", [
        ("lib/io.inc", 2, "E", "Unrecognized instruction: frob 1"),
        ("plain.asm", 3, "E", "Label not found: nowhere"),
        ("plain.asm", 4, "E", "Unrecognized instruction: bogus\tx"),
        ("plain.asm", 5, "W", "Retrograde ORG"),
    ]),
]

VIM_SCRIPT = r"""
set nomore
execute 'set errorformat=' . readfile('efm.txt')[0]
cgetfile messages.txt
let out = []
let qf = getqflist()
for i in range(1, len(qf))
  let e = qf[i - 1]
  if e.valid
    execute 'silent cc ' . i
    call add(out, printf("%s\t%d\t%s\t%s", expand('%:.'), line('.'), e.type, e.text))
  else
    call add(out, printf("-\t0\t\t%s", e.text))
  endif
endfor
call writefile(out, 'result.txt')
qa!
"""


def readme_errorformats():
    """The two Vim errorformats of README.md: {'korvan': ..., 'gnu': ...}."""
    found = {}
    with open(README, encoding="utf-8") as f:
        for line in f:
            m = re.search(r"`:set errorformat=([^`]+)`", line)
            if m:
                found["gnu" if "%f:%l:" in m.group(1) else "korvan"] = m.group(1)
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--korvan", required=True)
    ap.add_argument("--vim", default="vim")
    args = ap.parse_args()
    korvan = os.path.abspath(args.korvan)
    vim = shutil.which(args.vim)
    if not vim:
        print("vim not found (.ci/run installs it)")
        return 1
    formats = readme_errorformats()
    if set(formats) != {"korvan", "gnu"}:
        print("README.md: expected a Vim errorformat for each format, found %s" % sorted(formats))
        return 1
    failed = 0
    for name, argv, stream, want in RUNS:
        with tempfile.TemporaryDirectory() as tmp:
            for path, text in FILES.items():
                os.makedirs(os.path.join(tmp, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(tmp, path), "w") as f:
                    f.write(text)
            proc = subprocess.run([korvan] + argv, cwd=tmp, capture_output=True, timeout=20)
            with open(os.path.join(tmp, "messages.txt"), "wb") as f:
                f.write(proc.stderr if stream == "stderr" else proc.stdout)
            with open(os.path.join(tmp, "efm.txt"), "w") as f:
                f.write(formats[name] + "\n")
            with open(os.path.join(tmp, "jump.vim"), "w") as f:
                f.write(VIM_SCRIPT)
            subprocess.run([vim, "-es", "-u", "NONE", "-i", "NONE", "-N", "-S", "jump.vim"], cwd=tmp,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            result = os.path.join(tmp, "result.txt")
            got = open(result).read().splitlines() if os.path.exists(result) else ["(vim wrote nothing)"]
            if stream == "stdout":  # the banner and the summary are no positions
                got = [g for g in got if not g.startswith("-\t")]
            expected = ["%s\t%d\t%s\t%s" % (f or "-", l, t, x) for f, l, t, x in want]
            if got != expected:
                failed += 1
                print("FAIL %s format, korvan %s" % (name, " ".join(argv)))
                print("  messages:\n    " + "\n    ".join(open(os.path.join(tmp, "messages.txt")).read().splitlines()))
                print("  expected:\n    " + "\n    ".join(expected))
                print("  vim:\n    " + "\n    ".join(got))
    print("%d passed, %d failed" % (len(RUNS) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
