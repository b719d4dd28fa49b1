#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 60), starting from its seed
# corpus in fuzz/corpus/<target>; new inputs go to a scratch folder, never into the repository.
# Targets run side by side, one per processor (ORVEL_FUZZ_JOBS to choose). A crash, leak,
# sanitizer finding or timeout fails the run and keeps the input under <build>/fuzz-findings/.
#   fuzz/run.sh [seconds] [build-dir]      (build-dir defaults to build-sanitize)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
SECONDS_EACH="${1:-60}"
BUILD="${2:-$ROOT/build-sanitize}"
JOBS="${ORVEL_FUZZ_JOBS:-$(nproc)}"
FINDINGS="$BUILD/fuzz-findings"
LOGS="$(mktemp -d)"
trap 'rm -rf "$LOGS"' EXIT
mkdir -p "$FINDINGS"
export_sanitizer_environment
export QT_QPA_PLATFORM=offscreen

# fuzz_one <target>: runs one target; its output goes to $LOGS/<target>.log, its verdict to .status.
fuzz_one() {
  local target="$1" binary="$BUILD/fuzz/fuzz_$1" scratch status=0
  if [ ! -x "$binary" ]; then
    echo "fuzz_$target: not built in $BUILD" > "$LOGS/$target.log"
    echo 1 > "$LOGS/$target.status"
    return
  fi
  scratch="$(mktemp -d)"
  "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$FINDINGS/$target-" "$scratch" "$ROOT/fuzz/corpus/$target" \
    > "$LOGS/$target.log" 2>&1 || status=$?
  rm -rf "$scratch"
  echo "$status" > "$LOGS/$target.status"
}

targets=()
for seeds in "$ROOT"/fuzz/corpus/*/; do
  targets+=("$(basename "$seeds")")
done

running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== fuzz_$target for ${SECONDS_EACH}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait || true

status=0
for target in "${targets[@]}"; do
  echo "== fuzz_$target"
  tail -n 25 "$LOGS/$target.log"
  if [ "$(cat "$LOGS/$target.status" 2>/dev/null || echo 1)" != 0 ]; then
    echo "fuzz_$target: FAILED (inputs in $FINDINGS)" >&2
    status=1
  fi
done
exit $status
