#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 60), starting from its seed
# corpus in fuzz/corpus/<target>; new inputs go to a scratch folder, never into the repository.
# A crash, leak, sanitizer finding or timeout fails the run and keeps the input under
# <build>/fuzz-findings/.
#   fuzz/run.sh [seconds] [build-dir]      (build-dir defaults to build-sanitize)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-60}"
BUILD="${2:-$ROOT/build-sanitize}"
FINDINGS="$BUILD/fuzz-findings"
mkdir -p "$FINDINGS"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
command -v llvm-symbolizer >/dev/null && export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"

status=0
for seeds in "$ROOT"/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  binary="$BUILD/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz_$target: not built in $BUILD" >&2
    status=1
    continue
  fi
  scratch="$(mktemp -d)"
  echo "== fuzz_$target for ${SECONDS_EACH}s"
  if ! "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$FINDINGS/$target-" "$scratch" "$seeds" 2>&1 | tail -n 25; then
    echo "fuzz_$target: FAILED (inputs in $FINDINGS)" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
