#!/usr/bin/env bash
# Fuzzes the whole assembler with AFL++: source text, included text and a
# few option sets, in parallel instances (some with ASan and UBSan).
#
#   fuzz/run.sh [SECONDS [JOBS [WORKDIR]]]     defaults: 60 2 build-afl/run
#
# Environment: TIMEOUT (ms per run, default 2000), CORPUS (a directory of
# further seeds, e.g. a queue of an earlier run), KEEP=1 resumes an old
# WORKDIR instead of starting afresh. Exit status 1 when any instance saved
# a crash or a hang (listed at the end), 2 on a setup failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
jobs=${2:-2}
work=$(realpath -m "${3:-$repo/build-afl/run}")
timeout_ms=${TIMEOUT:-2000}

command -v afl-fuzz >/dev/null && command -v afl-clang-fast++ >/dev/null || {
  echo "afl-fuzz and afl-clang-fast++ are needed (Debian package afl++)"
  exit 2
}

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  # KORVAN_FUZZ: a small line budget, so that huge repeat counts end quickly
  # and do not pass for hangs.
  cmake -S "$repo" -B "$dir" -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DCMAKE_CXX_FLAGS=-DKORVAN_FUZZ \
    -DKORVAN_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j >/dev/null
}
build "$repo/build-afl" -DCMAKE_BUILD_TYPE=Release
build "$repo/build-afl-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_SANITIZE=ON
plain=$repo/build-afl/korvan
asan=$repo/build-afl-asan/korvan

# Fuzzed programs can name any file (OUTPUT, INCLUDE, INCBIN); as root, run
# the instances as nobody so that they cannot touch files outside WORKDIR.
as_user=()
if [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1; then
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi

if [ "${KEEP:-0}" != 1 ]; then rm -rf "$work"; fi
mkdir -p "$work/seeds"
python3 "$repo/fuzz/seeds.py" "$work/seeds" >/dev/null
if [ -n "${CORPUS:-}" ]; then cp "$CORPUS"/* "$work/seeds/"; fi

# Instance I runs in its own directory, with a main file that includes the
# fuzzed text (cur.asm), an include directory and a binary file.
setup_instance() {
  local d=$work/i$1
  mkdir -p "$d/inc"
  printf ' macro twice x\n db x,x\n endm\nstart:\n include cur.asm\n twice 1\n include "cur.asm"\n' >"$d/main.asm"
  printf 'lib: equ 5\n ld a,lib\n' >"$d/inc/lib.asm"
  printf '\001\002\003\004\005\006\007\010' >"$d/data.bin"
}

# Arguments of instance I: the ASan instances (1, 4, 7) cover the listing,
# label table and symbol file, and the opt-in warnings; others vary the
# options and the include mode.
role_args() {
  case $(($1 % 6)) in
    0) echo "cur.asm out.bin out.lst out.exp" ;;
    1) echo "-l -s -Wall cur.asm out.bin out.lst out.exp" ;;
    2) echo "-iinc main.asm out.bin out.lst out.exp" ;;
    3) echo "-q -iinc cur.asm out.bin" ;;
    4) echo "-s -Wall main.asm out.bin out.lst out.exp" ;;
    5) echo "-l cur.asm" ;;
  esac
}
role_binary() {
  case $(($1 % 3)) in 1) echo "$asan" ;; *) echo "$plain" ;; esac
}

if [ -n "${as_user[*]}" ]; then
  chown -R nobody "$work"
  # nobody must reach the binaries and the work directory (not so when the
  # checkout lies below a private home directory).
  "${as_user[@]}" test -x "$plain" -a -x "$asan" -a -r "$repo/fuzz/dict.txt" -a -w "$work" 2>/dev/null || as_user=()
fi
export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_AUTORESUME=1 AFL_FORKSRV_INIT_TMOUT=20000
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
pids=()
for i in $(seq 0 $((jobs - 1))); do
  setup_instance "$i"
  [ -n "${as_user[*]}" ] && chown -R nobody "$work/i$i"
  if [ "$i" = 0 ]; then role=(-M i0); else role=(-S "i$i"); fi
  # shellcheck disable=SC2046
  (
    cd "$work/i$i"
    # Huge blocks and images end as write errors, not as full disks.
    ulimit -f 65536
    trap '' XFSZ
    exec "${as_user[@]}" afl-fuzz "${role[@]}" -V "$secs" -t "$timeout_ms" -m none \
      -x "$repo/fuzz/dict.txt" -i "$work/seeds" -o "$work/out" -f cur.asm \
      -- "$(role_binary "$i")" $(role_args "$i")
  ) >"$work/i$i.log" 2>&1 &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=2; done

execs=0
cpu=0
for s in "$work"/out/*/fuzzer_stats; do
  execs=$((execs + $(awk '$1 == "execs_done" {print $3}' "$s")))
  cpu=$((cpu + $(awk '$1 == "run_time" {print $3}' "$s")))
done
found=$(find "$work/out" -path '*/crashes/id:*' -o -path '*/hangs/id:*' | sort)
echo "fuzzing: $jobs instances, $cpu s in total, $execs executions"
if [ -n "$found" ]; then
  echo "findings:"
  echo "$found"
  exit 1
fi
if [ "$status" != 0 ]; then
  echo "an instance failed; see $work/i*.log"
  tail -n 20 "$work"/i*.log
  exit 2
fi
echo "no crashes, no hangs"
