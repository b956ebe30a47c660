#!/usr/bin/python3
"""Outputs on a full file system, and runs ended by a signal.

    safety_test.py --korvan build/korvan full-fs   # every kind of output on a full tmpfs
    safety_test.py --korvan build/korvan signals   # signals, the file size limit, closed fds
    safety_test.py --korvan build-win/korvan.exe --wine WINE windows
                                                   # the Windows forms under Wine: Ctrl-C, a
                                                   # process killed, concurrent replaces

full-fs uses the small tmpfs named by KORVAN_SMALL_FS (.ci/run mounts one as
root), or mounts one itself where it may; where neither works it prints why
and exits with 77, which CTest counts as skipped. Each check prints one line;
the script ends with "N passed, N failed".
"""

import argparse
import errno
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
LAUNCHER = []  # what runs korvan: nothing, or Wine for korvan.exe


def check(name, ok, detail=""):
    results.append(ok)
    print("%s %s%s" % ("ok  " if ok else "FAIL", name, "" if ok or not detail else "\n  " + detail.replace("\n", "\n  ")))


def temp_files(*dirs):
    return sorted(n for d in dirs for n in os.listdir(d) if ".korvan-" in n)


def command(korvan, args):
    return LAUNCHER + [korvan] + args


def run(korvan, args, cwd, **kw):
    return subprocess.run(command(korvan, args), cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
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


# Every signal whose default action ends the process and that can be
# caught (SIGXFSZ aside: it is ignored, see file_size_limit).
ENDING_SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE, signal.SIGALRM,
                  signal.SIGUSR1, signal.SIGUSR2, signal.SIGXCPU, signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO,
                  signal.SIGPWR, signal.SIGSYS, signal.SIGABRT, signal.SIGRTMIN, signal.SIGRTMAX]


def default_signals():
    """Default dispositions in the child, whatever this process inherited."""
    for s in ENDING_SIGNALS:
        signal.signal(s, signal.SIG_DFL)


def interrupted_long_run(korvan, name, sig, ending, want_status, settle=0.0):
    """A long pass 2 sent `sig` while it writes (after `settle` seconds more): ended with `want_status`,
    no image, the old listing kept, no temporary file."""
    work = tempfile.mkdtemp(prefix="korvan-signal-")
    proc = None
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(LONG_PASS_2)
        with open(os.path.join(work, "a.lst"), "w") as f:
            f.write("old listing\n")
        proc = subprocess.Popen(command(korvan, ["a.asm"]), cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, restore_signals=True,
                                preexec_fn=default_signals)
        started = wait_for_image_bytes(work, proc)
        check(name + " pass 2 was writing", started)
        time.sleep(settle)
        proc.send_signal(sig)
        status = proc.wait(timeout=TIMEOUT)
        check(name + " ended by the " + ending, status == want_status, "status %d" % status)
        check(name + " no file under the image name", not os.path.lexists(os.path.join(work, "a.bin")))
        with open(os.path.join(work, "a.lst")) as f:
            check(name + " the old listing stays", f.read() == "old listing\n")
        left = temp_files(work)
        check(name + " no temporary file left", not left, " ".join(left))
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(work)


def signals(korvan):
    for sig in ENDING_SIGNALS:
        interrupted_long_run(korvan, "%s in pass 2:" % signal.Signals(sig).name, sig, "signal", -sig)
    random_moments(korvan)
    commit_window(korvan)
    signal_while_exiting(korvan)
    closed_pipe(korvan)
    file_size_limit(korvan)
    console_write_errors(korvan)
    snapshot_from_memory(korvan)
    bounded_memory(korvan)
    concurrent_runs(korvan)
    closed_standard_files(korvan)
    return 0


# A run with every kind of output (about a second): image, OUTPUT file,
# listing, export, symbol, dependency, tape, snapshot and HEX files.
EVERY_OUTPUT_SOURCE = (" org 8000h\nstart:\n rept 10000\n ld a,(ix+5)\n endr\n rept 300000\n if 0\n endif\n endr\n"
                       " output \"o.bin\"\n db 1,2,3\n output \"a.bin\",a\n"
                       "x equ 1\n export x\n halt\n")
EVERY_OUTPUT_ARGS = ["-s", "-M", "a.d", "--tap=a.tap", "--sna=a.sna", "--hex=a.hex", "--entry=start", "a.asm",
                     "a.bin", "a.lst", "a.exp"]
