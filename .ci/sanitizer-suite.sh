#!/usr/bin/env bash
# Builds Orvel and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (leak detection on) in build-sanitize/, and runs the whole CTest suite there once.
# Any finding fails the run; only third-party leaks listed in lsan.supp are tolerated.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
install_missing_packages "${ORVEL_SANITIZER_PACKAGES[@]}"

SAN_DIR="${SAN_BUILD_DIR:-$ROOT/build-sanitize}"
# fuzzer-no-link adds the coverage the fuzz targets (fuzz/) steer by; the tests ignore it.
SAN_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 with line tables only: the sanitizers see optimised code, the build stays quick and the
# reports still name file and line.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$SAN_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Sanitize \
  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" \
  -DCMAKE_CXX_FLAGS="$SAN_FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_UNITY_BUILD="${ORVEL_UNITY_BUILD:-OFF}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DORVEL_BUILD_TESTS=ON -DORVEL_BUILD_BENCH=OFF -DORVEL_BUILD_FUZZ=ON
cmake --build "$SAN_DIR" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
command -v llvm-symbolizer >/dev/null && export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
cd "$SAN_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
