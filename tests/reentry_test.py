#!/usr/bin/env python3
"""Many assemblies in one process give what fresh processes give.

reentry_test.py KORVAN REENTRY SOURCE_DIR

Assembles the sources of the case files (tests/cases, tests/machine), the
example programs, generated sources of 200 to 2,000 lines, and sources with
errors and fatal errors, each twice in a shuffled order in one process (tests/reentry/reentry.cpp), and compares every output file, the
console output and the exit status with a fresh korvan run on the same
source; assembles each once more with the symbol index on; then
assembles one source 1,000 times and checks that the resident
memory after the last run is no higher than after the 100th (with a small
margin).
"""
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

BANNER = "Korvan Z80 Cross Assembler  Version 0.02\n\n"

# Sources with errors: each one of the ways an assembly ends early or fails.
FAILING = {
    "missing_include.asm": ' nop\n include "nothere.inc"\n nop\n',
    "open_if.asm": " if 1\n nop\n",
    "open_macro.asm": "m macro\n nop\n",
    "errors.asm": " ld a,300\n jp nowhere\n ld (hl),(hl)\nlab nop\nlab nop\n",
    "missing_incbin.asm": ' incbin "none.bin"\n',
    "utf16.asm": "\ufeff nop\n",
    "nested.asm": ' include "nested.asm"\n',
    "module.asm": " module m\nx nop\n endmodule\n struct pt\nx byte\n ends\n ld a,m.x\n",
}


def case_sources(src_dir, work):
    """The main source of each case, with the files it reads, in a directory of
    its own (cases with pipes or sockets are left out: they test waiting; so
    are sources that write to a device such as /dev/stderr)."""
    sys.path.insert(0, os.path.join(src_dir, "tests"))
    import run_cases
    files = []
    paths = sorted(glob.glob(os.path.join(src_dir, "tests", "cases", "*.case")) +
                   glob.glob(os.path.join(src_dir, "tests", "machine", "*.case")))
    for path in paths:
        for case in run_cases.parse_file(path):
            kinds = {s.kind for s in case.sections}
            if kinds & {"fifo", "socket"}:
                continue
            where = "%s:%d" % (case.path, case.lineno)
            home = "c%d" % len(files)
            written = set()
            for sec in case.sections:
                if sec.kind == "file":
                    data, name = run_cases.body_bytes(sec, where), sec.name
                elif sec.kind == "hexfile":
                    data, name = run_cases.hex_bytes(sec, where), sec.name
                elif sec.kind == "copy":
                    source, name = sec.arg.split()
                    with open(os.path.join(src_dir, source), "rb") as f:
                        data = f.read()
                elif sec.kind in ("symlink", "hardlink"):
                    run_cases.make_special(os.path.join(work, home), sec)
                    continue
                else:
                    continue
                if len(data) > 1 << 20:
                    continue
                if b"/dev/" in data:  # writes a device: the console streams would interleave
                    written.clear()
                    break
                target = os.path.join(work, home, name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "wb") as f:
                    f.write(data)
                written.add(name)
            run = next(sec for sec in case.sections if sec.kind == "run")
            source = next((a for a in shlex.split(run.arg) if a in written and a.endswith(".asm")), None)
            if source:
                files.append(os.path.join(home, source))
    return files


def sources(src_dir, work):
    files = case_sources(src_dir, work)
    for name in sorted(os.listdir(os.path.join(src_dir, "examples"))):
        if name.endswith(".asm"):
            shutil.copy(os.path.join(src_dir, "examples", name), work)
            files.append(name)
    for lines in (200, 2000):
        for syntax in ("common", "full"):
            name = "gen_%s_%d.asm" % (syntax, lines)
            subprocess.run([sys.executable, os.path.join(src_dir, "bench", "gen.py"), "--lines", str(lines),
                            "--labels", str(max(lines // 10, 100)), "--variant", syntax, "--out", os.path.join(work, name)],
                           check=True, stdout=subprocess.DEVNULL)
            files.append(name)
    for name, text in FAILING.items():
        with open(os.path.join(work, name), "w", encoding="utf-16" if name == "utf16.asm" else "utf-8") as f:
            f.write(text)
        files.append(name)
    return files


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def main():
    korvan, reentry, src_dir = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix="korvan-reentry-")
    failures = []
    try:
        names = sources(src_dir, work)
        for n, name in enumerate(names):
            base = os.path.join(work, "%d.f" % n)
            home, source = os.path.split(os.path.join(work, name))
            p = subprocess.run([korvan, "-s", "--", source, base + ".bin", base + ".lst", base + ".exp"], cwd=home,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            out = p.stdout.decode("latin-1")
            if not out.startswith(BANNER):
                failures.append("%s: no banner in %r" % (name, out[:80]))
            with open(base + ".out", "w", encoding="latin-1") as f:
                f.write(out[len(BANNER):])
            with open(base + ".status", "w") as f:
                f.write("%d\n" % p.returncode)
        subprocess.run([os.path.abspath(reentry), ".", "2"] + names, cwd=work, check=True)
        for n, name in enumerate(names):
            for round_ in (0, 1):
                for ext in ("bin", "lst", "exp", "out", "status"):
                    fresh = read(os.path.join(work, "%d.f.%s" % (n, ext)))
                    again = read(os.path.join(work, "%d.r%d.%s" % (n, round_, ext)))
                    if ext == "lst" and fresh is not None and again is not None:
                        again = again.replace(b"%d.r%d." % (n, round_), b"%d.f." % n)
                    if ext == "out" and again is not None:
                        again = again.replace(b"%d.r%d." % (n, round_), b"%d.f." % n)
                    if fresh != again:
                        failures.append("%s round %d: .%s differs (%s vs %s)" % (
                            name, round_, ext, "none" if fresh is None else len(fresh),
                            "none" if again is None else len(again)))
        indexed = subprocess.run([os.path.abspath(reentry), "--index"] + names, cwd=work, capture_output=True,
                                 text=True)
        if indexed.returncode != 0:
            failures.append("assemblies with the symbol index failed: %s" % indexed.stderr[-2000:])
        memory = subprocess.run([os.path.abspath(reentry), "--memory", "gen_full_2000.asm", "1000"], cwd=work,
                                capture_output=True, text=True, check=True).stdout.split()
        if memory == ["sanitizer"]:
            print("%d sources, each assembled twice in one process; memory not measured under the sanitizers "
                  "(they hold freed memory back), LeakSanitizer checks it instead" % len(names))
        else:
            after100, after1000 = int(memory[0]), int(memory[1])
            if after1000 > after100 + max(after100 // 50, 512):
                failures.append("resident memory grew from %d KiB after 100 runs to %d KiB after 1000" %
                                (after100, after1000))
            print("%d sources, each assembled twice in one process; memory %d KiB after 100 runs, %d KiB after "
                  "1000" % (len(names), after100, after1000))
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
