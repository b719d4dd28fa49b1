#!/usr/bin/env bash
# Installs the Debian packages Orvel needs (only those missing), then configures and builds.
# Sourced by run.sh and test.sh; BUILD_DIR may be set by the caller.
set -euo pipefail

ORVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ORVEL_ROOT/build}"

ORVEL_PACKAGES=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6opengl6-dev libgl-dev qt6-pdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-ezdxf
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
  # shellcheck disable=SC2046
  cmake -S "$ORVEL_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(unity_build_flags) "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
