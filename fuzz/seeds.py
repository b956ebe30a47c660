#!/usr/bin/python3
"""Writes the source files of the end-to-end cases and the examples into a
directory, one seed file each (duplicates and large files left out)."""

import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tests"))
import run_cases  # noqa: E402

MAX_SEED = 16384


def sources():
    cases_dir = os.path.join(REPO, "tests", "cases")
    for name in sorted(os.listdir(cases_dir)):
        if not name.endswith(".case"):
            continue
        path = os.path.join(cases_dir, name)
        for case in run_cases.parse_file(path):
            for sec in case.sections:
                if sec.kind == "file":
                    yield run_cases.body_bytes(sec, path)
    examples = os.path.join(REPO, "examples")
    for name in sorted(os.listdir(examples)):
        if name.endswith(".asm"):
            with open(os.path.join(examples, name), "rb") as f:
                yield f.read()


def main():
    if len(sys.argv) != 2:
        print("usage: seeds.py DIRECTORY")
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seen = set()
    for data in sources():
        digest = hashlib.sha1(data).hexdigest()[:16]
        if not data or len(data) > MAX_SEED or digest in seen:
            continue
        seen.add(digest)
        with open(os.path.join(out, "seed-" + digest), "wb") as f:
            f.write(data)
    print("%d seeds in %s" % (len(seen), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
