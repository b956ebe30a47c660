#!/usr/bin/python3
"""The installed tree: cmake --install into a new prefix.

    tests/install_test.py CMAKE BUILD_DIR SOURCE_DIR

Checked: the program, the man page and the README are installed; every
relative link of the installed README leads to an installed file; the
programs of examples/ stand under share/doc/korvan/examples, every one of
them, byte for byte; the installed korvan assembles each installed example
in a directory of its own as the man page shows (`korvan hello.asm`), without
errors. Exit status 1 on the first failure.
"""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip())
        return 2
    cmake, build, source = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="korvan-install-") as prefix:
        try:
            r = subprocess.run([cmake, "--install", build, "--prefix", prefix], capture_output=True, text=True)
            check(r.returncode == 0, "cmake --install failed:\n%s%s" % (r.stdout, r.stderr))
            korvan = os.path.join(prefix, "bin", "korvan")
            doc = os.path.join(prefix, "share", "doc", "korvan")
            check(os.access(korvan, os.X_OK), "bin/korvan not installed")
            check(os.path.exists(os.path.join(prefix, "share", "man", "man1", "korvan.1")), "man page not installed")
            readme = os.path.join(doc, "README.md")
            with open(readme) as f:
                text = f.read()
            links = re.findall(r"\]\(([^)#][^)]*)\)", text) + re.findall(r"`((?:tests|bench)/README\.md)`", text)
            check(links, "no links found in the installed README")
            for link in links:
                if "://" in link:
                    continue
                check(os.path.exists(os.path.join(doc, link)), "README links to %s, not installed" % link)
            examples = sorted(n for n in os.listdir(os.path.join(source, "examples")) if n.endswith(".asm"))
            installed = sorted(os.listdir(os.path.join(doc, "examples")))
            check(installed == examples, "examples installed: %r, in the tree: %r" % (installed, examples))
            for name in examples:
                src = os.path.join(doc, "examples", name)
                check(filecmp.cmp(src, os.path.join(source, "examples", name), shallow=False), "%s differs" % name)
                with tempfile.TemporaryDirectory(prefix="korvan-example-") as work:
                    shutil.copy(src, work)
                    r = subprocess.run([korvan, "-q", name], cwd=work, capture_output=True, text=True)
                    check(r.returncode == 0 and "Errors: 0" in r.stdout,
                          "installed korvan on installed %s:\n%s" % (name, r.stdout))
        except Failure as e:
            print("FAIL: %s" % e)
            return 1
    print("install_test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
