#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvel with its tests and runs every test through CTest.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build -DORVEL_BUILD_TESTS=ON -DORVEL_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
