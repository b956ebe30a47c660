#!/usr/bin/python3
"""Outputs on a full file system, and runs ended by a signal.

    safety_test.py --korvan build/korvan full-fs   # every kind of output on a full tmpfs
    safety_test.py --korvan build/korvan signals   # signals, the file size limit, closed fds

full-fs uses the small tmpfs named by KORVAN_SMALL_FS (.ci/run mounts one as
root), or mounts one itself where it may; where neither works it prints why
and exits with 77, which CTest counts as skipped. Each check prints one line;
the script ends with "N passed, N failed".
"""

import argparse
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 120
results = []


def check(name, ok, detail=""):
    results.append(ok)
    print("%s %s%s" % ("ok  " if ok else "FAIL", name, "" if ok or not detail else "\n  " + detail.replace("\n", "\n  ")))


def temp_files(*dirs):
    return sorted(n for d in dirs for n in os.listdir(d) if ".korvan-" in n)


def run(korvan, args, cwd, **kw):
    return subprocess.run([korvan] + args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=TIMEOUT, **kw)


# ------------------------------------------------------------------ full fs

def small_fs():
    """(directory, mounted here) of a small tmpfs, or (None, reason)."""
    given = os.environ.get("KORVAN_SMALL_FS")
    if given:
        if os.path.ismount(given):
            return given, False
        return None, "KORVAN_SMALL_FS=%s is not a mount point" % given
    if os.geteuid() != 0:
        return None, "not root, and KORVAN_SMALL_FS is not set"
    where = tempfile.mkdtemp(prefix="korvan-small-fs-")
    proc = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", where],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if proc.returncode:
        os.rmdir(where)
        return None, "cannot mount a tmpfs: %s" % proc.stdout.decode(errors="replace").strip()
    return where, True


def fill(fs):
    """Leaves no free block on fs."""
    with open(os.path.join(fs, "filler"), "wb", buffering=0) as f:
        block = b"\0" * 4096
        try:
            while True:
                f.write(block)
        except OSError:
            pass
        try:
            while True:
                f.write(b"\0")
        except OSError:
            pass


SOURCE = "x equ 1\n export x\n nop\n"


def full_fs(korvan):
    fs, mounted = small_fs()
    if not fs:
        print("skipped: %s" % mounted)
        return SKIP
    try:
        full_fs_cases(korvan, fs)
    finally:
        if mounted:
            subprocess.run(["umount", fs])
            os.rmdir(fs)
    return 0


def full_fs_cases(korvan, fs):
    # kind, arguments, the output on the full fs, a file there before
    kinds = [
        ("image", ["a.asm", "@/a.bin"], "a.bin", None),
        ("image over an old one", ["a.asm", "@/a.bin"], "a.bin", b"old image"),
        ("listing", ["a.asm", "a.bin", "@/a.lst"], "a.lst", None),
        ("listing over an old one", ["a.asm", "a.bin", "@/a.lst"], "a.lst", b"old listing\n"),
        ("export file", ["a.asm", "a.bin", "a.lst", "@/a.exp"], "a.exp", b"old export\n"),
        ("symbol file", ["-s", "a.asm", "a.bin", "a.lst", "@/a.sym"], "a.sym", None),
        ("label table", ["-q", "-l", "a.asm", "a.bin", "@/a.lst"], "a.lst", None),
        ("dependency file", ["-M", "@/a.d", "a.asm"], "a.d", b"old rule\n"),
        ("tape file", ["--tap=@/a.tap", "a.asm"], "a.tap", None),
        ("HEX file", ["--hex=@/a.hex", "a.asm"], "a.hex", b"old records\n"),
        ("OUTPUT file, mode t", ["-q", "o.asm", "a.bin"], "o.bin", None),
        ("OUTPUT file, mode a", ["-q", "o.asm", "a.bin"], "o.bin", b"old bytes"),
    ]
    for kind, args, out, old in kinds:
        for n in os.listdir(fs):
            os.remove(os.path.join(fs, n))
        work = tempfile.mkdtemp(prefix="korvan-full-")
        try:
            with open(os.path.join(work, "a.asm"), "w") as f:
                f.write(SOURCE)
            with open(os.path.join(work, "o.asm"), "w") as f:
                f.write(' db 1\n output "%s/o.bin",%s\n db 2\n' % (fs, "a" if old else "t"))
            target = os.path.join(fs, out)
            if old is not None:
                with open(target, "wb") as f:
                    f.write(old)
            fill(fs)
            proc = run(korvan, [a.replace("@", fs) for a in args], work)
            text = proc.stdout.decode("latin-1")
            name = "full fs, %s:" % kind
            check(name + " exit status 1", proc.returncode == 1, "got %d\n%s" % (proc.returncode, text))
            want = "Write error (disk full?): %s\n" % target
            check(name + " the message names the file", want in text, "no %r in\n%s" % (want, text))
            check(name + " no success line", "Sussesfully" not in text, text)
            image = os.path.join(work, "a.bin") if not out == "a.bin" else target
            if not kind.startswith("OUTPUT"):
                check(name + " no image", not os.path.lexists(image), "%s exists" % image)
            if old is None or out == "a.bin":
                check(name + " nothing under the name", not os.path.lexists(target), "%s exists" % target)
            else:
                with open(target, "rb") as f:
                    kept = f.read()
                check(name + " the old file is unchanged", kept == old, "%r" % kept)
            left = temp_files(fs, work)
            check(name + " no temporary file left", not left, " ".join(left))
        finally:
            shutil.rmtree(work)


