#!/usr/bin/python3
"""The release packages that packaging/release.sh made.

    tests/package_test.py SOURCE_DIR PACKAGE_DIR

Run as root on a Debian system without korvan installed (CI, from
.ci/run): the Debian package is installed with dpkg -i and purged again,
so this is no test of ctest's, which a developer's build runs.

Checked, with VERSION the KORVAN_VERSION of SOURCE_DIR/CMakeLists.txt:
- korvan_VERSION_ARCH.deb: its control names korvan, VERSION and section
  devel, and the C library among the dependencies; installed, korvan --version prints VERSION, the man pages are
  gzipped in /usr/share/man/man1 and name VERSION, the copyright, README and
  examples are in /usr/share/doc/korvan, and the installed korvan assembles
  the installed examples; after dpkg --purge nothing that the package put
  there is left (every path of dpkg -L that was not there before).
- korvan-VERSION-linux-MACHINE.tar.gz: unpacked, the same tree, with
  programs that are static (file, ldd).
- korvan-VERSION-windows-x86_64.zip, where the release made one: korvan.exe
  (a PE program that prints VERSION, run by Wine where it is installed),
  README.txt (the README with CR LF line ends), COPYRIGHT.txt and the
  examples.
Ends with "package_test: N passed, N failed, N skipped" (packages).
"""

import os
import platform
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from installed import Failure, check, check_examples, check_man_page, check_readme_links, run, version_of


def source_version(source):
    with open(os.path.join(source, "CMakeLists.txt")) as f:
        m = re.search(r'^set\(KORVAN_VERSION "([^"]+)"\)', f.read(), re.M)
    check(m, "no set(KORVAN_VERSION ...) in CMakeLists.txt")
    return m.group(1)


def package_file(packages, name):
    path = os.path.join(packages, name)
    check(os.path.isfile(path), "no %s in %s: %r" % (name, packages, sorted(os.listdir(packages))))
    return path


def check_installed_tree(bindir, doc, man, version, source):
    """The programs in bindir, their gzipped man pages in man (naming
    VERSION), the docs in doc; korvan prints VERSION and assembles the
    examples. Returns the paths of the programs."""
    programs = [os.path.join(bindir, p) for p in ("korvan", "korvan-lsp") if os.path.exists(os.path.join(bindir, p))]
    korvan = os.path.join(bindir, "korvan")
    check(korvan in programs, "no %s" % korvan)
    check(version_of(korvan) == version, "%s --version: %s, the package is %s" % (korvan, version_of(korvan), version))
    for program in programs:
        check_man_page(os.path.join(man, os.path.basename(program) + ".1.gz"), version)
    check(os.path.isfile(os.path.join(doc, "copyright")), "no copyright in %s" % doc)
    check_readme_links(doc)
    check_examples(korvan, os.path.join(doc, "examples"), source)
    return programs


def deb_field(deb, field):
    r = run(["dpkg-deb", "-f", deb, field])
    check(r.returncode == 0, "dpkg-deb -f %s %s: %s" % (deb, field, r.stderr))
    return r.stdout.strip()


def deb_paths(deb):
    """The paths that the package installs, as dpkg -L will list them."""
    r = run(["dpkg-deb", "-c", deb])
    check(r.returncode == 0, "dpkg-deb -c %s: %s" % (deb, r.stderr))
    return [os.path.normpath(line.split(None, 5)[5].split(" -> ")[0].lstrip(".")) for line in r.stdout.splitlines()]


def check_deb(packages, version, source):
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    deb = package_file(packages, "korvan_%s_%s.deb" % (version, arch))
    for field, want in (("Package", "korvan"), ("Version", version), ("Section", "devel"), ("Architecture", arch)):
        check(deb_field(deb, field) == want, "%s: %s is %r, not %r" % (deb, field, deb_field(deb, field), want))
    depends = deb_field(deb, "Depends")
    check(re.search(r"(^|, )libc6 \(>= ", depends), "%s: Depends %r, not from dpkg-shlibdeps" % (deb, depends))
    check(run(["dpkg", "-s", "korvan"]).returncode != 0, "korvan is installed already: remove it before this test")
    there_before = {p for p in deb_paths(deb) if os.path.lexists(p)}
    listed = []
    r = run(["dpkg", "-i", deb])
    check(r.returncode == 0, "dpkg -i %s:\n%s%s" % (deb, r.stdout, r.stderr))
    try:
        r = run(["dpkg", "-L", "korvan"])
        listed = [os.path.normpath(p) for p in r.stdout.splitlines() if p.startswith("/")]
        for path in ("/usr/bin/korvan", "/usr/share/man/man1/korvan.1.gz", "/usr/share/doc/korvan/copyright"):
            check(path in listed, "dpkg -L korvan lists no %s" % path)
        check_installed_tree("/usr/bin", "/usr/share/doc/korvan", "/usr/share/man/man1", version, source)
    finally:
        r = run(["dpkg", "--purge", "korvan"])
    check(r.returncode == 0, "dpkg --purge korvan:\n%s%s" % (r.stdout, r.stderr))
    left = [p for p in listed if p not in there_before and os.path.lexists(p)]
    check(not left, "left behind after dpkg --purge korvan: %r" % left)
    check(run(["dpkg", "-s", "korvan"]).returncode != 0, "dpkg still knows korvan after the purge")


