#!/usr/bin/env bash
# Installs the Debian packages Orvel needs (only those missing), then configures and builds.
# Sourced by run.sh and test.sh; BUILD_DIR may be set by the caller.
set -euo pipefail

ORVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# ORVEL_SANITIZE=1 builds with clang under AddressSanitizer and UndefinedBehaviorSanitizer with
# leak detection, in build-sanitize/, together with the fuzz targets (see configure_and_build).
if [ "${ORVEL_SANITIZE:-0}" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-$ORVEL_ROOT/build-sanitize}"
else
  BUILD_DIR="${BUILD_DIR:-$ORVEL_ROOT/build}"
fi

ORVEL_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6opengl6-dev libgl-dev qt6-pdf-dev
  libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-ezdxf python3-matplotlib
  xvfb xdotool imagemagick libxcb1-dev
  libssl-dev libfontconfig-dev fonts-dejavu-core
  qtkeychain-qt6-dev
)

# The sanitizer and fuzzing builds of CI (.ci/run) compile with clang and link its runtimes;
# llvm gives llvm-symbolizer for readable reports.
ORVEL_SANITIZER_PACKAGES=(clang libclang-rt-14-dev llvm)

# install_missing_packages [package ...]: the given packages, or ORVEL_PACKAGES.
install_missing_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${ORVEL_PACKAGES[@]}")
  local missing=()
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ORVEL_UNITY_BUILD=ON batches sources into unity files: a build from scratch takes about half the
# time (continuous integration sets it); day-to-day incremental builds are quicker without it.
unity_build_flags() {
  echo "-DCMAKE_UNITY_BUILD=${ORVEL_UNITY_BUILD:-OFF} -DCMAKE_UNITY_BUILD_BATCH_SIZE=16"
}

configure_and_build() {
  if [ "${ORVEL_SANITIZE:-0}" = 1 ]; then
    install_missing_packages "${ORVEL_SANITIZER_PACKAGES[@]}"
    # -O1 with line tables only: the sanitizers see optimised code, the build stays quick and the
    # reports still name file and line. The coverage the fuzz targets steer by is added to the
    # libraries they read their input with, and to those alone (fuzz/CMakeLists.txt).
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    # shellcheck disable=SC2046
    CC=clang CXX=clang++ cmake -S "$ORVEL_ROOT" -B "$BUILD_DIR" -G Ninja $(unity_build_flags) \
      -DCMAKE_BUILD_TYPE=Sanitize \
      -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" \
      -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DORVEL_BUILD_FUZZ=ON "$@"
  else
    # shellcheck disable=SC2046
    cmake -S "$ORVEL_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(unity_build_flags) "$@"
  fi
  # ORVEL_BUILD_JOBS holds a build to fewer processors on a shared machine.
  cmake --build "$BUILD_DIR" --parallel "${ORVEL_BUILD_JOBS:-$(nproc)}"
}

# What the sanitizers of an ORVEL_SANITIZE build need at run time: any finding ends the process
# with an error, leaks included; .ci/lsan.supp lists the only tolerated leaks (third-party ones).
# The suite starts the program about a thousand times, and each start pays for what the checker
# keeps: a 32 MB quarantine of freed blocks (not 256) still catches a use after free anywhere near
# the free, and ten frames of where a block was allocated still name the code at fault. Both cut
# the suite's processor time by about an eighth, most of it page faults.
export_sanitizer_environment() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:check_initialization_order=1:quarantine_size_mb=32:malloc_context_size=10"
  export LSAN_OPTIONS="suppressions=$ORVEL_ROOT/.ci/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  if command -v llvm-symbolizer >/dev/null; then
    ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer)"
    export ASAN_SYMBOLIZER_PATH
  fi
}