EVERY_OUTPUT_NAMES = ["a.bin", "o.bin", "a.lst", "a.exp", "a.d", "a.tap", "a.sna", "a.hex"]


def every_output_run(korvan, work):
    with open(os.path.join(work, "a.asm"), "w") as f:
        f.write(EVERY_OUTPUT_SOURCE)
    for n in EVERY_OUTPUT_NAMES:
        with open(os.path.join(work, n), "wb") as f:
            f.write(b"old " + n.encode() + b"\n")


def read_outputs(work):
    out = {}
    for n in EVERY_OUTPUT_NAMES:
        path = os.path.join(work, n)
        out[n] = open(path, "rb").read() if os.path.lexists(path) else None
    return out


def random_moments(korvan, endings=ENDING_SIGNALS):
    """Signals (SIGKILL too) at random moments: each output is its old file or the complete new one."""
    import random
    rng = random.Random(28)
    work = tempfile.mkdtemp(prefix="korvan-moments-")
    try:
        every_output_run(korvan, work)
        old = read_outputs(work)
        start = time.time()
        proc = run(korvan, EVERY_OUTPUT_ARGS, work)
        took = time.time() - start
        check("every output: the run succeeds", proc.returncode == 0, proc.stdout.decode("latin-1"))
        new = read_outputs(work)
        check("every output: each one is written", all(new[n] != old[n] for n in new),
              " ".join(n for n in new if new[n] == old[n]))
        trials = {"SIGTERM": 0, "SIGKILL": 0}
        bad = []
        for trial in range(40):
            sig = signal.SIGKILL if trial % 4 == 3 else rng.choice(endings)
            every_output_run(korvan, work)
            for n in temp_files(work):
                os.remove(os.path.join(work, n))
            proc = subprocess.Popen(command(korvan, EVERY_OUTPUT_ARGS), cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=default_signals)
            time.sleep(rng.uniform(0, took * 1.1))
            proc.send_signal(sig)
            proc.wait(timeout=TIMEOUT)
            trials["SIGKILL" if sig == signal.SIGKILL else "SIGTERM"] += 1
            got = read_outputs(work)
            for n in got:
                if got[n] != old[n] and got[n] != new[n]:
                    bad.append("%s after %s: %r" % (n, signal.Signals(sig).name, (got[n] or b"(missing)")[:40]))
            if sig != signal.SIGKILL and temp_files(work):
                bad.append("temporaries after %s: %s" % (signal.Signals(sig).name, " ".join(temp_files(work))))
        check("random signals: every output old or complete new, no temporary left (%d trials)" % sum(trials.values()),
              not bad, "\n".join(bad))
    finally:
        shutil.rmtree(work)


def commit_window(korvan):
    """SIGTERM while a rename puts an output in place (strace holds it): the name holds the old or new file."""
    if not shutil.which("strace"):
        print("skipped commit window: no strace")
        return
    work = tempfile.mkdtemp(prefix="korvan-window-")
    try:
        # each output is put in place once: the symbol file over the export
        # file (the same name) too
        every_output_run(korvan, work)
        trace = os.path.join(work, "trace")
        subprocess.run(["strace", "-o", trace, "-e", "trace=rename,renameat,renameat2,unlink,unlinkat",
                        korvan] + EVERY_OUTPUT_ARGS, cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        calls = open(trace).read().splitlines()
        os.remove(trace)
        for n in EVERY_OUTPUT_NAMES:
            onto = [c for c in calls if c.startswith("rename") and c.split(", ")[-1].startswith('"%s"' % n)]
            check("%s is renamed into place once" % n, len(onto) == 1, "\n".join(onto))
        removed = [c for c in calls if c.startswith("unlink") and ".korvan-" not in c]
        check("no output is unlinked before its rename", not removed, "\n".join(removed))
        for target in ("a.lst", "a.tap", "a.bin"):
            every_output_run(korvan, work)
            old = read_outputs(work)
            # the delay falls on each rename; the signal comes during the first
            proc = subprocess.Popen(["strace", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
                                     "-e", "inject=rename,renameat,renameat2:delay_enter=400000",
                                     korvan] + EVERY_OUTPUT_ARGS, cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=default_signals)
            end = time.time() + TIMEOUT
            while time.time() < end and proc.poll() is None and read_outputs(work)[target] == old[target]:
                time.sleep(0.01)
            time.sleep(0.1)
            proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=TIMEOUT)
            got = read_outputs(work)
            name = "SIGTERM at the commit of %s:" % target
            check(name + " the outputs are old or new", all(got[n] is not None for n in got),
                  " ".join(n for n in got if got[n] is None))
            left = temp_files(work)
            check(name + " no temporary file left", not left, " ".join(left))
    finally:
        shutil.rmtree(work)


