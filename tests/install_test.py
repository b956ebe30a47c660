#!/usr/bin/python3
"""The installed tree: cmake --install into a new prefix.

    tests/install_test.py CMAKE BUILD_DIR SOURCE_DIR

Checked: the program, the man page (gzipped or not) and the README are
installed; the man page's header names the version that the installed korvan prints; every
relative link of the installed README leads to an installed file; the
programs of examples/ stand under share/doc/korvan/examples, every one of
them, byte for byte; the installed korvan assembles each installed example
in a directory of its own as the man page shows (`korvan hello.asm`), without
errors. Exit status 1 on the first failure.
"""

import os
import sys
import tempfile

from installed import Failure, check, check_examples, check_man_page, check_readme_links, run, version_of


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip())
        return 2
    cmake, build, source = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="korvan-install-") as prefix:
        try:
            r = run([cmake, "--install", build, "--prefix", prefix])
            check(r.returncode == 0, "cmake --install failed:\n%s%s" % (r.stdout, r.stderr))
            korvan = os.path.join(prefix, "bin", "korvan")
            doc = os.path.join(prefix, "share", "doc", "korvan")
            check(os.access(korvan, os.X_OK), "bin/korvan not installed")
            man = os.path.join(prefix, "share", "man", "man1", "korvan.1")
            check_man_page(man + ".gz" if os.path.exists(man + ".gz") else man, version_of(korvan))
            check_readme_links(doc)
            check_examples(korvan, os.path.join(doc, "examples"), source)
        except Failure as e:
            print("FAIL: %s" % e)
            return 1
    print("install_test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