def check_static(program):
    r = run(["file", "-L", program])
    check("statically linked" in r.stdout, "file %s: %s" % (program, r.stdout.strip()))
    r = run(["ldd", program])
    check(r.returncode != 0 and "not a dynamic executable" in r.stdout + r.stderr,
          "ldd %s: %s%s" % (program, r.stdout, r.stderr))


def check_tarball(packages, version, source):
    top = "korvan-%s-linux-%s" % (version, platform.machine())
    tarball = package_file(packages, top + ".tar.gz")
    with tempfile.TemporaryDirectory(prefix="korvan-tarball-") as work:
        with tarfile.open(tarball) as t:
            names = t.getnames()
            check(all(n == top or n.startswith(top + "/") for n in names), "%s: not all under %s/" % (tarball, top))
            if hasattr(tarfile, "data_filter"):
                t.extractall(work, filter="data")
            else:
                t.extractall(work)
        root = os.path.join(work, top)
        share = os.path.join(root, "share")
        programs = check_installed_tree(os.path.join(root, "bin"), os.path.join(share, "doc", "korvan"),
                                        os.path.join(share, "man", "man1"), version, source)
        for program in programs:
            check_static(program)


def check_zip(path, version, source):
    top = "korvan-%s-windows-x86_64/" % version
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        examples = sorted(n for n in os.listdir(os.path.join(source, "examples")) if n.endswith(".asm"))
        for name in ["korvan.exe", "README.txt", "COPYRIGHT.txt"] + ["examples/" + e for e in examples]:
            check(top + name in names, "%s holds no %s%s" % (path, top, name))
        check(z.read(top + "korvan.exe")[:2] == b"MZ", "%skorvan.exe is no Windows program" % top)
        with open(os.path.join(source, "README.md"), "rb") as f:
            readme = f.read()
        check(z.read(top + "README.txt") == readme.replace(b"\n", b"\r\n"), "README.txt is not README.md with CR LF")
        for e in examples:
            with open(os.path.join(source, "examples", e), "rb") as f:
                check(z.read(top + "examples/" + e) == f.read(), "%sexamples/%s differs" % (top, e))
        if shutil.which("wine"):
            check_under_wine(z, top, version)
        else:
            print("note: no wine, %skorvan.exe --version not run" % top)


def check_under_wine(z, top, version):
    """korvan.exe of the zip prints VERSION, run by Wine in a new prefix."""
    with tempfile.TemporaryDirectory(prefix="korvan-wine-") as work:
        z.extract(top + "korvan.exe", work)
        env = dict(os.environ, WINEPREFIX=os.path.join(work, "prefix"), WINEDEBUG="-all")
        r = run(["wine", os.path.join(work, top, "korvan.exe"), "--version"], env=env, stdin=subprocess.DEVNULL,
                timeout=300)
        check(r.stdout.replace("\r\n", "\n") == "korvan %s\n" % version,
              "wine %skorvan.exe --version: %r" % (top, r.stdout))


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip())
        return 2
    source, packages = sys.argv[1:]
    try:
        version = source_version(source)
    except Failure as e:
        print("FAIL: %s" % e)
        return 1
    checks = [("deb", lambda: check_deb(packages, version, source)),
              ("tarball", lambda: check_tarball(packages, version, source))]
    windows = os.path.join(packages, "korvan-%s-windows-x86_64.zip" % version)
    skipped = 0
    if os.path.exists(windows):
        checks.append(("zip", lambda: check_zip(windows, version, source)))
    else:
        print("SKIP zip: no %s (the release makes it only where the MinGW-w64 toolchain is)" % windows)
        skipped = 1
    failed = 0
    for name, run_check in checks:
        try:
            run_check()
            print("ok   %s" % name)
        except Failure as e:
            print("FAIL %s: %s" % (name, e))
            failed += 1
    print("package_test: %d passed, %d failed, %d skipped" % (len(checks) - failed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
