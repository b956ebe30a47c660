#!/usr/bin/env bash
# Benchmark Korvan against pasmo and z80asm on generated sources.
#
#   bench/run.sh [--lines N] [--labels N] [--reps N] [--seed N] [--profile]
#
# Builds Korvan (Release) in build-bench/, generates the sources into
# build-bench/bench/, times every assembler (fastest and median of --reps
# runs, 5 by default, timed by bench/timed.py; peak memory from one more run
# under /usr/bin/time -v), checks the
# binaries against z80asm (and pasmo where its output is comparable), and
# reports the targets: -q at most 1/20 of pasmo's time, listing at most 1/10,
# peak memory at most 16 MiB and flat, time linear in the number of lines.
# --profile runs valgrind --tool=callgrind on the 1/10-size sources instead
# of the timing run and prints the functions that dominate.
# Exit status: 0 when every check passes, 1 otherwise.
set -euo pipefail

LINES=1000000
LABELS=20000
REPS=5
SEED=1
PROFILE=0
while [ $# -gt 0 ]; do
    case "$1" in
        --lines) LINES=$2; shift 2 ;;
        --labels) LABELS=$2; shift 2 ;;
        --reps) REPS=$2; shift 2 ;;
        --seed) SEED=$2; shift 2 ;;
        --profile) PROFILE=1; shift ;;
        -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$REPO/build-bench
WORK=$BUILD/bench
GEN=$REPO/bench/gen.py
TIMED=$REPO/bench/timed.py
KORVAN=$BUILD/korvan
JOBS=$(nproc 2>/dev/null || echo 2)
SMALL_LINES=$((LINES / 10))
SMALL_LABELS=$((LABELS / 10))
mkdir -p "$WORK"

say() { printf '== %s\n' "$*"; }

