"""Checks of an installed Korvan, shared by the test of `cmake --install`
(install_test.py) and the test of the release packages (package_test.py).

Each check raises Failure with what was found; the callers report the first.
"""

import filecmp
import gzip
import os
import re
import shutil
import subprocess
import tempfile


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def version_of(korvan):
    """The version that `korvan --version` prints."""
    r = run([korvan, "--version"])
    m = re.fullmatch(r"korvan (\S+)\n", r.stdout)
    check(r.returncode == 0 and m, "%s --version: status %d, %r" % (korvan, r.returncode, r.stdout))
    return m.group(1)


def check_man_page(path, version):
    """The man page (gzipped when its name ends in .gz) is there and its
    header names the version."""
    check(os.path.isfile(path), "man page %s not installed" % path)
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt") as f:
        header = f.readline()
    check(header.startswith(".TH ") and '"Korvan %s"' % version in header,
          "%s: header %r does not name Korvan %s" % (path, header, version))


def check_readme_links(doc):
    """Every relative link of the README in doc leads to a file in doc."""
    with open(os.path.join(doc, "README.md")) as f:
        text = f.read()
    links = re.findall(r"\]\(([^)#][^)]*)\)", text) + re.findall(r"`((?:tests|bench)/README\.md)`", text)
    check(links, "no links found in the installed README")
    for link in links:
        if "://" in link:
            continue
        check(os.path.exists(os.path.join(doc, link)), "README links to %s, not installed" % link)


def check_examples(korvan, examples, source):
    """The programs of examples/ in source stand in the directory examples,
    every one, byte for byte, and korvan assembles each in a directory of
    its own as the man page shows (`korvan hello.asm`), without errors."""
    names = sorted(n for n in os.listdir(os.path.join(source, "examples")) if n.endswith(".asm"))
    installed = sorted(os.listdir(examples))
    check(installed == names, "examples installed: %r, in the tree: %r" % (installed, names))
    for name in names:
        path = os.path.join(examples, name)
        check(filecmp.cmp(path, os.path.join(source, "examples", name), shallow=False), "%s differs" % path)
        with tempfile.TemporaryDirectory(prefix="korvan-example-") as work:
            shutil.copy(path, work)
            r = run([korvan, "-q", name], cwd=work)
            check(r.returncode == 0 and "Errors: 0" in r.stdout, "%s on %s:\n%s" % (korvan, path, r.stdout))