def signal_while_exiting(korvan):
    """SIGTERM as soon as every output is in place, while the process exits (in a sanitizer build the leak
    check makes that a long while): the cleanup of the signal runs after the static objects are destroyed,
    and must neither fault nor hang; the outputs stay the new ones."""
    work = tempfile.mkdtemp(prefix="korvan-exiting-")
    try:
        bad = []
        for trial in range(20):
            every_output_run(korvan, work)
            old = read_outputs(work)
            proc = subprocess.Popen(command(korvan, EVERY_OUTPUT_ARGS), cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=default_signals)
            end = time.time() + TIMEOUT
            while time.time() < end and proc.poll() is None:
                got = read_outputs(work)
                if all(got[n] != old[n] for n in got):
                    break
            proc.send_signal(signal.SIGTERM)
            try:
                err = proc.communicate(timeout=30)[1].decode("latin-1")
            except subprocess.TimeoutExpired:
                proc.kill()
                err = "still running 30 s after the signal\n" + proc.communicate()[1].decode("latin-1")
            if "Sanitizer" in err or "still running" in err:
                bad.append(err[-1500:])
            got = read_outputs(work)
            if not all(got[n] != old[n] for n in got) or temp_files(work):
                bad.append("outputs not all new, or temporaries: %s" % " ".join(temp_files(work)))
        check("signal while exiting: no fault, no hang, the new outputs stay (20 trials)", not bad, "\n".join(bad[:2]))
    finally:
        shutil.rmtree(work)


def closed_pipe(korvan):
    """korvan a.asm | head -1: SIGPIPE ends the run, no temporary stays."""
    work = tempfile.mkdtemp(prefix="korvan-pipe-")
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" rept 20000\n display \"line\"\n endr\n")
        proc = subprocess.Popen([korvan, "a.asm"], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, preexec_fn=default_signals)
        proc.stdout.readline()
        proc.stdout.close()
        status = proc.wait(timeout=TIMEOUT)
        check("closed pipe: ended by SIGPIPE", status == -signal.SIGPIPE, "status %d" % status)
        left = temp_files(work)
        check("closed pipe: no temporary file left", not left, " ".join(left))
    finally:
        shutil.rmtree(work)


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


def concurrent_runs(korvan, pairs=60):
    """Two runs at once on the same outputs: each succeeds, every output complete."""
    work = tempfile.mkdtemp(prefix="korvan-concurrent-")
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" org 8000h\nstart:\n rept 2000\n nop\n endr\nx equ 1\n export x\n")
        args = ["-s", "-M", "a.d", "--tap=a.tap", "--hex=a.hex", "a.asm", "a.bin", "a.lst", "a.exp"]
        run(korvan, args, work)
        names = ["a.bin", "a.lst", "a.exp", "a.d", "a.tap", "a.hex"]
        want = {n: open(os.path.join(work, n), "rb").read() for n in names}
        failed = []
        for pair in range(pairs):
            procs = [subprocess.Popen(command(korvan, args), cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT) for _ in range(2)]
            for p in procs:
                out = p.communicate(timeout=TIMEOUT)[0]
                if p.returncode:
                    failed.append(out.decode("latin-1"))
            got = {n: open(os.path.join(work, n), "rb").read() for n in names}
            failed += ["%s differs" % n for n in names if got[n] != want[n]]
        check("concurrent runs: %d runs succeed, every output complete" % (2 * pairs), not failed,
              "\n".join(failed[:5]))
    finally:
        shutil.rmtree(work)


