#!/usr/bin/env bash
# Fuzzes the language server's input with AFL++ under ASan and UBSan: whole
# sessions on standard input (framing, JSON, methods and their params, the
# documents' text), as fuzz/lsp_seeds.py writes them.
#
#   fuzz/lsp.sh [SECONDS [WORKDIR]]     defaults: 60 build-afl/lsp
#
# Environment: TIMEOUT (ms per run, default 2000). Exit status 1 when a
# crash or a hang was saved (listed at the end), 2 on a setup failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
work=$(realpath -m "${2:-$repo/build-afl/lsp}")
timeout_ms=${TIMEOUT:-2000}

command -v afl-fuzz >/dev/null && command -v afl-clang-fast++ >/dev/null || {
  echo "afl-fuzz and afl-clang-fast++ are needed (Debian package afl++)"
  exit 2
}
[ -f /usr/include/nlohmann/json.hpp ] || {
  echo "korvan-lsp needs nlohmann-json (Debian package nlohmann-json3-dev)"
  exit 2
}

# KORVAN_FUZZ: the engine's small line budget, so that huge repeat counts
# in a fuzzed document end quickly and do not pass for hangs.
build=$repo/build-afl-lsp
cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DCMAKE_CXX_FLAGS=-DKORVAN_FUZZ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_SANITIZE=ON -DKORVAN_TESTS=OFF >/dev/null
cmake --build "$build" -j --target korvan-lsp >/dev/null

rm -rf "$work"
mkdir -p "$work"
python3 "$repo/fuzz/lsp_seeds.py" "$work/seeds" "$work/workspace"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_FORKSRV_INIT_TMOUT=20000
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
status=0
(cd "$work/workspace" && exec afl-fuzz -V "$secs" -t "$timeout_ms" -m none -i "$work/seeds" -o "$work/out" \
  -- "$build/korvan-lsp") >"$work/afl.log" 2>&1 || status=2

execs=$(awk '$1 == "execs_done" {print $3}' "$work"/out/default/fuzzer_stats 2>/dev/null || echo 0)
found=$(find "$work/out" -path '*/crashes/id:*' -o -path '*/hangs/id:*' | sort)
echo "fuzzing korvan-lsp: $secs s, $execs executions"
if [ -n "$found" ]; then
  echo "findings:"
  echo "$found"
  exit 1
fi
if [ "$status" != 0 ]; then
  echo "afl-fuzz failed; see $work/afl.log"
  tail -n 20 "$work/afl.log"
  exit 2
fi
echo "no crashes, no hangs"
