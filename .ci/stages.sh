#!/usr/bin/env bash
# Stages of a CI run: each runs whatever happened before it, its wall time and the CPU seconds
# of its processes (user + system, children included) are printed and appended to a table, and
# ci_finish fails the run when any stage failed. Sourced by .ci/run.

CI_TIMES="${ORVEL_CI_TIMES:-$PWD/build/ci-times.tsv}"
CI_FAILED=()
CI_START=$SECONDS
mkdir -p "$(dirname "$CI_TIMES")"
printf 'stage\tstatus\twall_s\tcpu_s\n' > "$CI_TIMES"

# The CPU seconds (user + system) of every finished child of this shell so far. `times` runs in
# this shell itself (a pipe or $(...) would ask a subshell, whose children are none of these).
# The answer goes to CI_CPU_NOW for the same reason.
CI_TIMES_SCRATCH="$(mktemp)"
ci_children_cpu() {
  times > "$CI_TIMES_SCRATCH"
  CI_CPU_NOW="$(awk 'END { total = 0
    for (i = 1; i <= NF; i++) { split($i, p, /[ms]/); total += p[1] * 60 + p[2] }
    printf "%.0f", total }' "$CI_TIMES_SCRATCH")"   # last line: "<user>m<s>s <sys>m<s>s" of the children
}

# ci_stage <name> <command> [args...]
ci_stage() {
  local name="$1"; shift
  local wall=$SECONDS cpu status
  ci_children_cpu
  cpu=$CI_CPU_NOW
  echo "== $name"
  "$@"
  status=$?
  wall=$((SECONDS - wall))
  ci_children_cpu
  cpu=$((CI_CPU_NOW - cpu))
  local verdict=passed
  if [ "$status" -ne 0 ]; then
    verdict="FAILED ($status)"
    CI_FAILED+=("$name")
  fi
  printf '%s\t%s\t%d\t%d\n' "$name" "$verdict" "$wall" "$cpu" >> "$CI_TIMES"
  echo "== $name: $verdict after $wall s (CPU $cpu s); $((SECONDS - CI_START)) s in all"
}

ci_finish() {
  echo "== CI stages (wall and CPU seconds):"
  column -t -s $'\t' "$CI_TIMES" 2>/dev/null || cat "$CI_TIMES"
  echo "== CI done after $((SECONDS - CI_START)) s"
  if [ ${#CI_FAILED[@]} -ne 0 ]; then
    echo "== CI FAILED in: ${CI_FAILED[*]}" >&2
    exit 1
  fi
}