# ---- tools ---------------------------------------------------------------
install_missing() {
    local pkgs=()
    command -v pasmo >/dev/null || pkgs+=(pasmo)
    command -v z80asm >/dev/null || pkgs+=(z80asm)
    [ -x /usr/bin/time ] || pkgs+=(time)
    [ -f /usr/include/nlohmann/json.hpp ] || pkgs+=(nlohmann-json3-dev)
    command -v cmake >/dev/null || pkgs+=(cmake)
    command -v g++ >/dev/null || pkgs+=(g++)
    command -v python3 >/dev/null || pkgs+=(python3)
    if [ "$PROFILE" = 1 ]; then
        command -v valgrind >/dev/null || pkgs+=(valgrind)
    fi
    [ ${#pkgs[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    say "installing ${pkgs[*]}"
    $sudo apt-get update
    $sudo apt-get install -y "${pkgs[@]}"
}
install_missing

# ---- build -----------------------------------------------------------------
say "building Korvan (Release) in $BUILD"
cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target korvan >/dev/null

# ---- sources ---------------------------------------------------------------
# gen NAME ARGS...: generate $WORK/NAME.asm unless it exists with the same
# arguments and the same generator.
gen() {
    local name=$1; shift
    local stamp
    stamp="$(sha1sum "$GEN" | cut -c1-40) $*"
    if [ -f "$WORK/$name.stamp" ] && [ "$(cat "$WORK/$name.stamp")" = "$stamp" ]; then
        return
    fi
    python3 "$GEN" --seed "$SEED" "$@" --out "$WORK/$name.asm" --info "$WORK/$name.json" \
        --map "$WORK/$name.map"
    echo "$stamp" > "$WORK/$name.stamp"
}
say "generating sources in $WORK"
pids=()
gen c_big --variant common --lines "$LINES" --labels "$LABELS" & pids+=($!)
gen f_big --variant full --lines "$LINES" --labels "$LABELS" & pids+=($!)
gen c_small --variant common --lines "$SMALL_LINES" --labels "$SMALL_LABELS" & pids+=($!)
gen f_small --variant full --lines "$SMALL_LINES" --labels "$SMALL_LABELS" \
    --twin "$WORK/f_small_twin.asm" & pids+=($!)
gen c_small_l --variant common --lines "$SMALL_LINES" --labels "$LABELS" & pids+=($!)
gen f_small_l --variant full --lines "$SMALL_LINES" --labels "$LABELS" & pids+=($!)
gen c_page --variant common --single-org --lines 20000 --labels 400 & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

# ---- profile -----------------------------------------------------------------
if [ "$PROFILE" = 1 ]; then
    PBUILD=$REPO/build-bench-prof
    say "profiling with callgrind on the 1/10 sources (build with -g in $PBUILD)"
    cmake -S "$REPO" -B "$PBUILD" -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF \
        -DCMAKE_CXX_FLAGS=-g >/dev/null
    cmake --build "$PBUILD" -j"$JOBS" --target korvan >/dev/null
    tidy() {
        sed -e 's/ \[[^]]*\]$//' -e 's/(anonymous namespace):://g' -e 's/ \[clone [^]]*\]//' \
            -e "s#$REPO/##" | awk '!seen[$0]++' | cut -c1-120
    }
    # profile NAME SOURCE ARGS...: callgrind one run, print the top functions
    profile() {
        local name=$1 src=$2; shift 2
        local out=$WORK/callgrind.${name// /_}.out total lines
        valgrind --tool=callgrind --callgrind-out-file="$out" "$PBUILD/korvan" "$@" \
            > "$WORK/callgrind.${name// /_}.log" 2>&1 || true
        total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
        lines=$(python3 -c "import json; print(json.load(open('$WORK/$src.json'))['lines'])")
        echo "-- $name: $total instructions, $((total / lines)) per source line (both passes)"
        echo "   functions by own instructions (Ir):"
        callgrind_annotate "$out" 2>/dev/null | sed -n '/file:function/,$p' | sed -n '3,22p' |
            tidy
        echo "   inclusive:"
        callgrind_annotate --inclusive=yes "$out" 2>/dev/null | sed -n '/file:function/,$p' |
            sed -n '3,60p' | grep -v -e 'below main' -e '???' -e 'libc-start' | tidy | head -20
    }
    profile "c_small -q" c_small -q "$WORK/c_small.asm" "$WORK/prof.bin"
    profile "c_small listing" c_small "$WORK/c_small.asm" "$WORK/prof.bin" "$WORK/prof.lst"
    profile "f_small -q" f_small -q "$WORK/f_small.asm" "$WORK/prof.bin"
    exit 0
fi
# ---- measuring -------------------------------------------------------------
RAW=$WORK/runs.tsv
RESULTS=$WORK/results.tsv
: > "$RAW"
# Each row of $RAW: label, source, wall time in microseconds (-1 for a
# memory run), peak RSS in KiB (0 for a timed run), success.
# timed LOG CMD...: one run of CMD (output to LOG) through bench/timed.py,
# whose clock runs around the process itself, no wrapper. Sets US (wall time
# in microseconds) and OK (1 when it exited 0 and reported no errors).
timed() {
    local log=$1 status; shift
    IFS=$'\t' read -r US status < <(python3 "$TIMED" "$log" "$@")
    OK=1
    [ "$status" = 0 ] || OK=0
    if grep -q '^Errors: [1-9]' "$log"; then OK=0; fi
}
# run_once LABEL SOURCE CMD...: one timed run.
run_once() {
    local label=$1 src=$2; shift 2
    timed "$WORK/${label// /_}.$src.log" "$@"
    printf '%s\t%s\t%s\t0\t%s\n' "$label" "$src" "$US" "$OK" >> "$RAW"
}
# memory_run LABEL SOURCE TIMED CMD...: one run under /usr/bin/time -v for
# the peak RSS. Its wall time (which then holds the start of the timing tool)
# counts only when TIMED is 1; otherwise the run serves to bring the files
# into the cache.
memory_run() {
    local label=$1 src=$2 counts=$3 r tv=$WORK/time.out; shift 3
    timed "$WORK/${label// /_}.$src.mem.log" /usr/bin/time -v -o "$tv" "$@"
    r=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tv")
    [ "$counts" = 1 ] || US=-1
    printf '%s\t%s\t%s\t%s\t%s\n' "$label" "$src" "$US" "${r:-0}" "$OK" >> "$RAW"
}
# measure LABEL SOURCE REPS CMD...: a memory run, then REPS timed runs; with
# REPS 1 the memory run is the timed one.
measure() {
    local label=$1 src=$2 reps=$3 i; shift 3
    if [ "$reps" -le 1 ]; then
        memory_run "$label" "$src" 1 "$@"
    else
        memory_run "$label" "$src" 0 "$@"
        for ((i = 0; i < reps; i++)); do run_once "$label" "$src" "$@"; done
    fi
    show "$label" "$src"
}
# summary [LABEL SOURCE]: per assembler and source (or for the one given):
# fastest and median wall time, largest RSS, success.
summary() {
    python3 - "$RAW" "$@" <<'PY'
import sys
rows = {}
for ln in open(sys.argv[1]):
    label, src, us, rss, ok = ln.rstrip("\n").split("\t")
    r = rows.setdefault((label, src), [[], 0, True])
    if int(us) >= 0:
        r[0].append(int(us))
    r[1] = max(r[1], int(rss)); r[2] = r[2] and ok == "1"
for (label, src), (ts, rss, ok) in rows.items():
    if len(sys.argv) > 2 and (label, src) != (sys.argv[2], sys.argv[3]):
        continue
    ts.sort()
    print("\t".join([label, src, str(ts[0]), str(ts[(len(ts) - 1) // 2]), str(rss), "1" if ok else "0"]))
PY
}
# show LABEL SOURCE: the fastest and the median run so far.
show() {
    summary "$1" "$2" | awk -F'\t' '{ printf "   %-12s %-10s %8.3f s (median %.3f s) %7.1f MiB %s\n",
        $1, $2, $3 / 1e6, $4 / 1e6, $5 / 1024, $6 == 1 ? "ok" : "FAILED" }'
}
korvan_q() { measure "korvan -q" "$1" "$REPS" "$KORVAN" -q "$WORK/$1.asm" "$WORK/$1.korvan.bin"; }
korvan_l() {
    measure "korvan list" "$1" "$REPS" "$KORVAN" "$WORK/$1.asm" "$WORK/$1.korvan.bin" \
        "$WORK/$1.lst"
}

LOAD0=$(cut -d' ' -f1-3 /proc/loadavg); export LOAD0
say "assembling (fastest and median of $REPS runs; z80asm once on the large sources)"
# The speed targets compare Korvan with pasmo on the large source: the three
# take turns, round after round, so that a change in the machine's load
# falls on all of them alike.
KQ=("$KORVAN" -q "$WORK/c_big.asm" "$WORK/c_big.korvan.bin")
KL=("$KORVAN" "$WORK/c_big.asm" "$WORK/c_big.korvan.bin" "$WORK/c_big.lst")
PA=(pasmo "$WORK/c_big.asm" "$WORK/c_big.pasmo.bin")
memory_run "korvan -q" c_big 0 "${KQ[@]}"
memory_run "korvan list" c_big 0 "${KL[@]}"
memory_run "pasmo" c_big 0 "${PA[@]}"
for ((i = 0; i < REPS; i++)); do
    run_once "korvan -q" c_big "${KQ[@]}"
    run_once "korvan list" c_big "${KL[@]}"
    run_once "pasmo" c_big "${PA[@]}"
done
show "korvan -q" c_big
show "korvan list" c_big
show "pasmo" c_big
for s in c_small c_small_l f_big f_small f_small_l c_page; do
    korvan_q "$s"
    korvan_l "$s"
done
measure "pasmo" c_small "$REPS" pasmo "$WORK/c_small.asm" "$WORK/c_small.pasmo.bin"
measure "pasmo" c_page "$REPS" pasmo "$WORK/c_page.asm" "$WORK/c_page.pasmo.bin"
measure "z80asm" c_big 1 z80asm -o "$WORK/c_big.z80asm.bin" "$WORK/c_big.asm"
measure "z80asm" c_small "$REPS" z80asm -o "$WORK/c_small.z80asm.bin" "$WORK/c_small.asm"
measure "z80asm" c_page "$REPS" z80asm -o "$WORK/c_page.z80asm.bin" "$WORK/c_page.asm"
measure "z80asm" f_twin "$REPS" z80asm -o "$WORK/f_small.z80asm.bin" "$WORK/f_small_twin.asm"
summary > "$RESULTS"

# ---- binaries --------------------------------------------------------------
CHECKS=$WORK/checks.tsv
: > "$CHECKS"
check() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> "$CHECKS"; }
# same NAME A B MAP TWIN: compare two binaries; on a difference name the line.
same() {
    local name=$1 a=$2 b=$3 map=$4 twin=${5:-}
    if cmp -s "$a" "$b"; then
        check "$name" pass "identical, $(stat -c %s "$a") bytes"
        return
    fi
    check "$name" FAIL "$(python3 - "$a" "$b" "$map" "$twin" <<'EOF'
import os, sys
a, b, mp, twin = sys.argv[1:5]
x, y = open(a, "rb").read(), open(b, "rb").read()
off = next((i for i in range(min(len(x), len(y))) if x[i] != y[i]), min(len(x), len(y)))
msg = "first difference at offset %d (sizes %d, %d)" % (off, len(x), len(y))
d = os.path.dirname(mp)
for ln in open(mp):
    if ln.startswith("#"):
        continue
    o, n, where, tl = ln.split()
    o, n = int(o), int(n)
    if o <= off < o + n:
        f, num = where.rsplit(":", 1)
        src = open(os.path.join(d, f)).read().split("\n")[int(num) - 1]
        msg += "; %s: %s" % (where, src.strip())
        if twin and tl != "-":
            msg += "; twin line %s: %s" % (tl, open(twin).read().split("\n")[int(tl) - 1].strip())
        msg += "; bytes %s / %s" % (x[o:o + n].hex(" "), y[o:o + n].hex(" "))
        break
print(msg)
EOF
)"
}
same "c_big: korvan = z80asm" "$WORK/c_big.korvan.bin" "$WORK/c_big.z80asm.bin" "$WORK/c_big.map"
same "c_small: korvan = z80asm" "$WORK/c_small.korvan.bin" "$WORK/c_small.z80asm.bin" \
    "$WORK/c_small.map"
same "c_page: korvan = z80asm" "$WORK/c_page.korvan.bin" "$WORK/c_page.z80asm.bin" \
    "$WORK/c_page.map"
same "c_page: korvan = pasmo" "$WORK/c_page.korvan.bin" "$WORK/c_page.pasmo.bin" \
    "$WORK/c_page.map"
same "f_small: korvan = z80asm(twin)" "$WORK/f_small.korvan.bin" "$WORK/f_small.z80asm.bin" \
    "$WORK/f_small.map" "$WORK/f_small_twin.asm"
want=$(python3 -c "import json; print(json.load(open('$WORK/f_big.json'))['bytes'])")
got=$(stat -c %s "$WORK/f_big.korvan.bin" 2>/dev/null || echo 0)
if [ "$want" = "$got" ]; then
    check "f_big: size as generated" pass "$got bytes"
else
    check "f_big: size as generated" FAIL "$got bytes, expected $want"
fi

# ---- report ----------------------------------------------------------------
status=0
python3 - "$WORK" "$RESULTS" "$CHECKS" "$JOBS" <<'EOF' || status=$?
import json, os, platform, sys
work, results, checks, jobs = sys.argv[1:5]
info = {}
for n in ["c_big", "f_big", "c_small", "f_small", "c_small_l", "f_small_l", "c_page"]:
    info[n] = json.load(open(os.path.join(work, n + ".json")))
info["f_twin"] = info["f_small"]
rows = []
for ln in open(results):
    label, src, us, med, rss, ok = ln.rstrip("\n").split("\t")
    rows.append(dict(label=label, src=src, t=int(us) / 1e6, med=int(med) / 1e6, rss=int(rss) / 1024,
                     ok=ok == "1"))
R = {(r["label"], r["src"]): r for r in rows}
def t(label, src): return R[(label, src)]["t"]
def rss(label, src): return R[(label, src)]["rss"]

desc = {"c_big": "common", "f_big": "full", "c_small": "common 1/10", "f_small": "full 1/10",
        "c_small_l": "common 1/10 lines, all labels", "f_small_l": "full 1/10 lines, all labels",
        "c_page": "common, one 64K page", "f_twin": "twin of full 1/10"}
out = []
cpu = ""
try:
    cpu = next(l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name"))
except Exception:
    pass
head = os.popen("git -C %s log -1 --format='%%h %%s' 2>/dev/null" % os.path.join(work, "../..")).read().strip()
dirty = os.popen("git -C %s status --porcelain --untracked-files=no src 2>/dev/null" % os.path.join(work, "../..")).read().strip()
out.append("Korvan at %s%s" % (head, " (src modified)" if dirty else ""))
out.append("Machine: %s, %s CPUs; %s; load average before the runs: %s" % (
    cpu or platform.processor(), jobs, platform.platform(), os.environ.get("LOAD0", "?")))
out.append("")
out.append("| Assembler | Source | Lines | Labels | Wall s (fastest) | Wall s (median) | Lines/s | Max RSS MiB | Time vs korvan -q | RSS vs korvan -q | OK |")
out.append("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---|")
order = ["c_big", "f_big", "c_small", "f_small", "c_small_l", "f_small_l", "c_page", "f_twin"]
for src in order:
    base = R.get(("korvan -q", "f_small" if src == "f_twin" else src))
    for r in [r for r in rows if r["src"] == src]:
        i = info[src]
        lines = i["lines"] if src != "f_twin" else i["lines"]
        tr = r["t"] / base["t"] if base and base["t"] > 0 else 0
        mr = r["rss"] / base["rss"] if base and base["rss"] > 0 else 0
        out.append("| %s | %s | %d | %d | %.3f | %.3f | %s | %.1f | %.2f | %.2f | %s |" % (
            r["label"], desc[src], lines, i["labels"], r["t"], r["med"],
            format(int(lines / r["t"]) if r["t"] > 0 else 0, ","), r["rss"], tr, mr,
            "yes" if r["ok"] else "NO"))
out.append("")
out.append("Lines are source lines read from the files (macro and REPT expansions not counted). "
           "Times and ratios use the fastest run; on the large common source Korvan (-q and "
           "with the listing) and pasmo took turns, round after round.")
out.append("")

res = []
def target(name, ok, detail):
    res.append((name, "pass" if ok else "FAIL", detail))
for ln in open(checks):
    n, s, d = ln.rstrip("\n").split("\t")
    res.append((n, s, d))
for r in rows:
    if not r["ok"]:
        res.append(("%s on %s ran cleanly" % (r["label"], r["src"]), "FAIL", "see %s.%s.log" % (r["label"], r["src"])))
p = t("pasmo", "c_big")
kq, kl = t("korvan -q", "c_big"), t("korvan list", "c_big")
target("speed -q: at most 1/20 of pasmo", kq * 20 <= p,
       "korvan %.3f s, pasmo %.3f s: pasmo/korvan = %.1f (need 20)" % (kq, p, p / kq))
target("speed with listing: at most 1/10 of pasmo", kl * 10 <= p,
       "korvan %.3f s, pasmo %.3f s: pasmo/korvan = %.1f (need 10)" % (kl, p, p / kl))
for src in ["c_big", "f_big"]:
    for m in ["korvan -q", "korvan list"]:
        v = rss(m, src)
        target("memory %s on %s: at most 16 MiB" % (m, src), v <= 16, "%.1f MiB" % v)
# Temporary labels are labels too: each one may cost up to 64 bytes.
for big, small in [("c_big", "c_small_l"), ("f_big", "f_small_l")]:
    allow = 1.0 + 64 * (info[big]["temp_labels"] - info[small]["temp_labels"]) / 2**20
    for m in ["korvan -q", "korvan list"]:
        d = rss(m, big) - rss(m, small)
        target("memory flat: %s, 10x lines, same labels (%s)" % (m, big.split("_")[0]),
               d <= allow, "%.1f -> %.1f MiB (%+.2f, limit +%.2f: 1 MiB and 64 bytes per "
               "added temporary label)" % (rss(m, small), rss(m, big), d, allow))
for big, small in [("c_big", "c_small"), ("f_big", "f_small")]:
    for m in ["korvan -q", "korvan list"]:
        q = t(m, big) / t(m, small)
        target("linear: %s, 10x source (%s)" % (m, big.split("_")[0]), q <= 11,
               "%.3f s -> %.3f s: x%.1f (limit 11)" % (t(m, small), t(m, big), q))
out.append("| Check | Result | Detail |")
out.append("|---|---|---|")
for n, s, d in res:
    out.append("| %s | %s | %s |" % (n, s, d))
text = "\n".join(out)
print(text)
open(os.path.join(work, "results.md"), "w").write(text + "\n")
sys.exit(0 if all(s == "pass" for _, s, _ in res) else 1)
EOF

# ---- the language server ---------------------------------------------------
# Where nlohmann-json is there, korvan-lsp is built too: its rows come from
# bench/lsp.py (change to diagnostics on 25,000 lines, memory over 2,000
# changes, navigation requests) and go to lsp-results.md.
if [ "$PROFILE" = 0 ] && cmake --build "$BUILD" -j"$JOBS" --target korvan-lsp >/dev/null 2>&1; then
    say "language server: bench/lsp.py on 25,000 lines"
    python3 "$REPO/bench/lsp.py" --server "$BUILD/korvan-lsp" --out "$WORK/lsp-results.md" || status=1
else
    say "language server: not built (it needs nlohmann-json: apt-get install nlohmann-json3-dev)"
fi

exit $status
