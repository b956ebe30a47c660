#!/usr/bin/env python3
"""The engine keeps its state in one run object.

state_objects.py LIBRARY OBJDUMP

Lists the objects of the engine library that a run could change: symbols in
writable data sections (.bss, .data, thread-local ones; not the read-only
.data.rel.ro of relocated constant tables), leaving out what the compiler
adds itself (guard variables, personality references, sanitizer tables).
There may be at most 16: the run slot, the keyword tables and the few flags
around them. Link-time objects hold no symbols to count: the test then says
so and passes without counting.
"""
import re
import subprocess
import sys

LIMIT = 16
WRITABLE = re.compile(r"^\.(bss|data|tbss|tdata)(\.|$)")
COMPILER_OWN = re.compile(r"^(DW\.ref\.|\.L|_{2,3}asan|__odr_asan|__ubsan|__sancov|_ZGV|__gnu_lto)")


def main():
    library, objdump = sys.argv[1], sys.argv[2]
    table = subprocess.run([objdump, "-t", library], capture_output=True, text=True, check=True).stdout
    if "__gnu_lto_slim" in table:
        print("link-time objects: nothing to count (a build without LTO counts them)")
        return 0
    found = []
    for line in table.splitlines():
        fields = line.split()
        sections = [f for f in fields[1:-2] if f.startswith(".") or f == "*COM*"]
        if len(fields) < 5 or not sections:
            continue
        section, name = sections[0], fields[-1]
        if not WRITABLE.match(section) or section.startswith(".data.rel.ro") or name == section:
            continue
        if COMPILER_OWN.match(name):
            continue
        found.append(name)
    names = subprocess.run(["c++filt"], input="\n".join(found), capture_output=True, text=True).stdout.split("\n")
    names = [n for n in names if n]
    print("%d mutable objects in the engine library:" % len(names))
    for n in names:
        print("  " + n)
    if len(names) > LIMIT:
        print("FAIL: more than %d" % LIMIT)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
