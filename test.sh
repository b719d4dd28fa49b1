#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvel with its tests and runs every test through CTest.
# Arguments go to CTest: `./test.sh -L unit` runs only the quick unit tests (labels: unit,
# end-to-end, screen), `./test.sh -R Dxf` the tests whose names match.
# ORVEL_SANITIZE=1 ./test.sh builds with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (leak detection on) in build-sanitize/ and runs the same tests there: any finding fails them.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build -DORVEL_BUILD_TESTS=ON -DORVEL_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
if [ "${ORVEL_SANITIZE:-0}" = 1 ]; then
  export_sanitizer_environment
fi
cd "$BUILD_DIR"
# Most end-to-end tests spend their time waiting for a program they started (a window, a
# screenshot, a reply), so two tests per processor keep the processors busy; ORVEL_TEST_JOBS
# sets another number.
jobs="${ORVEL_TEST_JOBS:-$(($(nproc) * 2))}"
# One "screens" resource a processor: no more screen tests at once than processors (orvel_test).
resources="$BUILD_DIR/ctest-resources.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"screens": [{"id": "0", "slots": %d}]}]}\n' "$(nproc)" \
  > "$resources"
# What the failed tests said is kept in test-failures.txt (printed again at the end of a CI run,
# whose long output is otherwise cut in the middle); none when every test passed.
rm -f test-failures.txt
status=0
ctest --output-on-failure --parallel "$jobs" --timeout 900 --resource-spec-file "$resources" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  awk -f "$ORVEL_ROOT/scripts/failed-tests-digest.awk" Testing/Temporary/LastTest.log > test-failures.txt || true
fi
exit "$status"