def peak_memory(korvan, args, cwd):
    """The exit status and peak resident memory (KiB) of one run."""
    proc = subprocess.Popen([korvan] + args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_maxrss


# Each machine file and what it takes in memory beyond a run without one.
MACHINE_FILE_OPTIONS = ["--tap=m.tap", "--tzx=m.tzx", "--sna=m.sna", "--z80=m.z80", "--hex=m.hex", "--srec=m.srec",
                        "--cdt=m.cdt", "--amsdos=m.ams", "--plus3dos=m.p3", "--msx=m.msx"]
MACHINE_FILE_MEMORY = 16 << 10  # KiB


def bounded_memory(korvan):
    """32 MB emitted: no machine file keeps the bytes in memory (the tape and S-records spool them)."""
    work = tempfile.mkdtemp(prefix="korvan-bounded-")
    try:
        with open(os.path.join(work, "m.asm"), "w") as f:
            f.write(" org 0\n rept 500\n org 0\n ds 65535,1\n endr\n")
        status, base = peak_memory(korvan, ["-q", "m.asm"], work)
        check("bounded memory: the run without machine files succeeds", status == 0, "status %d" % status)
        for option in MACHINE_FILE_OPTIONS:
            status, peak = peak_memory(korvan, ["-q", option, "m.asm"], work)
            check("bounded memory: %s takes at most %d KiB more than no machine file" % (option, MACHINE_FILE_MEMORY),
                  peak - base <= MACHINE_FILE_MEMORY, "%d KiB against %d KiB (status %d)" % (peak, base, status))
    finally:
        shutil.rmtree(work)


def snapshot_from_memory(korvan):
    """Snapshots and HEX records do not change with the other machine files on; bytes outside RAM are refused."""
    work = tempfile.mkdtemp(prefix="korvan-memory-")
    try:
        source = (" org 8000h\nstart: ld a,1\n ds 300,7\n org 9000h\n db 1,2,3\n org 8000h\n db 0AAh\n"
                  " org 0FFE0h\n incbin \"f.bin\"\n org 6000h\n rept 3\n ds 100,3\n endr\n")
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(source)
        with open(os.path.join(work, "f.bin"), "wb") as f:
            f.write(bytes(range(16)))
        alone = run(korvan, ["-q", "--sna=a.sna", "--z80=a.z80", "--entry=start", "a.asm"], work)
        got = [open(os.path.join(work, n), "rb").read() for n in ("a.sna", "a.z80")]
        both = run(korvan, ["-q", "--sna=a.sna", "--z80=a.z80", "--hex=a.hex", "--entry=start", "a.asm"], work)
        want = [open(os.path.join(work, n), "rb").read() for n in ("a.sna", "a.z80")]
        check("snapshot from memory: both runs succeed", alone.returncode == 0 and both.returncode == 0,
              alone.stdout.decode("latin-1") + both.stdout.decode("latin-1"))
        check("snapshot from memory: the same .sna and .z80", got == want)
        # HEX alone and beside the S-records, which keep the load runs
        with open(os.path.join(work, "h.asm"), "w") as f:
            f.write(" org 8000h\nstart: ld a,1\n ds 300,7\n org 9000h\n db 1,2,3\n org 8000h\n db 0AAh\n"
                    " org 0FFF8h\n ds 20,5\n incbin \"f.bin\"\n org 6000h\n rept 3\n ds 100,3\n endr\n")
        streamed = run(korvan, ["-q", "--hex=s.hex", "--entry=start", "h.asm"], work)
        built = run(korvan, ["-q", "--hex=r.hex", "--srec=r.srec", "--entry=start", "h.asm"], work)
        check("HEX streamed: both runs succeed", streamed.returncode == 0 and built.returncode == 0,
              streamed.stdout.decode("latin-1") + built.stdout.decode("latin-1"))
        s_hex, r_hex = (open(os.path.join(work, n), "rb").read() for n in ("s.hex", "r.hex"))
        check("HEX streamed: the same records beside the S-records", s_hex == r_hex and s_hex.count(b"\n") > 20)
        with open(os.path.join(work, "b.asm"), "w") as f:
            f.write(" org 3000h\n nop\n")
        outside = run(korvan, ["-q", "--sna=b.sna", "b.asm"], work).stdout.decode("latin-1")
        check("snapshot from memory: a byte outside RAM is reported",
              "**Error** Snapshot byte outside 4000h-FFFFh: 3000h\n" in outside, outside)
    finally:
        shutil.rmtree(work)


def console_write_errors(korvan):
    """korvan a.asm > /dev/full (and 2> /dev/full with GNU messages): a failed run, said once on stderr."""
    work = tempfile.mkdtemp(prefix="korvan-console-")
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" nop\n")
        with open(os.path.join(work, "a.bin"), "wb") as f:
            f.write(b"old")
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([korvan, "a.asm"], cwd=work, stdin=subprocess.DEVNULL, stdout=full,
                                  stderr=subprocess.PIPE, timeout=TIMEOUT)
        text = proc.stderr.decode("latin-1")
        check("stdout on a full device: exit status 1", proc.returncode == 1, "status %d" % proc.returncode)
        check("stdout on a full device: said once on stderr",
              text == "Write error on the console: standard output\n", repr(text))
        check("stdout on a full device: no image", not os.path.lexists(os.path.join(work, "a.bin")))
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(" nop\n bogus\n")
        with open("/dev/full", "wb") as full:
            proc = subprocess.run([korvan, "-E", "gnu", "a.asm"], cwd=work, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=full, timeout=TIMEOUT)
        check("stderr on a full device: exit status 1", proc.returncode == 1, "status %d" % proc.returncode)
        left = temp_files(work)
        check("console write errors: no temporary file left", not left, " ".join(left))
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


