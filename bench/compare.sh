#!/usr/bin/env bash
# Side-by-side speed of two korvan binaries on the same generated sources.
#
#   bench/compare.sh OLD NEW [--lines N] [--labels N] [--reps N]
#
# Generates a common-syntax and a full-syntax source (1,000,000 lines and
# 20,000 labels by default) with bench/gen.py, then runs OLD and NEW in
# turns, --reps times each (9 by default), with -q and with a listing. Prints
# the median wall time of each and the ratio NEW/OLD of the medians; a ratio
# above 1 means NEW is slower. The two must write the same image.
set -euo pipefail

[ $# -ge 2 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
OLD=$(realpath "$1")
NEW=$(realpath "$2")
shift 2
LINES=1000000
LABELS=20000
REPS=9
while [ $# -gt 0 ]; do
    case "$1" in
        --lines) LINES=$2; shift 2 ;;
        --labels) LABELS=$2; shift 2 ;;
        --reps) REPS=$2; shift 2 ;;
        *) echo "compare.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

REPO=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for variant in common full; do
    python3 "$REPO/bench/gen.py" --seed 1 --variant $variant --lines "$LINES" --labels "$LABELS" \
        --out "$WORK/$variant.asm" --info "$WORK/$variant.json" &
done
wait

# median FILE: the median of the numbers in FILE, one a line.
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# run BIN TAG SOURCE ARGS...: one timed run, its microseconds appended to TAG's file.
run() {
    local bin=$1 tag=$2 src=$3; shift 3
    local result
    result=$(python3 "$REPO/bench/timed.py" "$WORK/$tag.log" "$bin" "$@" "$src" "$WORK/$tag.bin" "$WORK/$tag.lst")
    [ "$(cut -f2 <<<"$result")" = 0 ] || { echo "compare.sh: $bin failed on $src" >&2; exit 1; }
    cut -f1 <<<"$result" >> "$WORK/$tag.times"
}

printf '%-14s %12s %12s %8s\n' run "old ms" "new ms" new/old
for variant in common full; do
    for mode in -q listing; do
        args=()
        [ "$mode" = -q ] && args=(-q)
        : > "$WORK/old.times"
        : > "$WORK/new.times"
        for ((i = 0; i < REPS; i++)); do
            run "$OLD" old "$WORK/$variant.asm" "${args[@]}"
            run "$NEW" new "$WORK/$variant.asm" "${args[@]}"
        done
        cmp -s "$WORK/old.bin" "$WORK/new.bin" || { echo "compare.sh: the images differ ($variant)" >&2; exit 1; }
        old=$(median "$WORK/old.times")
        new=$(median "$WORK/new.times")
        awk -v t="$variant $mode" -v o="$old" -v n="$new" \
            'BEGIN {printf "%-14s %12.1f %12.1f %8.3f\n", t, o / 1000, n / 1000, n / o}'
    done
done
