#!/usr/bin/env bash
# Builds the benchmarks (build-bench/, optimised, separate from the test build) and runs them:
#   bench/run.sh                 every Google Benchmark program, then the whole-process scripts
#   bench/run.sh NAME [args...]  one of them, e.g. `bench/run.sh sysvars_bench`,
#                                `bench/run.sh whole_process` (NAME, NAME_bench, NAME_bench.py or
#                                NAME.py), or `bench/run.sh drafting`: the drafting commands'
#                                benches in one table of ratios and goals
# Benchmarks are built only here, where they run: the test build and CI leave them out.
# ORVEL_BUILD_JOBS holds the build to that many processors (all of them otherwise).
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"
install_missing_packages
# The whole-process bench sets the program beside LibreCAD, and watches the
# screen of a virtual display of its own.
install_missing_packages librecad xvfb xdotool
BUILD_DIR="${BENCH_BUILD_DIR:-$ORVEL_ROOT/build-bench}"
configure_and_build -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=ON

cd "$BUILD_DIR/bench"
if [ $# -gt 0 ]; then
  name="$1"; shift
  found=""
  for candidate in "$name" "${name}_bench" "${name}_bench.py" "${name}.py"; do
    found="$(find . -name "$candidate" -type f | head -n 1)"
    [ -n "$found" ] && break
  done
  [ -n "$found" ] || { echo "No benchmark named $name in $BUILD_DIR/bench" >&2; exit 2; }
  case "$found" in
    *.py) exec python3 "$found" "$@" ;;
    *) exec "$found" "$@" ;;
  esac
fi
for program in $(find . -name '*_bench' -type f -perm -u+x | sort); do
  echo "== $program"
  "$program"
done
for script in $(find . -name '*_bench.py' -type f | sort); do
  echo "== $script"
  python3 "$script"
done