# ------------------------------------------------------------------ signals

# Pass 1 skips the block (the label is not defined yet: one error, which
# does not matter here); pass 2 assembles 100 million lines.
LONG_PASS_2 = " if later\n rept 10000\n rept 10000\n nop\n endr\n endr\n endif\nlater equ 1\n"


def wait_for_image_bytes(work, proc, limit=TIMEOUT):
    """True once the image being written holds bytes (pass 2 is writing)."""
    end = time.time() + limit
    while time.time() < end and proc.poll() is None:
        for n in temp_files(work) + ["a.bin"]:
            path = os.path.join(work, n)
            if (n == "a.bin" or n.startswith(".a.bin.")) and os.path.isfile(path) and os.path.getsize(path) > 0:
                return True
        time.sleep(0.005)
    return False


def signals(korvan):
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        work = tempfile.mkdtemp(prefix="korvan-signal-")
        try:
            with open(os.path.join(work, "a.asm"), "w") as f:
                f.write(LONG_PASS_2)
            with open(os.path.join(work, "a.lst"), "w") as f:
                f.write("old listing\n")
            # default dispositions in the child, whatever this process inherited
            proc = subprocess.Popen([korvan, "a.asm"], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, restore_signals=True,
                                    preexec_fn=lambda: [signal.signal(s, signal.SIG_DFL)
                                                        for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)])
            name = "%s in pass 2:" % signal.Signals(sig).name
            started = wait_for_image_bytes(work, proc)
            check(name + " pass 2 was writing", started)
            proc.send_signal(sig)
            status = proc.wait(timeout=TIMEOUT)
            check(name + " ended by the signal", status == -sig, "status %d" % status)
            check(name + " no file under the image name", not os.path.lexists(os.path.join(work, "a.bin")))
            with open(os.path.join(work, "a.lst")) as f:
                check(name + " the old listing stays", f.read() == "old listing\n")
            left = temp_files(work)
            check(name + " no temporary file left", not left, " ".join(left))
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            shutil.rmtree(work)
    file_size_limit(korvan)
    closed_standard_files(korvan)
    return 0


def file_size_limit(korvan):
    """ulimit -f: the write beyond the limit is a reported write error, not a kill."""
    work = tempfile.mkdtemp(prefix="korvan-fsize-")
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" nop\n ds 100000\n")

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
            resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))

        proc = run(korvan, ["-q", "a.asm"], work, preexec_fn=limit)
        text = proc.stdout.decode("latin-1")
        check("file size limit: exit status 1", proc.returncode == 1, "status %d\n%s" % (proc.returncode, text))
        check("file size limit: the message names the image",
              "**Error** a.asm (2): Write error (disk full?): a.bin\n" in text, text)
        check("file size limit: no image", not os.path.lexists(os.path.join(work, "a.bin")))
        left = temp_files(work)
        check("file size limit: no temporary file left", not left, " ".join(left))
    finally:
        shutil.rmtree(work)


def closed_standard_files(korvan):
    """korvan a.asm >&- (and closed stdin, stderr): no output file gets fd 0-2."""
    work = tempfile.mkdtemp(prefix="korvan-closed-")
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" nop\n")
        proc = subprocess.run([korvan, "a.asm"], cwd=work, timeout=TIMEOUT, close_fds=True,
                              preexec_fn=lambda: [os.close(fd) for fd in (0, 1, 2)])
        check("closed stdin, stdout, stderr: exit status 0", proc.returncode == 0, "status %d" % proc.returncode)
        with open(os.path.join(work, "a.lst")) as f:
            listing = f.read()
        check("closed stdin, stdout, stderr: the listing holds only the listing",
              listing == "1   0000 00           nop\n", repr(listing))
        with open(os.path.join(work, "a.bin"), "rb") as f:
            check("closed stdin, stdout, stderr: the image", f.read() == b"\0")
    finally:
        shutil.rmtree(work)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--korvan", required=True)
    ap.add_argument("what", choices=("full-fs", "signals"))
    opts = ap.parse_args()
    korvan = os.path.abspath(opts.korvan)
    status = full_fs(korvan) if opts.what == "full-fs" else signals(korvan)
    if status == SKIP:
        return SKIP
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
