#!/usr/bin/python3
"""End-to-end case runner for korvan.

Reads case files (tests/cases/*.case by default), runs korvan for each case
in a fresh temporary directory and compares console output, exit status and
output files with what the case expects. The format is described in
tests/README.md.
"""

import argparse
import difflib
import os
import re
import resource
import shlex
import signal
import socket
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_KORVAN = os.path.join(REPO, "build", "korvan")
TIMEOUT = 20
FILE_LIMIT = 64 << 20  # bytes per written file; beyond it writes fail


def limit_files():
    """In the child: writes beyond FILE_LIMIT fail instead of filling the disk.
    Not for Wine: its loader, started under that limit, now and then ends
    with status 1 and no output, or hangs (about one start in a thousand);
    there the timeout bounds a runaway run."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
    limit = FILE_LIMIT if hard == resource.RLIM_INFINITY else min(FILE_LIMIT, hard)
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

CASE_RE = re.compile(r"^=== case: (\S.*?)\s*$")
SECTION_RE = re.compile(r"^--- ([a-z][a-z-]*):(.*)$")

# section kind -> (takes a file name, takes a body, allowed flags)
SECTIONS = {
    "file": (True, True, {"crlf", "noeol", "esc", "gen"}),
    "hexfile": (True, True, set()),
    "copy": (False, False, set()),
    "symlink": (False, False, set()),
    "hardlink": (False, False, set()),
    "fifo": (False, False, set()),
    "socket": (False, False, set()),
    "run": (False, False, set()),
    "stdout": (False, True, {"noeol", "esc"}),
    "stderr": (False, True, {"noeol", "esc"}),
    "exit": (False, False, set()),
    "bin": (True, True, {"gen"}),
    "text": (True, True, {"crlf", "noeol", "esc", "gen"}),
    "missing": (False, False, set()),
    "tool": (False, True, set()),
    "posix-only": (False, False, set()),
    "windows-only": (False, False, set()),
}

# A case that holds on one kind of system only says so, with the reason:
# "--- posix-only: REASON". The other kind skips it.
PLATFORM_SECTIONS = {"posix-only": "posix", "windows-only": "windows"}


class FormatError(Exception):
    pass


class Section:
    def __init__(self, kind, arg, lineno):
        self.kind = kind
        self.arg = arg
        self.lineno = lineno
        self.name = None
        self.flags = set()
        self.body = []


class Case:
    def __init__(self, name, path, lineno):
        self.name = name
        self.path = path
        self.lineno = lineno
        self.sections = []

    @property
    def label(self):
        return "%s:%s" % (os.path.basename(self.path), self.name)


ESC_RE = re.compile(r"\\(x[0-9A-Fa-f]{2}|.)")
ESC_CHARS = {"t": "\t", "r": "\r", "n": "\n", "0": "\0", "\\": "\\", '"': '"'}
GEN_ITEM_RE = re.compile(r'\s*(?:(\d+)\s*\*\s*)?"((?:[^"\\]|\\.)*)"')


def unescape(text, where):
    def repl(m):
        s = m.group(1)
        if len(s) == 3:
            return chr(int(s[1:], 16))
        if s in ESC_CHARS:
            return ESC_CHARS[s]
        raise FormatError("%s: unknown escape \\%s" % (where, s))
    return ESC_RE.sub(repl, text)


def gen_bytes(sec, where):
    """Body of a `gen` section: items "text" or N * "text", concatenated."""
    out = []
    for l in sec.body:
        pos = 0
        while l[pos:].strip():
            m = GEN_ITEM_RE.match(l, pos)
            if not m:
                raise FormatError("%s: bad gen item: %s" % (where, l[pos:].strip()))
            out.append(unescape(m.group(2), where) * int(m.group(1) or 1))
            pos = m.end()
    return "".join(out).encode("latin-1")


def body_bytes(sec, where):
    """Text body of a section as bytes, with its flags applied."""
    if "gen" in sec.flags:
        return gen_bytes(sec, where)
    lines = sec.body
    if "esc" in sec.flags:
        lines = [unescape(l, where) for l in lines]
    eol = "\r\n" if "crlf" in sec.flags else "\n"
    text = "".join(l + eol for l in lines)
    if "noeol" in sec.flags:
        if not text.endswith(eol):
            raise FormatError("%s: noeol on an empty body" % where)
        text = text[: -len(eol)]
    return text.encode("latin-1")


def hex_bytes(sec, where):
    if "gen" in sec.flags:
        return gen_bytes(sec, where)
    digits = "".join("".join(l.split(";", 1)[0].split()) for l in sec.body)
    if len(digits) % 2 or not re.fullmatch(r"[0-9A-Fa-f]*", digits):
        raise FormatError("%s: bad hex data" % where)
    return bytes.fromhex(digits)


def parse_file(path):
    cases = []
    case = None
    sec = None
    with open(path, "r", encoding="latin-1", newline="") as f:
        raw = f.read()
    if "\r" in raw:
        raise FormatError("%s: case files must use LF line breaks" % path)
    lines = raw.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for n, text in enumerate(lines, 1):
        where = "%s:%d" % (path, n)
        m = CASE_RE.match(text)
        if m:
            case = Case(m.group(1), path, n)
            cases.append(case)
            sec = None
            continue
        m = SECTION_RE.match(text)
        if m:
            if case is None:
                raise FormatError("%s: section before the first case" % where)
            kind = m.group(1)
            if kind not in SECTIONS:
                raise FormatError("%s: unknown section '%s'" % (where, kind))
            sec = Section(kind, m.group(2).strip(), n)
            has_name, _, allowed = SECTIONS[kind]
            words = sec.arg.split()
            if has_name:
                if not words:
                    raise FormatError("%s: '%s' needs a file name" % (where, kind))
                sec.name = words[0]
                words = words[1:]
                check_name(sec.name, where)
            if allowed:
                sec.flags = set(words)
                bad = sec.flags - allowed
                if bad:
                    raise FormatError("%s: unknown flag(s) %s" % (where, " ".join(sorted(bad))))
                if "gen" in sec.flags and len(sec.flags) > 1:
                    raise FormatError("%s: 'gen' takes no other flag" % where)
            elif has_name and words:
                raise FormatError("%s: unexpected text after the file name" % where)
            case.sections.append(sec)
            continue
        if sec is None or not SECTIONS[sec.kind][1]:
            # outside a body: commentary before the first case, blank lines, # notes
            if case is None or text.strip() == "" or text.startswith("#"):
                continue
            raise FormatError("%s: text outside a section body" % where)
        sec.body.append(text)
    for c in cases:
        validate(c)
    return cases


def check_name(name, where):
    parts = name.split("/")
    if name.startswith("/") or ".." in parts or "" in parts:
        raise FormatError("%s: file name '%s' must be relative and plain" % (where, name))


def validate(case):
    where = "%s:%d" % (case.path, case.lineno)
    counts = {}
    for s in case.sections:
        counts[s.kind] = counts.get(s.kind, 0) + 1
    for kind in ("run", "stdout", "exit"):
        if counts.get(kind, 0) != 1:
            raise FormatError("%s: case '%s' needs exactly one '%s' section" % (where, case.name, kind))
    if counts.get("stderr", 0) > 1:
        raise FormatError("%s: case '%s' has more than one 'stderr'" % (where, case.name))
    last = case.sections[-1] if case.sections else None
    if last and SECTIONS[last.kind][1] and last.body and last.body[-1] == "":
        raise FormatError("%s:%d: body ends in a blank line at the end of case '%s'; "
                          "end the case with 'exit' or 'missing'" % (case.path, last.lineno, case.name))
    exit_sec = next(s for s in case.sections if s.kind == "exit")
    if not re.fullmatch(r"\d+", exit_sec.arg):
        raise FormatError("%s:%d: exit status must be a number" % (case.path, exit_sec.lineno))
    seen = set()
    for s in case.sections:
        if s.kind in ("bin", "text"):
            if s.name in seen:
                raise FormatError("%s:%d: '%s' expected twice" % (case.path, s.lineno, s.name))
            seen.add(s.name)
        if s.kind in ("copy", "symlink", "hardlink", "fifo", "socket"):
            words = s.arg.split()
            one = s.kind in ("fifo", "socket")
            if len(words) != (1 if one else 2):
                raise FormatError("%s:%d: '%s' needs %s" % (
                    case.path, s.lineno, s.kind, "a name" if one else "two names"))
            for name in words[:1] if s.kind == "symlink" else words:  # a link's text may lead anywhere
                check_name(name, "%s:%d" % (case.path, s.lineno))
        if s.kind in PLATFORM_SECTIONS and not s.arg.strip():
            raise FormatError("%s:%d: '%s' needs the reason" % (case.path, s.lineno, s.kind))
        if s.kind == "tool" and not s.arg.split():
            raise FormatError("%s:%d: 'tool' needs a command" % (case.path, s.lineno))
        if s.kind == "missing":
            if not s.arg.split():
                raise FormatError("%s:%d: 'missing' needs file names" % (case.path, s.lineno))
            for name in s.arg.split():
                check_name(name, "%s:%d" % (case.path, s.lineno))


def show(data):
    """Readable lines of a byte string for a diff: control characters escaped."""
    text = data.decode("latin-1")
    out = []
    for line in text.split("\n"):
        esc = []
        for ch in line:
            if ch == "\t":
                esc.append("\\t")
            elif ch == "\r":
                esc.append("\\r")
            elif ch == "\\":
                esc.append("\\\\")
            elif ord(ch) < 32 or ord(ch) == 127:
                esc.append("\\x%02x" % ord(ch))
            else:
                esc.append(ch)
        out.append("".join(esc))
    if out[-1] == "":
        out.pop()
    else:
        out.append("(no line break at the end)")
    return out


def text_diff(what, expected, actual):
    diff = difflib.unified_diff(show(expected), show(actual), "expected " + what,
                                "actual " + what, lineterm="", n=3)
    return "\n".join(diff)


def hex_dump(data):
    return "\n".join("%04x: %s" % (i, data[i:i + 16].hex(" "))
                     for i in range(0, len(data), 16)) or "(empty)"


def bin_diff(what, expected, actual):
    first = next((i for i in range(min(len(expected), len(actual)))
                  if expected[i] != actual[i]), min(len(expected), len(actual)))
    head = "%s differs: expected %d bytes, got %d; first difference at offset %d" % (
        what, len(expected), len(actual), first)
    diff = difflib.unified_diff(hex_dump(expected).split("\n"), hex_dump(actual).split("\n"),
                                "expected", "actual", lineterm="", n=2)
    return head + "\n" + "\n".join(diff)


def skipped_on(case, platform):
    """The reason why `case` does not hold on `platform`, or None."""
    for s in case.sections:
        if s.kind in PLATFORM_SECTIONS and PLATFORM_SECTIONS[s.kind] != platform:
            return "%s: %s" % (s.kind, s.arg.strip())
    return None


def raw(text):
    """A name or argument of a case file as the bytes the file holds: case
    files are read as Latin-1, so a UTF-8 name comes back as UTF-8."""
    return os.fsdecode(text.encode("latin-1"))


def on_disk(tmp, name):
    return os.path.join(tmp, raw(name))


def run_case(case, korvan, tool_path=(), limit=limit_files):
    """Runs one case; returns a list of failure descriptions (empty on success)."""
    where = "%s:%d" % (case.path, case.lineno)
    failures = []
    with tempfile.TemporaryDirectory(prefix="korvan-case-") as tmp:
        for s in case.sections:
            if s.kind == "file":
                data, name = body_bytes(s, where), s.name
            elif s.kind == "hexfile":
                data, name = hex_bytes(s, where), s.name
            elif s.kind == "copy":
                source, name = s.arg.split()
                with open(os.path.join(REPO, source), "rb") as f:
                    data = f.read()
            elif s.kind in ("symlink", "hardlink", "fifo", "socket"):
                make_special(tmp, s)
                continue
            else:
                continue
            target = on_disk(tmp, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
        run = next(s for s in case.sections if s.kind == "run")
        args = [raw(a) for a in shlex.split(run.arg)]
        try:
            proc = subprocess.run(korvan + args, cwd=tmp, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=TIMEOUT, preexec_fn=limit)
        except subprocess.TimeoutExpired:
            return ["timed out after %d s" % TIMEOUT]
        expected_exit = int(next(s for s in case.sections if s.kind == "exit").arg)
        if proc.returncode != expected_exit:
            failures.append("exit status: expected %d, got %d" % (expected_exit, proc.returncode))
        stdout = next(s for s in case.sections if s.kind == "stdout")
        want = body_bytes(stdout, where)
        if proc.stdout != want:
            failures.append(text_diff("stdout", want, proc.stdout))
        stderr = next((s for s in case.sections if s.kind == "stderr"), None)
        want = body_bytes(stderr, where) if stderr else b""
        if proc.stderr != want:
            failures.append(text_diff("stderr", want, proc.stderr))
        for left in leftover_temp_files(tmp):
            failures.append("temporary file left behind: %s" % left)
        for s in case.sections:
            if s.kind == "tool":
                failures.extend(run_tool(tmp, s, where, tool_path))
        for s in case.sections:
            if s.kind in ("bin", "text"):
                failures.extend(check_output(tmp, s, where))
            elif s.kind == "missing":
                for name in s.arg.split():
                    if os.path.lexists(on_disk(tmp, name)):
                        failures.append("%s exists but must not" % name)
    return failures


def make_special(tmp, sec):
    """A symbolic link NAME -> TARGET, a hard link NAME to the file TARGET, a
    FIFO, or a Unix socket (bound, nobody listening)."""
    words = sec.arg.split()
    path = on_disk(tmp, words[0])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if sec.kind == "symlink":
        os.symlink(raw(words[1]), path)
    elif sec.kind == "hardlink":
        os.link(on_disk(tmp, words[1]), path)
    elif sec.kind == "fifo":
        os.mkfifo(path)
    else:
        with socket.socket(socket.AF_UNIX) as sock:
            sock.bind(path)


def leftover_temp_files(tmp):
    """Temporary output files (".NAME.korvan-XXXXXX") that a run left."""
    found = []
    for root, _, files in os.walk(tmp):
        found.extend(os.path.relpath(os.path.join(root, n), tmp) for n in files if ".korvan-" in n)
    return sorted(found)


def run_tool(tmp, sec, where, tool_path):
    """A `tool` section: another program run on korvan's files; its exit
    status must be 0 and its console output the body."""
    args = shlex.split(sec.arg)
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join(list(tool_path) + [env.get("PATH", "")])
    try:
        proc = subprocess.run(args, cwd=tmp, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIMEOUT, env=env)
    except FileNotFoundError:
        return ["tool not found: %s" % args[0]]
    except subprocess.TimeoutExpired:
        return ["tool timed out after %d s: %s" % (TIMEOUT, sec.arg)]
    failures = []
    if proc.returncode != 0:
        failures.append("tool '%s' exited with %d:\n%s" % (sec.arg, proc.returncode,
                                                          proc.stderr.decode("latin-1")))
    want = body_bytes(sec, where)
    if proc.stdout != want:
        failures.append(text_diff("output of '%s'" % sec.arg, want, proc.stdout))
    return failures


def check_output(tmp, sec, where):
    path = on_disk(tmp, sec.name)
    if not os.path.isfile(path):
        return ["%s was not written" % sec.name]
    with open(path, "rb") as f:
        actual = f.read()
    if sec.kind == "bin":
        expected = hex_bytes(sec, where)
        return [] if actual == expected else [bin_diff(sec.name, expected, actual)]
    expected = body_bytes(sec, where)
    return [] if actual == expected else [text_diff(sec.name, expected, actual)]


def collect(paths):
    files = []
    for p in paths:
        if os.path.isdir(p):
            files.extend(sorted(os.path.join(p, n) for n in os.listdir(p) if n.endswith(".case")))
        else:
            files.append(p)
    return files


def main():
    ap = argparse.ArgumentParser(description="Run korvan end-to-end cases.")
    ap.add_argument("paths", nargs="*", help="case files or directories (default: tests/cases)")
    ap.add_argument("--korvan", default=DEFAULT_KORVAN, help="the korvan binary (default: build/korvan)")
    ap.add_argument("-k", dest="filter", help="run only cases whose 'file:name' contains this text")
    ap.add_argument("-v", action="store_true", help="name every case that is run")
    ap.add_argument("--tool-path", action="append", default=[],
                    help="a directory searched first for the programs of `tool` sections")
    ap.add_argument("--wine", metavar="WINE",
                    help="korvan is a Windows program (korvan.exe), run by this Wine loader; the cases "
                         "marked posix-only are skipped")
    opts = ap.parse_args()

    korvan = os.path.abspath(opts.korvan)
    if not os.access(korvan, os.X_OK):
        print("korvan binary not found: %s" % korvan)
        print("0 passed, 1 failed")
        return 1
    platform = "windows" if opts.wine else "posix"
    command = [opts.wine, korvan] if opts.wine else [korvan]

    passed = failed = skipped = 0
    for path in collect(opts.paths or [os.path.join(HERE, "cases")]):
        try:
            cases = parse_file(path)
        except (OSError, FormatError) as e:
            print("FORMAT %s" % e)
            failed += 1
            continue
        for case in cases:
            if opts.filter and opts.filter not in case.label:
                continue
            reason = skipped_on(case, platform)
            if reason:
                skipped += 1
                if opts.v:
                    print("skip %s (%s)" % (case.label, reason))
                continue
            try:
                failures = run_case(case, command, [os.path.abspath(d) for d in opts.tool_path],
                                    None if opts.wine else limit_files)
            except (FormatError, OSError) as e:
                failures = ["cannot run: %s" % e]
            if failures:
                failed += 1
                print("FAIL %s (%s:%d)" % (case.label, case.path, case.lineno))
                for f in failures:
                    print("  " + f.replace("\n", "\n  "))
            else:
                passed += 1
                if opts.v:
                    print("ok   %s" % case.label)
    if passed + failed == 0 and not skipped:
        print("no case was run")
        failed = 1
    print("%d passed, %d failed" % (passed, failed) + (", %d skipped on %s" % (skipped, platform) if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
