#!/usr/bin/env bash
# Wall time and peak memory of korvan on two output-heavy sources.
#
#   bench/outputs.sh KORVAN [--includes N]
#
# includes: a source that includes N distinct files of one line each
# (40,000 by default), to show that the cost stays linear in the files read.
# emission: 262 MB emitted (rept 4000 of ds 65535 at org 0), once with -q
# alone and once with each machine file (the snapshot refuses bytes below
# 4000h after the passes, which does not change the memory they took).
# Prints one row per run: wall seconds and max RSS.
set -euo pipefail

[ $# -ge 1 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
KORVAN=$(realpath "$1")
shift
INCLUDES=40000
while [ $# -gt 0 ]; do
    case "$1" in
        --includes) INCLUDES=$2; shift 2 ;;
        *) echo "outputs.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ -x /usr/bin/time ] || { echo "outputs.sh: needs GNU time (/usr/bin/time)" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/inc"
python3 - "$WORK" "$INCLUDES" <<'PY'
import os, sys
work, n = sys.argv[1], int(sys.argv[2])
with open(os.path.join(work, "includes.asm"), "w") as main:
    for k in range(n):
        main.write(' include "inc/f%d.asm"\n' % k)
        with open(os.path.join(work, "inc", "f%d.asm" % k), "w") as f:
            f.write(" nop\n")
with open(os.path.join(work, "emission.asm"), "w") as f:
    f.write(" org 0\n rept 4000\n org 0\n ds 65535,1\n endr\n")
PY

# row NAME ARGS...: one run under GNU time in WORK.
row() {
    local name=$1; shift
    (cd "$WORK" && /usr/bin/time -f '%e %M' -o time.txt "$KORVAN" "$@" >/dev/null) || true
    read -r wall rss < <(tail -1 "$WORK/time.txt")
    printf '%-24s %10s %12s\n' "$name" "$wall" "$((rss / 1024))"
}

printf '%-24s %10s %12s\n' run "wall s" "max RSS MiB"
row "includes ($INCLUDES)" -q includes.asm
row "emission -q" -q emission.asm
row "emission --sna" -q --sna=e.sna emission.asm
row "emission --tap" -q --tap=e.tap emission.asm
row "emission --tzx" -q --tzx=e.tzx emission.asm
row "emission --hex" -q --hex=e.hex emission.asm
row "emission --srec" -q --srec=e.srec emission.asm
row "emission --msx" -q --msx=e.msx emission.asm