# ------------------------------------------------------------------ Windows

# What a process ended by Ctrl-C returns on Windows, STATUS_CONTROL_C_EXIT;
# Wine passes its low byte on as the exit status.
CONTROL_C_EXIT = 0xC000013A & 0xFF


def windows(korvan):
    """korvan.exe under Wine: SIGINT is Wine's Ctrl-C event (SetConsoleCtrlHandler), SIGKILL ends the
    process at once (as TerminateProcess); MoveFileExW replaces the outputs."""
    for moment, settle in (("the start of pass 2", 0.0), ("pass 2", 0.5)):
        interrupted_long_run(korvan, "Ctrl-C in %s:" % moment, signal.SIGINT, "event", CONTROL_C_EXIT, settle)
    hidden_temporaries(korvan)
    random_moments(korvan, [signal.SIGINT])
    concurrent_runs(korvan, 20)
    return 0


HIDDEN = 0x2  # FILE_ATTRIBUTE_HIDDEN


def dos_attributes(path):
    """The attributes Wine keeps for a file of the host (in user.DOSATTRIB): 0 where it keeps none."""
    try:
        return int(os.getxattr(path, "user.DOSATTRIB"), 16)
    except OSError as e:
        if e.errno == errno.ENODATA:
            return 0
        raise


def hidden_temporaries(korvan):
    """The temporary files are hidden while they are written; the outputs put in place are not."""
    work = tempfile.mkdtemp(prefix="korvan-hidden-")
    proc = None
    try:
        with open(os.path.join(work, "a.asm"), "w") as f:
            f.write(LONG_PASS_2)
        proc = subprocess.Popen(command(korvan, ["a.asm"]), cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=default_signals)
        check("hidden temporaries: pass 2 was writing", wait_for_image_bytes(work, proc))
        try:
            temps = temp_files(work)
            hidden = [n for n in temps if dos_attributes(os.path.join(work, n)) & HIDDEN]
        except OSError as e:
            print("skipped hidden temporaries: no attributes here (%s)" % e)
            return
        check("hidden temporaries: the image's and the listing's, both hidden", len(temps) == 2 and hidden == temps,
              "%s of %s" % (hidden, temps))
        proc.send_signal(signal.SIGINT)
        proc.wait(timeout=TIMEOUT)
        with open(os.path.join(work, "b.asm"), "w") as f:
            f.write(" nop\n")
        run(korvan, ["b.asm"], work)
        shown = [n for n in ("b.bin", "b.lst") if os.path.exists(os.path.join(work, n))
                 and not dos_attributes(os.path.join(work, n)) & HIDDEN]
        check("hidden temporaries: the outputs in place are not hidden", shown == ["b.bin", "b.lst"], shown)
    finally:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(work)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--korvan", required=True)
    ap.add_argument("--wine", help="the Wine loader that runs korvan.exe")
    ap.add_argument("what", choices=("full-fs", "signals", "windows"))
    opts = ap.parse_args()
    korvan = os.path.abspath(opts.korvan)
    if opts.wine:
        LAUNCHER.append(opts.wine)
    status = {"full-fs": full_fs, "signals": signals, "windows": windows}[opts.what](korvan)
    if status == SKIP:
        return SKIP
    failed = results.count(False)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
